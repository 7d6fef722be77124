include(GoogleTest)

# qlx_add_tests(<library> <sources>...)
# One test executable per library; suites named ...Gl need a display and carry the label gl.
function(qlx_add_tests library)
  set(exe ${library}_tests)
  add_executable(${exe} ${ARGN})
  target_link_libraries(${exe} PRIVATE ${library} qlx_test_support GTest::gtest GTest::gmock)
  set(lsan "suppressions=${CMAKE_SOURCE_DIR}/tests/support/lsan.supp")
  set(paths "QLX_SOURCE_DIR=${CMAKE_SOURCE_DIR}" "QLX_BINARY_DIR=${CMAKE_BINARY_DIR}")
  set(headless_environment SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "LSAN_OPTIONS=${lsan}" ${paths})
  set(gl_environment SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 ASAN_OPTIONS=detect_leaks=0 ${paths})
  gtest_discover_tests(${exe}
    TEST_FILTER "-*Gl.*"
    TEST_LIST ${exe}_HEADLESS
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300)
  gtest_discover_tests(${exe}
    TEST_FILTER "*Gl.*"
    TEST_LIST ${exe}_GL
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS gl TIMEOUT 300)
  # PROPERTIES cannot carry a list (it is flattened), so the environments are set by a script that
  # ctest runs after the discovered tests are defined.
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${exe}_environment.cmake)
  file(WRITE ${script}
    "if(${exe}_HEADLESS)\n"
    "  set_tests_properties(\${${exe}_HEADLESS} PROPERTIES ENVIRONMENT \"${headless_environment}\")\n"
    "endif()\n"
    "if(${exe}_GL)\n"
    "  set_tests_properties(\${${exe}_GL} PROPERTIES ENVIRONMENT \"${gl_environment}\")\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()

# qlx_add_script_test(<name> <script> [args...]): a CMake -P check over the source tree.
function(qlx_add_script_test name script)
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} ${ARGN} -P ${script})
endfunction()
