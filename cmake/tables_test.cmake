# Builds examples/tables against an installed textbale with one generator,
# and checks that its tables are built, that a second build does nothing,
# that touching one source rebuilds its table alone, and that a bad source
# fails the build with textbale's message.
#   cmake -DPREFIX=... -DSOURCE_DIR=... -DWORK_DIR=... -DGENERATOR=... -DCXX=...
#         -DCXX_FLAGS=... -P tables_test.cmake

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "failed (${status}): ${ARGN}\n${out}\n${err}")
  endif()
  set(output "${out}${err}" PARENT_SCOPE)
endfunction()

set(project "${WORK_DIR}/project")
set(build "${WORK_DIR}/build")
file(REMOVE_RECURSE "${WORK_DIR}")
file(COPY "${SOURCE_DIR}/examples/tables/" DESTINATION "${project}")

run(${CMAKE_COMMAND} -S "${project}" -B "${build}" -G "${GENERATOR}"
    "-DCMAKE_PREFIX_PATH=${PREFIX}" "-DCMAKE_CXX_COMPILER=${CXX}" "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}")
run(${CMAKE_COMMAND} --build "${build}")
if(NOT output MATCHES "Building string table en.tbl" OR NOT output MATCHES "Building string table de.tbl")
  message(FATAL_ERROR "the tables were not built:\n${output}")
endif()
run("${build}/greet" de Welt)
if(NOT output STREQUAL "Hallo, Welt!\n")
  message(FATAL_ERROR "greet printed '${output}'")
endif()
# A second build does nothing.
run(${CMAKE_COMMAND} --build "${build}")
if(output MATCHES "Building string table" OR output MATCHES "Linking")
  message(FATAL_ERROR "a second build did work:\n${output}")
endif()

# A touched source rebuilds its own table, and no other.
file(TOUCH "${project}/de.txt")
run(${CMAKE_COMMAND} --build "${build}")
if(NOT output MATCHES "Building string table de.tbl" OR output MATCHES "Building string table en.tbl")
  message(FATAL_ERROR "touching de.txt rebuilt:\n${output}")
endif()

# A table that shrinks is made anew: no bytes of the longer one stay behind.
file(WRITE "${project}/en.txt" "en.tbl\r\n1\r\nHi\r\n")
run(${CMAKE_COMMAND} --build "${build}")
file(SIZE "${build}/en.tbl" size)
if(NOT size EQUAL 15)
  message(FATAL_ERROR "en.tbl holds ${size} bytes, not the new table's 15")
endif()

# A bad source fails the build with textbale's message, and leaves no table.
file(WRITE "${project}/de.txt" "de.tbl\r\n3\r\nonly one\r\n")
execute_process(COMMAND ${CMAKE_COMMAND} --build "${build}" RESULT_VARIABLE status
                OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(status EQUAL 0 OR NOT "${out}${err}" MATCHES "de.txt:4: file ends after 1 of 3 strings")
  message(FATAL_ERROR "a bad source built (${status}):\n${out}${err}")
endif()
if(EXISTS "${build}/de.tbl")
  message(FATAL_ERROR "a failed build left de.tbl behind")
endif()
message(STATUS "tables build and rebuild with ${GENERATOR}")
