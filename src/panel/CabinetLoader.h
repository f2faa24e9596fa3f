// SPDX-License-Identifier: GPL-3.0-or-later
// What the panel needs of the instance it shows to play a user's impulse
// response: the panel reads the file at the session's rate and each format's
// glue hands the response to the processing instance (the panel's own copy
// of the effect plays nothing). Called on the UI thread, with no lock of the
// panel's held.
#pragma once

#include <string>

#include "effect/UserCabinet.h"

class CabinetLoader {
public:
    // The rate the instance runs at, which a file is read at.
    virtual double SessionRate() = 0;
    // Makes the response the instance's user cabinet, whole or not at all:
    // empty on success, otherwise why not, as a sentence for the user.
    virtual std::string UseUserCabinet(UserCabinet cabinet) = 0;
    // The name of the user cabinet the instance holds; empty for none.
    virtual std::string UserCabinetName() = 0;

protected:
    ~CabinetLoader() = default;
};
