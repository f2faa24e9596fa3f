// SPDX-License-Identifier: GPL-3.0-or-later
// Edits made on the panel, as the host must hear of them: a gesture opens
// when the user grabs a control, carries the new values, and closes when they
// let go. The panel writes here during its drawing pass, under the instance
// lock; the editor takes the notices afterwards and tells the host, so the
// host is never called with the lock held. Every gesture opened is closed
// exactly once.
#pragma once

#include <cstdint>
#include <vector>

class PanelHost;

struct EditNotice {
    enum Kind : std::uint8_t { Begin, Change, End };
    Kind kind;
    std::int32_t parameter;
    // The parameter's normalised value after the change (Change only).
    double value;

    bool operator==(const EditNotice&) const = default;
};

class EditGestures {
public:
    // Opens the parameter's gesture unless it is open already.
    void Grab(std::int32_t parameter);
    // A new value: inside the parameter's open gesture, or as a gesture of
    // its own (begin, change, end) when none is open.
    void Change(std::int32_t parameter, double normalized);
    // Closes the parameter's gesture if it is open.
    void Release(std::int32_t parameter);
    // Closes every open gesture (the editor goes away in the middle of one).
    void ReleaseAll();

    // The notices so far, in order; afterwards there are none.
    std::vector<EditNotice> Take();

private:
    bool IsOpen(std::int32_t parameter) const;

    std::vector<std::int32_t> open;
    std::vector<EditNotice> notices;
};

// Tells the host of the notices, in order. Call it with no lock held.
void DeliverEditNotices(const std::vector<EditNotice>& notices, PanelHost& host);
