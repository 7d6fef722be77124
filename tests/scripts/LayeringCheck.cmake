# Runs the layering check over a small tree that breaks the subfolder rules and expects exactly these
# failures: one include against a declared order per layer, an include from a subfolder with no place in
# the order, and both includes of a mutual pair in a layer without one. The includes that follow the
# order pass.
set(fixture ${CMAKE_CURRENT_LIST_DIR}/layering)
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${fixture} -P ${CMAKE_CURRENT_LIST_DIR}/Layering.cmake
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(result EQUAL 0)
  message(FATAL_ERROR "Layering passed a tree with includes against the subfolder order:\n${out}${err}")
endif()
string(REGEX REPLACE "[ \t\r\n]+" " " text "${err}")
set(expected
  "engine/core/sound/Sound.h: includes engine/core/window/Window.h against the subfolder order of engine/core"
  "engine/scene/node/Node.h: includes engine/scene/graph/Graph.h against the subfolder order of engine/scene"
  "game/model/alpha/Alpha.h: includes game/model/beta/Beta.h while game/model/beta includes game/model/alpha"
  "game/model/beta/Beta.h: includes game/model/alpha/Alpha.h while game/model/alpha includes game/model/beta"
  "client/net/Net.h: includes client/lobby/Lobby.h against the subfolder order of client"
  "client/extra/Extra.h: includes client/net/Net.h across a subfolder of client with no place in its order")
foreach(line IN LISTS expected)
  string(FIND "${text}" "${line}" at)
  if(at LESS 0)
    message(FATAL_ERROR "Layering did not report: ${line}\nIt said: ${err}")
  endif()
endforeach()
foreach(allowed "window/Window.h: includes" "graph/Graph.h: includes" "gamma" "lobby/Lobby.h: includes")
  string(FIND "${text}" "${allowed}" at)
  if(at GREATER_EQUAL 0)
    message(FATAL_ERROR "Layering reported an include that follows the order (${allowed}):\n${err}")
  endif()
endforeach()
message(STATUS "Layering check: the fixture tree fails as expected")
