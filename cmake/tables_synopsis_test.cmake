# Holds the synopsis that opens textbaleTables.cmake, which the installed
# package shows its users, to the keywords textbale_add_tables() parses:
# each option as [KEYWORD], each keyword of one value with its value, each
# keyword of a list with its values..., and none that it does not parse.
#   cmake -DTABLES=.../textbaleTables.cmake -P tables_synopsis_test.cmake

file(STRINGS "${TABLES}" lines)
set(synopsis "")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^#")
    break()
  endif()
  string(REGEX REPLACE "^# ?" "" line "${line}")
  string(APPEND synopsis " ${line}")
  # The synopsis ends where its call closes.
  if(line MATCHES "\\)$")
    break()
  endif()
endforeach()
if(NOT synopsis MATCHES "^ textbale_add_tables\\(<name> ")
  message(FATAL_ERROR "${TABLES} does not open with the synopsis of textbale_add_tables():\n"
    "${synopsis}")
endif()

string(REGEX MATCHALL "[A-Z][A-Z_]+( <[a-z-]+>(\\.\\.\\.)?| [A-Z]+(\\|[A-Z]+)+)?" items
  "${synopsis}")
set(shown_options "")
set(shown_values "")
set(shown_lists "")
foreach(item IN LISTS items)
  string(REGEX MATCH "^[A-Z_]+" keyword "${item}")
  if(item MATCHES "\\.\\.\\.$")
    list(APPEND shown_lists ${keyword})
  elseif(item MATCHES " ")
    list(APPEND shown_values ${keyword})
  else()
    list(APPEND shown_options ${keyword})
  endif()
endforeach()

# The keywords as the function parses them, from the lists it parses by.
file(READ "${TABLES}" text)
string(FIND "${text}" "function(textbale_add_tables name)
  cmake_parse_arguments(PARSE_ARGV 1 arg \"\${_textbale_tables_options}\"
    \"\${_textbale_tables_values}\" \"\${_textbale_tables_lists}\")" at)
if(at LESS 0)
  message(FATAL_ERROR "textbale_add_tables() of ${TABLES} does not parse its arguments by "
    "_textbale_tables_options, _textbale_tables_values and _textbale_tables_lists")
endif()
include("${TABLES}")
set(faults "")
foreach(kind options values lists)
  set(parsed ${_textbale_tables_${kind}})
  set(shown ${shown_${kind}})
  list(SORT parsed)
  list(SORT shown)
  if(NOT parsed STREQUAL shown)
    string(APPEND faults "\n  ${kind}: parsed '${parsed}', shown '${shown}'")
  endif()
endforeach()
if(faults)
  message(FATAL_ERROR "the synopsis of ${TABLES} differs from what textbale_add_tables() "
    "parses:${faults}")
endif()
