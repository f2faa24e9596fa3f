// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/kit/win32/GdiplusSession.h"

#include <mutex>

namespace {
std::mutex sessionMutex;
std::weak_ptr<GdiplusSession> runningSession;
}  // namespace

std::shared_ptr<GdiplusSession> GdiplusSession::acquire() {
    const std::lock_guard lock(sessionMutex);
    if (auto session = runningSession.lock()) return session;
    // No background thread: the last holder may be a picture cache that goes
    // while the library is being unloaded, where waiting for a thread to end
    // would deadlock. Nothing of ours needs the display-change notifications
    // that thread delivers.
    gdip::GdiplusStartupInput input;
    input.SuppressBackgroundThread = TRUE;
    gdip::GdiplusStartupOutput output{};
    ULONG_PTR token = 0;
    if (gdip::GdiplusStartup(&token, &input, &output) != gdip::Ok) return nullptr;
    std::shared_ptr<GdiplusSession> session(new GdiplusSession(token));
    runningSession = session;
    return session;
}

GdiplusSession::~GdiplusSession() {
    // The lock keeps a new start from overlapping this shutdown.
    const std::lock_guard lock(sessionMutex);
    gdip::GdiplusShutdown(token);
}
