// What every plug-in format tells its host about the preamp's parameters,
// answered from the parameter table alone: how a parameter steps, whether it
// is a toggle or a list, its normalised scale and its texts. A format's glue
// asks here instead of deciding again, so no two formats can disagree; the
// answers follow the slider rules the runtime applies to the same records.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "effect/PreampParameters.h"
#include "runtime/TavrinDescription.h"

// The record with a host's parameter id; null when no parameter has it.
const PreampParameter* ParameterWithId(std::uint32_t id);

SliderStepping ParameterStepping(const PreampParameter& parameter);
// The number of steps between the ends of a stepped parameter or a toggle;
// 0 for a continuous one.
int ParameterStepCount(const PreampParameter& parameter);
bool ParameterIsToggle(const PreampParameter& parameter);
// A parameter whose values are named options, other than a toggle.
bool ParameterIsList(const PreampParameter& parameter);
// The value at which the list's option p starts.
double ParameterOptionValue(const PreampParameter& parameter, std::size_t option);

// A value held to the parameter's range, for what hosts are told.
double ParameterInRange(const PreampParameter& parameter, double plain);

// The host's 0..1 scale: the position of a value in the range (0 for an
// empty range), and the value a position sets, held to the range and
// quantised to the step as the slider takes it.
double ParameterNormalised(const PreampParameter& parameter, double plain);
double ParameterPlain(const PreampParameter& parameter, double normalised);

// A value as hosts show it: its option's name, or the number the slider would
// take (quantised to its step) with two decimals.
std::string ParameterValueText(const PreampParameter& parameter, double plain);
// The value a host's text names: an option's name, or a number, held and
// quantised; empty for a text that is neither or not a finite number.
std::optional<double> ParameterValueFromText(const PreampParameter& parameter, std::string_view text);
