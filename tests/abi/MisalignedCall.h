// SPDX-License-Identifier: GPL-3.0-or-later
// Calls into the plug-in the way a 32-bit Windows host may: its compilers
// keep the stack aligned to 4 bytes only, while GCC's code for x86 assumes 16
// unless a function realigns it. Only 32-bit x86 lets a caller do this
// (x86-64 ABIs keep 16-byte alignment); there these helpers run a call on a
// stack that is a chosen number of bytes past a 16-byte boundary.
#pragma once

#if defined(__i386__)
#include <cstdint>
#include <cstring>
#include <initializer_list>

// The stack offsets past a 16-byte boundary a 4-byte-aligned caller can
// leave, and the aligned case through the same path.
inline constexpr std::uint32_t kMisalignments[] = {0, 4, 8, 12};

// Calls the function (cdecl or stdcall) with the 32-bit argument words in
// order, the stack pointer at the call being `misalignment` bytes past a
// 16-byte boundary. Answers the function's integer result; a function that
// answers a float (on x87's stack) needs `floatResult`.
std::uint32_t CallMisaligned(const void* function, std::initializer_list<std::uint32_t> words,
                             std::uint32_t misalignment, float* floatResult = nullptr);

// The stack pointer a function called through CallMisaligned finds at its
// entry (the address of its first argument), to check the misalignment.
std::uint32_t StackPointerAtCall(std::uint32_t misalignment);

// A pointer, number or float as one argument word.
template <typename T>
std::uint32_t Word(T* pointer) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(pointer));
}
inline std::uint32_t Word(std::int32_t value) { return static_cast<std::uint32_t>(value); }
inline std::uint32_t Word(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
#endif
