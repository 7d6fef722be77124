# Run by ctest before the tests (see qlx_add_tests): lists a test executable's tests and registers them as
# CTest entries. Each suite runs in a few processes of its own, named <Suite>.<shard> (GoogleTest's
# GTEST_TOTAL_SHARDS/GTEST_SHARD_INDEX split the suite), so `ctest -R <Suite>` selects it and a failure's
# output holds GoogleTest's lines for the failing test. Suites that need a process per test keep it, under
# the entry name <Suite>.<Test>: ...Gl suites (label gl, a fresh GL context each) and the suites named in
# SOLO_SUITES or ending in DeathTest (label solo: death tests, crash children).

# qlx_write_test_shards(EXECUTABLE <path> WORKING_DIRECTORY <dir> OUTPUT <file> TIMEOUT <s>
#                       TESTS_PER_SHARD <n> SOLO_SUITES <suite>...)
function(qlx_write_test_shards)
  cmake_parse_arguments(arg "" "EXECUTABLE;WORKING_DIRECTORY;OUTPUT;TIMEOUT;TESTS_PER_SHARD" "SOLO_SUITES" ${ARGN})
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

  set(content "")
  foreach(suite IN LISTS suites)
    string(MAKE_C_IDENTIFIER "${suite}" key)
    set(tests ${tests_${key}})
    list(LENGTH tests count)
    set(labels "")
    set(cost 0)
    list(FIND arg_SOLO_SUITES "${suite}" solo)
    if(suite MATCHES "Gl$")
      set(labels gl)
      # The slow GL tests start first, so the short ones fill the other cores around them.
      set(cost 100)
    elseif(suite MATCHES "DeathTest$" OR solo GREATER -1)
      set(labels solo)
    endif()
    if(labels)
      foreach(test IN LISTS tests)
        string(APPEND content
          "add_test([==[${suite}.${test}]==] [==[${arg_EXECUTABLE}]==] [==[--gtest_filter=${suite}.${test}]==])\n"
          "set_tests_properties([==[${suite}.${test}]==] PROPERTIES WORKING_DIRECTORY [==[${arg_WORKING_DIRECTORY}]==]"
          " TIMEOUT ${arg_TIMEOUT} LABELS ${labels} COST ${cost})\n")
      endforeach()
      continue()
    endif()
    math(EXPR shards "(${count} + ${arg_TESTS_PER_SHARD} - 1) / ${arg_TESTS_PER_SHARD}")
    math(EXPR last "${shards} - 1")
    foreach(shard RANGE ${last})
      set(name "${suite}.${shard}")
      string(APPEND content
        "add_test([==[${name}]==] [==[${arg_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
        "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${arg_WORKING_DIRECTORY}]==]"
        " TIMEOUT ${arg_TIMEOUT} COST ${count}"
        " ENVIRONMENT [==[GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${shard}]==])\n")
    endforeach()
  endforeach()
  file(WRITE "${arg_OUTPUT}" "${content}")
endfunction()
