# The licence texts the licences sheet shows: plain UTF-8 files "<name>.txt" among the main bundle's
# resources, copied from the installed packages and the fetched fonts and symbols. A text that is
# missing on this machine is left out; the sheet then shows the entry's one-line summary.
set(licence_resources ${CMAKE_BINARY_DIR}/bin/Resources)
set(licence_sources
    "LGPL-3.0-Qt|/usr/share/doc/libqt6core6/copyright"
    # One text covers the engine and Chromium with each third-party part it ships, file by file.
    "LGPL-3.0-QtWebEngine|/usr/share/doc/libqt6webenginecore6/copyright"
    "BSD-3-Clause-Chromium|/usr/share/doc/libqt6webenginecore6/copyright"
    "MIT-QCoro|/usr/share/doc/libqcoro6core0/copyright"
    "Apache-2.0-OpenSSL|/usr/share/doc/libssl3/copyright"
    "ISC-libsodium|/usr/share/doc/libsodium23/copyright"
    "Unicode-ICU|/usr/share/doc/libicu72/copyright"
    "LGPL-2.1-libqrencode|/usr/share/doc/libqrencode4/copyright"
    "BSD-2-Clause-libfido2|/usr/share/doc/libfido2-1/copyright"
    "OFL-SpaceMono|${CORVANE_FONT_CACHE}/kit/SpaceMono-OFL.txt"
    "OFL-Inter|${CORVANE_FONT_CACHE}/kit/InterVariable-OFL.txt"
    "OFL-GeistMono|${CORVANE_FONT_CACHE}/app/GeistMono-OFL.txt"
    "OFL-NotoColorEmoji|/usr/share/doc/fonts-noto-color-emoji/copyright"
    "MIT-Phosphor|${CORVANE_SYMBOL_CACHE}/Phosphor-MIT.txt")
set(licence_outputs "")
foreach(entry IN LISTS licence_sources)
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 name)
  list(GET fields 1 source)
  if(EXISTS ${source})
    add_custom_command(OUTPUT ${licence_resources}/${name}.txt
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${licence_resources}
                       COMMAND ${CMAKE_COMMAND} -E copy_if_different ${source} ${licence_resources}/${name}.txt
                       DEPENDS ${source} VERBATIM)
    list(APPEND licence_outputs ${licence_resources}/${name}.txt)
  else()
    message(STATUS "Licence text ${name}: ${source} is not installed; the licences sheet shows its summary")
  endif()
endforeach()
add_custom_target(CorvaneVPN_licences ALL DEPENDS ${licence_outputs})
