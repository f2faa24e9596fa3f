// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/EditGestures.h"

#include "runtime/PanelHost.h"

#include <algorithm>
#include <utility>

bool EditGestures::IsOpen(std::int32_t parameter) const {
    return std::find(open.begin(), open.end(), parameter) != open.end();
}

void EditGestures::Grab(std::int32_t parameter) {
    // A second grab adds nothing, because Release erases one entry and sends one End, which would
    // leave a repeated Begin unmatched.
    if (parameter < 0 || IsOpen(parameter)) return;
    open.push_back(parameter);
    notices.push_back({EditNotice::Begin, parameter, 0.0});
}

void EditGestures::Change(std::int32_t parameter, double normalized) {
    if (parameter < 0) return;
    if (IsOpen(parameter)) {
        notices.push_back({EditNotice::Change, parameter, normalized});
        return;
    }
    // The parameter is not added to open, so a later Release finds nothing and sends no second
    // End.
    notices.push_back({EditNotice::Begin, parameter, 0.0});
    notices.push_back({EditNotice::Change, parameter, normalized});
    notices.push_back({EditNotice::End, parameter, 0.0});
}

void EditGestures::Release(std::int32_t parameter) {
    const auto found = std::find(open.begin(), open.end(), parameter);
    if (found == open.end()) return;
    open.erase(found);
    notices.push_back({EditNotice::End, parameter, 0.0});
}

void EditGestures::ReleaseAll() {
    // Ends go out in the order the controls were grabbed. Clearing the list afterwards keeps a
    // late Release from ending a gesture twice.
    for (const std::int32_t parameter : open) notices.push_back({EditNotice::End, parameter, 0.0});
    open.clear();
}

// Only the notices are emptied. A gesture still open stays in the open list, so its Begin can go
// out in one batch and its End in a later one.
std::vector<EditNotice> EditGestures::Take() { return std::exchange(notices, {}); }

void DeliverEditNotices(const std::vector<EditNotice>& notices, PanelHost& host) {
    for (const EditNotice& notice : notices) {
        switch (notice.kind) {
        case EditNotice::Begin:
            host.BeginEdit(notice.parameter);
            break;
        case EditNotice::Change:
            host.AutomateParameter(notice.parameter, notice.value);
            break;
        case EditNotice::End:
            host.EndEdit(notice.parameter);
            break;
        }
    }
}
