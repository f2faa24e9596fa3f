// SPDX-License-Identifier: GPL-3.0-or-later
// Text utilities for paths. A separator is a backslash or a forward slash;
// utilities that add one add a backslash.
#pragma once

#include <string>

bool EqualsIgnoreCase(const std::string& a, const std::string& b);
bool Equals(const std::string& a, const std::string& b);
bool EndsWith(const std::string& suffix, const std::string& text);
bool StartsWith(const std::string& prefix, const std::string& text);
bool EndsWithSeparator(const std::string& text);
bool StartsWithSeparator(const std::string& text);
std::string WithTrailingSeparator(std::string text);
std::string WithLeadingSeparator(std::string text);
std::string WithoutLeadingSeparator(std::string text);
// Position of the last separator, -1 when there is none.
int LastSeparator(const std::string& text);
// Up to and including the last separator; empty without one.
std::string ExtractDirectory(const std::string& text);
// After the last separator; the whole text without one.
std::string ExtractFileName(const std::string& text);
// From the last dot of the whole text (dot included); empty without one.
std::string ExtractExtension(const std::string& text);
