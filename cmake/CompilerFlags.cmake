# SPDX-License-Identifier: GPL-3.0-or-later
# Flags every target of ours shares. Numerics: results must match the
# reference to the last bit, so no contraction into fused multiply-adds, no
# fast-math, and SSE2 arithmetic on 32-bit x86 (x87 extended precision would
# round differently).
add_compile_options(-ffp-contract=off -fno-fast-math)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(i[3-6]86|x86)$" OR (WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 4))
  add_compile_options(-msse2 -mfpmath=sse)
endif()

# A host loads many plug-ins into one process: nothing of ours may leak into
# the global symbol namespace except the entry points, which say so explicitly.
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_C_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)

# Warnings for our own targets (not third-party code), as a function so that
# each folder opts its targets in.
function(grombler_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(GROMBLER_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# The distribution's hardening, on every binary: stack protection, checked
# libc calls where the compiler sees their sizes, and (on Linux) relocations
# made read-only and bound at load. None of it touches floating-point code,
# so the output stays the same to the last bit. _FORTIFY_SOURCE needs the
# optimiser; a Debug build (the address sanitizer's) goes without it.
add_compile_options(-fstack-protector-strong)
add_link_options(-fstack-protector-strong)
if(WIN32)
  # MinGW's stack protector comes from libssp (linked statically, as the
  # runtimes are); address-space randomisation and no-execute data are marked
  # in the PE header, with 64-bit randomisation on x86-64.
  add_link_options(-Wl,--dynamicbase -Wl,--nxcompat)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    add_link_options(-Wl,--high-entropy-va)
  endif()
else()
  # Stack-clash protection probes large frames page by page (Windows probes
  # its stack already).
  add_compile_options($<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2> -fstack-clash-protection)
  add_link_options(-Wl,-z,relro,-z,now)
endif()
