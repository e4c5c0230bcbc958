cmake_minimum_required(VERSION 3.25)
# Installs the build tree into a scratch folder and checks that it holds the product alone: the
# files the bundle manifest lists and the desktop entry, and no other program (no development
# stand-in, test, benchmark or test module). Run with -DBUILD_DIR=<tree> -DSCRATCH=<folder>.
file(REMOVE_RECURSE "${SCRATCH}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${SCRATCH}"
                RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${installed}")
endif()

file(STRINGS "${SCRATCH}/Bundle.manifest" listed)
set(expected ${listed} com.hollin.corvanevpn.desktop)
file(GLOB top RELATIVE "${SCRATCH}" "${SCRATCH}/*")
list(SORT expected)
list(SORT top)
if(NOT top STREQUAL expected)
  message(FATAL_ERROR "The install holds [${top}], the product is [${expected}]")
endif()
foreach(item IN ITEMS CorvaneVPN CorvaneVPNWidgets corvane-web-engine.so Info.json Resources)
  if(NOT item IN_LIST listed)
    message(FATAL_ERROR "The manifest misses ${item}")
  endif()
endforeach()

# The only programs are the application and the widget host (and the engine module it loads).
file(GLOB_RECURSE everything RELATIVE "${SCRATCH}" "${SCRATCH}/*")
foreach(path IN LISTS everything)
  if(path MATCHES "(^|/)(corvane-dev-|corvane-test-|bench_|StandInEngines)" OR path MATCHES "Tests$")
    message(FATAL_ERROR "The install holds a development file: ${path}")
  endif()
  if(IS_DIRECTORY "${SCRATCH}/${path}" OR path MATCHES "^(CorvaneVPN|CorvaneVPNWidgets|corvane-web-engine\\.so)$")
    continue()
  endif()
  file(READ "${SCRATCH}/${path}" head LIMIT 4 HEX)
  if(head STREQUAL "7f454c46" OR head MATCHES "^2321")
    message(FATAL_ERROR "The install holds a program that is not the product's: ${path}")
  endif()
endforeach()

# The entry starts the installed program by a plain path (openers that take the first word
# literally find it), names the installed icon, and passes the desktop's own validator.
file(READ "${SCRATCH}/com.hollin.corvanevpn.desktop" entry)
foreach(line IN ITEMS "Exec=${SCRATCH}/CorvaneVPN %u" "Icon=com.hollin.corvanevpn")
  string(FIND "${entry}" "\n${line}\n" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "The desktop entry lacks \"${line}\":\n${entry}")
  endif()
endforeach()
find_program(validator desktop-file-validate REQUIRED)
execute_process(COMMAND "${validator}" "${SCRATCH}/com.hollin.corvanevpn.desktop"
                RESULT_VARIABLE valid OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(NOT valid EQUAL 0 OR said MATCHES "error|warning")
  message(FATAL_ERROR "desktop-file-validate refuses the entry:\n${said}")
endif()
foreach(icon IN ITEMS scalable/apps/com.hollin.corvanevpn.svg 16x16/apps/com.hollin.corvanevpn.png
                      48x48/apps/com.hollin.corvanevpn.png 256x256/apps/com.hollin.corvanevpn.png)
  if(NOT EXISTS "${SCRATCH}/Resources/icons/hicolor/${icon}")
    message(FATAL_ERROR "The install lacks the icon ${icon}")
  endif()
endforeach()
file(REMOVE_RECURSE "${SCRATCH}")
message(STATUS "The install holds the product alone: ${top}")
