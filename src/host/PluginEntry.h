// SPDX-License-Identifier: GPL-3.0-or-later
// Creation of one effect instance for a host: what every exported entry
// point does.
#pragma once

#include "platform/vst2/AEffect.h"

// Builds the effect object and its adapter; null when the host refuses.
vst2::AEffect* CreateEffectInstance(vst2::HostCallback audioMaster);
