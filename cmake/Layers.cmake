# qlx_add_layer(<name> <folder>... [DEPS <libs>...] [OPTIONS <compile options>...] [EXCLUDE <files>...])
# One static library over every source below the given folders, but the excluded ones (paths below the
# source root, such as a program's main.cpp).
function(qlx_add_layer name)
  cmake_parse_arguments(ARG "" "" "DEPS;OPTIONS;EXCLUDE" ${ARGN})
  set(sources)
  foreach(folder IN LISTS ARG_UNPARSED_ARGUMENTS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.h)
    list(APPEND sources ${found})
  endforeach()
  foreach(excluded IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/${excluded})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  if(ARG_OPTIONS)
    target_compile_options(${name} PRIVATE ${ARG_OPTIONS})
  endif()
  # Every batch parses the same standard headers: parse them once per library.
  if(QLX_PRECOMPILED_HEADERS)
    target_precompile_headers(${name} PRIVATE <algorithm> <array> <cstdint> <functional> <map> <memory>
      <optional> <string> <string_view> <unordered_map> <utility> <vector>)
  endif()
endfunction()

# Map generation must give the same floats on every machine: no fused multiply-add, no fast math.
set(QLX_REPRODUCIBLE_FLOAT_OPTIONS -ffp-contract=off -fno-fast-math)
