include(GoogleTest)

set(QLX_TEST_TIMEOUT 300 CACHE STRING "Seconds any one test may run (CI: 60)")

# qlx_add_tests(<library> <sources>...)
# One test executable per library; suites named ...Gl need a display and carry the label gl.
function(qlx_add_tests library)
  set(exe ${library}_tests)
  add_executable(${exe} ${ARGN})
  target_link_libraries(${exe} PRIVATE ${library} qlx_test_support GTest::gtest GTest::gmock)
  # The test main sets each test's environment (drivers, folders, sanitizer options): ctest's
  # ENVIRONMENT list does not survive test discovery.
  gtest_discover_tests(${exe}
    TEST_FILTER "-*Gl.*"
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT ${QLX_TEST_TIMEOUT})
  # The slow GL tests start first, so the short ones fill the other cores around them.
  gtest_discover_tests(${exe}
    TEST_FILTER "*Gl.*"
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS gl TIMEOUT ${QLX_TEST_TIMEOUT} COST 100)
endfunction()

# qlx_add_script_test(<name> <script> [args...]): a CMake -P check over the source tree.
function(qlx_add_script_test name script)
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} ${ARGN} -P ${script})
endfunction()
