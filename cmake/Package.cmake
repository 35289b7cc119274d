if(WIN32)
  include(cmake/WindowsPackage.cmake)
  return()
endif()
# cpack -G DEB: talupex_<version>_amd64.deb. Depends: what dpkg-shlibdeps finds in the
# programs, plus what they load or use at run time without linking it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME talupex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "TALUPEX <talupex@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "payment orders of the Serbian payment system, kept and printed")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "TALUPEX keeps and prints the domestic payment orders of the Serbian payment system\n\
(nalog za uplatu, nalog za prenos, virman) for an office: a Qt desktop program over\n\
an embedded Firebird database, or one shared Firebird server.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libfbclient2: the client library, opened with dlopen; firebird3.0-server-core: the
# embedded engine; qt6-qpa-plugins: the window's display plugin; fonts-liberation2: the
# templates' Arial metrics; xdg-utils: the banner's address opener.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libfbclient2, firebird3.0-server-core, qt6-qpa-plugins, fonts-liberation2, xdg-utils")
# Reading QR codes: ZXing-C++ and QtPdf are linked (named here too, so the reader never goes
# missing if shlibdeps is turned off); JPEG pictures need Qt's image plugin of libqt6gui6.
if(TALUPEX_QR_IMPORT)
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libzxing2, libqt6pdf6, libqt6gui6")
endif()
set(CPACK_STRIP_FILES ON)
include(CPack)
