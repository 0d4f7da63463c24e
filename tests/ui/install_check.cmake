# Installs the build into a fresh prefix and checks that the program, its
# desktop entry, AppStream data, icons and manual page land where a Debian
# desktop finds them.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
foreach(installed games/Tolvaro share/applications/${APP_ID}.desktop share/metainfo/${APP_ID}.metainfo.xml
                  share/icons/hicolor/scalable/apps/${APP_ID}.svg share/icons/hicolor/48x48/apps/${APP_ID}.png
                  share/man/man6/Tolvaro.6.gz share/doc/tolvaro/copyright share/doc/tolvaro/changelog.gz)
  if(NOT EXISTS "${PREFIX}/${installed}")
    message(FATAL_ERROR "not installed: ${installed}")
  endif()
endforeach()
file(STRINGS "${PREFIX}/share/applications/${APP_ID}.desktop" entry)
foreach(line "Icon=${APP_ID}" "Type=Application")
  list(FIND entry "${line}" found)
  if(found LESS 0)
    message(FATAL_ERROR "the desktop entry lacks ${line}")
  endif()
endforeach()
file(REMOVE_RECURSE "${PREFIX}")
