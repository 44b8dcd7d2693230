# The C and C++ programs of catalog_program/, their catalog as
# textbale_add_tables() generates it on this machine, cross-compiled for
# Windows against a Windows build's libtextbale and run under Wine,
# installed and moved: each finds its German table from where it runs.
#   cmake -DPREFIX=... -DSOURCE_DIR=... -DWORK_DIR=... -DGENERATOR=...
#         -DWINDOWS_DIR=... -DMINGW_CC=... -DMINGW_CXX=... -DRUNNER=...
#         -P catalog_program_windows_test.cmake
# PREFIX is this machine's installed textbale, which builds the tables;
# WINDOWS_DIR the Windows build whose libtextbale.a the programs link;
# RUNNER runs a Windows program (wine).

cmake_policy(VERSION 3.20)
include("${CMAKE_CURRENT_LIST_DIR}/test_helpers.cmake")

set(project "${WORK_DIR}/src")
set(build "${WORK_DIR}/build")
set(installed "${WORK_DIR}/installed")
set(moved "${WORK_DIR}/moved")
file(REMOVE_RECURSE "${WORK_DIR}")
file(COPY "${CMAKE_CURRENT_LIST_DIR}/catalog_program/" DESTINATION "${project}")

# The tables and the catalog's code, as this machine's build makes them;
# the build tree is this machine's path, which the Windows programs, run
# outside it, never lie inside.
run(${CMAKE_COMMAND} -S "${project}" -B "${build}" -G "${GENERATOR}"
  "-DCMAKE_PREFIX_PATH=${PREFIX}")
run(${CMAKE_COMMAND} --build "${build}" --target messages_catalog messages_names_header)

# The programs for Windows, linked fully static so that Wine needs no
# runtime of MinGW's.
set(includes "-I${SOURCE_DIR}/include" "-I${build}/messages_catalog/include"
  "-I${build}/messages_names/include")
set(objects "${WORK_DIR}/objects")
file(MAKE_DIRECTORY "${objects}" "${installed}/bin" "${installed}/share/catalog_program")
run("${MINGW_CXX}" -std=c++17 ${includes} -c "${build}/messages_catalog/messages_catalog.cc"
  -o "${objects}/catalog.o")
run("${MINGW_CXX}" -std=c++17 -c "${build}/messages_embedded/en_tbl.cc" -o "${objects}/en_tbl.o")
run("${MINGW_CXX}" -std=c++17 -c "${build}/messages_catalog/messages_text_index.cc"
  -o "${objects}/text_index.o")
run("${MINGW_CC}" -std=c99 ${includes} -c "${project}/hello.c" -o "${objects}/hello_c.o")
run("${MINGW_CXX}" -std=c++17 ${includes} -c "${project}/hello.cc" -o "${objects}/hello_cxx.o")
foreach(program hello_c hello_cxx)
  run("${MINGW_CXX}" -static "${objects}/${program}.o" "${objects}/catalog.o"
    "${objects}/en_tbl.o" "${objects}/text_index.o" "${WINDOWS_DIR}/libtextbale.a"
    -o "${installed}/bin/${program}.exe")
endforeach()
configure_file("${build}/de.tbl" "${installed}/share/catalog_program/de.tbl" COPYONLY)

set(ENV{LANG} "de_DE.UTF-8")
unset(ENV{LC_ALL})
unset(ENV{LC_MESSAGES})
function(expect_output folder languages what)
  set(ENV{LANGUAGE} "${languages}")
  foreach(program hello_c hello_cxx)
    execute_process(COMMAND "${RUNNER}" "${folder}/${program}.exe" RESULT_VARIABLE status
      OUTPUT_VARIABLE output ERROR_VARIABLE errors)
    string(REPLACE "\r" "" output "${output}")
    if(NOT status EQUAL 0 OR NOT output STREQUAL "${ARGN}")
      message(FATAL_ERROR "${what}: ${program}.exe under LANGUAGE=${languages} ended with "
        "${status} and printed:\n${output}\n${errors}\nnot:\n${ARGN}")
    endif()
  endforeach()
endfunction()

set(german "Hallo\nAuf Wiedersehen\n%llu Datei\n%llu Dateien\n")
set(english "Hello\nGoodbye\n%llu file\n%llu files\n")
expect_output("${installed}/bin" de "installed" "${german}")
file(RENAME "${installed}" "${moved}")
expect_output("${moved}/bin" de "installed and moved" "${german}")
file(REMOVE "${moved}/share/catalog_program/de.tbl")
expect_output("${moved}/bin" de "installed, the German table deleted" "${english}")
message(STATUS "the catalog's Windows programs find their tables")
