// SPDX-License-Identifier: GPL-3.0-or-later
#include "vst3/Vst3Programs.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "effect/HostParameters.h"
#include "panel/PresetList.h"
#include "platform/vst2/UserPresets.h"

namespace vst3glue {

// A damaged preset keeps its place in the list, with a marked label and no values, so the indices
// still match the panel's list.
ProgramList ProgramList::Read() {
    ProgramList list;
    for (const ListedPreset& preset : PresetListWithDamaged()) {
        Program program{preset.damaged ? DamagedPresetLabel(preset.name) : preset.name, {}, preset.damaged};
        if (!preset.damaged)
            for (std::size_t p = 0; p < PreampParameters.size(); ++p)
                program.values[p] = std::clamp(ParameterNormalised(PreampParameters[p], preset.values[p]), 0.0, 1.0);
        list.programs.push_back(std::move(program));
    }
    return list;
}

// The pointer leads into the list and dies with it or when its programs change.
const Program* ProgramList::At(std::int32_t index) const {
    return index >= 0 && index < Count() ? &programs[static_cast<std::size_t>(index)] : nullptr;
}

// With five programs, 0.5 gives floor(2.5) = 2, while 1.0 gives 5 and is held to 4.
std::int32_t ProgramList::IndexOf(double normalised) const {
    // As for every list parameter: index = min(n, floor(value * (n + 1))).
    const std::int32_t steps = Count() - 1;
    // An empty list also gives 0, for which At returns null.
    if (steps <= 0 || !std::isfinite(normalised)) return 0;
    const double index = std::floor(std::clamp(normalised, 0.0, 1.0) * (steps + 1));
    return std::min(steps, static_cast<std::int32_t>(index));
}

// The way back from IndexOf: of five programs, index 3 gives 0.75, and floor(3.75) is 3 again.
double ProgramList::NormalisedOf(std::int32_t index) const {
    const std::int32_t steps = Count() - 1;
    return steps <= 0 ? 0.0 : static_cast<double>(std::clamp(index, 0, steps)) / steps;
}

PresetFolderStamp StampOfUserPresets() {
    PresetFolderStamp stamp;
    std::error_code error;
    const std::filesystem::path folder = userpresets::DefaultFolder();
    if (folder.empty()) return stamp;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        PresetFileStamp file{it->path().filename(), 0, {}};
        // A separate error code, so that one unreadable file stays listed and does not end the
        // loop.
        std::error_code unreadable;
        file.size = it->file_size(unreadable);
        file.written = it->last_write_time(unreadable);
        stamp.push_back(std::move(file));
    }
    // Directory order is unspecified; sorting lets stamps of an unchanged folder compare equal.
    std::sort(stamp.begin(), stamp.end(),
              [](const PresetFileStamp& a, const PresetFileStamp& b) { return a.file < b.file; });
    return stamp;
}

}  // namespace vst3glue
