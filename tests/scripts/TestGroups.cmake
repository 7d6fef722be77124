# Registers a made-up test program's listing in groups, then runs the group scripts on made-up logs.
# Needs SOURCE_DIR and WORK_DIR (an empty folder of the build).
include(${SOURCE_DIR}/cmake/TestShards.cmake)
set(run_script ${SOURCE_DIR}/cmake/TestGroupRun.sh)
set(check_script ${SOURCE_DIR}/cmake/TestGroupCheck.sh)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

function(expect_equal actual expected message)
  if(NOT actual STREQUAL expected)
    message(SEND_ERROR "${message}: got\n${actual}\nexpected\n${expected}")
  endif()
endfunction()
function(expect_text text part message)
  string(FIND "${text}" "${part}" at)
  if(at EQUAL -1)
    message(SEND_ERROR "${message}: no \"${part}\" in\n${text}")
  endif()
endfunction()

# --- Registration: suites A (3 tests), Big (5 tests, split in two), C (2), SoloOne (own processes), the gl
#     suites ViewGl (1), Param/PanelGl (2) and BigGl (5, split in two) in groups of their own, and the
#     driven runs E2eRunGl and Sizes/E2eSizeGl (own processes); groups of at most 4 tests.
set(program ${WORK_DIR}/fake_tests)
file(WRITE ${program} [=[#!/bin/sh
cat <<'LIST'
A.
  One
  Two
  Three
Big.
  T1
  T2
  T3
  T4
  T5
Param/C.
  First/0  # GetParam() = 1
  First/1  # GetParam() = 2
SoloOne.
  Alone
ViewGl.
  Draws
E2eRunGl.
  Plays
Param/PanelGl.
  Shows/0  # GetParam() = 1
  Shows/1  # GetParam() = 2
BigGl.
  G1
  G2
  G3
  G4
  G5
Sizes/E2eSizeGl.
  Fits/1024x600  # GetParam() = 1024x600
LIST
]=])
file(CHMOD ${program} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
qlx_write_test_shards(EXECUTABLE ${program} WORKING_DIRECTORY ${WORK_DIR} OUTPUT ${WORK_DIR}/tests.cmake
  TIMEOUT 300 TESTS_PER_GROUP 4 SOLO_SUITES SoloOne)
file(READ ${WORK_DIR}/tests.cmake entries)
# One group per line of names: "group: suite.shard tests..."
set(seen "")
string(REGEX MATCHALL "add_test\\(\\[==\\[[^]]*\\]==\\] [^\n]*" adds "${entries}")
foreach(add IN LISTS adds)
  string(REGEX MATCH "^add_test\\(\\[==\\[([^]]*)\\]==\\]" _ "${add}")
  set(name ${CMAKE_MATCH_1})
  if(add MATCHES "TestGroupRun.sh.*--gtest_filter=([^]]*)\\]==\\]")
    string(APPEND seen "${name} ${CMAKE_MATCH_1}\n")
  elseif(add MATCHES "TestGroupCheck.sh\\]==\\] \\[==\\[[^]]*/([^]/]*)\\.log\\]==\\] \\[==\\[([^]]*)\\]==\\] ([0-9]+)")
    string(APPEND seen "  ${name} from ${CMAKE_MATCH_1}: ${CMAKE_MATCH_3}\n")
  else()
    string(REGEX MATCH "--gtest_filter=([^]]*)" _ "${add}")
    string(APPEND seen "${name} alone ${CMAKE_MATCH_1}\n")
  endif()
endforeach()
set(expected [=[SoloOne.Alone alone SoloOne.Alone
E2eRunGl.Plays alone E2eRunGl.Plays
Sizes/E2eSizeGl.Fits/1024x600 alone Sizes/E2eSizeGl.Fits/1024x600
fake_tests.group0 A.*
  A.0 from fake_tests.group0: 3
fake_tests.group1 Big.*
  Big.0 from fake_tests.group1: 3
fake_tests.group2 Big.*
  Big.1 from fake_tests.group2: 2
fake_tests.group3 Param/C.*
  Param/C.0 from fake_tests.group3: 2
fake_tests.group4 ViewGl.*:Param/PanelGl.*
  ViewGl.0 from fake_tests.group4: 1
  Param/PanelGl.0 from fake_tests.group4: 2
fake_tests.group5 BigGl.*
  BigGl.0 from fake_tests.group5: 3
fake_tests.group6 BigGl.*
  BigGl.1 from fake_tests.group6: 2
]=])
expect_equal("${seen}" "${expected}" "Registered entries")
expect_text("${entries}"
  "FIXTURES_SETUP [==[fake_tests.group1]==] ENVIRONMENT [==[GTEST_TOTAL_SHARDS=2;GTEST_SHARD_INDEX=0]==]"
  "The first part of Big runs as shard 0 of 2")
expect_text("${entries}" "set_tests_properties([==[Big.1]==] PROPERTIES TIMEOUT 60 FIXTURES_REQUIRED [==[fake_tests.group2]==])"
  "Big.1 requires its group")
expect_text("${entries}" "set_tests_properties([==[SoloOne.Alone]==] PROPERTIES WORKING_DIRECTORY [==[${WORK_DIR}]==] TIMEOUT 300 LABELS solo COST 0)"
  "The solo suite keeps a process per test")
# The driven runs, also an instantiation's, have three times the limit and start first.
foreach(run IN ITEMS E2eRunGl.Plays Sizes/E2eSizeGl.Fits/1024x600)
  expect_text("${entries}" "set_tests_properties([==[${run}]==] PROPERTIES WORKING_DIRECTORY [==[${WORK_DIR}]==] TIMEOUT 900 LABELS gl COST 100)"
    "The driven run ${run} keeps a process of its own")
endforeach()
# Headless groups carry no label; a gl group and its suites carry gl, and the group starts first.
string(REGEX MATCH "set_tests_properties\\(\\[==\\[fake_tests.group0\\]==\\][^\n]*" headless "${entries}")
expect_equal("${headless}"
  "set_tests_properties([==[fake_tests.group0]==] PROPERTIES WORKING_DIRECTORY [==[${WORK_DIR}]==] TIMEOUT 300 COST 3 FIXTURES_SETUP [==[fake_tests.group0]==])"
  "A headless group's properties")
expect_text("${entries}"
  "TIMEOUT 300 COST 103 FIXTURES_SETUP [==[fake_tests.group4]==] LABELS gl)"
  "The gl group is labelled gl and costs more than a driven run")
expect_text("${entries}"
  "set_tests_properties([==[Param/PanelGl.0]==] PROPERTIES TIMEOUT 60 FIXTURES_REQUIRED [==[fake_tests.group4]==] LABELS gl)"
  "A gl group's suite entry is labelled gl")
expect_text("${entries}"
  "FIXTURES_SETUP [==[fake_tests.group6]==] LABELS gl ENVIRONMENT [==[GTEST_TOTAL_SHARDS=2;GTEST_SHARD_INDEX=1]==])"
  "The second part of BigGl runs as shard 1 of 2 with the label gl")

# --- The group runner: passes when the program reached its summary and failed only by its tests.
set(summary "[==========] 3 tests from 2 test suites ran. (5 ms total)")
function(run_group name status output expected_result)
  set(fake ${WORK_DIR}/${name}.sh)
  file(WRITE ${fake} "#!/bin/sh\nprintf '%s\\n' \"${output}\"\nexit ${status}\n")
  execute_process(COMMAND sh ${run_script} ${WORK_DIR}/logs/${name}.log sh ${fake}
    RESULT_VARIABLE result OUTPUT_VARIABLE console)
  expect_equal("${result}" "${expected_result}" "Group ${name}'s result (output:\n${console})")
  if(NOT EXISTS ${WORK_DIR}/logs/${name}.log)
    message(SEND_ERROR "Group ${name} left no log")
  endif()
endfunction()
run_group(clean 0 "${summary}" 0)
run_group(failed_tests 1 "[  FAILED  ] A.Two (1 ms)\n${summary}\n[  FAILED  ] A.Two" 0)
run_group(crashed 134 "[ RUN      ] A.One" 1)
run_group(leak_after_summary 23 "${summary}" 1)
run_group(status_without_failures 1 "${summary}" 1)

# --- The suite check: counts the suite's tests in the log and prints a failed test's lines.
file(WRITE ${WORK_DIR}/logs/group.log [=[
[ RUN      ] A.One
[       OK ] A.One (0 ms)
[ RUN      ] A.Two
log line of A.Two
file.cpp:12: Failure
[  FAILED  ] A.Two (3 ms)
[ RUN      ] A.Three
[  SKIPPED ] A.Three (0 ms)
[ RUN      ] AB.One
[       OK ] AB.One (0 ms)
[ RUN      ] Param/C.First/0
[       OK ] Param/C.First/0 (0 ms)
[==========] 5 tests from 3 test suites ran. (5 ms total)
[  FAILED  ] 1 test, listed below:
[  FAILED  ] A.Two
]=])
function(check_suite suite count expected_result expected_output)
  execute_process(COMMAND sh ${check_script} ${WORK_DIR}/logs/group.log ${suite} ${count}
    RESULT_VARIABLE result OUTPUT_VARIABLE console)
  expect_equal("${result}" "${expected_result}" "Suite ${suite}'s result (output:\n${console})")
  expect_text("${console}" "${expected_output}" "Suite ${suite}")
endfunction()
check_suite(A 3 1 "[ RUN      ] A.Two\nlog line of A.Two\nfile.cpp:12: Failure\n[  FAILED  ] A.Two (3 ms)\n")
check_suite(AB 1 0 "1 tests of AB passed")
check_suite(Param/C 1 0 "1 tests of Param/C passed")
check_suite(Param/C 2 1 "expected 2 tests of Param/C, the group ran 1")
execute_process(COMMAND sh ${check_script} ${WORK_DIR}/logs/none.log A 3 RESULT_VARIABLE result OUTPUT_VARIABLE console)
expect_equal("${result}" 1 "A missing log's result (output:\n${console})")
