/*
 * Turns a CLI11 parse error into one line of text. For leftover arguments it also looks up the
 * nearest long option of the program and adds it as a question.
 */
#include "UsageError.h"

#include "NearestNames.h"

#include <vector>

namespace {

// CLI11's messages may run over several lines; a failure prints one.
std::string joinedLines(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return text;
}

// The dashes are put back so that the names compare with arguments as typed.
std::vector<std::string> optionNames(const CLI::App& app) {
    std::vector<std::string> names;
    for (const CLI::Option* option : app.get_options()) {
        for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
    }
    return names;
}

}  // namespace

std::string usageErrorLine(const CLI::App& app, const CLI::ParseError& error) {
    std::string line = joinedLines(error.what());
    if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr) {
        std::string hint;
        for (const std::string& extra : app.remaining()) {
            if (extra.rfind("--", 0) != 0) continue;
            // Only the part before '=' is compared, so "--ouput=a.wav" is looked up as "--ouput";
            // without a '=' substr takes the whole argument.
            const std::vector<std::string> near = nearestNames(extra.substr(0, extra.find('=')), optionNames(app));
            if (!near.empty()) hint += (hint.empty() ? "; did you mean " : ", ") + near.front();
        }
        if (!hint.empty()) line += hint + "?";
    }
    return line + " (see --help)";
}
