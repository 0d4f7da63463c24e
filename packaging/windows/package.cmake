# Run by cpack's External generator over the staged program folder: makes
# the portable zip (the folder as "Tolvaro") and the installer.
set(stage ${CPACK_TEMPORARY_DIRECTORY})
set(out ${CPACK_PACKAGE_DIRECTORY})
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${stage} ${stage}/*)
list(SORT files)

# cpack strips the program; the libraries beside it come with their symbols.
foreach(file IN LISTS files)
  if(file MATCHES "\\.dll$")
    execute_process(COMMAND ${CPACK_TOLVARO_STRIP} --strip-unneeded ${stage}/${file} COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()

set(zip_root ${CPACK_TOPLEVEL_DIRECTORY}/zip)
file(REMOVE_RECURSE ${zip_root})
file(MAKE_DIRECTORY ${zip_root})
file(COPY ${stage}/ DESTINATION ${zip_root}/Tolvaro)
set(zip ${out}/${CPACK_PACKAGE_FILE_NAME}.zip)
file(REMOVE ${zip})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip Tolvaro
                WORKING_DIRECTORY ${zip_root} COMMAND_ERROR_IS_FATAL ANY)

# The installer installs the files one by one, so that its uninstaller can
# remove exactly those and the folders they made, deepest first.
set(INSTALL_FILES "")
set(UNINSTALL_FILES "")
set(folders "")
set(size 0)
foreach(file IN LISTS files)
  get_filename_component(folder "${file}" DIRECTORY)
  string(REPLACE "/" "\\" windows_folder "${folder}")
  string(REPLACE "/" "\\" windows_file "${file}")
  string(APPEND INSTALL_FILES "  SetOutPath \"$INSTDIR\\${windows_folder}\"\n  File \"${stage}/${file}\"\n")
  string(APPEND UNINSTALL_FILES "  Delete \"$INSTDIR\\${windows_file}\"\n")
  if(folder)
    list(APPEND folders "${windows_folder}")
  endif()
  file(SIZE ${stage}/${file} bytes)
  math(EXPR size "${size} + ${bytes}")
endforeach()
list(REMOVE_DUPLICATES folders)
list(SORT folders ORDER DESCENDING)
foreach(folder IN LISTS folders)
  string(APPEND UNINSTALL_FILES "  RMDir \"$INSTDIR\\${folder}\"\n")
endforeach()
string(APPEND INSTALL_FILES "  SetOutPath \"$INSTDIR\"")
math(EXPR SIZE_KB "(${size} + 1023) / 1024")

set(VERSION ${CPACK_PACKAGE_VERSION})
set(VERSION_QUAD ${CPACK_PACKAGE_VERSION}.0.0)
set(OUT_FILE ${out}/${CPACK_TOLVARO_INSTALLER_FILE_NAME})
set(COPYRIGHT "${CPACK_TOLVARO_COPYRIGHT}")
set(PUBLISHER "${CPACK_TOLVARO_AUTHORS}")
set(ICON ${CPACK_TOLVARO_ICON})
configure_file(${CPACK_TOLVARO_INSTALLER_SCRIPT} ${CPACK_TOPLEVEL_DIRECTORY}/installer.nsi @ONLY)
execute_process(COMMAND ${CPACK_TOLVARO_MAKENSIS} -V2 -INPUTCHARSET UTF8 ${CPACK_TOPLEVEL_DIRECTORY}/installer.nsi
                COMMAND_ERROR_IS_FATAL ANY)

set(CPACK_EXTERNAL_BUILT_PACKAGES ${zip} ${OUT_FILE})
