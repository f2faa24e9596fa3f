# SPDX-License-Identifier: GPL-3.0-or-later
# Every test has a time limit, so that a hang fails within minutes instead of
# holding CI until its own limit. Limits are per test case (each case runs as
# a program of its own, unless the preset runs whole programs: see below) and
# generous for this machine at its busiest; presets that slow everything down
# (sanitizers, Wine) scale them all.
# A suite that names its own TIMEOUT keeps it: the last value given wins.
set(GROMBLER_TEST_TIMEOUT_SCALE 1 CACHE STRING
  "Factor on every test's time limit, for presets that run slower (sanitizers, Wine, emulators)")

# Seconds for one case of a suite program, before scaling.
set(GROMBLER_TEST_TIMEOUT_DEFAULT 60)
# Suites whose cases run long on purpose: threads at once for thousands of
# blocks and editor cycles (stress), whole renders through a child process
# (render), every seed of a fuzz corpus (fuzz), a JACK server started and
# stopped around a live program, played to again when the server dropped
# cycles (standalone).
set(GROMBLER_TEST_TIMEOUT_stress_tests 300)
set(GROMBLER_TEST_TIMEOUT_render_tests 120)
set(GROMBLER_TEST_TIMEOUT_standalone_tests 120)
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

# Presets whose every process start is costly (an x86 Wine under qemu-user:
# seconds per process, where a suite's whole work takes a few) run each test
# program once, as one test, instead of one process per case.
option(GROMBLER_TEST_WHOLE_PROGRAMS
  "Run each GoogleTest program once as a single test instead of one test per case" OFF)
# The limit of one such run, in seconds (not scaled: chosen for the preset).
# A preset may give a program that runs long on purpose a limit of its own,
# GROMBLER_TEST_PROGRAM_TIMEOUT_<program>.
set(GROMBLER_TEST_PROGRAM_TIMEOUT 300 CACHE STRING
  "Time limit of a whole test program run (GROMBLER_TEST_WHOLE_PROGRAMS)")
# Cases a whole-program run leaves out (GoogleTest name patterns, joined by
# ':'), for what the preset's platform cannot run; each preset says why.
set(GROMBLER_TEST_CASES_LEFT_OUT "" CACHE STRING
  "GoogleTest patterns of cases left out of whole-program runs")

# Every discovered GoogleTest case gets its suite's limit. Listing the cases
# of a cross-built program means running it under the emulator, which on a
# busy machine can take longer than CMake's five seconds: there the scaled
# listing limit comes last and wins.
# Wine sometimes ends a program whose stack overflows with status 0, so
# under the emulator a case passes only when GoogleTest's summary says so.
#
# In a whole-program run the one test is named after the program, carries the
# properties given for its cases (labels, environment) and has the whole
# run's limit. Its limit is also its cost, so that a parallel run starts the
# long programs first rather than ending on one. The arguments are read one
# by one, so that a list given as one property value ("editor;kit") stays one
# value. Under the emulator it too passes on the summary: every case passed
# and none failed, whatever status the process ends with once it has said so.
# No test reads or writes the user's settings (the panel's remembered size)
# or presets: their folders are put below a plain file, where they can never
# be made. Suites that test them give their programs scratch folders of their
# own.
set(GROMBLER_TEST_NO_SETTINGS ${CMAKE_BINARY_DIR}/no-user-settings)
file(WRITE ${GROMBLER_TEST_NO_SETTINGS} "Tests point XDG_CONFIG_HOME and XDG_DATA_HOME below this file, so that no folder can be made there.\n")
# One variable per property: a value that is a list does not survive test
# discovery. Windows programs under Wine take APPDATA from the Wine prefix,
# which the Windows presets keep in the build tree. The few suites that set
# an ENVIRONMENT of their own (replacing this one) link
# grombler_test_no_user_data, which sets XDG_DATA_HOME the same way.
set(GROMBLER_TEST_NO_USER_DATA ${GROMBLER_TEST_NO_SETTINGS}/data)
set(GROMBLER_TEST_ENVIRONMENT ENVIRONMENT_MODIFICATION "XDG_CONFIG_HOME=set:${GROMBLER_TEST_NO_SETTINGS}/config"
  ENVIRONMENT "XDG_DATA_HOME=${GROMBLER_TEST_NO_USER_DATA}")

function(gtest_discover_tests target)
  if(GROMBLER_TEST_WHOLE_PROGRAMS)
    cmake_parse_arguments(PARSE_ARGV 1 arg "NO_PRETTY_TYPES;NO_PRETTY_VALUES"
      "TEST_PREFIX;TEST_SUFFIX;WORKING_DIRECTORY;DISCOVERY_TIMEOUT;DISCOVERY_MODE;TEST_LIST;XML_OUTPUT_DIR"
      "EXTRA_ARGS;PROPERTIES")
    set(filter)
    if(GROMBLER_TEST_CASES_LEFT_OUT)
      set(filter "--gtest_filter=-${GROMBLER_TEST_CASES_LEFT_OUT}")
    endif()
    set(directory ${CMAKE_CURRENT_BINARY_DIR})
    if(arg_WORKING_DIRECTORY)
      set(directory ${arg_WORKING_DIRECTORY})
    endif()
    add_test(NAME ${target} COMMAND ${target} ${filter} ${arg_EXTRA_ARGS} WORKING_DIRECTORY ${directory})
    list(LENGTH arg_PROPERTIES count)
    if(count GREATER 0)
      math(EXPR last "${count} - 2")
      foreach(index RANGE 0 ${last} 2)
        math(EXPR value_index "${index} + 1")
        list(GET arg_PROPERTIES ${index} name)
        list(GET arg_PROPERTIES ${value_index} value)
        set_tests_properties(${target} PROPERTIES ${name} "${value}")
      endforeach()
    endif()
    set(limit ${GROMBLER_TEST_PROGRAM_TIMEOUT})
    if(DEFINED GROMBLER_TEST_PROGRAM_TIMEOUT_${target})
      set(limit ${GROMBLER_TEST_PROGRAM_TIMEOUT_${target}})
    endif()
    set_tests_properties(${target} PROPERTIES TIMEOUT ${limit} COST ${limit} ${GROMBLER_TEST_ENVIRONMENT})
    if(CMAKE_CROSSCOMPILING)
      set_tests_properties(${target} PROPERTIES
        PASS_REGULAR_EXPRESSION "\\[  PASSED  \\] [0-9]+ tests?\\."
        FAIL_REGULAR_EXPRESSION "\\[  FAILED  \\]")
    endif()
    return()
  endif()
  grombler_test_timeout(${target} timeout)
  set(discovery)
  set(summary)
  if(CMAKE_CROSSCOMPILING)
    math(EXPR discovery_seconds "60 * ${GROMBLER_TEST_TIMEOUT_SCALE}")
    set(discovery DISCOVERY_TIMEOUT ${discovery_seconds})
    set(summary PASS_REGULAR_EXPRESSION "\\[  PASSED  \\] 1 test\\.")
  endif()
  _gtest_discover_tests(${target} PROPERTIES TIMEOUT ${timeout} ${GROMBLER_TEST_ENVIRONMENT} ${summary} ${ARGN}
                        ${discovery})
endfunction()
