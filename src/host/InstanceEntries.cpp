#include "host/EntryFunctions.h"
#include "host/HostServices.h"
#include "runtime/Tavrin.h"

namespace {
constexpr std::int32_t kEditorWidth = 704;
constexpr std::int32_t kEditorHeight = 272;
}  // namespace

void OnCreate(COrvel* adapter) {
    const TTavrin* runtime = RuntimeOf(adapter);
    if (runtime == nullptr) {
        return;
    }
    HostSetNumInputs(adapter, runtime->ChannelCount);
    HostSetNumOutputs(adapter, runtime->ChannelCount);
    HostSetUniqueId(adapter, runtime->UniqueId);
    HostCreateEditor(adapter, kEditorWidth, kEditorHeight);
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
