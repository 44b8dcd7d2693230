# Builds the C and C++ programs of catalog_program/ against the installed
# textbale, as a user builds them, and runs them where users run them: in
# the build tree, with their tables deleted, installed, installed and moved,
# with a German table of an earlier version put back, and with every table
# embedded; and packs them with CPack.
#   cmake -DPREFIX=... -DSOURCE_DIR=... -DWORK_DIR=... -DGENERATOR=...
#         -DCC=... -DC_FLAGS=... -DC_ONLY_FLAGS=... -DCXX=... -DCXX_FLAGS=...
#         -P catalog_program_test.cmake
# C_FLAGS are for C compiled into a program linked as C++, C_ONLY_FLAGS for
# a program of C alone.

cmake_policy(VERSION 3.20)  # IN_LIST, and lists that keep their empty elements
include("${CMAKE_CURRENT_LIST_DIR}/test_helpers.cmake")

set(project "${WORK_DIR}/src")
set(build "${WORK_DIR}/build")
set(installed "${WORK_DIR}/installed")
set(moved "${WORK_DIR}/moved")
file(REMOVE_RECURSE "${WORK_DIR}")
file(COPY "${CMAKE_CURRENT_LIST_DIR}/catalog_program/" DESTINATION "${project}")

# The user's languages: German, from a locale that need not be installed.
set(ENV{LANG} "de_DE.UTF-8")
unset(ENV{LC_ALL})
unset(ENV{LC_MESSAGES})

# The generated code builds without a warning, in C99 and C++17.
set(warnings "-Wall -Wextra -Wpedantic -Wconversion -Wshadow -Werror")
function(configure_and_build folder)
  run(${CMAKE_COMMAND} -S "${project}" -B "${folder}" -G "${GENERATOR}"
    "-DCMAKE_PREFIX_PATH=${PREFIX}" "-DCMAKE_C_COMPILER=${CC}"
    "-DCMAKE_C_FLAGS=${C_FLAGS} ${warnings}" "-DCMAKE_C_STANDARD=99"
    "-DCMAKE_CXX_COMPILER=${CXX}" "-DCMAKE_CXX_FLAGS=${CXX_FLAGS} ${warnings}"
    "-DCMAKE_INSTALL_PREFIX=${installed}" ${ARGN})
  run(${CMAKE_COMMAND} --build "${folder}")
endfunction()

# Runs both programs of folder under LANGUAGE=<languages>; each must end
# well and print lines, a list of what each line may be ("Hallo|Hello").
function(expect_lines folder languages what)
  set(ENV{LANGUAGE} "${languages}")
  foreach(program hello_c hello_cxx)
    execute_process(COMMAND "${folder}/${program}" RESULT_VARIABLE status
      OUTPUT_VARIABLE output ERROR_VARIABLE errors)
    string(REGEX REPLACE "\n$" "" output "${output}")
    string(REPLACE "\n" ";" lines "${output}")
    list(LENGTH lines count)
    list(LENGTH ARGN expected_count)
    set(fault "")
    if(NOT status EQUAL 0 OR NOT count EQUAL expected_count)
      set(fault "ended with ${status}")
    else()
      foreach(line allowed IN ZIP_LISTS lines ARGN)
        string(REPLACE "|" ";" allowed "${allowed}")
        if(NOT line IN_LIST allowed)
          set(fault "printed '${line}' where one of '${allowed}' stands")
        endif()
      endforeach()
    endif()
    if(fault)
      message(FATAL_ERROR "${what}: ${folder}/${program} under LANGUAGE=${languages} ${fault}:\n"
        "${output}\n${errors}")
    endif()
  endforeach()
endfunction()

configure_and_build("${build}")
# The plural rule is the one that the original's layout record names.
set(one_file "%llu Datei")
set(files "%llu Dateien")
set(german Hallo "Auf Wiedersehen" "${one_file}" "${files}")
set(english Hello Goodbye "%llu file" "%llu files")

expect_lines("${build}" de "in the build tree" ${german})
expect_lines("${build}" fr "in the build tree, with no French" ${english})

# The translations are installed, not the original, which the programs hold.
run(${CMAKE_COMMAND} --install "${build}")
if(NOT EXISTS "${installed}/share/catalog_program/de.tbl")
  message(FATAL_ERROR "de.tbl was not installed into share/catalog_program")
endif()
if(EXISTS "${installed}/share/catalog_program/en.tbl")
  message(FATAL_ERROR "the original's table was installed beside the program that holds it")
endif()
# A package of the project holds the tables where the installation does.
execute_process(COMMAND "${CMAKE_CPACK_COMMAND}" -G TGZ WORKING_DIRECTORY "${build}"
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
file(GLOB packages "${build}/catalog_program-*.tar.gz")
if(NOT status EQUAL 0 OR NOT packages)
  message(FATAL_ERROR "cpack -G TGZ failed (${status}):\n${output}\n${errors}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E tar tf ${packages} OUTPUT_VARIABLE listed)
expect_in("${listed}" "/share/catalog_program/de.tbl")
expect_in("${listed}" "/bin/hello_c")

# With no table file at all, the programs show the original's strings.
file(REMOVE "${build}/en.tbl" "${build}/de.tbl")
expect_lines("${build}" de "in the build tree, its tables deleted" ${english})
# Installed, they read the installed German table, never the build's.
expect_lines("${installed}/bin" de "installed" ${german})
# And so wherever the installation is moved.
file(RENAME "${installed}" "${moved}")
expect_lines("${moved}/bin" de "installed and moved" ${german})

# A string inserted at the top of the original, the project rebuilt and
# installed again, and the German table of the earlier version put back:
# a line is the new German or the original, never the old German of
# another string.
run(${CMAKE_COMMAND} -E copy "${moved}/share/catalog_program/de.tbl" "${WORK_DIR}/old-de.tbl")
execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 1)
file(WRITE "${project}/en.txt" "en.tbl\r\n10\r\nWelcome\r\nHello\r\nGoodbye\r\n"
  "%llu file\r\n%llu files\r\n\r\n\r\n\r\n\r\nnplurals=2; plural=(n != 1);\r\n")
file(READ "${project}/en.names" names)
file(WRITE "${project}/en.names" "welcome Said at the start\n${names}")
run(${CMAKE_COMMAND} --build "${build}")
run(${CMAKE_COMMAND} --install "${build}")
expect_lines("${installed}/bin" de "the new version installed" ${german})
run(${CMAKE_COMMAND} -E copy "${WORK_DIR}/old-de.tbl" "${installed}/share/catalog_program/de.tbl")
expect_lines("${installed}/bin" de "installed with the earlier version's German table"
  "Hallo|Hello" "Auf Wiedersehen|Goodbye" "%llu Datei|%llu file" "%llu Dateien|%llu files")

# With every table embedded no file is read: the tables deleted, still German.
configure_and_build("${WORK_DIR}/embedded" -DEMBED_TABLES=ON)
file(REMOVE "${WORK_DIR}/embedded/en.tbl" "${WORK_DIR}/embedded/de.tbl")
expect_lines("${WORK_DIR}/embedded" de "with every table embedded and deleted" ${german})
expect_lines("${WORK_DIR}/embedded" fr "with every table embedded, with no French" ${english})

# The sanitizers' C++ support, which a C link takes where it is asked
# for, needs the C++ standard library too.
set(c_only_link "")
if(C_ONLY_FLAGS MATCHES "sanitize")
  set(c_only_link "-lstdc++")
endif()

# A shared library of C that opens its own catalog, installed into lib
# (MODULE_DESTINATION), and a C++ program that links it and has a catalog
# of the same name: neither takes the other's catalog_open, arrays or
# libtextbale, so each says its own strings, read from its own folder, in
# the build trees, installed, and moved.
set(shared "${WORK_DIR}/shared")
file(WRITE "${shared}/greet/en.txt" "en.tbl\r\n1\r\nHello from the library\r\n")
file(WRITE "${shared}/greet/de.txt" "de.tbl\r\n1\r\nHallo aus der Bibliothek\r\n")
file(WRITE "${shared}/greet/greet.c" "#include <stdio.h>\n#include \"messages_catalog.h\"\n"
  "void greet(char* text, size_t size);\nvoid greet(char* text, size_t size) {\n"
  "  char error[256];\n"
  "  textbale_catalog* catalog = messages_catalog_open(NULL, error, sizeof error);\n"
  "  snprintf(text, size, \"%s\", catalog != NULL ? textbale_catalog_string(catalog, 0, NULL) : error);\n"
  "  textbale_catalog_close(catalog);\n}\n")
file(WRITE "${shared}/greet/CMakeLists.txt" "cmake_minimum_required(VERSION 3.20)\n"
  "project(greet LANGUAGES C)\nfind_package(textbale CONFIG REQUIRED)\ninclude(GNUInstallDirs)\n"
  "textbale_add_tables(messages SOURCES en.txt de.txt ALL\n"
  "  INSTALL_DESTINATION \${CMAKE_INSTALL_DATADIR}/greet MODULE_DESTINATION \${CMAKE_INSTALL_LIBDIR})\n"
  "add_library(greet SHARED greet.c)\ntarget_link_libraries(greet PRIVATE messages_catalog)\n"
  "install(TARGETS greet LIBRARY DESTINATION \${CMAKE_INSTALL_LIBDIR})\n")
file(WRITE "${shared}/app/en.txt" "en.tbl\r\n1\r\nHello from the program\r\n")
file(WRITE "${shared}/app/de.txt" "de.tbl\r\n1\r\nHallo aus dem Programm\r\n")
file(WRITE "${shared}/app/app.cc" "#include <cstdio>\n#include \"messages_catalog.h\"\n"
  "extern \"C\" void greet(char* text, std::size_t size);\nint main() {\n  char error[256];\n"
  "  textbale_catalog* catalog = messages_catalog_open(nullptr, error, sizeof error);\n"
  "  if (catalog == nullptr) return 1;\n  char greeting[256];\n  greet(greeting, sizeof greeting);\n"
  "  std::printf(\"%s\\n%s\\n\", textbale_catalog_string(catalog, 0, nullptr), greeting);\n"
  "  textbale_catalog_close(catalog);\n  return 0;\n}\n")
file(WRITE "${shared}/app/CMakeLists.txt" "cmake_minimum_required(VERSION 3.20)\n"
  "project(app LANGUAGES C CXX)\nfind_package(textbale CONFIG REQUIRED)\ninclude(GNUInstallDirs)\n"
  "textbale_add_tables(messages SOURCES en.txt de.txt ALL\n"
  "  INSTALL_DESTINATION \${CMAKE_INSTALL_DATADIR}/app)\n"
  "add_library(greet SHARED IMPORTED)\n"
  "set_target_properties(greet PROPERTIES IMPORTED_LOCATION \"\${GREET_LIBRARY}\")\n"
  "add_executable(app app.cc)\ntarget_link_libraries(app PRIVATE messages_catalog greet)\n"
  "set_target_properties(app PROPERTIES INSTALL_RPATH \"\\\$ORIGIN/../\${CMAKE_INSTALL_LIBDIR}\")\n"
  "install(TARGETS app)\n")
set(shared_installed "${WORK_DIR}/shared-installed")
run(${CMAKE_COMMAND} -S "${shared}/greet" -B "${shared}/greet-build" -G "${GENERATOR}"
  "-DCMAKE_PREFIX_PATH=${PREFIX}" "-DCMAKE_C_COMPILER=${CC}"
  "-DCMAKE_C_FLAGS=${C_ONLY_FLAGS} ${warnings}" "-DCMAKE_C_STANDARD=99"
  "-DCMAKE_EXE_LINKER_FLAGS=${c_only_link}" "-DCMAKE_SHARED_LINKER_FLAGS=${c_only_link}"
  "-DCMAKE_INSTALL_PREFIX=${shared_installed}")
run(${CMAKE_COMMAND} --build "${shared}/greet-build")
set(greet_library "${shared}/greet-build/libgreet.so")
# It exports greet alone: nothing of its catalog nor of libtextbale, which
# another version of them elsewhere in the process would bind to.
find_program(nm_program nm)
if(nm_program)
  run("${nm_program}" -D --defined-only "${greet_library}")
  foreach(name textbale messages_ en_tbl string_table platform)
    expect_not_in("${output}" "${name}")
  endforeach()
  expect_in("${output}" " greet")
endif()
run(${CMAKE_COMMAND} -S "${shared}/app" -B "${shared}/app-build" -G "${GENERATOR}"
  "-DCMAKE_PREFIX_PATH=${PREFIX}" "-DCMAKE_C_COMPILER=${CC}" "-DCMAKE_CXX_COMPILER=${CXX}"
  "-DCMAKE_CXX_FLAGS=${CXX_FLAGS} ${warnings}" "-DGREET_LIBRARY=${greet_library}"
  "-DCMAKE_INSTALL_PREFIX=${shared_installed}")
run(${CMAKE_COMMAND} --build "${shared}/app-build")
set(ENV{LANGUAGE} de)
set(both_german "Hallo aus dem Programm\nHallo aus der Bibliothek\n")
foreach(where "${shared}/app-build" "${shared_installed}/bin" "${WORK_DIR}/shared-moved/bin")
  if(where STREQUAL "${shared_installed}/bin")
    run(${CMAKE_COMMAND} --install "${shared}/greet-build")
    run(${CMAKE_COMMAND} --install "${shared}/app-build")
    file(REMOVE "${shared}/greet-build/de.tbl" "${shared}/app-build/de.tbl")
  elseif(where STREQUAL "${WORK_DIR}/shared-moved/bin")
    file(RENAME "${shared_installed}" "${WORK_DIR}/shared-moved")
  endif()
  execute_process(COMMAND "${where}/app" RESULT_VARIABLE status OUTPUT_VARIABLE output
    ERROR_VARIABLE errors)
  if(NOT status EQUAL 0 OR NOT output STREQUAL both_german)
    message(FATAL_ERROR "the program and its shared library, each with its catalog, from "
      "${where} ended with ${status} and printed:\n${output}\n${errors}")
  endif()
endforeach()

# A project of C alone, whose catalog is compiled as C: an original whose
# table's name gives no language, told by ORIGINAL_LANGUAGE, a source whose
# table the pattern does not find, which the configure warns of, and a
# program installed into a folder of its own, MODULE_DESTINATION.
set(project "${WORK_DIR}/c-only")
file(MAKE_DIRECTORY "${project}")
file(WRITE "${project}/strings.txt" "strings.tbl\r\n2\r\nHello\r\nGoodbye\r\n")
file(WRITE "${project}/fr.txt" "fr.tbl\r\n2\r\nBonjour\r\n\r\n")
file(WRITE "${project}/de.txt" "sub/de.tbl\r\n2\r\nHallo\r\n\r\n")
file(WRITE "${project}/hello_c.c" "#include <stdio.h>\n#include \"t_catalog.h\"\n"
  "int main(void) {\n  char error[512];\n"
  "  textbale_catalog* catalog = t_catalog_open(NULL, error, sizeof error);\n"
  "  if (catalog == NULL) return 1;\n"
  "  printf(\"%s\\n\", textbale_catalog_string(catalog, 0, NULL));\n"
  "  printf(\"%s\\n\", textbale_catalog_string(catalog, 1, NULL));\n"
  "  textbale_catalog_close(catalog);\n  return 0;\n}\n")
file(WRITE "${project}/CMakeLists.txt" "cmake_minimum_required(VERSION 3.20)\n"
  "project(c_only LANGUAGES C)\nfind_package(textbale CONFIG REQUIRED)\n"
  "textbale_add_tables(t SOURCES strings.txt fr.txt de.txt ORIGINAL_LANGUAGE en ALL\n"
  "  INSTALL_DESTINATION share/t MODULE_DESTINATION libexec/t/programs)\n"
  "add_executable(hello_c hello_c.c)\ntarget_link_libraries(hello_c PRIVATE t_catalog)\n"
  "install(TARGETS hello_c DESTINATION libexec/t/programs)\n")
run(${CMAKE_COMMAND} -S "${project}" -B "${WORK_DIR}/c-only-build" -G "${GENERATOR}"
  "-DCMAKE_PREFIX_PATH=${PREFIX}" "-DCMAKE_C_COMPILER=${CC}"
  "-DCMAKE_C_FLAGS=${C_ONLY_FLAGS} ${warnings}" "-DCMAKE_C_STANDARD=99"
  "-DCMAKE_EXE_LINKER_FLAGS=${c_only_link}")
# CMake breaks a warning's lines where it will.
string(REGEX REPLACE "[ \n]+" " " output "${output}")
expect_in("${output}" "textbale_add_tables(t): de.txt gives sub/de.tbl, which the catalog, looking for {lang}.tbl beside strings.tbl, does not find")
expect_not_in("${output}" "fr.txt gives")
run(${CMAKE_COMMAND} --build "${WORK_DIR}/c-only-build")
set(ENV{LANGUAGE} "de:fr")
run("${WORK_DIR}/c-only-build/hello_c")
if(NOT output STREQUAL "Bonjour\nGoodbye\n")
  message(FATAL_ERROR "the C project's program printed '${output}'")
endif()
run(${CMAKE_COMMAND} --install "${WORK_DIR}/c-only-build" --prefix "${WORK_DIR}/c-only-installed")
file(REMOVE "${WORK_DIR}/c-only-build/fr.tbl")
run("${WORK_DIR}/c-only-installed/libexec/t/programs/hello_c")
if(NOT output STREQUAL "Bonjour\nGoodbye\n")
  message(FATAL_ERROR "the C project's installed program printed '${output}'")
endif()
# The call's faults of the catalog's keywords, each a configure error.
set(refusals
  "EMBED INSTALL_DESTINATION share/t" "with EMBED it reads none"
  "MODULE_DESTINATION lib" "MODULE_DESTINATION goes with INSTALL_DESTINATION"
  "ORIGINAL_LANGUAGE ../en" "ORIGINAL_LANGUAGE ../en is no language"
  "INSTALL_DESTINATION share/t REFERENCE strings.txt" "does not name its language as en.tbl does"
  "TRANSLATION de.po" "Couldn't open TRANSLATION for input: a word that is no keyword is taken as a file (the keywords: SOURCES, TRANSLATIONS,")
list(LENGTH refusals count)
math(EXPR last "${count} - 1")
foreach(at RANGE 0 ${last} 2)
  math(EXPR message_at "${at} + 1")
  list(GET refusals ${at} arguments)
  list(GET refusals ${message_at} message)
  file(WRITE "${project}/CMakeLists.txt" "cmake_minimum_required(VERSION 3.20)\n"
    "project(c_only LANGUAGES C)\nfind_package(textbale CONFIG REQUIRED)\n"
    "textbale_add_tables(t SOURCES fr.txt strings.txt ${arguments})\n")
  file(REMOVE_RECURSE "${WORK_DIR}/refused")
  run_failing(${CMAKE_COMMAND} -S "${project}" -B "${WORK_DIR}/refused" -G "${GENERATOR}"
    "-DCMAKE_PREFIX_PATH=${PREFIX}" "-DCMAKE_C_COMPILER=${CC}")
  string(REGEX REPLACE "[ \n]+" " " output "${output}")
  expect_in("${output}" "${message}")
endforeach()
# An absolute INSTALL_DESTINATION, most often a variable left empty, lies
# outside any prefix: a warning says so.
file(WRITE "${project}/CMakeLists.txt" "cmake_minimum_required(VERSION 3.20)\n"
  "project(c_only LANGUAGES C)\nfind_package(textbale CONFIG REQUIRED)\n"
  "textbale_add_tables(t SOURCES fr.txt strings.txt ORIGINAL_LANGUAGE en\n"
  "  INSTALL_DESTINATION \${CMAKE_INSTALL_DATADIR}/t)\n")
file(REMOVE_RECURSE "${WORK_DIR}/refused")
run(${CMAKE_COMMAND} -S "${project}" -B "${WORK_DIR}/refused" -G "${GENERATOR}"
  "-DCMAKE_PREFIX_PATH=${PREFIX}" "-DCMAKE_C_COMPILER=${CC}")
string(REGEX REPLACE "[ \n]+" " " output "${output}")
expect_in("${output}" "INSTALL_DESTINATION /t is absolute: the tables are installed there, outside whatever prefix")
expect_not_in("${output}" "inside the build tree")
# A prefix inside the build tree makes an installed program one of the
# build tree, which reads the build's tables: a warning says so.
file(REMOVE_RECURSE "${WORK_DIR}/refused")
run(${CMAKE_COMMAND} -S "${project}" -B "${WORK_DIR}/refused" -G "${GENERATOR}"
  "-DCMAKE_PREFIX_PATH=${PREFIX}" "-DCMAKE_C_COMPILER=${CC}"
  "-DCMAKE_INSTALL_PREFIX=${WORK_DIR}/refused/stage")
string(REGEX REPLACE "[ \n]+" " " output "${output}")
expect_in("${output}" "textbale_add_tables(t): CMAKE_INSTALL_PREFIX ${WORK_DIR}/refused/stage lies inside the build tree ${WORK_DIR}/refused: a program installed there reads the build's tables")

# Destinations whose names hold a newline, a CR, a tab and a byte below
# them all: the generated C says them in escapes, and the installed program
# reads its table there.
string(ASCII 1 control)
file(WRITE "${project}/CMakeLists.txt" "cmake_minimum_required(VERSION 3.20)\n"
  "project(c_only LANGUAGES C)\nfind_package(textbale CONFIG REQUIRED)\n"
  "textbale_add_tables(t SOURCES strings.txt fr.txt ORIGINAL_LANGUAGE en ALL\n"
  "  INSTALL_DESTINATION \"share/t\\nnew\\rline\\tx${control}7\"\n"
  "  MODULE_DESTINATION \"bin\\n${control}1\")\n"
  "add_executable(hello_c hello_c.c)\ntarget_link_libraries(hello_c PRIVATE t_catalog)\n"
  "install(TARGETS hello_c DESTINATION \"bin\\n${control}1\")\n")
file(REMOVE_RECURSE "${WORK_DIR}/odd-build")
run(${CMAKE_COMMAND} -S "${project}" -B "${WORK_DIR}/odd-build" -G "${GENERATOR}"
  "-DCMAKE_PREFIX_PATH=${PREFIX}" "-DCMAKE_C_COMPILER=${CC}"
  "-DCMAKE_C_FLAGS=${C_ONLY_FLAGS} ${warnings}" "-DCMAKE_C_STANDARD=99"
  "-DCMAKE_EXE_LINKER_FLAGS=${c_only_link}")
run(${CMAKE_COMMAND} --build "${WORK_DIR}/odd-build")
run(${CMAKE_COMMAND} --install "${WORK_DIR}/odd-build" --prefix "${WORK_DIR}/odd-installed")
if(NOT EXISTS "${WORK_DIR}/odd-installed/share/t\nnew\rline\tx${control}7/fr.tbl")
  message(FATAL_ERROR "fr.txt's table was not installed into its odd folder")
endif()
file(REMOVE "${WORK_DIR}/odd-build/fr.tbl")
set(ENV{LANGUAGE} "fr")
run("${WORK_DIR}/odd-installed/bin\n${control}1/hello_c")
if(NOT output STREQUAL "Bonjour\nGoodbye\n")
  message(FATAL_ERROR "the program installed beside its odd folder printed '${output}'")
endif()

# A project of tables alone makes no library, and installs its
# translations all the same, with nothing to warn of.
set(project "${WORK_DIR}/tables-only")
file(MAKE_DIRECTORY "${project}")
configure_file("${CMAKE_CURRENT_LIST_DIR}/catalog_program/en.txt" "${project}/en.txt" COPYONLY)
configure_file("${CMAKE_CURRENT_LIST_DIR}/catalog_program/de.po" "${project}/de.po" COPYONLY)
file(WRITE "${project}/CMakeLists.txt" "cmake_minimum_required(VERSION 3.20)\n"
  "project(tables_only NONE)\nfind_package(textbale CONFIG REQUIRED)\n"
  "textbale_add_tables(t SOURCES en.txt TRANSLATIONS de.po INSTALL_DESTINATION share/t ALL)\n"
  "if(TARGET t_catalog)\n  message(FATAL_ERROR \"a catalog library without C or C++\")\nendif()\n")
run(${CMAKE_COMMAND} -S "${project}" -B "${WORK_DIR}/tables-only-build" -G "${GENERATOR}"
  "-DCMAKE_PREFIX_PATH=${PREFIX}")
expect_not_in("${output}" "Warning")
run(${CMAKE_COMMAND} --build "${WORK_DIR}/tables-only-build")
run(${CMAKE_COMMAND} --install "${WORK_DIR}/tables-only-build"
  --prefix "${WORK_DIR}/tables-only-installed")
if(NOT EXISTS "${WORK_DIR}/tables-only-installed/share/t/de.tbl"
   OR EXISTS "${WORK_DIR}/tables-only-installed/share/t/en.tbl")
  message(FATAL_ERROR "the project of tables alone did not install de.tbl alone")
endif()
message(STATUS "the catalog's programs find their tables")
