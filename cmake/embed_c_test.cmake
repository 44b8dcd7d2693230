# A C project that embeds its tables: textbale_add_tables(... EMBED) in a
# project that enables C alone, whose program opens a catalog of the
# embedded arrays through the C interface and reads no file; and a project
# that enables neither C nor C++, which EMBED cannot serve, refused when
# CMake configures.
#   cmake -DPREFIX=... -DSOURCE_DIR=... -DWORK_DIR=... -DGENERATOR=... -DCC=...
#         -DC_FLAGS=... -P embed_c_test.cmake
include("${CMAKE_CURRENT_LIST_DIR}/test_helpers.cmake")

set(project "${WORK_DIR}/src")
set(build "${WORK_DIR}/build")
file(REMOVE_RECURSE "${WORK_DIR}")
file(COPY "${CMAKE_CURRENT_LIST_DIR}/embed_c/" DESTINATION "${project}")
# The sanitizers' C++ support, which a C link takes where it is asked for,
# needs the C++ standard library too.
set(link_flags "")
if(C_FLAGS MATCHES "sanitize")
  set(link_flags "-lstdc++")
endif()
run(${CMAKE_COMMAND} -S "${project}" -B "${build}" -G "${GENERATOR}" "-DCMAKE_PREFIX_PATH=${PREFIX}"
  "-DCMAKE_C_COMPILER=${CC}" "-DCMAKE_C_FLAGS=${C_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${link_flags}")
run(${CMAKE_COMMAND} --build "${build}")
file(READ "${build}/messages_embedded/include/messages.h" header)
expect_in("${header}" "extern const size_t en_tbl_size;")
expect_not_in("${header}" "std::")
# The arrays were compiled as C: the project has no C++ compiler.
if(NOT EXISTS "${build}/messages_embedded/en_tbl.c")
  message(FATAL_ERROR "the arrays of a C project are not C sources")
endif()

# The tables' files are gone, and a German table that would give other
# words lies where the program runs: the program reads the arrays alone.
file(REMOVE "${build}/en.tbl" "${build}/de.tbl")
file(WRITE "${build}/de.txt" "de.tbl\r\n2\r\nFalsch\r\nFalsch\r\n")
execute_process(COMMAND "${build}/show" WORKING_DIRECTORY "${build}" RESULT_VARIABLE status
  OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(expected "de: Hallo\nen: Goodbye\nrefused: 0\n")
if(NOT status EQUAL 0 OR NOT out STREQUAL expected)
  message(FATAL_ERROR "the C program gave (${status}):\n${out}${err}\nnot:\n${expected}")
endif()

# A project without C or C++ cannot compile arrays.
set(none "${WORK_DIR}/none")
file(MAKE_DIRECTORY "${none}")
file(COPY "${project}/en.txt" DESTINATION "${none}")
file(WRITE "${none}/CMakeLists.txt" "cmake_minimum_required(VERSION 3.20)\n"
  "project(tables_alone NONE)\nfind_package(textbale CONFIG REQUIRED)\n"
  "textbale_add_tables(messages SOURCES en.txt EMBED ALL)\n")
run_failing(${CMAKE_COMMAND} -S "${none}" -B "${none}/build" -G "${GENERATOR}"
  "-DCMAKE_PREFIX_PATH=${PREFIX}")
expect_in("${output}" "textbale_add_tables(messages): EMBED makes a library of C or C++")
