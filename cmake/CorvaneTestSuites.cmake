# Registers a GoogleTest program's tests with CTest when CTest starts, one CTest test per suite:
# a suite runs in one process, which saves a start of the program per test. Suites that match
# FRESH_PROCESS (a regular expression) get one process per test instead. A suite's CTest test fails
# when any of its tests fails; its output names the test.
#
# Run by CTest (TEST_INCLUDE_FILES) with PROGRAM, EXECUTABLE, FRESH_PROCESS, RESOURCE_LOCK (empty:
# none), LAUNCHER (a command each test process runs under; empty: none), WORKING_DIRECTORY and
# LISTING (where the registrations are kept until the program changes).

if(NOT EXISTS "${EXECUTABLE}")
  add_test("${PROGRAM}.NOT_BUILT" "${PROGRAM}.NOT_BUILT")
  return()
endif()

# The registrations are made anew when the program or how its processes are started changed.
string(REPLACE ";" " " settings "# ${FRESH_PROCESS}|${RESOURCE_LOCK}|${LAUNCHER}")
set(listed_settings "")
if(EXISTS "${LISTING}")
  file(STRINGS "${LISTING}" listed_settings LIMIT_COUNT 1)
endif()
if(NOT EXISTS "${LISTING}" OR "${EXECUTABLE}" IS_NEWER_THAN "${LISTING}" OR NOT listed_settings STREQUAL settings)
  # CTest reads this file without defining CMAKE_COMMAND, so the environment is set here.
  set(ENV{QT_QPA_PLATFORM} offscreen)
  execute_process(
    COMMAND "${EXECUTABLE}" --gtest_list_tests
    WORKING_DIRECTORY "${WORKING_DIRECTORY}"
    OUTPUT_VARIABLE listed
    ERROR_VARIABLE errors
    RESULT_VARIABLE result
    TIMEOUT 120)
  if(NOT result EQUAL 0)
    message(WARNING "${PROGRAM} could not list its tests (${result}):\n${listed}\n${errors}")
    add_test("${PROGRAM}.NOT_LISTED" "${PROGRAM}.NOT_LISTED")
    return()
  endif()

  # "Suite." lines, each followed by "  Test" lines; a parameter's description follows " # ".
  string(REGEX REPLACE "[ ]+#[^\n]*" "" listed "${listed}")
  string(REPLACE ";" "" listed "${listed}")
  string(REPLACE "\n" ";" lines "${listed}")
  set(script "${settings}\n")
  set(suite "")
  set(lock "")
  if(RESOURCE_LOCK)
    set(lock " RESOURCE_LOCK [=[${RESOURCE_LOCK}]=]")
  endif()
  set(command "")
  foreach(word IN LISTS LAUNCHER)
    string(APPEND command "[=[${word}]=] ")
  endforeach()
  string(APPEND command "[=[${EXECUTABLE}]=]")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ ].*)\\.$")
      set(suite "${CMAKE_MATCH_1}")
      if(NOT FRESH_PROCESS OR NOT suite MATCHES "${FRESH_PROCESS}")
        string(APPEND script "add_test([=[${PROGRAM}.${suite}]=] ${command} "
                             "[=[--gtest_filter=${suite}.*]=])\n"
                             "set_tests_properties([=[${PROGRAM}.${suite}]=] PROPERTIES "
                             "WORKING_DIRECTORY [=[${WORKING_DIRECTORY}]=] "
                             "ENVIRONMENT QT_QPA_PLATFORM=offscreen${lock})\n")
      endif()
    elseif(line MATCHES "^  (.+)$")
      # Taken before the suite test below, which overwrites the match.
      set(test "${CMAKE_MATCH_1}")
      if(NOT suite OR NOT FRESH_PROCESS OR NOT suite MATCHES "${FRESH_PROCESS}")
        continue()
      endif()
      set(name "${PROGRAM}.${suite}.${test}")
      string(APPEND script "add_test([=[${name}]=] ${command} "
                           "[=[--gtest_filter=${suite}.${test}]=])\n"
                           "set_tests_properties([=[${name}]=] PROPERTIES "
                           "WORKING_DIRECTORY [=[${WORKING_DIRECTORY}]=] "
                           "ENVIRONMENT QT_QPA_PLATFORM=offscreen SKIP_REGULAR_EXPRESSION [=[\\[  SKIPPED \\]]=]${lock})\n")
    endif()
  endforeach()
  file(WRITE "${LISTING}" "${script}")
endif()

include("${LISTING}")
