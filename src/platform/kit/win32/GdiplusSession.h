// SPDX-License-Identifier: GPL-3.0-or-later
// GDI+ must be started before its first call and shut down after its last.
// Everything of the backend that holds GDI+ objects holds the session too, so
// GDI+ runs exactly while something needs it. It is never started from the
// library's attach notification, where starting it is not allowed.
#pragma once

#include "platform/kit/win32/GdiplusApi.h"

#include <memory>

class GdiplusSession {
public:
    // The running session, started when nobody holds one; null when GDI+
    // does not start.
    static std::shared_ptr<GdiplusSession> acquire();

    ~GdiplusSession();
    GdiplusSession(const GdiplusSession&) = delete;
    GdiplusSession& operator=(const GdiplusSession&) = delete;

private:
    explicit GdiplusSession(ULONG_PTR token) : token(token) {}
    ULONG_PTR token;
};
