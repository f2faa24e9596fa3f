// Tells the host about the panel's edits: begin edit, the automation notice
// of each new value, end edit, in the order the panel made them.
#pragma once

class COrvel;

// Takes the waiting notices under the instance lock and sends them after
// releasing it, on the calling (editor) thread. The host may call back into
// the instance from any of them (setParameter from its automation notice is
// common): nothing is held then.
void SendEditNotices(COrvel& adapter);

// Closes every gesture the panel has open (the editor is going away in the
// middle of a drag) and sends what that leaves.
void EndEditGestures(COrvel& adapter);
