// SPDX-License-Identifier: GPL-3.0-or-later
#include "lv2/turtle/BundleTurtle.h"

#include <charconv>
#include <string_view>

#include "effect/HostParameters.h"
#include "lv2/Lv2Identity.h"

namespace lv2glue {

namespace {

// Each of the three writers puts this block first, because a Turtle prefix holds only within the
// document that declares it. A new term from another vocabulary needs its prefix added here.
constexpr const char* kPrefixes =
    "@prefix doap: <http://usefulinc.com/ns/doap#> .\n"
    "@prefix foaf: <http://xmlns.com/foaf/0.1/> .\n"
    "@prefix log: <http://lv2plug.in/ns/ext/log#> .\n"
    "@prefix opts: <http://lv2plug.in/ns/ext/options#> .\n"
    "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
    "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
    "@prefix rdf: <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
    "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
    "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n"
    "@prefix ui: <http://lv2plug.in/ns/extensions/ui#> .\n"
    "@prefix units: <http://lv2plug.in/ns/extensions/units#> .\n"
    "@prefix urid: <http://lv2plug.in/ns/ext/urid#> .\n"
    "\n";

// A Turtle string literal.
std::string quoted(std::string_view text) {
    // Quotes and backslashes get a backslash in front, so 4" becomes 4\" inside the literal.
    // Everything else is copied as it stands; the text must therefore hold no line break, which
    // this form of literal does not allow.
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

// The shortest text that reads back as the same double, always with a
// decimal point or exponent so that Turtle types it as a decimal.
std::string number(double value) {
    // The shortest form of a double takes at most 24 characters, so the buffer cannot run out and
    // the error code needs no look. Unlike stream output, to_chars ignores the locale and always
    // writes a point, never a comma.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    // 5.0 comes out of to_chars as "5" and becomes "5.0"; 0.25 and 1e+30 already hold one of the
    // two characters and stay as they are.
    if (text.find_first_of(".e") == std::string::npos) {
        text += ".0";
    }
    return text;
}

// A parameter without a label gets no unit. Any label other than dB stops the generation, so a new
// unit has to be mapped here before a parameter can use it.
void writeUnit(std::ostream& out, const PreampParameter& slider) {
    if (slider.label.empty()) {
        return;
    }
    if (slider.label != "dB") {
        throw TurtleError("parameter \"" + std::string(slider.name) + "\": no LV2 unit for the label \"" +
                          std::string(slider.label) + "\"");
    }
    // The separator comes first because the statement before was left open; writeControlPort
    // relies on this for everything it appends.
    out << " ;\n        units:unit units:db";
}

// Option p is shown for the values whose position in the range truncates to
// p, so the scale point of option p sits at the start of its share.
void writeScalePoints(std::ostream& out, const PreampParameter& slider) {
    const std::size_t count = slider.options.size();
    // Without options the loop writes nothing, so this can be called for every parameter.
    for (std::size_t p = 0; p < count; ++p) {
        out << " ;\n        lv2:scalePoint [ rdfs:label " << quoted(slider.options[p]) << " ; rdf:value "
            << number(ParameterOptionValue(slider, p)) << " ]";
    }
}

// Writes one control port as a blank node. The symbol and the options are checked before any
// output, but writeUnit can still throw in the middle of the port, so after a TurtleError the
// caller must discard what the stream holds.
void writeControlPort(std::ostream& out, std::uint32_t index, const PreampParameter& slider) {
    const std::string_view symbol = slider.symbol;
    if (symbol.empty()) {
        throw TurtleError("parameter \"" + std::string(slider.name) + "\" has no LV2 symbol");
    }
    // Zero options pass: such a parameter simply gets no scale points.
    if (slider.options.size() == 1) {
        throw TurtleError("parameter \"" + std::string(slider.name) + "\" has a single option");
    }
    // The last statement, lv2:maximum, ends without a separator, since whether anything follows
    // depends on the parameter.
    out << "    [\n"
        << "        a lv2:InputPort , lv2:ControlPort ;\n"
        << "        lv2:index " << index << " ;\n"
        << "        lv2:symbol " << quoted(symbol) << " ;\n"
        << "        lv2:name " << quoted(slider.name) << " ;\n"
        << "        lv2:default " << number(slider.defaultValue) << " ;\n"
        << "        lv2:minimum " << number(slider.min) << " ;\n"
        << "        lv2:maximum " << number(slider.max);
    // The first match wins, so a parameter that meets several of these tests gets the property of
    // the earliest one. One that meets none gets no port property, and its values are not limited
    // to whole numbers.
    if (ParameterIsToggle(slider)) {
        out << " ;\n        lv2:portProperty lv2:toggled";
    } else if (ParameterIsList(slider)) {
        out << " ;\n        lv2:portProperty lv2:integer , lv2:enumeration";
    } else if (ParameterStepping(slider).kind == SliderStepping::Steps) {
        out << " ;\n        lv2:portProperty lv2:integer";
    }
    writeUnit(out, slider);
    writeScalePoints(out, slider);
    out << "\n    ]";
}

// The direction is pasted behind the lv2: prefix, so it has to be InputPort or OutputPort. The
// caller writes the commas between ports.
void writeAudioPort(std::ostream& out, std::uint32_t index, const char* direction, const char* symbol,
                    const char* name) {
    out << "    [\n"
        << "        a lv2:" << direction << " , lv2:AudioPort ;\n"
        << "        lv2:index " << index << " ;\n"
        << "        lv2:symbol " << quoted(symbol) << " ;\n"
        << "        lv2:name " << quoted(name) << "\n"
        << "    ]";
}

// The designation lets a host recognise this port by its meaning rather than by its symbol. The
// unit is frames, matching the latency that CLv2Plugin::Run stores in the port after each block.
void writeLatencyPort(std::ostream& out) {
    out << "    [\n"
        << "        a lv2:OutputPort , lv2:ControlPort ;\n"
        << "        lv2:index " << kLatencyPort << " ;\n"
        << "        lv2:symbol \"latency\" ;\n"
        << "        lv2:name \"Latency\" ;\n"
        << "        lv2:designation lv2:latency ;\n"
        << "        lv2:portProperty lv2:reportsLatency , lv2:integer ;\n"
        << "        units:unit units:frame\n"
        << "    ]";
}

}  // namespace

// The manifest holds just enough for a host to discover the plug-in, its UI and the presets;
// rdfs:seeAlso leads to the files with the rest. File names are written as relative URIs, which
// resolve against the manifest's own location in the bundle.
void WriteManifest(std::ostream& out, const BundleFiles& files, std::span<const FactoryPreset> presets) {
    out << kPrefixes;
    out << "<" << kPluginUri << ">\n"
        << "    a lv2:Plugin ;\n"
        << "    lv2:binary <" << files.dspBinary << "> ;\n"
        << "    rdfs:seeAlso <" << files.description << "> .\n\n";
    out << "<" << kUiUri << ">\n"
        << "    a ui:X11UI ;\n"
        << "    ui:binary <" << files.uiBinary << "> ;\n"
        << "    rdfs:seeAlso <" << files.description << "> .\n";
    for (const FactoryPreset& preset : presets) {
        // WritePresets builds its subjects with the same PresetUri call, which is what ties this
        // entry to the preset's label and values there.
        out << "\n<" << PresetUri(preset) << ">\n"
            << "    a pset:Preset ;\n"
            << "    lv2:appliesTo <" << kPluginUri << "> ;\n"
            << "    rdfs:seeAlso <" << files.presets << "> .\n";
    }
}

void WritePluginDescription(std::ostream& out, const BundleFiles& files, const std::string& effectName,
                            const std::string& productName, const std::string& vendorName,
                            std::span<const PreampParameter> parameters) {
    // The port loop below runs to kControlCount, not to the size of the span: a shorter table
    // would be read past its end, and a longer one would silently lose parameters.
    if (parameters.size() != kControlCount) {
        throw TurtleError("the effect declares " + std::to_string(parameters.size()) +
                          " parameters; the port layout has room for " + std::to_string(kControlCount));
    }
    out << kPrefixes;
    // The URID map and the log are optional because CLv2Plugin processes audio without them;
    // without the map, Save and Restore answer LV2_STATE_ERR_NO_FEATURE.
    out << "<" << kPluginUri << ">\n"
        << "    a lv2:Plugin , lv2:DistortionPlugin ;\n"
        << "    doap:name " << quoted(effectName) << " ;\n"
        << "    lv2:project <" << kPluginUri << "#project> ;\n"
        << "    lv2:minorVersion " << GROMBLER_LV2_MINOR_VERSION << " ;\n"
        << "    lv2:microVersion " << GROMBLER_LV2_MICRO_VERSION << " ;\n"
        << "    lv2:optionalFeature lv2:hardRTCapable , urid:map , log:log ;\n"
        << "    lv2:extensionData state:interface ;\n"
        << "    ui:ui <" << kUiUri << "> ;\n"
        << "    lv2:port\n";
    writeAudioPort(out, kInputLeft, "InputPort", "in_left", "In Left");
    out << " ,\n";
    writeAudioPort(out, kInputRight, "InputPort", "in_right", "In Right");
    out << " ,\n";
    writeAudioPort(out, kOutputLeft, "OutputPort", "out_left", "Out Left");
    out << " ,\n";
    writeAudioPort(out, kOutputRight, "OutputPort", "out_right", "Out Right");
    // k is the table position, and ControlPort turns it into the index. If the first release had
    // 10 parameters, positions 0 to 9 would get ports 4 to 13, the latency output 14, and position
    // 10 port 15.
    for (std::uint32_t k = 0; k < kControlCount; ++k) {
        out << " ,\n";
        writeControlPort(out, ControlPort(k), parameters[k]);
    }
    out << " ,\n";
    // Written last although its index lies before those of later parameters: hosts go by
    // lv2:index, not by the order in the text.
    writeLatencyPort(out);
    out << " .\n\n";

    out << "<" << kPluginUri << "#project>\n"
        << "    a doap:Project ;\n"
        << "    doap:name " << quoted(productName) << " ;\n"
        << "    doap:maintainer [ a foaf:Person ; foaf:name " << quoted(vendorName) << " ] .\n\n";

    // The UI binary is named here and in the manifest, both times from files.uiBinary. The parent
    // and idle features are required because the panel opens inside the host's window and does its
    // work in HostIdle. Touch and resize are optional, and CLv2Ui checks both for null before use.
    out << "<" << kUiUri << ">\n"
        << "    a ui:X11UI ;\n"
        << "    ui:binary <" << files.uiBinary << "> ;\n"
        << "    lv2:requiredFeature ui:idleInterface , ui:parent ;\n"
        << "    lv2:optionalFeature ui:resize , ui:touch , ui:noUserResize , log:log , opts:options , urid:map ;\n"
        << "    opts:supportedOption ui:scaleFactor ;\n"
        << "    lv2:extensionData ui:idleInterface .\n";
}

void WritePresets(std::ostream& out, std::span<const FactoryPreset> presets,
                  std::span<const PreampParameter> parameters) {
    if (parameters.size() != kControlCount) {
        throw TurtleError("the presets hold " + std::to_string(parameters.size()) +
                          " parameters; the port layout has room for " + std::to_string(kControlCount));
    }
    out << kPrefixes;
    for (const FactoryPreset& preset : presets) {
        out << "<" << PresetUri(preset) << ">\n"
            << "    a pset:Preset ;\n"
            << "    lv2:appliesTo <" << kPluginUri << "> ;\n"
            << "    rdfs:label " << quoted(preset.name) << " ;\n"
            << "    lv2:port";
        // Values are matched to parameters by position, so preset.values must follow the table's
        // order. The port itself is named by its symbol, which keeps presets independent of port
        // indices. The first entry follows a space, each later one a comma.
        for (std::size_t p = 0; p < parameters.size(); ++p) {
            out << (p == 0 ? " " : " ,\n        ") << "[ lv2:symbol " << quoted(parameters[p].symbol)
                << " ; pset:value " << number(preset.values[p]) << " ]";
        }
        out << " .\n\n";
    }
}

}  // namespace lv2glue
