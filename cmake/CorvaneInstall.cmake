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
# move writes the same entry into the desktop's applications folder).
install(CODE [[
  set(bundle "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
  set(program "${CMAKE_INSTALL_PREFIX}/CorvaneVPN")
  foreach(special "\\" "\"" "`" "$")
    string(REPLACE "${special}" "\\${special}" program "${program}")
  endforeach()
  string(REPLACE "\\" "\\\\" program "${program}")
  string(REPLACE "%" "%%" program "${program}")
  file(WRITE "${bundle}/com.hollin.corvanevpn.desktop"
"[Desktop Entry]
Type=Application
Name=CorvaneVPN
Exec=\"${program}\" %u
Terminal=false
Categories=Network;
MimeType=x-scheme-handler/corvanevpn;
")
]])
