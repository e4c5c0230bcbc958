# The program's icon in the freedesktop icon theme layout, made from the one drawing here: the
# drawing itself and the usual bitmap sizes, under Resources/icons in the bundle. The entries and
# the notices name it; the move and scripts/run install it into the person's icon theme.
find_program(CORVANE_RSVG_CONVERT rsvg-convert REQUIRED)
set(icon_name com.hollin.corvanevpn)
set(icon_source ${CMAKE_CURRENT_LIST_DIR}/${icon_name}.svg)
set(icon_theme ${CMAKE_BINARY_DIR}/bin/Resources/icons/hicolor)
set(icon_outputs ${icon_theme}/scalable/apps/${icon_name}.svg)
add_custom_command(OUTPUT ${icon_theme}/scalable/apps/${icon_name}.svg
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_theme}/scalable/apps
                   COMMAND ${CMAKE_COMMAND} -E copy_if_different ${icon_source} ${icon_theme}/scalable/apps/${icon_name}.svg
                   DEPENDS ${icon_source} VERBATIM)
foreach(size IN ITEMS 16 22 24 32 48 64 128 256 512)
  set(png ${icon_theme}/${size}x${size}/apps/${icon_name}.png)
  add_custom_command(OUTPUT ${png}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_theme}/${size}x${size}/apps
                     COMMAND ${CORVANE_RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${icon_source}
                     DEPENDS ${icon_source} VERBATIM)
  list(APPEND icon_outputs ${png})
endforeach()
add_custom_target(CorvaneVPN_icon ALL DEPENDS ${icon_outputs})
