# The product, and nothing else: the bundle folder that `cmake --install` fills and that the move
# into ~/Applications copies. Development stand-ins, tests, benchmarks and test modules are built
# beside the program but never listed here.
set(corvane_bundle_programs CorvaneVPN CorvaneVPNWidgets)
set(corvane_bundle_modules corvane-web-engine)
set(corvane_bundle_files Info.json Bundle.manifest)
set(corvane_bundle_folders Resources)
set(corvane_bundle_manifest ${CMAKE_BINARY_DIR}/bin/Bundle.manifest)

# One path a line, relative to the bundle folder; the move copies exactly these.
set(manifest "")
foreach(target IN LISTS corvane_bundle_programs corvane_bundle_modules)
  if(NOT TARGET ${target})
    message(FATAL_ERROR "The bundle lists ${target}, which this tree does not build")
  endif()
  string(APPEND manifest "$<TARGET_FILE_NAME:${target}>\n")
endforeach()
foreach(item IN LISTS corvane_bundle_files corvane_bundle_folders)
  string(APPEND manifest "${item}\n")
endforeach()
file(GENERATE OUTPUT ${corvane_bundle_manifest} CONTENT "${manifest}")

install(TARGETS ${corvane_bundle_programs} RUNTIME DESTINATION .)
install(TARGETS ${corvane_bundle_modules} LIBRARY DESTINATION .)
foreach(item IN LISTS corvane_bundle_files)
  install(FILES ${CMAKE_BINARY_DIR}/bin/${item} DESTINATION .)
endforeach()
foreach(item IN LISTS corvane_bundle_folders)
  install(DIRECTORY ${CMAKE_BINARY_DIR}/bin/${item} DESTINATION . USE_SOURCE_PERMISSIONS)
endforeach()

# The desktop entry of the installed program, written for the folder it is installed in (the
# move writes the same entry into the desktop's applications folder). The program's path is
# quoted only when it holds a reserved character, as the move quotes it: openers that take the
# first word literally then still find it.
install(CODE [[
  set(bundle "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
  set(program "${CMAKE_INSTALL_PREFIX}/CorvaneVPN")
  if(program MATCHES "[ \t\n\"'\\\\><~|&;$*?#`()]")
    foreach(special "\\" "\"" "`" "$")
      string(REPLACE "${special}" "\\${special}" program "${program}")
    endforeach()
    set(program "\"${program}\"")
  endif()
  string(REPLACE "\\" "\\\\" program "${program}")
  string(REPLACE "\n" "\\n" program "${program}")
  string(REPLACE "\t" "\\t" program "${program}")
  string(REPLACE "%" "%%" program "${program}")
  file(WRITE "${bundle}/com.hollin.corvanevpn.desktop"
"[Desktop Entry]
Type=Application
Name=CorvaneVPN
Exec=${program} %u
Icon=com.hollin.corvanevpn
Terminal=false
Categories=Network;
MimeType=x-scheme-handler/corvanevpn;
")
]])
