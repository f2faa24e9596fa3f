# Every test has a time limit, so that a hang fails within minutes instead of
# holding CI until its own limit. Limits are per test case (each case runs as
# a program of its own) and generous for this machine at its busiest; presets
# that slow everything down (sanitizers, Wine, an emulator) scale them all.
# A suite that names its own TIMEOUT keeps it: the last value given wins.
set(GROMBLER_TEST_TIMEOUT_SCALE 1 CACHE STRING
  "Factor on every test's time limit, for presets that run slower (sanitizers, Wine, emulators)")

# Seconds for one case of a suite program, before scaling.
set(GROMBLER_TEST_TIMEOUT_DEFAULT 60)
# Suites whose cases run long on purpose: threads at once for thousands of
# blocks and editor cycles (stress), whole renders through a child process
# (render), every seed of a fuzz corpus (fuzz).
set(GROMBLER_TEST_TIMEOUT_stress_tests 300)
set(GROMBLER_TEST_TIMEOUT_render_tests 120)
set(GROMBLER_TEST_TIMEOUT_fuzz 300)

# The scaled limit for a suite program or suite name, in out_var.
function(grombler_test_timeout name out_var)
  set(seconds ${GROMBLER_TEST_TIMEOUT_DEFAULT})
  if(DEFINED GROMBLER_TEST_TIMEOUT_${name})
    set(seconds ${GROMBLER_TEST_TIMEOUT_${name}})
  endif()
  math(EXPR seconds "${seconds} * ${GROMBLER_TEST_TIMEOUT_SCALE}")
  set(${out_var} ${seconds} PARENT_SCOPE)
endfunction()

# Every discovered GoogleTest case gets its suite's limit. Listing the cases
# of a cross-built program means running it under the emulator, which on a
# busy machine can take longer than CMake's five seconds: there the scaled
# listing limit comes last and wins.
# Wine sometimes ends a program whose stack overflows with status 0, so
# under the emulator a case passes only when GoogleTest's summary says so.
function(gtest_discover_tests target)
  grombler_test_timeout(${target} timeout)
  set(discovery)
  set(summary)
  if(CMAKE_CROSSCOMPILING)
    math(EXPR discovery_seconds "60 * ${GROMBLER_TEST_TIMEOUT_SCALE}")
    set(discovery DISCOVERY_TIMEOUT ${discovery_seconds})
    set(summary PASS_REGULAR_EXPRESSION "\\[  PASSED  \\] 1 test\\.")
  endif()
  _gtest_discover_tests(${target} PROPERTIES TIMEOUT ${timeout} ${summary} ${ARGN} ${discovery})
endfunction()
