// SPDX-License-Identifier: GPL-3.0-or-later
// The recording stand-in host: answers the version probe, hands out a
// configurable time record and keeps what the plug-in sent it. One
// RecordingHost is current at a time (the callback carries no user data of
// its own).
#pragma once

#include "platform/vst2/AEffect.h"

#include <cstring>
#include <vector>

struct RecordingHost {
    struct Automation {
        vst2::Int32 index;
        float value;
    };

    vst2::IntPtr versionAnswer = 2400;
    vst2::IntPtr eventsAnswer = 1;
    vst2::VstTimeInfo* timeAnswer = nullptr;
    std::vector<vst2::Int32> opcodes;
    std::vector<vst2::IntPtr> timeFilters;
    std::vector<std::vector<char>> sentEvents;  // the bytes of each event of each list
    std::vector<vst2::Int32> sentListSizes;
    std::vector<vst2::VstEvent*> sentListTerminators;
    std::vector<Automation> automations;
    // What audioMasterSizeWindow answers, and the sizes asked for.
    vst2::IntPtr sizeWindowAnswer = 1;
    struct WindowSize {
        vst2::Int32 width;
        vst2::IntPtr height;
    };
    std::vector<WindowSize> sizeRequests;

    RecordingHost() { current() = this; }
    ~RecordingHost() { current() = nullptr; }
    RecordingHost(const RecordingHost&) = delete;
    RecordingHost& operator=(const RecordingHost&) = delete;

    static RecordingHost*& current() {
        static RecordingHost* host = nullptr;
        return host;
    }

    static vst2::IntPtr VST_CALL Callback(vst2::AEffect*, vst2::Int32 opcode, vst2::Int32 index, vst2::IntPtr value,
                                          void* ptr, float opt) {
        RecordingHost* host = current();
        if (host == nullptr) {
            return 0;
        }
        host->opcodes.push_back(opcode);
        switch (opcode) {
        case vst2::audioMasterVersion:
            return host->versionAnswer;
        case vst2::audioMasterGetTime:
            host->timeFilters.push_back(value);
            return reinterpret_cast<vst2::IntPtr>(host->timeAnswer);
        case vst2::audioMasterAutomate:
            host->automations.push_back({index, opt});
            return 0;
        case vst2::audioMasterSizeWindow:
            host->sizeRequests.push_back({index, value});
            return host->sizeWindowAnswer;
        case vst2::audioMasterProcessEvents: {
            auto* list = static_cast<vst2::VstEvents*>(ptr);
            host->sentListSizes.push_back(list->numEvents);
            for (vst2::Int32 i = 0; i < list->numEvents; ++i) {
                const auto* bytes = reinterpret_cast<const char*>(list->events[i]);
                host->sentEvents.emplace_back(bytes, bytes + list->events[i]->byteSize);
            }
            host->sentListTerminators.push_back(list->events[list->numEvents]);
            return host->eventsAnswer;
        }
        default:
            return 0;
        }
    }
};
