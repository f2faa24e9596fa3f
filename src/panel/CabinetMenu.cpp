// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/CabinetMenu.h"

#include <cmath>
#include <memory>
#include <string>

#include "audiofile/ImpulseResponseFile.h"
#include "editor/PanelWindow.h"
#include "effect/CabinetResponses.h"
#include "panel/CabinetLoader.h"
#include "panel/RecentCabinets.h"
#include "platform/kit/FileChooser.h"
#include "platform/vst2/UserPresets.h"
#include "runtime/DebugLog.h"

namespace {

// Positions in PreampSettings, found by parameter name at compile time, so the table can be
// reordered without touching this file.
constexpr std::size_t CabinetOn = ParameterIndex("Cabinet");
constexpr std::size_t CabinetType = ParameterIndex("Cabinet Type");

const FileChooser::Filter AudioFiles{"Audio files", {"*.wav", "*.flac", "*.aif", "*.aiff"}};

using userpresets::Utf8Of;

// The user's files for one window: the dialog while it is open, the recent
// list, and the loading through the instance's loader.
class CabinetFiles {
public:
    // Window, client and runtime are held by reference and must outlive this object, which the
    // window's own callbacks keep alive.
    CabinetFiles(PanelWindow& window, EditorClient& client, TTavrin& runtime, CabinetLoaderSource loader)
        : window(window), client(client), runtime(runtime), loader(std::move(loader)) {}

    // The first reason that applies is the one shown, and an empty string means a file can be
    // chosen. A host without a loader comes first, since no dialog would help there.
    std::string LoadUnavailable() const {
        if (!Loadable()) return "Not available in this host";
        if (choosing) return "A file dialog is open";
        return FileChooser::Unavailable();
    }

    // The source is asked afresh at each call, so the answer follows an instance that comes or
    // goes while the panel is open.
    bool Loadable() const { return loader && loader() != nullptr; }
    std::string UserName() const { return Loadable() ? loader()->UserCabinetName() : std::string(); }

    void Choose() {
        // Checked again although the menu greys the item: the state may have changed since the
        // menu was built.
        if (!LoadUnavailable().empty()) return;
        const std::string problem = chooser.Open("Load impulse response", AudioFiles, window.NativeWindow());
        if (!problem.empty()) {
            window.ShowMessage("No file dialog", problem);
            return;
        }
        // Set only once the dialog has opened, so a failed attempt leaves the item usable.
        choosing = true;
    }

    // Takes the dialog's answer once it has one; never waits for it.
    void Idle() {
        if (!choosing) return;
        switch (chooser.Poll()) {
        case FileChooser::Outcome::Waiting:
            return;
        case FileChooser::Outcome::Picked:
            // Cleared before loading, so the menu offers the dialog again whether or not the file
            // is accepted.
            choosing = false;
            Load(chooser.Picked());
            return;
        case FileChooser::Outcome::Failed:
            choosing = false;
            window.ShowMessage("No file loaded", chooser.Failure());
            return;
        case FileChooser::Outcome::Cancelled:
        case FileChooser::Outcome::Closed:
            choosing = false;
            return;
        }
    }

    // The editor is going: so is its dialog.
    void Closed() {
        chooser.Cancel();
        choosing = false;
    }

    void Load(const std::filesystem::path& file) {
        // Reached from the dialog and from the recent list; the loader may have gone since either
        // was opened, and it is dereferenced below.
        if (!Loadable()) return;
        const std::string title = "Not loaded: " + Utf8Of(file.filename());
        std::error_code error;
        if (!std::filesystem::exists(file, error)) {
            // The list functions return a problem as text, empty on success. Failing to save the
            // list is only logged, since the user's concern here is the file.
            const std::string kept = RemoveRecentCabinet(RecentCabinetsFile(), file);
            if (!kept.empty()) DebugLog(kept);
            window.ShowMessage(title,
                               "The file is no longer there: " + Utf8Of(file) + "\nIt is taken off the recent files.");
            return;
        }
        CabinetLoader& instance = *loader();
        // Read at the session's rate because the response is for the processing instance; the
        // panel's copy runs at a fixed rate of its own.
        ImpulseResponseRead read = ReadImpulseResponseFile(file, instance.SessionRate());
        if (const auto* refusal = std::get_if<ImpulseResponseRefusal>(&read)) {
            window.ShowMessage(title, refusal->reason);
            return;
        }
        // The response is handed over before any setting changes. On a refusal the function
        // returns here, so the host never hears of a user cabinet that the instance did not take.
        if (const std::string problem = instance.UseUserCabinet(std::get<UserCabinet>(std::move(read)));
            !problem.empty()) {
            window.ShowMessage(title, problem);
            return;
        }
        // The instance holds the response now; the settings that play it
        // reach the host as the user's edits.
        PreampSettings settings = CurrentSettings(client, runtime);
        settings[CabinetOn] = 1;
        settings[CabinetType] = UserCabinetOption;
        ApplySettings(client, runtime, settings);
        // Only a file that was read and accepted gets onto the list.
        if (const std::string kept = AddRecentCabinet(RecentCabinetsFile(), file); !kept.empty()) DebugLog(kept);
    }

private:
    PanelWindow& window;
    EditorClient& client;
    TTavrin& runtime;
    CabinetLoaderSource loader;
    FileChooser chooser;
    bool choosing = false;
};

}  // namespace

PanelMenuSection CabinetSection(const PreampSettings& current,
                                std::function<void(bool on, std::optional<int> type)> apply,
                                const CabinetFileOffer& files) {
    // Settings are doubles even for switches and choices: 0.5 and above counts as on, and a type
    // of 1.6 rounds to option 2.
    const bool on = current[CabinetOn] >= 0.5;
    const int type = static_cast<int>(std::lround(current[CabinetType]));
    PanelMenuSection section{"Cabinet", {}};
    // Flips the state seen when the menu was built and passes no type, so the chosen cabinet stays
    // as it is.
    section.items.push_back({"On", on, [apply, on] { apply(!on, std::nullopt); }});
    // The user option's number comes right after the factory ones, so it ends this loop and gets
    // its own row below, under the name of the loaded response.
    for (int option = 0; option < UserCabinetOption; ++option)
        section.items.push_back({std::string(CabinetTypeOptions[static_cast<std::size_t>(option)]), type == option,
                                 [apply, option] { apply(true, option); }});
    if (!files.userName.empty())
        section.items.push_back(
            {"User: " + files.userName, type == UserCabinetOption, [apply] { apply(true, UserCabinetOption); }});
    const bool canLoad = files.loadUnavailable.empty() && files.load;
    section.items.push_back({LoadImpulseResponseLabel, false, files.load, canLoad});
    // The reason is a greyed row of its own. While a dialog is open, for example, the load item is
    // greyed and "A file dialog is open" stands beneath it.
    if (!files.loadUnavailable.empty()) section.items.push_back({files.loadUnavailable, false, nullptr, false});
    return section;
}

PanelMenuSection RecentCabinetSection(const std::vector<std::filesystem::path>& recent, bool loadable,
                                      std::function<void(const std::filesystem::path&)> pick) {
    PanelMenuSection section{"Recent impulse responses", {}};
    for (const std::filesystem::path& file : recent) {
        std::error_code error;
        // The overload with an error code does not throw, so an unreadable path is marked as
        // missing instead of breaking the menu.
        const bool there = std::filesystem::exists(file, error);
        // Still pickable when gone: picking it says so and takes it off.
        section.items.push_back(
            {Utf8Of(file.filename()) + (there ? "" : " (missing)"), false, [pick, file] { pick(file); }, loadable});
    }
    if (recent.empty()) section.items.push_back({"None yet", false, nullptr, false});
    return section;
}

void AddCabinetMenu(PanelWindow& window, EditorClient& client, TTavrin& runtime, CabinetLoaderSource loader) {
    // One object shared by both sections and the idle task: the dialog opened from the first
    // section is polled by the task, and its open state greys the load item.
    auto files = std::make_shared<CabinetFiles>(window, client, runtime, std::move(loader));
    window.AddMenuSection([&client, &runtime, files] {
        CabinetFileOffer offer{files->UserName(), files->LoadUnavailable(), [files] { files->Choose(); }};
        return CabinetSection(
            CurrentSettings(client, runtime),
            [&client, &runtime](bool on, std::optional<int> type) {
                // The other settings as they are when the pick lands, not as
                // the menu saw them when it opened.
                PreampSettings settings = CurrentSettings(client, runtime);
                settings[CabinetOn] = on ? 1 : 0;
                // No type means only the switch was used, so the stored cabinet is kept for the
                // next time it is turned on.
                if (type) settings[CabinetType] = *type;
                ApplySettings(client, runtime, settings);
            },
            offer);
    });
    // The list is read from its file each time the section is built, so files loaded since then,
    // from another panel too, appear.
    window.AddMenuSection([files] {
        return RecentCabinetSection(ReadRecentCabinets(RecentCabinetsFile()), files->Loadable(),
                                    [files](const std::filesystem::path& file) { files->Load(file); });
    });
    // The second callback cancels an open dialog when the editor closes; without it the answer
    // would arrive for a window that is gone.
    window.AddIdleTask([files] { files->Idle(); }, [files] { files->Closed(); });
}
