set(QLX_TEST_TIMEOUT 300 CACHE STRING "Seconds any one test may run (CI: 60)")
# Test sources in one unity batch; empty: twice the libraries' batch. tools/gcc-check.sh, which only parses,
# takes bigger batches.
set(QLX_TEST_UNITY_BATCH_SIZE "" CACHE STRING "Test sources in one unity batch (empty: twice the libraries')")

# Tests of several suites share a process: a process per test spends most of its time starting a
# sanitized executable. Suites are packed into groups of at most this many tests (a larger suite is split).
set(QLX_TESTS_PER_GROUP 40 CACHE STRING "Tests that run in one process")

# Suites whose tests each need a process of their own (label solo), with the reason. Suites named
# ...DeathTest and the driven runs (E2e...Gl) always run a process per test; other ...Gl suites (label gl)
# run in groups of their own.
set(QLX_SOLO_SUITES
  # Death tests: each child must start from a process that ran nothing else.
  Singleton SceneGraphConstruct SceneGraphHandlers
  # Crash children: faults, reports and their uploads.
  CrashFault CrashUpload DumpView)

# qlx_add_tests(<library> <sources>...)
# One test executable per library, registered at test time by cmake/TestShards.cmake: suites run in
# groups of several suites per process, and each suite is one or a few entries named <Suite>.<shard>;
# suites named ...Gl need a display and carry the label gl (see cmake/TestShards.cmake for the suites
# that keep a process per test).
function(qlx_add_tests library)
  set(exe ${library}_tests)
  add_executable(${exe} ${ARGN})
  target_link_libraries(${exe} PRIVATE ${library} qlx_test_support GTest::gtest GTest::gmock)
  # Test code builds unoptimised, at about a third of the compile time; the libraries it drives stay
  # optimised, so the tests run nearly as fast.
  target_compile_options(${exe} PRIVATE -O0)
  # Every test source parses the same test framework and standard headers: parse them once per program.
  if(QLX_PRECOMPILED_HEADERS)
    target_precompile_headers(${exe} PRIVATE <gtest/gtest.h> <gmock/gmock.h> <algorithm> <cstdint>
      <functional> <map> <memory> <string> <vector>)
  endif()
  # Unoptimised test sources under one precompiled header spend much of a compile parsing the same headers:
  # batches twice the libraries' size parse them half as often (about a fifth less compile time, under
  # 1 GB per compile).
  if(QLX_TEST_UNITY_BATCH_SIZE)
    set_target_properties(${exe} PROPERTIES UNITY_BUILD_BATCH_SIZE ${QLX_TEST_UNITY_BATCH_SIZE})
  elseif(CMAKE_UNITY_BUILD AND CMAKE_UNITY_BUILD_BATCH_SIZE)
    math(EXPR test_batch "${CMAKE_UNITY_BUILD_BATCH_SIZE} * 2")
    set_target_properties(${exe} PROPERTIES UNITY_BUILD_BATCH_SIZE ${test_batch})
  endif()
  # Sanitized test programs link without PIE: as PIE, every start applies millions of relocations to the
  # sanitizers' check data, most of a short test process's system time.
  # The test code itself is checked by AddressSanitizer only: the undefined-behaviour checks stay on the
  # libraries under test, and at -O0 they cost more than a third of a test source's compile time.
  if(QLX_SANITIZE)
    target_link_options(${exe} PRIVATE -no-pie)
    target_compile_options(${exe} PRIVATE -fno-sanitize=undefined)
  endif()
  # The test main sets each test's environment (drivers, folders, sanitizer options): entries set
  # nothing but the shard.
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${exe}_shards")
  set(script "${CMAKE_SOURCE_DIR}/cmake/TestShards.cmake")
  file(GENERATE OUTPUT "${base}_include.cmake" CONTENT
"set(exe [==[$<TARGET_FILE:${exe}>]==])
if(EXISTS \"\${exe}\")
  if(NOT EXISTS [==[${base}_tests.cmake]==] OR NOT [==[${base}_tests.cmake]==] IS_NEWER_THAN \"\${exe}\"
     OR NOT [==[${base}_tests.cmake]==] IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\"
     OR NOT [==[${base}_tests.cmake]==] IS_NEWER_THAN [==[${script}]==])
    include([==[${script}]==])
    qlx_write_test_shards(EXECUTABLE \"\${exe}\" WORKING_DIRECTORY [==[${CMAKE_SOURCE_DIR}]==]
      OUTPUT [==[${base}_tests.cmake]==] TIMEOUT ${QLX_TEST_TIMEOUT} TESTS_PER_GROUP ${QLX_TESTS_PER_GROUP}
      SOLO_SUITES ${QLX_SOLO_SUITES})
  endif()
  include([==[${base}_tests.cmake]==])
else()
  add_test(${exe}_NOT_BUILT ${exe}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_include.cmake")
endfunction()

# qlx_add_script_test(<name> <script> [args...]): a CMake -P check over the source tree.
function(qlx_add_script_test name script)
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} ${ARGN} -P ${script})
endfunction()
