# The Windows setup program (cpack -G NSIS): talupex-<version>-win64-setup.exe with the two
# programs, the Qt and MinGW run-time libraries and plugins they load, the templates, a
# Start-menu entry that starts the program in %USERPROFILE%\TALUPEX, and an uninstaller.
# Firebird's client library and embedded engine go beside the programs (WindowsFirebird.cmake):
# a working folder without an fbclient.dll of its own, and without ClientLibrary in
# connection.ini, uses these.

foreach(file ${TALUPEX_FIREBIRD_FILES})
  install(FILES "${TALUPEX_FIREBIRD_DIR}/${file}" DESTINATION ${CMAKE_INSTALL_BINDIR})
endforeach()
foreach(folder ${TALUPEX_FIREBIRD_FOLDERS})
  install(DIRECTORY "${TALUPEX_FIREBIRD_DIR}/${folder}" DESTINATION ${CMAKE_INSTALL_BINDIR})
endforeach()

# Qt's libraries and the plugins the window loads, beside the programs.
set(_qt_bin "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}")
set(_qt_plugins "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}")
foreach(module Core Gui Widgets PrintSupport)
  install(FILES "${_qt_bin}/Qt6${module}.dll" DESTINATION ${CMAKE_INSTALL_BINDIR})
endforeach()
install(FILES "${_qt_plugins}/platforms/qwindows.dll" DESTINATION ${CMAKE_INSTALL_BINDIR}/platforms)
foreach(kind styles imageformats)
  if(IS_DIRECTORY "${_qt_plugins}/${kind}")
    install(DIRECTORY "${_qt_plugins}/${kind}/" DESTINATION ${CMAKE_INSTALL_BINDIR}/${kind}
      FILES_MATCHING PATTERN "*.dll" PATTERN "*d.dll" EXCLUDE)
  endif()
endforeach()

# The compiler's run-time libraries, found where the compiler itself looks for them.
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
    OUTPUT_VARIABLE _found OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${_found}")
    find_file(_found_${dll} ${dll} PATHS /usr/x86_64-w64-mingw32/lib NO_CMAKE_FIND_ROOT_PATH
      NO_DEFAULT_PATH REQUIRED)
    set(_found "${_found_${dll}}")
  endif()
  install(FILES "${_found}" DESTINATION ${CMAKE_INSTALL_BINDIR})
  list(APPEND TALUPEX_RUNTIME_DLLS "${_found}")
endforeach()

set(CPACK_GENERATOR NSIS)
set(CPACK_PACKAGE_NAME TALUPEX)
set(CPACK_PACKAGE_VENDOR TALUPEX)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME "talupex-${PROJECT_VERSION}-win64-setup")
set(CPACK_PACKAGE_INSTALL_DIRECTORY TALUPEX)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_DISPLAY_NAME TALUPEX)
set(CPACK_NSIS_PACKAGE_NAME TALUPEX)
set(CPACK_STRIP_FILES ON)
if(TALUPEX_ICON)
  set(CPACK_NSIS_MUI_ICON "${TALUPEX_ICON}")
  set(CPACK_NSIS_MUI_UNIICON "${TALUPEX_ICON}")
  set(CPACK_NSIS_INSTALLED_ICON_NAME "${CMAKE_INSTALL_BINDIR}\\\\talupex.exe")
endif()
# The entry starts the program in the user's own working folder, made on first use.
set(_program "$INSTDIR\\\\${CMAKE_INSTALL_BINDIR}\\\\talupex.exe")
set(CPACK_NSIS_CREATE_ICONS_EXTRA
  "CreateShortCut '$SMPROGRAMS\\\\$STARTMENU_FOLDER\\\\TALUPEX.lnk' '${_program}' '--home-folder' \
'${_program}' 0")
set(CPACK_NSIS_DELETE_ICONS_EXTRA "Delete '$SMPROGRAMS\\\\$MUI_TEMP\\\\TALUPEX.lnk'")

# CPack's NSIS script makes a 32-bit setup program, which a 64-bit-only system cannot
# start: the same script, told to build for amd64 (after its byte-order mark).
file(READ "${CMAKE_ROOT}/Modules/Internal/CPack/NSIS.template.in" _nsis)
string(FIND "${_nsis}" "; CPack install script" _at)
string(SUBSTRING "${_nsis}" 0 ${_at} _head)
string(SUBSTRING "${_nsis}" ${_at} -1 _tail)
file(WRITE "${CMAKE_BINARY_DIR}/nsis/NSIS.template.in" "${_head}Target amd64-unicode\n${_tail}")
list(PREPEND CMAKE_MODULE_PATH "${CMAKE_BINARY_DIR}/nsis")
include(CPack)
