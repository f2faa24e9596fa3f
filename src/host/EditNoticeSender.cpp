/*
 * Moves panel edits from the runtime's gesture list to the host in two phases. TakeNotices empties
 * the list into a local vector under the lock, then Send walks it with the lock released.
 */
#include "host/EditNoticeSender.h"

#include "host/COrvel.h"
#include "runtime/Tavrin.h"

#include <mutex>
#include <vector>

namespace {

std::vector<EditNotice> TakeNotices(COrvel& adapter, bool endOpenGestures) {
    TTavrin* runtime = adapter.Runtime();
    // Without a runtime the list is empty and Send does nothing.
    if (runtime == nullptr) return {};
    std::lock_guard lock(adapter.RuntimeMutex());
    // This must come before Take, or the closing notices would wait for a later call.
    if (endOpenGestures) runtime->Gestures.ReleaseAll();
    return runtime->Gestures.Take();
}

// The order of the list is kept, since the host expects each change to fall between the begin and
// end of its gesture.
void Send(COrvel& adapter, const std::vector<EditNotice>& notices) {
    for (const EditNotice& notice : notices) {
        switch (notice.kind) {
            case EditNotice::Begin:
                adapter.beginEdit(notice.parameter);
                break;
            case EditNotice::Change:
                // The value is the instance's already: only the notice goes
                // out, so a host that answers it with setParameter changes
                // nothing twice.
                adapter.notifyAutomated(notice.parameter, static_cast<float>(notice.value));
                break;
            case EditNotice::End:
                adapter.endEdit(notice.parameter);
                break;
        }
    }
}

}  // namespace

void SendEditNotices(COrvel& adapter) {
    Send(adapter, TakeNotices(adapter, false));
}

void EndEditGestures(COrvel& adapter) {
    Send(adapter, TakeNotices(adapter, true));
}
