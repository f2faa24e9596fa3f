// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/EditorSize.h"
#include "host/EntryFunctions.h"
#include "host/HostServices.h"
#include "runtime/Tavrin.h"

// Carries the instance through its life, from setup to deletion of the runtime. OnCreate copies
// the runtime's channel count and id to the host's record and creates the editor, so the runtime
// must already be attached to the adapter. Opening, suspending, resuming and closing are handed
// straight to the runtime.
void OnCreate(COrvel* adapter) {
    const TTavrin* runtime = RuntimeOf(adapter);
    if (runtime == nullptr) {
        return;
    }
    HostSetNumInputs(adapter, runtime->ChannelCount);
    HostSetNumOutputs(adapter, runtime->ChannelCount);
    HostSetUniqueId(adapter, runtime->UniqueId);
    // The answer is ignored: false here means that an editor already exists.
    HostCreateEditor(adapter, EditorWidth, EditorHeight);
    HostSetProgramsAreChunks(adapter, true);
}

void OnDestroy(COrvel* adapter) { delete RuntimeOf(adapter); }

void OnOpen(COrvel* adapter) {
    if (TTavrin* runtime = RuntimeOf(adapter)) {
        runtime->DoReset();
    }
}

void OnSuspend(COrvel* adapter) {
    if (TTavrin* runtime = RuntimeOf(adapter)) {
        runtime->DoSuspend();
    }
}

void OnResume(COrvel* adapter) {
    if (TTavrin* runtime = RuntimeOf(adapter)) {
        runtime->DoResume();
    }
}

void OnClose(COrvel* adapter) {
    if (TTavrin* runtime = RuntimeOf(adapter)) {
        runtime->DoClose();
    }
}
