include(GoogleTest)

# talupex_add_test(NAME <target> LIBS <libs...> SOURCES <files...>)
# Links the module libraries (never recompiles their sources), discovers every
# case as its own CTest entry and runs it headless in a scratch directory.
function(talupex_add_test)
  cmake_parse_arguments(T "" "NAME;LABEL" "LIBS;SOURCES" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} talupex_testsupport talupex_testmain
                        GTest::gtest GTest::gmock talupex_options)
  gtest_discover_tests(${T_NAME}
    DISCOVERY_TIMEOUT 60
    PROPERTIES
      LABELS "${T_LABEL}"
      TIMEOUT 300
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;TALUPEX_TEST_FIXTURES=${CMAKE_SOURCE_DIR}/tests;TALUPEX_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()
