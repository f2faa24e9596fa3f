// The rules that map one slider onto a host's controls, on the slider's bare
// description (range, step, option count). The runtime's slider records and
// a format's parameter table both answer through them, so a host learns the
// same steps, options and texts whichever of the two it is told from.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "runtime/TavrinDescription.h"

SliderStepping SliderSteppingFor(double min, double max, double step, std::size_t optionCount);

// A host value as the slider takes it: held to the range, then quantised to
// the step counting from zero. Not a number stays not a number.
double SliderValueHeld(double value, double min, double max, double step);

// The value a slider holding `current` takes from a host value: empty when
// the held value is not a finite number (it would poison every coefficient
// derived from the slider) or moves the slider by less than 0.00001.
std::optional<double> SliderChangeFrom(double current, double value, double min, double max, double step);

// A value a saved state brings back, as the slider takes it: held to the
// range (a value beyond it would drive the effect past anything its controls
// reach), and, where it lies within a 32-bit float's rounding of a value the
// control reaches (its default, its bounds, the point of its step grid a
// host's value is quantised to), that value exactly; states keep their
// values as such floats. Any other value stays as stored.
double SliderValueRestored(double stored, double fallback, double min, double max, double step);

// The option a value shows: option p for the values whose position in the
// range truncates to p; the first for anything below it or not a number
// (also from an empty range), the last for anything past it.
std::size_t SliderOptionAt(double value, double min, double max, std::size_t optionCount);

// The value at the start of option p's share of the range.
double SliderOptionValue(std::size_t option, double min, double max, std::size_t optionCount);

// A value of a slider without options as hosts show it: two decimals.
std::string SliderNumberText(double value);
