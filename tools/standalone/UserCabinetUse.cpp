// SPDX-License-Identifier: GPL-3.0-or-later
#include "UserCabinetUse.h"

#include "effect/CabinetResponses.h"
#include "effect/PreampParameters.h"
#include "effect/StateChunk.h"
#include "effect/UserCabinetChunk.h"

std::string PlayUserCabinet(PreampInstance& instance, UserCabinet cabinet) {
    // The cabinet is handed over before the parameters are posted, so a refusal returns with the
    // selection untouched.
    std::string problem = instance.UseUserCabinet(std::move(cabinet));
    if (!problem.empty()) return problem;
    instance.PostParameterChange(ParameterNamed("Cabinet").id, 1);
    instance.PostParameterChange(ParameterNamed("Cabinet Type").id, UserCabinetOption);
    return {};
}

void StopUserCabinet(PreampInstance& instance) {
    // The type is read from the instance's state because the panel may have changed it since. Only
    // Cabinet is switched off; Cabinet Type keeps pointing at the user's.
    if (SliderInChunk(instance.SaveState(), Slider::CabinetType) == UserCabinetOption)
        instance.PostParameterChange(ParameterNamed("Cabinet").id, 0);
}

std::vector<unsigned char> StateForSettings(PreampInstance& instance) {
    return StateSettingsOnly(instance.SaveState());
}
