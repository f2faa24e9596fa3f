// SPDX-License-Identifier: GPL-3.0-or-later
// What hosts read from the bundle: lv2info (a real host's view of the
// Turtle) lists every port with the properties a preamp's controls need, and
// lilv finds the units, the latency designation and the UI the listing does
// not show. The port table below is the contract; the generated description
// must also agree with the effect's own parameter table.
#include <lilv/lilv.h>
#include <lv2/core/lv2.h>
#include <lv2/ui/ui.h>
#include <lv2/units/units.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BundlePath.h"
#include "ChildProcess.h"
#include "Lv2World.h"
#include "effect/TTavrinEffect.h"
#include "lv2/Lv2Identity.h"

namespace {

// Checks the bundle's description from two sides. One test runs lv2info, turns its text into a map
// of ports with parsePorts, and compares it with kPorts; the Lv2World tests put questions to lilv
// directly, and one of them compares the ports with the effect's SliderInfos. A changed parameter
// therefore has to agree in the bundle, in kPorts and in the effect. This prefix is cut from the
// listing's URIs so that the table can use short names.
const std::string kLv2 = "http://lv2plug.in/ns/lv2core#";

// The numbers are text because they are compared with the printed listing, where 50 appears as
// 50.000000. Types, properties and scale points are sets, so the order in which they are listed
// does not matter.
struct ExpectedPort {
    int index;
    const char* symbol;
    const char* name;
    std::set<std::string> types;       // lv2core classes
    std::set<std::string> properties;  // lv2core port properties
    const char* minimum;               // as lv2info prints them; empty for none
    const char* maximum;
    const char* defaultValue;
    std::set<std::string> scalePoints;  // "value = \"label\""
    bool decibels;
};

// The latency output sits at 14, with the cabinet controls after it. Counting controls from 0, the
// port is the control's number plus 4 up to Oversample (9 + 4 = 13) and plus 5 from Cabinet on (10
// + 5 = 15). An empty string expects that the listing gives no such value.
const std::vector<ExpectedPort> kPorts = {
    {0, "in_left", "In Left", {"InputPort", "AudioPort"}, {}, "", "", "", {}, false},
    {1, "in_right", "In Right", {"InputPort", "AudioPort"}, {}, "", "", "", {}, false},
    {2, "out_left", "Out Left", {"OutputPort", "AudioPort"}, {}, "", "", "", {}, false},
    {3, "out_right", "Out Right", {"OutputPort", "AudioPort"}, {}, "", "", "", {}, false},
    {4,
     "hp_cutoff",
     "Input HP Cutoff",
     {"InputPort", "ControlPort"},
     {},
     "0.000000",
     "100.000000",
     "50.000000",
     {},
     false},
    {5,
     "hp_resonance",
     "Input HP Resonance",
     {"InputPort", "ControlPort"},
     {},
     "-16.000000",
     "16.000000",
     "0.000000",
     {},
     true},
    {6, "gain", "Gain", {"InputPort", "ControlPort"}, {}, "0.100000", "1.000000", "1.000000", {}, false},
    {7, "stages", "Stages", {"InputPort", "ControlPort"}, {"integer"}, "5.000000", "10.000000", "9.000000", {}, false},
    {8,
     "standby",
     "Standby",
     {"InputPort", "ControlPort"},
     {"toggled"},
     "0.000000",
     "1.000000",
     "1.000000",
     {"0.0 = \"Standby\"", "1.0 = \"ON\""},
     false},
    {9, "bass", "Bass", {"InputPort", "ControlPort"}, {}, "0.000000", "1.000000", "0.500000", {}, false},
    {10, "middle", "Midddle", {"InputPort", "ControlPort"}, {}, "0.000000", "1.000000", "0.500000", {}, false},
    {11, "treble", "Treble", {"InputPort", "ControlPort"}, {}, "0.000000", "1.000000", "0.500000", {}, false},
    {12, "output", "Output", {"InputPort", "ControlPort"}, {}, "-24.000000", "24.000000", "0.000000", {}, true},
    {13,
     "oversample",
     "Oversample",
     {"InputPort", "ControlPort"},
     {"integer", "enumeration"},
     "0.000000",
     "3.000000",
     "3.000000",
     {"0.0 = \"Off\"", "1.0 = \"2x\"", "2.0 = \"4x\"", "3.0 = \"8x\""},
     false},
    {14, "latency", "Latency", {"OutputPort", "ControlPort"}, {"reportsLatency", "integer"}, "", "", "", {}, false},
    {15,
     "cabinet",
     "Cabinet",
     {"InputPort", "ControlPort"},
     {"toggled"},
     "0.000000",
     "1.000000",
     "0.000000",
     {"0.0 = \"Off\"", "1.0 = \"On\""},
     false},
    {16,
     "cabinet_type",
     "Cabinet Type",
     {"InputPort", "ControlPort"},
     {"integer", "enumeration"},
     "0.000000",
     "5.000000",
     "0.000000",
     {"0.0 = \"1x12 Open Back\"", "1.0 = \"2x12\"", "2.0 = \"4x12 Closed Back\"", "3.0 = \"1x15 Bass\"",
      "4.0 = \"1x10 Bright\"", "5.0 = \"User\""},
     false},
    {17,
     "cabinet_level",
     "Cabinet Level",
     {"InputPort", "ControlPort"},
     {},
     "-24.000000",
     "24.000000",
     "0.000000",
     {},
     true},
};

// One "Port N:" block of lv2info's listing: each field with its lines.
using PortListing = std::map<std::string, std::vector<std::string>>;

// Text of blanks alone gives an empty string. Otherwise both ends are inclusive, hence the + 1:
// for two blanks, ab and a blank, first is 2 and last is 3, so two characters are kept.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    const auto last = text.find_last_not_of(" \t");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// Searching backwards from position 0 can match just at the start, so this is a prefix test. A URI
// from another vocabulary comes back whole.
std::string withoutLv2Prefix(const std::string& uri) { return uri.rfind(kLv2, 0) == 0 ? uri.substr(kLv2.size()) : uri; }

// Reads line by line and remembers the current port and field. Lines before the first port heading
// are ignored, a line with two tabs belongs to the current port, and it either opens a field or
// adds a value to the open one.
std::map<int, PortListing> parsePorts(const std::string& listing) {
    std::map<int, PortListing> ports;
    PortListing* port = nullptr;
    std::string field;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("\tPort ", 0) == 0) {
            // The tab and the word with its blank take six characters, and stoi stops at the
            // colon, so a heading for port 14 gives 14. The pointer stays valid as ports are
            // added, because a std::map does not move its elements.
            port = &ports[std::stoi(line.substr(6))];
            field.clear();
        } else if (port != nullptr && line.rfind("\t\t", 0) == 0) {
            const std::string body = line.substr(2);
            const auto colon = body.find(':');
            // A further value is indented, has no colon, or has an equals sign before its first
            // colon, as a scale point whose label contains a colon would. When there is no equals
            // sign, find gives npos, the largest value, so that last test is false. An indented
            // URI contains a colon too, but its leading blank already marks it as a further value.
            const bool continuation = body.empty() || body[0] == ' ' || body[0] == '\t' || colon == std::string::npos ||
                                      body.find(" = ") < colon;
            if (!continuation) {
                field = body.substr(0, colon);
                const std::string value = trimmed(body.substr(colon + 1));
                // The entry is made even when nothing follows the colon, so a field can exist with
                // an empty list until later lines fill it.
                auto& values = (*port)[field];
                if (!value.empty()) {
                    values.push_back(value);
                }
            } else if (!field.empty() && !trimmed(body).empty()) {
                (*port)[field].push_back(trimmed(body));
            }
        } else if (line.empty()) {
            // A blank line closes the field but not the port, so stray lines are not added to the
            // last field while later fields still find their port.
            field.clear();
        }
    }
    return ports;
}

std::set<std::string> shortNames(const std::vector<std::string>& uris) {
    std::set<std::string> names;
    for (const std::string& uri : uris) {
        names.insert(withoutLv2Prefix(uri));
    }
    return names;
}

// A missing field and a field without values both give an empty string, which is how kPorts writes
// a port without a range.
std::string single(const PortListing& port, const std::string& field) {
    const auto found = port.find(field);
    return found == port.end() || found->second.empty() ? std::string() : found->second.front();
}

TEST(Lv2Description, Lv2infoListsEveryPortWithItsProperties) {
    // Owns the directory that LV2_PATH names, so it has to live until the program has finished.
    const BundlePath bundles;
    const ProgramResult info = runProgram({LV2INFO, lv2glue::kPluginUri}, {bundles.variable()});
    ASSERT_EQ(info.exitCode, 0) << info.out << info.err;
    EXPECT_NE(info.out.find("Name:              Grombler (Guitar Preamp)"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("Has latency:       yes, reported by port 14"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("lv2core#hardRTCapable"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("state#interface"), std::string::npos) << info.out;

    const std::map<int, PortListing> ports = parsePorts(info.out);
    // Together with the lookup of each index below, the equal count rules out a port that the
    // table does not know.
    ASSERT_EQ(ports.size(), kPorts.size()) << info.out;
    for (const ExpectedPort& expected : kPorts) {
        SCOPED_TRACE(expected.symbol);
        ASSERT_EQ(ports.count(expected.index), 1u);
        const PortListing& port = ports.at(expected.index);
        EXPECT_EQ(single(port, "Symbol"), expected.symbol);
        EXPECT_EQ(single(port, "Name"), expected.name);
        // The field is counted first because at throws when it is missing. A missing field then
        // compares as an empty set, as the audio ports expect for their properties.
        EXPECT_EQ(shortNames(port.count("Type") ? port.at("Type") : std::vector<std::string>{}), expected.types);
        EXPECT_EQ(shortNames(port.count("Properties") ? port.at("Properties") : std::vector<std::string>{}),
                  expected.properties);
        EXPECT_EQ(single(port, "Minimum"), expected.minimum);
        EXPECT_EQ(single(port, "Maximum"), expected.maximum);
        EXPECT_EQ(single(port, "Default"), expected.defaultValue);
        const auto points = port.find("Scale Points");
        EXPECT_EQ(points == port.end() ? std::set<std::string>{}
                                       : std::set<std::string>(points->second.begin(), points->second.end()),
                  expected.scalePoints);
    }
}

TEST_F(Lv2World, DecibelControlsSayDecibels) {
    for (const ExpectedPort& expected : kPorts) {
        SCOPED_TRACE(expected.symbol);
        const LilvPort* port = lilv_plugin_get_port_by_index(plugin, static_cast<uint32_t>(expected.index));
        LilvNodes* units = lilv_port_get_value(plugin, port, node(LV2_UNITS__unit));
        // A port without a unit may give no collection at all, which counts as not being in
        // decibels. The nodes made by node() are freed in TearDown and need no release here.
        const bool decibels = units != nullptr && lilv_nodes_contains(units, node(LV2_UNITS__db));
        EXPECT_EQ(decibels, expected.decibels);
        lilv_nodes_free(units);
    }
}

TEST_F(Lv2World, LatencyOutputCarriesTheLatencyDesignation) {
    // Looks the port up by its designation and not by its index, so the check below proves that
    // the designation sits on the port the DSP code calls kLatencyPort.
    const LilvPort* port =
        lilv_plugin_get_port_by_designation(plugin, node(LV2_CORE__OutputPort), node(LV2_CORE__latency));
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(lilv_port_get_index(plugin, port), lv2glue::kLatencyPort);
}

TEST_F(Lv2World, ControlPortsAreTheEffectsParameters) {
    const TTavrinEffect effect;
    // Asserted rather than expected, since the loop uses the same count to index SliderInfos.
    ASSERT_EQ(effect.SliderInfos.size(), lv2glue::kControlCount);
    for (std::uint32_t k = 0; k < lv2glue::kControlCount; ++k) {
        // The runtime's records, as the VST 2.x build reports them.
        const SliderInfo& slider = effect.SliderInfos[k];
        SCOPED_TRACE(slider.Name);
        const LilvPort* port = lilv_plugin_get_port_by_index(plugin, lv2glue::ControlPort(k));
        LilvNode* name = lilv_port_get_name(plugin, port);
        EXPECT_EQ(lilv_node_as_string(name), slider.Name);
        lilv_node_free(name);
        LilvNode *defaultValue = nullptr, *minimum = nullptr, *maximum = nullptr;
        lilv_port_get_range(plugin, port, &defaultValue, &minimum, &maximum);
        // The slider's value is narrowed to float before comparing, because lilv returns a float:
        // a minimum such as 0.1 differs between float and double, and an exact comparison would
        // fail.
        EXPECT_EQ(lilv_node_as_float(defaultValue), static_cast<float>(slider.Default));
        EXPECT_EQ(lilv_node_as_float(minimum), static_cast<float>(slider.Min));
        EXPECT_EQ(lilv_node_as_float(maximum), static_cast<float>(slider.Max));
        // lilv_port_get_range hands over new nodes, so they are freed in each round.
        lilv_node_free(defaultValue);
        lilv_node_free(minimum);
        lilv_node_free(maximum);
    }
}

TEST_F(Lv2World, X11UiIsIdleDrivenAndEmbedded) {
    LilvUIs* uis = lilv_plugin_get_uis(plugin);
    // The UI belongs to the collection, which is therefore freed at the very end, after the last
    // use of ui.
    const LilvUI* ui = lilv_uis_get_by_uri(uis, node(lv2glue::kUiUri));
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(lilv_ui_is_a(ui, node(LV2_UI__X11UI)));
    const std::string binary = lilv_node_as_uri(lilv_ui_get_binary_uri(ui));
    EXPECT_NE(binary.find("Grombler_ui"), std::string::npos);

    LilvNodes* required = lilv_world_find_nodes(world, lilv_ui_get_uri(ui), node(LV2_CORE__requiredFeature), nullptr);
    EXPECT_TRUE(lilv_nodes_contains(required, node(LV2_UI__idleInterface)));
    EXPECT_TRUE(lilv_nodes_contains(required, node(LV2_UI__parent)));
    // A UI that required this feature would need direct access to the DSP instance, which a host
    // running the two apart cannot give.
    EXPECT_FALSE(lilv_nodes_contains(required, node("http://lv2plug.in/ns/ext/instance-access")));
    lilv_nodes_free(required);
    lilv_uis_free(uis);
}

}  // namespace
