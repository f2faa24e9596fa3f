// SPDX-License-Identifier: GPL-3.0-or-later
// The factory bank as LV2 hosts find it: every preset of the bank, and no
// other, related to the plug-in with its name as label and the bank's value
// for every control port, as lilv (which jalv and Ardour use) loads it; and
// lv2info lists them by name.
#include <lilv/lilv.h>
#include <lv2/presets/presets.h>
#include <lv2/urid/urid.h>

#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "BundlePath.h"
#include "ChildProcess.h"
#include "Lv2World.h"
#include "effect/FactoryPresets.h"
#include "lv2/Lv2Identity.h"

namespace {

// The map a host hands lilv to restore a state (preset values need no URIDs
// of their own, but lilv asks for the map).
struct UridMap {
    std::map<std::string, LV2_URID> ids;
    LV2_URID_Map feature{this, [](LV2_URID_Map_Handle handle, const char* uri) {
                             auto& ids = static_cast<UridMap*>(handle)->ids;
                             return ids.emplace(uri, static_cast<LV2_URID>(ids.size() + 1)).first->second;
                         }};
};

using PortValues = std::map<std::string, float>;

PortValues ValuesOf(LilvState* state) {
    PortValues values;
    lilv_state_emit_port_values(
        state,
        [](const char* symbol, void* data, const void* value, uint32_t size, uint32_t) {
            if (size == sizeof(float)) (*static_cast<PortValues*>(data))[symbol] = *static_cast<const float*>(value);
        },
        &values);
    return values;
}

TEST_F(Lv2World, PresetsAreTheFactoryBankWithEveryPortValue) {
    LilvNodes* related = lilv_plugin_get_related(plugin, node(LV2_PRESETS__Preset));
    ASSERT_NE(related, nullptr);
    std::set<std::string> offered;
    LILV_FOREACH(nodes, i, related) offered.insert(lilv_node_as_uri(lilv_nodes_get(related, i)));
    lilv_nodes_free(related);

    std::set<std::string> expected;
    UridMap map;
    for (const FactoryPreset& preset : FactoryPresetBank()) {
        SCOPED_TRACE(std::string(preset.name));
        const std::string uri = lv2glue::PresetUri(preset);
        expected.insert(uri);
        LilvNode* presetNode = node(uri.c_str());
        lilv_world_load_resource(world, presetNode);
        LilvNode* label = lilv_world_get(world, presetNode, node(LILV_NS_RDFS "label"), nullptr);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(lilv_node_as_string(label), preset.name);
        lilv_node_free(label);

        LilvState* state = lilv_state_new_from_world(world, &map.feature, presetNode);
        ASSERT_NE(state, nullptr);
        const PortValues values = ValuesOf(state);
        lilv_state_free(state);
        ASSERT_EQ(values.size(), PreampParameters.size());
        for (std::size_t p = 0; p < PreampParameters.size(); ++p) {
            const std::string symbol(PreampParameters[p].symbol);
            ASSERT_EQ(values.count(symbol), 1u) << symbol;
            EXPECT_EQ(values.at(symbol), static_cast<float>(preset.values[p])) << symbol;
        }
    }
    EXPECT_EQ(offered, expected);
}

TEST(Lv2Presets, Lv2infoListsEveryPresetByName) {
    const BundlePath bundles;
    const ProgramResult info = runProgram({LV2INFO, lv2glue::kPluginUri}, {bundles.variable()});
    ASSERT_EQ(info.exitCode, 0) << info.err;
    const std::size_t presets = info.out.find("Presets:");
    ASSERT_NE(presets, std::string::npos) << info.out;
    for (const FactoryPreset& preset : FactoryPresetBank())
        EXPECT_NE(info.out.find(std::string(preset.name), presets), std::string::npos) << preset.name;
}

}  // namespace
