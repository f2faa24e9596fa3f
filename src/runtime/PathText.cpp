// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/PathText.h"

namespace {
bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Only A to Z are folded, whatever the locale; bytes outside ASCII must match exactly.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

bool Equals(const std::string& a, const std::string& b) { return a == b; }

bool EndsWith(const std::string& suffix, const std::string& text) {
    // The size test comes first because the unsigned subtraction would wrap when the suffix is
    // longer than the text.
    return suffix.size() <= text.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool StartsWith(const std::string& prefix, const std::string& text) {
    return prefix.size() <= text.size() && text.compare(0, prefix.size(), prefix) == 0;
}

bool EndsWithSeparator(const std::string& text) { return !text.empty() && IsSeparator(text.back()); }

bool StartsWithSeparator(const std::string& text) { return !text.empty() && IsSeparator(text.front()); }

std::string WithTrailingSeparator(std::string text) {
    // Empty text has no last character to test, so it becomes a lone backslash.
    if (!EndsWithSeparator(text)) text += '\\';
    return text;
}

std::string WithLeadingSeparator(std::string text) {
    if (!StartsWithSeparator(text)) text.insert(text.begin(), '\\');
    return text;
}

std::string WithoutLeadingSeparator(std::string text) {
    // One separator goes at most: "\\a" becomes "\a".
    if (StartsWithSeparator(text)) text.erase(0, 1);
    return text;
}

int LastSeparator(const std::string& text) {
    const std::size_t position = text.find_last_of("\\/");
    // 0 is a real position, a separator at the very start, so a missing one needs -1.
    return position == std::string::npos ? -1 : static_cast<int>(position);
}

std::string ExtractDirectory(const std::string& text) {
    const std::size_t position = text.find_last_of("\\/");
    // Keeping the separator means this result followed by ExtractFileName's restores the text:
    // "a\b/c.txt" splits into "a\b/" and "c.txt".
    return position == std::string::npos ? std::string() : text.substr(0, position + 1);
}

std::string ExtractFileName(const std::string& text) {
    const std::size_t position = text.find_last_of("\\/");
    return position == std::string::npos ? text : text.substr(position + 1);
}

std::string ExtractExtension(const std::string& text) {
    // Separators play no part in the search, so "a.b\c" gives ".b\c".
    const std::size_t position = text.rfind('.');
    return position == std::string::npos ? std::string() : text.substr(position);
}
