// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a panel scale from the X desktop's settings, apart from the
// connection so that it can be checked on any text.
#pragma once

#include <optional>
#include <string_view>

// The scale from the "Xft.dpi:" line of a resource database string (as
// XResourceManagerString gives it): dpi / 96. None without a usable line.
std::optional<double> ScaleFromXftDpi(std::string_view resources);
// The scale from GDK_SCALE's value: a whole number from 1 up.
std::optional<double> ScaleFromGdkScale(const char* value);
