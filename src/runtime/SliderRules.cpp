/*
 * Computes slider values, steps and option positions from the range, step and option count passed
 * in, keeping no state between calls. SliderValueHeld is the shared base, clamping first and then
 * quantising. SliderChangeFrom builds on it to drop host values that are not finite or barely move
 * the slider, while SliderValueRestored uses it to bring a stored value back to an exact one where
 * the two agree as floats.
 */
#include "runtime/SliderRules.h"

#include <cmath>
#include <cstdio>

SliderStepping SliderSteppingFor(double min, double max, double step, std::size_t optionCount) {
    SliderStepping stepping;
    if (optionCount == 2 && min == 0.0 && max == 1.0) {
        stepping.kind = SliderStepping::Switch;
        stepping.last = 1;
        stepping.step = 1;
        return stepping;
    }
    const auto whole = [](double x) { return std::isfinite(x) && std::fabs(x) < 1e9 && x == std::trunc(x); };
    // The 1e9 limit inside whole keeps the 32-bit casts below in range. A rejected slider gets the
    // default-constructed stepping.
    if (!whole(min) || !whole(max) || !whole(step) || step < 1.0 || max <= min) return stepping;
    // Host values are quantised counting from zero, so the steps land on the
    // bounds only when both are multiples of the step.
    if (std::fmod(min, step) != 0.0 || std::fmod(max, step) != 0.0) return stepping;
    stepping.kind = SliderStepping::Steps;
    stepping.first = static_cast<std::int32_t>(min);
    stepping.last = static_cast<std::int32_t>(max);
    stepping.step = static_cast<std::int32_t>(step);
    return stepping;
}

double SliderValueHeld(double x, double min, double max, double step) {
    // A host control ends at the slider's bounds: a value beyond them is the
    // end it overshoots. A NaN passes both tests.
    if (x < min) {
        x = min;
    } else if (x > max) {
        x = max;
    }
    // Adding half a step before the floor rounds to the nearest multiple, halves upward: 0.3 with
    // step 0.25 gives 0.425 / 0.25 = 1.7, floored to 1, so 0.25.
    return step > 0.0 ? std::floor((x + 0.5 * step) / step) * step : x;
}

double SliderValueRestored(double stored, double fallback, double min, double max, double step) {
    const double held = SliderValueHeld(stored, min, max, 0.0);
    const auto rounded = static_cast<float>(held);
    // Comparing as floats undoes the storage rounding: 0.1 comes back as about 0.1000000015,
    // matches the default 0.1 and returns it exactly. The default is tried first.
    for (const double reached : {fallback, min, max})
        if (static_cast<float>(reached) == rounded) return reached;
    if (!(step > 0.0)) return held;
    const double point = SliderValueHeld(held, min, max, step);
    return static_cast<float>(point) == rounded ? point : held;
}

std::optional<double> SliderChangeFrom(double current, double value, double min, double max, double step) {
    const double q = SliderValueHeld(value, min, max, step);
    if (!std::isfinite(q)) return std::nullopt;
    const double change = q - current;
    if (change > -0.00001 && change < 0.00001) return std::nullopt;
    return q;
}

std::size_t SliderOptionAt(double value, double min, double max, std::size_t optionCount) {
    const double last = static_cast<double>(optionCount - 1);
    const double position = last * (value - min) / (max - min);
    // Three options over 0 to 1 put 0.6 at position 1.2, option 1. NaN fails both comparisons and
    // gives 0.
    if (position >= last) return optionCount - 1;
    if (position >= 1.0) return static_cast<std::size_t>(position);
    return 0;
}

double SliderOptionValue(std::size_t option, double min, double max, std::size_t optionCount) {
    return min + (max - min) * static_cast<double>(option) / static_cast<double>(optionCount - 1);
}

std::string SliderNumberText(double value) {
    const int length = std::snprintf(nullptr, 0, "%.2f", value);
    if (length <= 0) return {};
    // The extra character is room for the terminator snprintf writes; the resize drops it again.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), "%.2f", value);
    text.resize(static_cast<std::size_t>(length));
    return text;
}
