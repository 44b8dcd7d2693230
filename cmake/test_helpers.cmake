# What the CMake scripts of the tests share: running commands that must
# succeed or fail, editing a file past the file system's clock, and
# looking for text in what a command printed, and the projects built
# against gettext's own tools.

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

# The tests held against gettext's own tools: a project copied from folder
# (beside this file) into WORK_DIR/src, to be built in WORK_DIR/build
# against the installed textbale at PREFIX. A macro, so that a test without
# msgfmt returns at once, skipped.
macro(start_gettext_project folder)
  find_program(msgfmt msgfmt)
  if(NOT msgfmt)
    message(STATUS "skipped: gettext's msgfmt is missing")
    return()
  endif()
  set(project "${WORK_DIR}/src")
  set(build "${WORK_DIR}/build")
  file(REMOVE_RECURSE "${WORK_DIR}")
  file(COPY "${CMAKE_CURRENT_LIST_DIR}/${folder}/" DESTINATION "${project}")
endmacro()

# Configures and builds that project with the compilers and flags given.
macro(build_gettext_project)
  run(${CMAKE_COMMAND} -S "${project}" -B "${build}" -G "${GENERATOR}"
    "-DCMAKE_PREFIX_PATH=${PREFIX}" "-DCMAKE_C_COMPILER=${CC}" "-DCMAKE_C_FLAGS=${C_FLAGS}"
    "-DCMAKE_CXX_COMPILER=${CXX}" "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}")
  run(${CMAKE_COMMAND} --build "${build}")
endmacro()

# The block of a page of docs/, whose text is page, that begins with the
# line first_line, up to its closing fence: what a test runs of the page
# is what the page says.
function(cut_block page first_line out)
  string(FIND "${page}" "\n${first_line}\n" begin)
  if(begin LESS 0)
    message(FATAL_ERROR "the page has no block that begins '${first_line}'")
  endif()
  math(EXPR begin "${begin} + 1")
  string(SUBSTRING "${page}" ${begin} -1 block)
  string(FIND "${block}" "\n```" end)
  string(SUBSTRING "${block}" 0 ${end} block)
  set(${out} "${block}\n" PARENT_SCOPE)
endfunction()
