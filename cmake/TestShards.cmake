# Run by ctest before the tests (see qlx_add_tests): lists a test executable's tests and registers them as
# CTest entries.
# - Most suites run in groups: one process runs the tests of several suites (a group entry named
#   <program>.group<n>, TestGroupRun.sh), and each suite has an entry <Suite>.0 that requires the group's
#   fixture and judges the suite from the group's log (TestGroupCheck.sh), printing GoogleTest's lines for
#   a failing test. A process start costs about as much as ten short tests, so this saves most of the
#   test phase's system time. `ctest -R <Suite>` selects a suite and brings its group along.
# - A suite of more than TESTS_PER_GROUP tests is split into groups of its own by GoogleTest's sharding
#   (GTEST_TOTAL_SHARDS/GTEST_SHARD_INDEX), one suite entry <Suite>.<shard> per group.
# - ...Gl suites (label gl) run in groups of their own, never with headless suites (a gl process skips the
#   exit-time leak check); the group and its suites' entries carry the label gl. A GL test in a process of
#   its own spent about half its time starting the process, its display connection and Mesa's driver. Each
#   test still opens and closes its own window and GL context.
# - Suites that need a process per test keep it, under the entry name <Suite>.<Test>: the driven runs
#   (...Gl suites named E2e..., also as an instantiation's <Prefix>/E2e...; label gl), which each start the
#   client program on a display of their own, and the suites named in SOLO_SUITES or ending in DeathTest
#   (label solo: death tests, crash children).

# qlx_write_test_shards(EXECUTABLE <path> WORKING_DIRECTORY <dir> OUTPUT <file> TIMEOUT <s>
#                       TESTS_PER_GROUP <n> SOLO_SUITES <suite>...)
function(qlx_write_test_shards)
  cmake_parse_arguments(arg "" "EXECUTABLE;WORKING_DIRECTORY;OUTPUT;TIMEOUT;TESTS_PER_GROUP" "SOLO_SUITES" ${ARGN})
  execute_process(COMMAND "${arg_EXECUTABLE}" --gtest_list_tests
    WORKING_DIRECTORY "${arg_WORKING_DIRECTORY}"
    TIMEOUT 60
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE errors
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Listing the tests of ${arg_EXECUTABLE} failed (${result}):\n${listing}\n${errors}")
  endif()

  # "Suite.\n  Test\n  Test2  # GetParam() = ...\n"; lines may hold ';' or '[', so walk them by index.
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(suites)
  set(suite "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
      set(suite "${CMAKE_MATCH_1}")
      string(MAKE_C_IDENTIFIER "${suite}" key)
      list(APPEND suites "${suite}")
      set(tests_${key})
    elseif(line MATCHES "^  ([^ ]+)" AND NOT suite STREQUAL "")
      list(APPEND tests_${key} "${CMAKE_MATCH_1}")
    endif()
  endforeach()

  get_filename_component(program "${arg_EXECUTABLE}" NAME)
  get_filename_component(logs "${arg_OUTPUT}" DIRECTORY)
  set(logs "${logs}/test-groups")
  set(run_script "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/TestGroupRun.sh")
  set(check_script "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/TestGroupCheck.sh")
  set(groups 0)
  set(group_suites)
  set(group_shards)
  set(group_counts)
  set(group_env "")
  set(group_size 0)

  set(content "")
  set(headless_suites)
  set(gl_suites)
  foreach(suite IN LISTS suites)
    string(MAKE_C_IDENTIFIER "${suite}" key)
    set(labels "")
    list(FIND arg_SOLO_SUITES "${suite}" solo)
    if(suite MATCHES "(^|/)E2e.*Gl$")
      set(labels gl)
    elseif(suite MATCHES "DeathTest$" OR solo GREATER -1)
      set(labels solo)
    elseif(suite MATCHES "Gl$")
      list(APPEND gl_suites "${suite}")
      continue()
    else()
      list(APPEND headless_suites "${suite}")
      continue()
    endif()
    # A driven program's steps wait for its frames, which a busy machine slows: its test's limit only
    # catches a hung program.
    set(timeout ${arg_TIMEOUT})
    set(cost 0)
    if(labels STREQUAL "gl")
      math(EXPR timeout "${arg_TIMEOUT} * 3")
      # The driven runs start first, so the short tests fill the other cores around them.
      set(cost 100)
    endif()
    foreach(test IN LISTS tests_${key})
      string(APPEND content
        "add_test([==[${suite}.${test}]==] [==[${arg_EXECUTABLE}]==] [==[--gtest_filter=${suite}.${test}]==])\n"
        "set_tests_properties([==[${suite}.${test}]==] PROPERTIES WORKING_DIRECTORY [==[${arg_WORKING_DIRECTORY}]==]"
        " TIMEOUT ${timeout} LABELS ${labels} COST ${cost})\n")
    endforeach()
  endforeach()

  set(group_labels "")
  foreach(suite IN LISTS headless_suites)
    _qlx_group_suite()
  endforeach()
  _qlx_flush_group()
  set(group_labels gl)
  foreach(suite IN LISTS gl_suites)
    _qlx_group_suite()
  endforeach()
  _qlx_flush_group()
  file(WRITE "${arg_OUTPUT}" "${content}")
endfunction()

# Adds ${suite} to the group being collected, splitting a large suite into groups of its own.
macro(_qlx_group_suite)
  string(MAKE_C_IDENTIFIER "${suite}" key)
  list(LENGTH tests_${key} count)
  if(count GREATER arg_TESTS_PER_GROUP)
    math(EXPR shards "(${count} + ${arg_TESTS_PER_GROUP} - 1) / ${arg_TESTS_PER_GROUP}")
    math(EXPR last "${shards} - 1")
    foreach(shard RANGE ${last})
      # GoogleTest gives shard i the tests whose index modulo the shard count is i.
      math(EXPR tests_in_shard "${count} / ${shards}")
      math(EXPR remainder "${count} % ${shards}")
      if(shard LESS remainder)
        math(EXPR tests_in_shard "${tests_in_shard} + 1")
      endif()
      _qlx_flush_group()
      list(APPEND group_suites "${suite}")
      list(APPEND group_shards "${shard}")
      list(APPEND group_counts "${tests_in_shard}")
      set(group_env "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${shard}")
      set(group_size ${tests_in_shard})
      _qlx_flush_group()
    endforeach()
  else()
    math(EXPR size "${group_size} + ${count}")
    if(size GREATER arg_TESTS_PER_GROUP)
      _qlx_flush_group()
    endif()
    list(APPEND group_suites "${suite}")
    list(APPEND group_shards 0)
    list(APPEND group_counts "${count}")
    math(EXPR group_size "${group_size} + ${count}")
  endif()
endmacro()

# Writes the group collected in the caller's group_* variables (if any) as a group entry and one entry per
# suite, all with the labels in group_labels, and starts an empty group.
macro(_qlx_flush_group)
  list(LENGTH group_suites group_members)
  if(group_members GREATER 0)
    set(group "${program}.group${groups}")
    # The limit of a process of ten tests, for every ten tests the group holds.
    math(EXPR group_timeout "${arg_TIMEOUT} * ((${group_size} + 9) / 10)")
    set(log "${logs}/${group}.log")
    set(group_cost ${group_size})
    set(member_labels "")
    if(group_labels)
      # A gl group runs longer than a driven run: it starts first.
      math(EXPR group_cost "100 + ${group_size}")
      set(member_labels " LABELS ${group_labels}")
    endif()
    list(TRANSFORM group_suites APPEND ".*" OUTPUT_VARIABLE patterns)
    list(JOIN patterns ":" filter)
    string(APPEND content
      "add_test([==[${group}]==] sh [==[${run_script}]==] [==[${log}]==] [==[${arg_EXECUTABLE}]==]"
      " [==[--gtest_filter=${filter}]==])\n"
      "set_tests_properties([==[${group}]==] PROPERTIES WORKING_DIRECTORY [==[${arg_WORKING_DIRECTORY}]==]"
      " TIMEOUT ${group_timeout} COST ${group_cost} FIXTURES_SETUP [==[${group}]==]${member_labels}")
    if(group_env)
      string(APPEND content " ENVIRONMENT [==[${group_env}]==]")
    endif()
    string(APPEND content ")\n")
    math(EXPR last_member "${group_members} - 1")
    foreach(index RANGE ${last_member})
      list(GET group_suites ${index} member)
      list(GET group_shards ${index} shard)
      list(GET group_counts ${index} tests)
      string(APPEND content
        "add_test([==[${member}.${shard}]==] sh [==[${check_script}]==] [==[${log}]==] [==[${member}]==] ${tests})\n"
        "set_tests_properties([==[${member}.${shard}]==] PROPERTIES TIMEOUT 60 FIXTURES_REQUIRED [==[${group}]==]${member_labels})\n")
    endforeach()
    math(EXPR groups "${groups} + 1")
  endif()
  set(group_suites)
  set(group_shards)
  set(group_counts)
  set(group_env "")
  set(group_size 0)
endmacro()
