# Shared settings for every target of the project.
add_library(corvane_options INTERFACE)
target_compile_definitions(corvane_options INTERFACE QT_NO_KEYWORDS)
# Every target uses threads (Qt does); one setting keeps the shared precompiled header usable.
target_compile_options(corvane_options INTERFACE -pthread)
target_link_options(corvane_options INTERFACE -pthread)
target_compile_options(corvane_options INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers
                                                 -Wsuggest-override -Wnon-virtual-dtor -Woverloaded-virtual)
if(CORVANE_WERROR)
  target_compile_options(corvane_options INTERFACE -Werror)
endif()
if(CORVANE_SANITIZE)
  target_compile_options(corvane_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                   -fno-sanitize-recover=undefined)
  target_link_options(corvane_options INTERFACE -fsanitize=address,undefined)
endif()
if(CORVANE_HARDEN)
  # Optimised builds only: the fortified calls need the optimiser to see object sizes.
  target_compile_definitions(corvane_options INTERFACE _FORTIFY_SOURCE=2)
  target_compile_options(corvane_options INTERFACE -fstack-protector-strong)
  target_link_options(corvane_options INTERFACE -Wl,-z,relro -Wl,-z,now)
endif()
# The linker. lld links the sanitizer trees' test programs in a fraction of ld.bfd's time and memory,
# but Debian 12's lld cannot pack relative relocations in a form its C library accepts: the trees
# whose programs start often in production (release, run) keep the default linker and pack them.
set(CORVANE_LINKER "" CACHE STRING "Linker given to the compiler as -fuse-ld (lld, gold, bfd; empty: the compiler's own)")
if(CORVANE_LINKER)
  add_link_options(-fuse-ld=${CORVANE_LINKER})
endif()
if(NOT CORVANE_LINKER STREQUAL "lld")
  # Relative relocations packed into a bitmap: a program starts without applying them one by one.
  target_link_options(corvane_options INTERFACE -Wl,-z,pack-relative-relocs)
endif()
# Links wait for memory rather than swap: a sanitizer program's link takes up to a few GB, so a
# small machine links one or two at a time while it compiles on every processor.
cmake_host_system_information(RESULT corvane_memory_mb QUERY TOTAL_PHYSICAL_MEMORY)
math(EXPR corvane_links "${corvane_memory_mb} / 3072")
if(corvane_links LESS 1)
  set(corvane_links 1)
endif()
set_property(GLOBAL APPEND PROPERTY JOB_POOLS corvane_link=${corvane_links})
set(CMAKE_JOB_POOL_LINK corvane_link)
# Every function in a section of its own, so that a link can place the start's code together.
if(CORVANE_START_ORDER)
  target_compile_options(corvane_options INTERFACE -ffunction-sections)
endif()

# The start's functions placed together ahead of the rest (corvane_start_order).
include(${CMAKE_CURRENT_LIST_DIR}/CorvaneStartOrder.cmake)

set(CORVANE_PCH_HEADERS
    <QByteArray> <QDateTime> <QHash> <QJsonArray> <QJsonDocument> <QJsonObject> <QJsonValue> <QList>
    <QObject> <QString> <QUrl> <QVariant> <chrono> <functional> <memory> <optional> <stdexcept>
    <string> <variant> <vector>)

# One precompiled header for every library: built once, reused by the others (a header per tiny
# library cost more to build than it saved).
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/corvane_pch.cpp CONTENT "// The shared precompiled header's own unit.\n")
add_library(corvane_pch STATIC ${CMAKE_BINARY_DIR}/corvane_pch.cpp)
target_link_libraries(corvane_pch PUBLIC corvane_options Qt6::Core)
target_precompile_headers(corvane_pch PRIVATE ${CORVANE_PCH_HEADERS})

# Unity batches: a target's sources compiled a few at a time as one file, so that the headers they
# share are parsed and their inline code compiled once per batch rather than once per file. The
# grouping (cmake/UnityBatches.py) keeps apart files whose namespace-scope names, using-directives
# or macros would meet; a file it leaves out, or with compile settings of its own, compiles alone.
# A batch of a dozen costs a fifth less than two of six; a smaller one keeps an edit of one file
# cheaper to rebuild. The batch files are our own, not CMake's:
# they include their sources by a path relative to themselves, so that a clone in another folder
# hashes them alike and takes every batch from the compiler cache. The presets that build much turn
# them on; 0 or 1 turns them off.
set(CORVANE_UNITY_BATCH_SIZE 0 CACHE STRING "Most sources compiled together as one file (below 2: none)")
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/cmake/UnityBatches.py)

function(corvane_unity_batches target)
  if(CORVANE_UNITY_BATCH_SIZE LESS 2)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  set(cpp_sources ${sources})
  list(FILTER cpp_sources INCLUDE REGEX "\\.cpp$")
  set(alone "")
  foreach(source IN LISTS cpp_sources)
    foreach(own IN ITEMS COMPILE_OPTIONS COMPILE_DEFINITIONS COMPILE_FLAGS INCLUDE_DIRECTORIES SKIP_UNITY_BUILD_INCLUSION)
      get_source_file_property(value ${source} ${own})
      if(value)
        list(APPEND alone ${source})
      endif()
    endforeach()
  endforeach()
  # A batched source's header's moc code compiles in its batch; moc finds the header in these.
  get_target_property(include_dirs ${target} INCLUDE_DIRECTORIES)
  if(NOT include_dirs)
    set(include_dirs "")
  endif()
  list(FILTER include_dirs EXCLUDE REGEX "\\$<")
  # The rest of the moc code, in the last batch rather than in a unit of its own.
  set(moc_unit "")
  set(moc_argument "")
  get_target_property(automoc ${target} AUTOMOC)
  if(automoc)
    get_target_property(autogen_dir ${target} AUTOGEN_BUILD_DIR)
    if(NOT autogen_dir)
      set(autogen_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen)
    endif()
    set(moc_unit ${autogen_dir}/mocs_compilation.cpp)
    set(moc_argument --moc-unit ${moc_unit})
  endif()
  set(listing ${CMAKE_CURRENT_BINARY_DIR}/${target}_unity_batches.txt)
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/${target}_unity)
  execute_process(COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/UnityBatches.py
                          --size ${CORVANE_UNITY_BATCH_SIZE} --prefix ${target} --output ${listing}
                          --batches ${folder} --root ${PROJECT_SOURCE_DIR}
                          --cache ${CMAKE_BINARY_DIR}/unity_scan_cache.json --alone ${alone}
                          --include-dirs ${include_dirs} ${moc_argument} -- ${cpp_sources}
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "The unity batches of ${target} could not be made")
  endif()
  file(STRINGS ${listing} lines)
  set(batched "")
  set(batch_files "")
  foreach(line IN LISTS lines)
    string(REPLACE "|" ";" parts "${line}")
    list(GET parts 0 group)
    list(GET parts 1 source)
    list(APPEND batched ${source})
    list(APPEND batch_files ${folder}/${group}.cpp)
  endforeach()
  if(NOT batched)
    return()
  endif()
  if(moc_unit)
    set_source_files_properties(${moc_unit} PROPERTIES HEADER_FILE_ONLY ON)
  endif()
  # The target compiles each batch in place of its sources (a source property would reach every
  # target of the folder that compiles the same file).
  list(REMOVE_DUPLICATES batch_files)
  list(REMOVE_ITEM sources ${batched})
  set_property(TARGET ${target} PROPERTY SOURCES ${sources} ${batch_files})
  # A setting given to a batched file later would be lost without a word: the folder's end checks.
  cmake_language(EVAL CODE "cmake_language(DEFER CALL corvane_unity_batches_keep_settings [[${target}]] [[${batched}]])")
  # GCC takes a .cpp included into a batch for a header, and flags a coroutine frame or class there
  # that holds a type of the file's anonymous namespace: harmless in a source file.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

function(corvane_unity_batches_keep_settings target batched)
  foreach(source IN LISTS batched)
    foreach(own IN ITEMS COMPILE_OPTIONS COMPILE_DEFINITIONS COMPILE_FLAGS INCLUDE_DIRECTORIES SKIP_UNITY_BUILD_INCLUSION)
      get_source_file_property(value ${source} ${own})
      if(value)
        message(FATAL_ERROR "${source} of ${target} is given ${own} after its unity batch was made: set it "
                            "before the target is made, so that the file compiles alone")
      endif()
    endforeach()
  endforeach()
endfunction()

# corvane_add_library(<name> [DIRECTORY <dir>] [INCLUDE_ROOT <dir>] LINKS <targets...>)
# Every .cpp/.h below the directory belongs to the library, so adding a file needs no edit here.
# Headers are included relative to INCLUDE_ROOT (default: the directory itself).
function(corvane_add_library name)
  cmake_parse_arguments(ARG "" "DIRECTORY;INCLUDE_ROOT" "LINKS;PRIVATE_LINKS;RESOURCES" ${ARGN})
  if(NOT ARG_DIRECTORY)
    set(ARG_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  if(NOT ARG_INCLUDE_ROOT)
    set(ARG_INCLUDE_ROOT ${ARG_DIRECTORY})
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_DIRECTORY}/*.cpp ${ARG_DIRECTORY}/*.h)
  list(FILTER sources EXCLUDE REGEX "/CMakeFiles/")
  if(NOT sources)
    # A folder whose first code has not landed yet: nothing to compile.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${ARG_INCLUDE_ROOT})
    target_link_libraries(${name} INTERFACE corvane_options ${ARG_LINKS})
    return()
  endif()
  add_library(${name} STATIC ${sources} ${ARG_RESOURCES})
  target_include_directories(${name} PUBLIC ${ARG_INCLUDE_ROOT})
  target_link_libraries(${name} PUBLIC corvane_options ${ARG_LINKS} PRIVATE ${ARG_PRIVATE_LINKS})
  target_precompile_headers(${name} REUSE_FROM corvane_pch)
  corvane_unity_batches(${name})
endfunction()
