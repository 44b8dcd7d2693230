# Holds the documentation (the README and the pages of docs/) against the
# lists the build and CI read: each fuzz target named with what it covers,
# and the list of the suites run under Wine named where the pages say how
# to run them.
#   cmake -DSOURCE_DIR=... -P lists_test.cmake

include("${CMAKE_CURRENT_LIST_DIR}/read_docs.cmake")
textbale_read_docs("${SOURCE_DIR}" readme)
string(REGEX REPLACE "[ \n]+" " " readme "${readme}")
file(STRINGS "${SOURCE_DIR}/fuzz/targets.txt" targets REGEX "^fuzz_")
list(LENGTH targets count)
set(expected "builds the ${count} libFuzzer targets")
string(FIND "${readme}" "${expected}" at)
if(at LESS 0)
  message(FATAL_ERROR "the documentation does not say '${expected}'")
endif()
foreach(line IN LISTS targets)
  string(REGEX MATCH "^([a-z_]+) [a-z_]+ [0-9]+ (.*)$" fields "${line}")
  set(entry "`${CMAKE_MATCH_1}` (${CMAKE_MATCH_2})")
  string(FIND "${readme}" "${entry}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the documentation does not list the fuzz target as ${entry}")
  endif()
endforeach()
string(FIND "${readme}" "cmake/windows_suites.txt" at)
if(at LESS 0)
  message(FATAL_ERROR "the documentation does not name the list of the suites run under Wine")
endif()

# Every page a link of the README or of docs/ leads to is there.
file(GLOB pages "${SOURCE_DIR}/docs/*.md")
foreach(page IN LISTS pages ITEMS "${SOURCE_DIR}/README.md")
  file(READ "${page}" text)
  get_filename_component(folder "${page}" DIRECTORY)
  # Brackets group a CMake list's items: the links are matched without them.
  string(REPLACE "](" "<link>(" text "${text}")
  string(REGEX MATCHALL "<link>\\([^)#:]+\\.md[)#]" links "${text}")
  foreach(link IN LISTS links)
    string(REGEX REPLACE "^<link>\\(([^)#]+)[)#]$" "\\1" target "${link}")
    if(NOT EXISTS "${folder}/${target}")
      message(FATAL_ERROR "${page} links to ${target}, which is not there")
    endif()
  endforeach()
endforeach()
