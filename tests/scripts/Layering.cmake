# Fails on an include of a higher layer's header, or of an operating-system header outside platform/.
set(layers platform engine/core engine/scene engine/gui game/model game/battle client)
set(os_headers "unistd\\.h|sys/|linux/|X11/|SDL_syswm\\.h|pthread\\.h|fcntl\\.h|dirent\\.h|dlfcn\\.h|signal\\.h|netinet/|arpa/|netdb\\.h|poll\\.h|spawn\\.h|termios\\.h|pwd\\.h|execinfo\\.h|ucontext\\.h|windows\\.h")
set(failures "")

function(rank_of path out)
  set(rank -1)
  set(i 0)
  foreach(layer IN LISTS layers)
    string(LENGTH "${layer}/" len)
    string(SUBSTRING "${path}" 0 ${len} head)
    if(head STREQUAL "${layer}/")
      set(rank ${i})
    endif()
    math(EXPR i "${i} + 1")
  endforeach()
  set(${out} ${rank} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR}
  ${SOURCE_DIR}/platform/*.h ${SOURCE_DIR}/platform/*.cpp
  ${SOURCE_DIR}/engine/*.h ${SOURCE_DIR}/engine/*.cpp
  ${SOURCE_DIR}/game/*.h ${SOURCE_DIR}/game/*.cpp
  ${SOURCE_DIR}/client/*.h ${SOURCE_DIR}/client/*.cpp
  ${SOURCE_DIR}/tools/*.h ${SOURCE_DIR}/tools/*.cpp
  ${SOURCE_DIR}/tests/*.h ${SOURCE_DIR}/tests/*.cpp
  ${SOURCE_DIR}/bench/*.h ${SOURCE_DIR}/bench/*.cpp)
foreach(file IN LISTS files)
  rank_of("${file}" own)
  file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*$" "\\1" header "${line}")
    if(NOT file MATCHES "^platform/" AND header MATCHES "^(${os_headers})")
      list(APPEND failures "${file}: operating-system header ${header} outside platform/")
    endif()
    if(own GREATER_EQUAL 0)
      rank_of("${header}" theirs)
      if(theirs GREATER own)
        list(APPEND failures "${file}: includes higher layer header ${header}")
      endif()
    endif()
  endforeach()
endforeach()

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "Layering violations:\n${text}")
endif()
message(STATUS "Layering: ${CMAKE_ARGV0} checked")
