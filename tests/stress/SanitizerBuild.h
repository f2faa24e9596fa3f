// SPDX-License-Identifier: GPL-3.0-or-later
// Which sanitizer this test program was built with, for the few tests that
// must adapt: sanitizer runtimes make system calls of their own, and the
// thread sanitizer makes every large allocation slow.
#pragma once

#if defined(__has_feature)
#define GROMBLER_HAS_FEATURE(feature) __has_feature(feature)
#else
#define GROMBLER_HAS_FEATURE(feature) 0
#endif

#if defined(__SANITIZE_ADDRESS__) || GROMBLER_HAS_FEATURE(address_sanitizer)
inline constexpr bool kAddressSanitizerBuild = true;
#else
inline constexpr bool kAddressSanitizerBuild = false;
#endif

#if defined(__SANITIZE_THREAD__) || GROMBLER_HAS_FEATURE(thread_sanitizer)
inline constexpr bool kThreadSanitizerBuild = true;
#else
inline constexpr bool kThreadSanitizerBuild = false;
#endif
