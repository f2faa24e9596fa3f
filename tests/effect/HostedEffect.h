// SPDX-License-Identifier: GPL-3.0-or-later
// The preamp hosted in-process and started at a rate and block size, switched
// off again at the end.
#pragma once

#include "HostedPreamp.h"

class HostedEffect : public HostedPreamp {
public:
    explicit HostedEffect(float sampleRate, vst2::Int32 blockSize = 512) { start(sampleRate, blockSize); }
    ~HostedEffect() { dispatch(vst2::effMainsChanged, 0, 0); }
};
