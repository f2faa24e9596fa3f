// Layer holding the slider records and the texts and identifiers the host
// adapter reports, with the rules that map a slider onto the host's
// normalised parameter interface.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/TavrinSamples.h"

struct SliderInfo {
    std::vector<std::string> Options;
    std::int32_t Index = 0;
    double* BoundVariable = nullptr;
    double Default = 0.0;
    double Min = 0.0;
    double Max = 0.0;
    double Step = 0.0;
    std::string Label;
    std::string Name;
};

// How a slider moves, for hosts that show stepped controls as steps: a
// two-option slider over 0..1 is a switch, a slider with a whole step over
// whole bounds moves in steps, anything else is continuous.
struct SliderStepping {
    enum Kind { Continuous, Steps, Switch };
    Kind kind = Continuous;
    std::int32_t first = 0;
    std::int32_t last = 0;
    std::int32_t step = 0;
};

class CTavrinDescription : public CTavrinSamples {
public:
    // Position in this array is the host's parameter number.
    std::vector<SliderInfo> SliderInfos;
    std::string Description;
    std::string ProductName;
    std::string VendorName;
    std::string ProgramName;
    std::int32_t VendorVersion = 0;
    std::int32_t UniqueId = 0;
    std::int32_t ChannelCount = 0;

    // Writes the default into SliderValues[index] and appends a record;
    // returns the new record's parameter number. An index outside 0..127
    // stores no default (the record is still appended).
    std::int32_t DeclareSlider(std::int32_t index, double* boundVariable, double defaultValue, double min, double max,
                               double step, std::string label, std::string name);

    // Adds an option text to the most recently declared slider; ignored when
    // no slider has been declared.
    void AddSliderOption(std::string text);

    // Host parameter rules. A parameter number without a record answers 0 or
    // an empty text and changes nothing.
    double SliderToNormalized(std::int32_t parameter) const;
    void SliderFromNormalized(std::int32_t parameter, double normalized);
    // The same rule for a value in the slider's own units (formats whose
    // controls carry those units): held to the slider's range (as the
    // normalised value is held to 0..1), quantised to the step, dropped when
    // it is not a number or changes the slider by less than 0.00001,
    // otherwise stored and DoSlider run.
    void SliderFromValue(std::int32_t parameter, double value);
    // What SliderFromValue would store, without storing it; empty when it
    // would leave the slider as it is.
    std::optional<double> SliderChangeFor(std::int32_t parameter, double value) const;
    std::string SliderDisplayText(std::int32_t parameter) const;
    SliderStepping SliderSteppingOf(std::int32_t parameter) const;
    // Every declared slider's value as a restored state may hold it (see
    // SliderValueRestored); a load runs it before the slider section.
    void HoldRestoredSliders();
    // The host parameter number of a slider number; -1 when it has no record.
    std::int32_t ParameterOfSlider(std::int32_t slider) const;

protected:
    CTavrinDescription() = default;
    ~CTavrinDescription() = default;

    const SliderInfo* FindSlider(std::int32_t parameter) const;
};
