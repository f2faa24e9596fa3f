/*
 * Puts the preamp's panel in a window the host owns and keeps it running on the host's callbacks.
 * A host timer, and a descriptor watch where the window system has one, end in Run, which first
 * copies changed parameter values into the panel and then lets it handle events. Gestures go the
 * other way, through the link to the instance, and mark their parameter as held so that Run leaves
 * it alone meanwhile. The host's support must be checked with HostCanDrive before an editor is
 * made.
 */
#include "clap/CClapEditor.h"

#include <cstring>
#include <optional>

#include "editor/PanelWindow.h"
#include "effect/HostParameters.h"

namespace clapglue {

namespace {

// The cast is unchecked: Extension must be the struct that the id stands for.
template <typename Extension>
const Extension* hostExtension(const clap::Host* host, const char* id) {
    if (host == nullptr || host->getExtension == nullptr) return nullptr;
    return static_cast<const Extension*>(host->getExtension(host, id));
}

// Only the window system's descriptor, on the systems that have one.
constexpr bool UsesDescriptor =
#if defined(_WIN32)
    false;
#else
    true;
#endif

}  // namespace

CClapEditor::CClapEditor(const clap::Host* host, Link link)
    : host(host),
      timers(hostExtension<clap::HostTimerSupport>(host, clap::ExtTimerSupport)),
      fds(UsesDescriptor ? hostExtension<clap::HostPosixFdSupport>(host, clap::ExtPosixFdSupport) : nullptr),
      gui(hostExtension<clap::HostGui>(host, clap::ExtGui)),
      link(std::move(link)),
      panel(*this) {
    // Reads through this->link because the constructor's parameter of that name has been moved
    // from.
    for (std::uint32_t k = 0; k < TableParameterCount; ++k) {
        shown[k] = this->link.value(PreampParameters[k].id);
        panel.SetParameter(PreampParameters[k].id, shown[k]);
    }
}

// The host's callbacks are withdrawn before the window closes, so the descriptor is still open
// when the host stops watching it.
CClapEditor::~CClapEditor() {
    StopTimer();
    if (watchedFd >= 0 && fds != nullptr) fds->unregisterFd(host, watchedFd);
    panel.Window().Close();
}

const char* CClapEditor::Api() {
#if defined(_WIN32)
    return clap::WindowApiWin32;
#else
    return clap::WindowApiX11;
#endif
}

// The function pointers checked here are called without a further check by StartTimer, StopTimer
// and SetParent.
bool CClapEditor::HostCanDrive(const clap::Host* host) {
    const auto* timers = hostExtension<clap::HostTimerSupport>(host, clap::ExtTimerSupport);
    if (timers == nullptr || timers->registerTimer == nullptr || timers->unregisterTimer == nullptr) return false;
    if (!UsesDescriptor) return true;
    const auto* fds = hostExtension<clap::HostPosixFdSupport>(host, clap::ExtPosixFdSupport);
    return fds != nullptr && fds->registerFd != nullptr && fds->unregisterFd != nullptr;
}

bool CClapEditor::SetParent(const clap::Window& window) {
    if (window.api == nullptr || std::strcmp(window.api, Api()) != 0) return false;
#if defined(_WIN32)
    void* parent = window.win32;
#else
    // An X11 window is a number, carried here in a pointer; number 0 becomes null and is refused
    // below.
    void* parent = reinterpret_cast<void*>(static_cast<std::uintptr_t>(window.x11));
#endif
    if (parent == nullptr || !panel.Window().OpenIn(parent)) return false;
    const int fd = panel.Window().EventDescriptor();
    // An unchanged descriptor keeps its registration. If 12 is watched and the window now has 15,
    // 12 is released first; should the host refuse 15, watchedFd becomes -1 and nothing is left to
    // unregister.
    if (fds != nullptr && fd >= 0 && fd != watchedFd) {
        if (watchedFd >= 0) fds->unregisterFd(host, watchedFd);
        watchedFd = fds->registerFd(host, fd, clap::PosixFdRead | clap::PosixFdError) ? fd : -1;
    }
    StartTimer();
    return true;
}

bool CClapEditor::SetScale(double scale) {
    const std::optional<double> usable = UsablePanelScale(scale);
    // A scale that would have to be adjusted is refused, not rounded: at 3.5, above the limit of
    // 3, the host is told no.
    if (!usable || *usable != scale) return false;
    // The host asks for the size after telling the scale, and resizes.
    panel.Window().SetHostScale(scale, true);
    return true;
}

std::uint32_t CClapEditor::Width() const { return static_cast<std::uint32_t>(panel.Window().DeviceWidth()); }

std::uint32_t CClapEditor::Height() const { return static_cast<std::uint32_t>(panel.Window().DeviceHeight()); }

// The signs are checked before the casts, since a width of -1 would turn into 4294967295.
bool CClapEditor::PanelResize(std::int32_t width, std::int32_t height) {
    return gui != nullptr && gui->requestResize != nullptr && width > 0 && height > 0 &&
           gui->requestResize(host, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
}

bool CClapEditor::Show() {
    if (!panel.Window().IsOpen() || !StartTimer()) return false;
    panel.Window().SetVisible(true);
    return true;
}

// Hidden, the panel needs no redraws: the timer stops until it shows again.
bool CClapEditor::Hide() {
    StopTimer();
    panel.Window().SetVisible(false);
    return true;
}

bool CClapEditor::StartTimer() {
    // A running timer counts as success, so creation, SetParent and Show can each ask without
    // registering a second one.
    if (timer != clap::InvalidId) return true;
    if (timers == nullptr) return false;
    clap::Id id = clap::InvalidId;
    if (!timers->registerTimer(host, static_cast<std::uint32_t>(PanelWindow::TimerIntervalMs), &id) ||
        id == clap::InvalidId)
        return false;
    timer = id;
    return true;
}

void CClapEditor::StopTimer() {
    if (timer == clap::InvalidId || timers == nullptr) return;
    timers->unregisterTimer(host, timer);
    timer = clap::InvalidId;
}

void CClapEditor::OnTimer(clap::Id id) {
    if (id == timer) Run();
}

void CClapEditor::OnFd(int fd) {
    if (fd == watchedFd) Run();
}

void CClapEditor::Run() {
    if (!panel.Window().IsOpen()) return;
    FollowValues();
    panel.Window().Idle();
}

void CClapEditor::FollowValues() {
    for (std::uint32_t k = 0; k < TableParameterCount; ++k) {
        // A parameter under the user's hand shows what the hand sets.
        if (editing[k]) continue;
        const double value = link.value(PreampParameters[k].id);
        // Exact comparison is enough, as shown holds an earlier copy of the same value; the panel
        // is touched only on a change.
        if (value == shown[k]) continue;
        shown[k] = value;
        panel.SetParameter(PreampParameters[k].id, value);
    }
}

void CClapEditor::PanelBeginEdit(std::uint32_t id) {
    // The pointer's distance from the table's start is the index: the third entry gives 2. An id
    // outside the table sets no flag but is still forwarded.
    if (const PreampParameter* parameter = ParameterWithId(id))
        editing[static_cast<std::size_t>(parameter - PreampParameters.data())] = true;
    link.beginEdit(id);
}

void CClapEditor::PanelEdit(std::uint32_t id, double value) { link.edit(id, value); }

void CClapEditor::PanelEndEdit(std::uint32_t id) {
    link.endEdit(id);
    if (const PreampParameter* parameter = ParameterWithId(id)) {
        const auto k = static_cast<std::size_t>(parameter - PreampParameters.data());
        editing[k] = false;
        // The value the instance holds once the edit has reached it is the
        // one to show; until then the panel keeps its own.
        shown[k] = panel.Parameter(id);
    }
}

}  // namespace clapglue
