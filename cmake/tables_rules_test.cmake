# Holds the rules by which textbale_add_tables() refuses an array's name to
# the one list of words it shares with the tools: each case an identifier,
# whether __ and a digit are allowed, and the fault said, or "-" for none.
#   cmake -DRULES=.../textbale_table_rules.cmake -P tables_rules_test.cmake

cmake_minimum_required(VERSION 3.20)
include("${RULES}")

set(array_cases
  "int|a C++ keyword"
  "and_eq|a C++ keyword"
  "co_await|a C++ keyword"
  # C's own keywords are left to the compilers of C++, which take them as
  # any other name, or refuse them as reserved.
  "restrict|-"
  "typeof_unqual|-"
  "_Alignas|reserved to the compiler (it begins with __ or with _ and a capital)"
  "__LINE__|reserved to the compiler (it begins with __ or with _ and a capital)"
  "__1_tbl|-"
  "unix|a macro that GCC or Clang predefines"
  "WIN32|a macro that GCC or Clang predefines"
  "_cdecl|a macro that GCC or Clang predefines"
  "en_tbl|-")
foreach(case IN LISTS array_cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 id)
  list(GET fields 1 expected)
  _textbale_identifier_fault("${id}" fault)
  if(fault STREQUAL "")
    set(fault "-")
  endif()
  if(NOT fault STREQUAL expected)
    message(SEND_ERROR "the array name ${id}: '${fault}', where '${expected}' was meant")
  endif()
endforeach()

# A prefix of names takes no digit after __: its constants follow it.
set(prefix_cases "__1_|reserved" "_A_|reserved" "a_|-" "_a_|-")
foreach(case IN LISTS prefix_cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 prefix)
  list(GET fields 1 expected)
  _textbale_reserved_fault("${prefix}" fault)
  if(fault MATCHES "^reserved to the compiler")
    set(fault reserved)
  elseif(fault STREQUAL "")
    set(fault "-")
  endif()
  if(NOT fault STREQUAL expected)
    message(SEND_ERROR "the prefix ${prefix}: '${fault}', where '${expected}' was meant")
  endif()
endforeach()
