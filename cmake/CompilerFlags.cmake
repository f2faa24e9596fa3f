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
