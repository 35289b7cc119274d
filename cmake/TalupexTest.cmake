include(GoogleTest)

# Paths compiled into tests as the test program sees them: under Wine the Unix root is
# drive Z:, and a path without a drive would name the drive of a test's scratch folder.
if(WIN32 AND CMAKE_HOST_UNIX)
  set(TALUPEX_TEST_DRIVE "Z:")
else()
  set(TALUPEX_TEST_DRIVE "")
endif()

# talupex_add_test(NAME <target> LIBS <libs...> SOURCES <files...> [SERIAL] [TIMEOUT <s>])
# Links the module libraries (never recompiles their sources), discovers every
# case as its own CTest entry and runs it headless in a scratch directory.
# SERIAL: its cases run while no other test runs (e.g. they stop the test server).
# TIMEOUT: seconds per case, for long-running cases (default 300).
function(talupex_add_test)
  cmake_parse_arguments(T "SERIAL" "NAME;LABEL;TIMEOUT" "LIBS;SOURCES" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} talupex_testsupport talupex_testmain
                        GTest::gtest GTest::gmock talupex_options)
  # Paths reach the tests compiled in: discovered tests take one environment entry only.
  target_compile_definitions(${T_NAME} PRIVATE
    TALUPEX_SOURCE_DIR="${TALUPEX_TEST_DRIVE}${CMAKE_SOURCE_DIR}"
    TALUPEX_TEST_FIXTURES="${TALUPEX_TEST_DRIVE}${CMAKE_SOURCE_DIR}/tests")
  gtest_discover_tests(${T_NAME}
    DISCOVERY_TIMEOUT 60
    PROPERTIES
      LABELS "${T_LABEL}"
      TIMEOUT ${T_TIMEOUT}
      RUN_SERIAL ${T_SERIAL}
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
