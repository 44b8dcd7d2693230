# Run at build time by textbale_add_tables(): makes the table file anew,
# empty, so that it holds exactly the table, then runs textbale on the
# source. A failed build leaves no table file behind, so that the next
# build tries again.
#   cmake -DTEXTBALE=... -DSOURCE=... -DTABLE=... -DDIRECTORY=... -P textbale_build_table.cmake
# With -DDUMP=... -DID=... -DOUTPUT=... it writes the table's C++ array instead.

if(DEFINED DUMP)
  execute_process(COMMAND "${DUMP}" --embed "${ID}" "${TABLE}" OUTPUT_FILE "${OUTPUT}.part"
                  ERROR_VARIABLE message RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    file(REMOVE "${OUTPUT}.part")
    message(NOTICE "${message}")
    message(FATAL_ERROR "textbale-dump could not embed ${TABLE}")
  endif()
  file(RENAME "${OUTPUT}.part" "${OUTPUT}")
  return()
endif()

file(REMOVE "${TABLE}")
file(TOUCH "${TABLE}")
execute_process(COMMAND "${TEXTBALE}" "${SOURCE}" WORKING_DIRECTORY "${DIRECTORY}"
                OUTPUT_VARIABLE message RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE "${TABLE}")
  # textbale's own message, unwrapped, for editors to jump to its line.
  string(REGEX REPLACE "\n  Exiting!!!!\n$" "" message "${message}")
  message(NOTICE "${message}")
  message(FATAL_ERROR "textbale could not build ${TABLE}")
endif()
