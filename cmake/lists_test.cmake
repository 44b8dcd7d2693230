# Holds the README's text against the lists the build and CI read: each
# fuzz target named with what it covers, and the list of the suites run
# under Wine named where the README says how to run them.
#   cmake -DSOURCE_DIR=... -P lists_test.cmake

file(READ "${SOURCE_DIR}/README.md" readme)
string(REGEX REPLACE "[ \n]+" " " readme "${readme}")
file(STRINGS "${SOURCE_DIR}/fuzz/targets.txt" targets REGEX "^fuzz_")
list(LENGTH targets count)
set(expected "builds the ${count} libFuzzer targets")
string(FIND "${readme}" "${expected}" at)
if(at LESS 0)
  message(FATAL_ERROR "the README does not say '${expected}'")
endif()
foreach(line IN LISTS targets)
  string(REGEX MATCH "^([a-z_]+) [a-z_]+ [0-9]+ (.*)$" fields "${line}")
  set(entry "`${CMAKE_MATCH_1}` (${CMAKE_MATCH_2})")
  string(FIND "${readme}" "${entry}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the README does not list the fuzz target as ${entry}")
  endif()
endforeach()
string(FIND "${readme}" "cmake/windows_suites.txt" at)
if(at LESS 0)
  message(FATAL_ERROR "the README does not name the list of the suites run under Wine")
endif()
