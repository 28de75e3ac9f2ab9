# The layering check on a small tree of bad includes: it must fail and print exactly the expected lines.
#   cmake -DCHECK=<check_layers.cmake> -DFIXTURE=<tree> -DEXPECTED=<file> -P check_layers_fixture.cmake
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${FIXTURE} -DEXEMPT=game/Game.h -P ${CHECK}
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(result EQUAL 0)
  message(FATAL_ERROR "check_layers passed on a tree of bad includes:\n${out}${err}")
endif()
# The offending lines and the counts; CMake's own report of the failure is left out.
string(REGEX MATCHALL "[^\n]*(: #|: a link to|check_layers: )[^\n]*\n" found "${out}${err}")
list(FILTER found EXCLUDE REGEX "include\\(s\\) cross")
string(JOIN "" found ${found})
file(READ ${EXPECTED} expected)
if(NOT found STREQUAL expected)
  message(FATAL_ERROR "check_layers printed\n${found}\ninstead of\n${expected}")
endif()
