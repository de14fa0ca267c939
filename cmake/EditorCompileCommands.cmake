# Writes OUT: the compile commands of IN without GCC's precompiled header of
# the suites, which clang-based tools (language servers, clang-tidy) cannot
# read; each file then parses its own includes. Rewritten only when it changes,
# so that an editor watching it reloads only then.
#
# usage: cmake -DIN=compile_commands.json -DOUT=editor/compile_commands.json -P EditorCompileCommands.cmake
if(NOT EXISTS "${IN}")
  return()
endif()
file(READ "${IN}" commands)
string(REGEX REPLACE " -include [^ \"]*cmake_pch\\.hxx" "" commands "${commands}")
string(REPLACE " -Winvalid-pch" "" commands "${commands}")
set(old "")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL commands)
  file(WRITE "${OUT}" "${commands}")
endif()
