# corvane_start_order(<program> <order file>): the functions the order file names (those a start runs up
# to its first screens) placed together ahead of the program's other code, so that the start touches a
# few contiguous pages of it rather than pages all over. A name the code no longer has matches nothing;
# the file only needs regenerating (scripts/start-order) when the start's code moved a lot. The linker's
# own script stays; this one only inserts an output section before its code.
function(corvane_start_order program file)
  if(NOT CORVANE_START_ORDER)
    return()
  endif()
  file(STRINGS ${file} names)
  # The C library's entry point and the compiler's start-up code, which every start runs first, come
  # without sections of their own.
  set(script "SECTIONS\n{\n  .text.start :\n  {\n    *crt1.o(.text)\n    *crtbegin*.o(.text)\n")
  foreach(name IN LISTS names)
    # A complete constructor or destructor (C1, D1) is the base one's code (C2, D2), in its section;
    # a thunk that adjusts `this` sits in the section of the function it enters; the rarely taken
    # part of a function (name.cold) in the function's unlikely section.
    string(REGEX REPLACE "([CD])1E" "\\12E" base "${name}")
    string(REGEX REPLACE "^_ZTh(n[0-9]+|v[0-9]+_[0-9]+)_" "_Z" entered "${base}")
    set(symbols ${name} ${base} ${entered})
    list(REMOVE_DUPLICATES symbols)
    set(patterns "")
    foreach(symbol IN LISTS symbols)
      string(APPEND patterns " .text.${symbol} .text.startup.${symbol} .text.hot.${symbol}")
    endforeach()
    if(name MATCHES "^(.*)\\.cold$")
      string(APPEND patterns " .text.unlikely.${CMAKE_MATCH_1}")
    endif()
    string(APPEND script "    *(${patterns})\n")
  endforeach()
  string(APPEND script "  }\n}\nINSERT BEFORE .text;\n")
  set(linker_script ${CMAKE_CURRENT_BINARY_DIR}/${program}StartOrder.ld)
  file(CONFIGURE OUTPUT ${linker_script} CONTENT "${script}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  target_link_options(${program} PRIVATE -Wl,-T,${linker_script})
  set_property(TARGET ${program} APPEND PROPERTY LINK_DEPENDS ${linker_script})
endfunction()
