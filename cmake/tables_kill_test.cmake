# Builds of textbale_add_tables() killed at chosen points of a table's build
# step, then built again: the next build must make every table exactly what
# its source makes, or fail as the source says, whatever the killed build
# left behind. Stand-ins for textbale and textbale-lint run the real
# programs and kill the whole build (its process group, as SIGKILL from a
# terminal or a CI runner would) at the point the environment names:
#   started   textbale has begun the table: its header reads as unfinished
#   finished  textbale has finished, the rest of the step has not run
#   lint      before the translation is held against its original
# and, in a project with NAMES, around textbale-names --record, which ends
# each table in the record of the names' layout:
#   record    before the record is written
#   renaming  the table with its record written whole beside the table,
#             under a temporary name, and not yet put in its place
#   recorded  the record written, the step not yet marked done
#   cmake -DPREFIX=... -DWORK_DIR=... -DGENERATOR=... -DCXX=... -DCXX_FLAGS=...
#         -P tables_kill_test.cmake

include("${CMAKE_CURRENT_LIST_DIR}/test_helpers.cmake")

find_program(SETSID setsid REQUIRED)
set(project "${WORK_DIR}/project")
set(build "${WORK_DIR}/build")
set(stand_ins "${WORK_DIR}/stand-ins")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${project}" "${stand_ins}")

file(WRITE "${stand_ins}/textbale" "#!/bin/sh
\"${PREFIX}/bin/textbale\" \"$@\"
status=$?
if [ \"$1\" = \"$TEXTBALE_TEST_STOP_SOURCE\" ]; then
  case \"$TEXTBALE_TEST_STOP_POINT\" in
    started)
      printf '\\377\\377\\377\\377\\377\\377\\377\\377' |
        dd of=\"$TEXTBALE_TEST_STOP_TABLE\" conv=notrunc status=none
      kill -KILL 0 ;;
    finished) kill -KILL 0 ;;
  esac
fi
exit $status
")
file(WRITE "${stand_ins}/textbale-lint" "#!/bin/sh
for last; do :; done
if [ \"$last\" = \"$TEXTBALE_TEST_STOP_SOURCE\" ] && [ \"$TEXTBALE_TEST_STOP_POINT\" = lint ]; then
  kill -KILL 0
fi
exec \"${PREFIX}/bin/textbale-lint\" \"$@\"
")
file(CHMOD "${stand_ins}/textbale" "${stand_ins}/textbale-lint"
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

file(WRITE "${project}/CMakeLists.txt" "cmake_minimum_required(VERSION 3.20)
project(killed LANGUAGES CXX)
find_package(textbale CONFIG REQUIRED)
foreach(program textbale textbale-lint)
  get_target_property(configurations textbale::\${program} IMPORTED_CONFIGURATIONS)
  foreach(configuration IN LISTS configurations)
    set_target_properties(textbale::\${program} PROPERTIES
      IMPORTED_LOCATION_\${configuration} \"${stand_ins}/\${program}\")
  endforeach()
endforeach()
textbale_add_tables(t SOURCES en.txt de.txt fr.txt REFERENCE en.txt ALL)
")

# The sources, each line ended by CR LF.
function(write_source file table)
  set(text "${table}\r\n")
  list(LENGTH ARGN count)
  string(APPEND text "${count}\r\n")
  foreach(string IN LISTS ARGN)
    string(APPEND text "${string}\r\n")
  endforeach()
  file(WRITE "${project}/${file}" "${text}")
endfunction()

# The table textbale makes of a source, built apart from the project.
function(expected_table source out)
  set(apart "${WORK_DIR}/apart")
  file(REMOVE_RECURSE "${apart}")
  file(MAKE_DIRECTORY "${apart}")
  string(REGEX REPLACE "\\.txt$" ".tbl" name "${source}")
  file(TOUCH "${apart}/${name}")
  execute_process(COMMAND "${PREFIX}/bin/textbale" "${project}/${source}"
    WORKING_DIRECTORY "${apart}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "textbale could not build ${source} apart")
  endif()
  file(READ "${apart}/${name}" bytes HEX)
  set(${out} "${bytes}" PARENT_SCOPE)
endfunction()

function(expect_tables_as_sources round)
  foreach(language en de fr)
    expected_table(${language}.txt expected)
    file(READ "${build}/${language}.tbl" actual HEX)
    if(NOT actual STREQUAL expected)
      message(FATAL_ERROR "${round}: ${language}.tbl is not what ${language}.txt makes:\n"
        "${actual}\nnot\n${expected}")
    endif()
  endforeach()
endfunction()

# Builds once, killed at point in the step of source, which must then have
# been reached.
function(killed_build point source table)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env "TEXTBALE_TEST_STOP_POINT=${point}"
      "TEXTBALE_TEST_STOP_SOURCE=${project}/${source}" "TEXTBALE_TEST_STOP_TABLE=${build}/${table}"
      "${SETSID}" --wait ${CMAKE_COMMAND} --build "${build}" -j 1
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(status EQUAL 0)
    message(FATAL_ERROR "the build stopped at ${point} of ${source} was not killed:\n${out}${err}")
  endif()
endfunction()

write_source(en.txt en.tbl "Hello, %s!" "Goodbye" "A longer third string of the original")
write_source(de.txt de.tbl "Hallo, %s!" "Tschuess" "Eine laengere dritte Zeichenkette")
write_source(fr.txt fr.tbl "Bonjour, %s !" "Au revoir" "Une troisieme chaine plus longue")
run(${CMAKE_COMMAND} -S "${project}" -B "${build}" -G "${GENERATOR}"
  "-DCMAKE_PREFIX_PATH=${PREFIX}" "-DCMAKE_CXX_COMPILER=${CXX}" "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}")
run(${CMAKE_COMMAND} --build "${build}")
expect_tables_as_sources("the first build")

# Killed inside textbale: the table reads as unfinished, and is newer than
# its source.
edit("${project}/de.txt")
write_source(de.txt de.tbl "Servus, %s!" "Pfiat di" "Eine noch viel laengere dritte Zeichenkette")
killed_build(started de.txt de.tbl)
run(${CMAKE_COMMAND} --build "${build}")
expect_in("${output}" "Building string table de.tbl")
expect_tables_as_sources("killed inside textbale")

# Killed once textbale has written a shorter table over a longer file: the
# file is a valid table with the older table's bytes behind it.
edit("${project}/fr.txt")
write_source(fr.txt fr.tbl "Salut %s" "Ciao" "Court")
killed_build(finished fr.txt fr.tbl)
run(${CMAKE_COMMAND} --build "${build}")
expect_in("${output}" "Building string table fr.tbl")
expect_tables_as_sources("killed behind textbale")

# Killed before the lint: the table is built, not checked; the next build
# checks it, fails, and leaves no table.
edit("${project}/de.txt")
write_source(de.txt de.tbl "Servus, %d!" "Pfiat di" "Kurz")
killed_build(lint de.txt de.tbl)
run_failing(${CMAKE_COMMAND} --build "${build}")
expect_in("${output}" "de.txt:3: error: conversions")
if(EXISTS "${build}/de.tbl")
  message(FATAL_ERROR "the build that found de.txt at fault left de.tbl")
endif()
edit("${project}/de.txt")
write_source(de.txt de.tbl "Servus, %s!" "Pfiat di" "Kurz")
run(${CMAKE_COMMAND} --build "${build}")
expect_tables_as_sources("built again")

# A build after a whole build does nothing.
run(${CMAKE_COMMAND} --build "${build}")
expect_not_in("${output}" "Building string table")

# A project with NAMES, killed around the record: whatever the killed step
# left, the table is the old one, the new one (textbale's, with or
# without its record), or one that every reader refuses, and the next build
# makes it whole with its record.
set(project "${WORK_DIR}/named")
set(build "${WORK_DIR}/named-build")
set(scratch "${WORK_DIR}/scratch")
file(MAKE_DIRECTORY "${project}" "${scratch}")
file(WRITE "${stand_ins}/textbale-names" "#!/bin/sh
real=\"${PREFIX}/bin/textbale-names\"
if [ \"$1\" = --record ] && [ \"$2\" = \"$TEXTBALE_TEST_STOP_TABLE\" ]; then
  case \"$TEXTBALE_TEST_STOP_POINT\" in
    record) kill -KILL 0 ;;
    renaming)
      # What a run stopped before its rename leaves beside the table: the
      # new table whole under a temporary name, and, where the system
      # names a file while it is written, one half written.
      cp \"$2\" \"${scratch}/table\"
      \"$real\" --record \"${scratch}/table\" \"$3\" \"$4\" || exit 1
      folder=\"\${2%/*}\"
      cp \"${scratch}/table\" \"$folder/.textbale-00000000000000a1\"
      head -c 40 \"${scratch}/table\" > \"$folder/.textbale-00000000000000a2\"
      kill -KILL 0 ;;
    recorded)
      \"$real\" \"$@\"
      kill -KILL 0 ;;
  esac
fi
exec \"$real\" \"$@\"
")
file(CHMOD "${stand_ins}/textbale-names" FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
file(WRITE "${project}/CMakeLists.txt" "cmake_minimum_required(VERSION 3.20)
project(named LANGUAGES CXX)
find_package(textbale CONFIG REQUIRED)
foreach(program textbale textbale-lint textbale-names)
  get_target_property(configurations textbale::\${program} IMPORTED_CONFIGURATIONS)
  foreach(configuration IN LISTS configurations)
    set_target_properties(textbale::\${program} PROPERTIES
      IMPORTED_LOCATION_\${configuration} \"${stand_ins}/\${program}\")
  endforeach()
endforeach()
textbale_add_tables(t SOURCES en.txt de.txt fr.txt REFERENCE en.txt NAMES en.names ALL)
")

# The table textbale makes of a source and the record of en.names' layout
# after it, as textbale-names writes it, built apart from the project.
function(expected_recorded_table source out)
  expected_table(${source} bytes)
  string(REGEX REPLACE "\\.txt$" ".tbl" name "${source}")
  run("${PREFIX}/bin/textbale-names" --record "${WORK_DIR}/apart/${name}"
    "${project}/en.names" "${project}/en.txt")
  file(READ "${WORK_DIR}/apart/${name}" recorded HEX)
  set(${out} "${recorded}" PARENT_SCOPE)
endfunction()

function(expect_recorded_tables round)
  foreach(language en de fr)
    expected_recorded_table(${language}.txt expected)
    file(READ "${build}/${language}.tbl" actual HEX)
    if(NOT actual STREQUAL expected)
      message(FATAL_ERROR "${round}: ${language}.tbl is not what ${language}.txt makes with the "
        "record of en.names:\n${actual}\nnot\n${expected}")
    endif()
  endforeach()
endfunction()

# Kills the step of source at point and holds the table it left to the
# promise: old_bytes, what the source now makes with or without the
# record, or a table that textbale-dump refuses. left is the one point
# expects: old, built (without the record) or recorded.
function(killed_named_build point source old_bytes left)
  string(REGEX REPLACE "\\.txt$" ".tbl" table "${source}")
  killed_build(${point} ${source} ${table})
  file(READ "${build}/${table}" actual HEX)
  expected_table(${source} built)
  expected_recorded_table(${source} recorded)
  set(old "${old_bytes}")
  if(actual STREQUAL old)
    set(found old)
  elseif(actual STREQUAL built)
    set(found built)
  elseif(actual STREQUAL recorded)
    set(found recorded)
  else()
    execute_process(COMMAND "${PREFIX}/bin/textbale-dump" --check "${build}/${table}"
      RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
    if(status EQUAL 0)
      message(FATAL_ERROR "killed at ${point} of ${source}, ${table} is a table that is neither "
        "the old one nor the new one:\n${actual}")
    endif()
    set(found refused)
  endif()
  if(NOT found STREQUAL left)
    message(FATAL_ERROR "killed at ${point} of ${source}, ${table} is the ${found} table, not "
      "the ${left} one")
  endif()
  run(${CMAKE_COMMAND} --build "${build}")
  expect_in("${output}" "Building string table ${table}")
  expect_recorded_tables("killed at ${point} of ${source}")
endfunction()

write_source(en.txt en.tbl "Hello, %s!" "Goodbye" "A longer third string of the original")
write_source(de.txt de.tbl "Hallo, %s!" "Tschuess" "Eine laengere dritte Zeichenkette")
write_source(fr.txt fr.tbl "Bonjour, %s !" "Au revoir" "Une troisieme chaine plus longue")
file(WRITE "${project}/en.names" "hello\ngoodbye\nthird\n")
run(${CMAKE_COMMAND} -S "${project}" -B "${build}" -G "${GENERATOR}"
  "-DCMAKE_PREFIX_PATH=${PREFIX}" "-DCMAKE_CXX_COMPILER=${CXX}" "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}")
run(${CMAKE_COMMAND} --build "${build}")
expect_recorded_tables("the first build")

# Killed before the record: textbale's table, without it, and no mark.
file(READ "${build}/de.tbl" old HEX)
edit("${project}/de.txt")
write_source(de.txt de.tbl "Servus, %s!" "Pfiat di" "Eine noch viel laengere dritte Zeichenkette")
killed_named_build(record de.txt "${old}" built)

# A name renamed, another layout for every table, killed with the new
# table whole beside fr.tbl: fr.tbl is still textbale's, without a record.
file(READ "${build}/fr.tbl" old HEX)
edit("${project}/en.names" "hello\nfarewell\nthird\n")
killed_named_build(renaming fr.txt "${old}" built)
file(GLOB left_beside "${build}/.textbale-*")
if(NOT left_beside)
  message(FATAL_ERROR "the stand-in left no table under a temporary name beside fr.tbl")
endif()

# Killed once the record is written: the whole table, not yet marked, which
# the next build makes again.
file(READ "${build}/de.tbl" old HEX)
edit("${project}/de.txt")
write_source(de.txt de.tbl "Griass di, %s!" "Pfiat di" "Kurz")
killed_named_build(recorded de.txt "${old}" recorded)

run(${CMAKE_COMMAND} --build "${build}")
expect_not_in("${output}" "Building string table")
message(STATUS "killed builds of tables are built again with ${GENERATOR}")
