# Firebird for Windows, as scripts/windows-toolchain.sh cross-builds it: the client library,
# the embedded engine, intl, ICU and the message file, laid out as they go beside the
# programs. The build tree's programs and tests all land in bin/ beside one copy of it, as
# the setup program installs them, so that they find the embedded engine the same way.
set(TALUPEX_FIREBIRD_DIR "${TALUPEX_WINDOWS_SDK}/firebird")
set(TALUPEX_FIREBIRD_FILES
  fbclient.dll ib_util.dll icuuc72.dll icuin72.dll icudt72.dll icudt72l.dat firebird.msg)
set(TALUPEX_FIREBIRD_FOLDERS plugins intl)
foreach(file ${TALUPEX_FIREBIRD_FILES} plugins/Engine12.dll intl/fbintl.dll)
  if(NOT EXISTS "${TALUPEX_FIREBIRD_DIR}/${file}")
    message(FATAL_ERROR "${TALUPEX_FIREBIRD_DIR}/${file} is missing: "
      "make Firebird for Windows once with scripts/windows-toolchain.sh firebird")
  endif()
endforeach()

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin")
foreach(file ${TALUPEX_FIREBIRD_FILES})
  file(COPY "${TALUPEX_FIREBIRD_DIR}/${file}" DESTINATION "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
endforeach()
foreach(folder ${TALUPEX_FIREBIRD_FOLDERS})
  file(COPY "${TALUPEX_FIREBIRD_DIR}/${folder}" DESTINATION "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
endforeach()
