// SPDX-License-Identifier: GPL-3.0-or-later
// The built bundle as lilv reads it, the view of the Turtle most hosts share:
// the plug-in's record, with the installed LV2 vocabularies loaded beside it.
#pragma once

#include <lilv/lilv.h>

#include <vector>

#include <gtest/gtest.h>

#include "lv2/Lv2Identity.h"

class Lv2World : public ::testing::Test {
protected:
    void SetUp() override {
        world = lilv_world_new();
        LilvNode* bundle = lilv_new_file_uri(world, nullptr, GROMBLER_LV2_BUNDLE "/");
        lilv_world_load_all(world);  // the installed LV2 vocabularies (units, ports)
        lilv_world_load_bundle(world, bundle);
        lilv_node_free(bundle);
        LilvNode* uri = lilv_new_uri(world, lv2glue::kPluginUri);
        plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world), uri);
        lilv_node_free(uri);
        ASSERT_NE(plugin, nullptr);
    }
    void TearDown() override {
        for (LilvNode* n : nodes) {
            lilv_node_free(n);
        }
        lilv_world_free(world);
    }

    LilvNode* node(const char* uri) {
        nodes.push_back(lilv_new_uri(world, uri));
        return nodes.back();
    }

    LilvWorld* world = nullptr;
    const LilvPlugin* plugin = nullptr;
    std::vector<LilvNode*> nodes;
};
