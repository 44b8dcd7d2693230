# What the CMake scripts of the tests share: running commands that must
# succeed or fail, editing a file past the file system's clock, and
# looking for text in what a command printed.

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "failed (${status}): ${ARGN}\n${out}\n${err}")
  endif()
  set(output "${out}${err}" PARENT_SCOPE)
endfunction()

# Runs a command that must fail; output receives what it printed.
function(run_failing)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(status EQUAL 0)
    message(FATAL_ERROR "succeeded: ${ARGN}\n${out}\n${err}")
  endif()
  set(output "${out}${err}" PARENT_SCOPE)
endfunction()

# An edit of a file that a build has just read: a second later, so that
# its time is past the outputs' on a file system whose clock is coarse for
# a new file and fine for one looked at.
function(edit path)
  execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 1)
  if(ARGC GREATER 1)
    set(text "")
    foreach(index RANGE 1 ${ARGC})
      if(index LESS ARGC)
        string(APPEND text "${ARGV${index}}")
      endif()
    endforeach()
    file(WRITE "${path}" "${text}")
  else()
    file(TOUCH "${path}")
  endif()
endfunction()

function(expect_in text pattern)
  string(FIND "${text}" "${pattern}" at)
  if(at LESS 0)
    message(FATAL_ERROR "expected '${pattern}' in:\n${text}")
  endif()
endfunction()

function(expect_not_in text pattern)
  string(FIND "${text}" "${pattern}" at)
  if(at GREATER_EQUAL 0)
    message(FATAL_ERROR "did not expect '${pattern}' in:\n${text}")
  endif()
endfunction()
