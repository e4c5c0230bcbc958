cmake_minimum_required(VERSION 3.25)
# The functions an order file names land in the program's start section, with the code they run
# that the linker knows by another section's name: a thunk's function, a constructor's base code,
# a function's rarely taken part, and the entry code before main; a function the file doesn't name
# stays out. Links a scratch program with the project's rule and reads where its symbols landed.
# Run with -DSCRATCH=<folder> -DRULE=<CorvaneStartOrder.cmake>.
file(REMOVE_RECURSE "${SCRATCH}")
set(source "${SCRATCH}/source")
file(MAKE_DIRECTORY "${source}")
file(WRITE "${source}/CMakeLists.txt" "cmake_minimum_required(VERSION 3.25)
project(start_order_probe CXX)
set(CORVANE_START_ORDER ON)
include([=[${RULE}]=])
add_executable(probe probe.cpp)
target_compile_options(probe PRIVATE -O2 -ffunction-sections)
corvane_start_order(probe \${CMAKE_CURRENT_SOURCE_DIR}/order.txt)
")
# Both::right, defined in its class, shares its section with the thunk that a call through Right
# enters; check's throw is its cold part.
file(WRITE "${source}/probe.cpp" [=[
#include <cstdio>
#include <stdexcept>
struct Left { virtual ~Left() = default; virtual int left() { return 1; } };
struct Right { virtual ~Right() = default; virtual int right() = 0; };
struct Both : Left, Right {
    Both();
    int right() override { return 2; }
};
Both::Both() { std::puts("made"); }
int check(int value) {
    if (__builtin_expect(value == 42, 0))
        throw std::runtime_error("forty-two");
    return value + 1;
}
int unused(int value) { return value * 3; }
int main(int argc, char**) {
    Both both;
    Right* right = &both;
    return right->right() + check(argc) + (argc > 99 ? unused(argc) : 0);
}
]=])
file(WRITE "${source}/order.txt" "_ZThn8_N4Both5rightEv\n_ZN4BothC1Ev\n_Z5checki.cold\nmain\n")
execute_process(COMMAND "${CMAKE_COMMAND}" -S "${source}" -B "${SCRATCH}/build" -G Ninja -DCMAKE_BUILD_TYPE=
                RESULT_VARIABLE configured OUTPUT_QUIET)
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${SCRATCH}/build" RESULT_VARIABLE built
                OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT configured EQUAL 0 OR NOT built EQUAL 0)
  message(FATAL_ERROR "The probe didn't build:\n${output}")
endif()

set(program "${SCRATCH}/build/probe")
execute_process(COMMAND readelf -SW "${program}" OUTPUT_VARIABLE sections COMMAND_ERROR_IS_FATAL ANY)
if(NOT sections MATCHES "\\.text\\.start +PROGBITS +([0-9a-f]+) [0-9a-f]+ ([0-9a-f]+)")
  message(FATAL_ERROR "The probe has no start section:\n${sections}")
endif()
math(EXPR first "0x${CMAKE_MATCH_1}" OUTPUT_FORMAT DECIMAL)
math(EXPR end "0x${CMAKE_MATCH_1} + 0x${CMAKE_MATCH_2}" OUTPUT_FORMAT DECIMAL)
execute_process(COMMAND nm --defined-only "${program}" OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)

set(misplaced "")
foreach(expected IN ITEMS "_ZThn8_N4Both5rightEv:in" "_ZN4Both5rightEv:in" "_ZN4BothC2Ev:in" "_Z5checki.cold:in"
                          "main:in" "_start:in" "frame_dummy:in" "_Z6unusedi:out")
  string(REPLACE ":" ";" expected "${expected}")
  list(GET expected 0 name)
  list(GET expected 1 where)
  string(REPLACE "." "\\." pattern "${name}")
  if(NOT symbols MATCHES "(^|\n)([0-9a-f]+) [tTwW] ${pattern}\n")
    message(FATAL_ERROR "The probe has no ${name}:\n${symbols}")
  endif()
  math(EXPR address "0x${CMAKE_MATCH_2}" OUTPUT_FORMAT DECIMAL)
  if(address GREATER_EQUAL first AND address LESS end)
    set(found in)
  else()
    set(found out)
  endif()
  if(NOT found STREQUAL where)
    list(APPEND misplaced "${name} is ${found}side the start section")
  endif()
endforeach()
if(misplaced)
  list(JOIN misplaced "\n" misplaced)
  message(FATAL_ERROR "${misplaced}")
endif()
file(REMOVE_RECURSE "${SCRATCH}")
