cmake_minimum_required(VERSION 3.25)
# A class whose files a glob brings into a built tree links with its generated code: the automatic
# moc reads the new header in the next build, without a fresh configure. Builds a scratch project
# twice with the project's rule. Run with -DSCRATCH=<folder> -DRULE=<CorvaneAutogen.cmake>.
file(REMOVE_RECURSE "${SCRATCH}")
set(source "${SCRATCH}/source")
file(MAKE_DIRECTORY "${source}/code")
file(WRITE "${source}/CMakeLists.txt" "cmake_minimum_required(VERSION 3.25)
project(autogen_probe CXX)
set(CMAKE_AUTOMOC ON)
find_package(Qt6 REQUIRED COMPONENTS Core)
file(GLOB sources CONFIGURE_DEPENDS \${CMAKE_CURRENT_SOURCE_DIR}/code/*.cpp \${CMAKE_CURRENT_SOURCE_DIR}/code/*.h)
add_executable(probe \${sources})
target_link_libraries(probe PRIVATE Qt6::Core)
include([=[${RULE}]=])
corvane_autogen_follows_sources(\${PROJECT_SOURCE_DIR})
")

function(write_class name)
  file(WRITE "${source}/code/${name}.h" "#pragma once
#include <QObject>
class ${name} : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void poked();
};
")
endfunction()

function(build_probe)
  execute_process(COMMAND "${CMAKE_COMMAND}" --build "${SCRATCH}/build" RESULT_VARIABLE built
                  OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT built EQUAL 0)
    message(FATAL_ERROR "The probe didn't build after ${ARGV0}:\n${output}")
  endif()
endfunction()

write_class(First)
file(WRITE "${source}/code/main.cpp" "#include \"First.h\"\nint main() { First first; Q_EMIT first.poked(); }\n")
execute_process(COMMAND "${CMAKE_COMMAND}" -S "${source}" -B "${SCRATCH}/build" -G Ninja
                RESULT_VARIABLE configured OUTPUT_QUIET)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "The probe didn't configure")
endif()
build_probe("its first configure")

# Only new files: none that the moc read before changes.
write_class(Second)
file(WRITE "${source}/code/second.cpp"
     "#include \"Second.h\"\nstatic const bool poked = [] { Second second; Q_EMIT second.poked(); return true; }();\n")
build_probe("a header arrived")
file(REMOVE_RECURSE "${SCRATCH}")
