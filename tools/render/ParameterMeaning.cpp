/*
 * Translates the cutoff's normalised setting into the corner frequency in hertz, and gives an
 * empty string for anything else.
 */
#include "ParameterMeaning.h"

#include "FactoryPresetChoice.h"
#include "effect/HighpassCorner.h"
#include "effect/PreampParameters.h"

std::string parameterMeaning(const PluginInstance& plugin, int index, float normalised) {
    constexpr int CutoffIndex = ParameterIndex("Input HP Cutoff");
    const PreampParameter& cutoff = PreampParameters[CutoffIndex];
    if (index != CutoffIndex || !hasGromblerParameters(plugin)) return "";
    // Maps 0..1 onto the parameter's own range: 0.5 on a 0..100 range gives 50.
    const double slider = cutoff.min + static_cast<double>(normalised) * (cutoff.max - cutoff.min);
    // The cast drops the fraction, so 538.9 reads "538 Hz".
    return std::to_string(static_cast<long>(HighpassCornerHz(slider))) + " Hz";
}
