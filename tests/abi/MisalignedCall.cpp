// SPDX-License-Identifier: GPL-3.0-or-later
#include "MisalignedCall.h"

#include <vector>

extern "C" std::uint32_t grombler_call_misaligned(const void* function, const std::uint32_t* words, std::uint32_t count,
                                                  std::uint32_t misalignment,
                                                  float* floatResult) asm("grombler_call_misaligned");
extern "C" std::uint32_t grombler_stack_at_entry() asm("grombler_stack_at_entry");

// Copies the argument words below a 16-byte boundary plus the misalignment,
// calls, and puts the stack back from the frame pointer (a stdcall function
// has removed its arguments, a cdecl one has not).
asm(R"(
    .text
    .globl grombler_call_misaligned
grombler_call_misaligned:
    pushl %ebp
    movl %esp, %ebp
    pushl %esi
    pushl %edi
    pushl %ebx
    movl 16(%ebp), %ecx
    leal 64(,%ecx,4), %eax
    movl %esp, %edx
    subl %eax, %edx
    andl $-16, %edx
    addl 20(%ebp), %edx
    movl %edx, %esp
    movl %edx, %edi
    movl 12(%ebp), %esi
    cld
    rep movsl
    call *8(%ebp)
    movl 24(%ebp), %ecx
    testl %ecx, %ecx
    jz 1f
    fstps (%ecx)
1:
    leal -12(%ebp), %esp
    popl %ebx
    popl %edi
    popl %esi
    popl %ebp
    ret

    .globl grombler_stack_at_entry
grombler_stack_at_entry:
    leal 4(%esp), %eax
    ret
)");

std::uint32_t CallMisaligned(const void* function, std::initializer_list<std::uint32_t> words,
                             std::uint32_t misalignment, float* floatResult) {
    const std::vector<std::uint32_t> copy(words);
    return grombler_call_misaligned(function, copy.data(), static_cast<std::uint32_t>(copy.size()), misalignment,
                                    floatResult);
}

std::uint32_t StackPointerAtCall(std::uint32_t misalignment) {
    return CallMisaligned(reinterpret_cast<const void*>(&grombler_stack_at_entry), {}, misalignment);
}
