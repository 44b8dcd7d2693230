# Installs textbale into a fresh prefix, builds the consumer example against
# the installed package and runs it on a table the installed textbale built.
#   cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DWORK_DIR=... -DGENERATOR=...
#         -DCXX=... -DCC=... -DCXX_FLAGS=... -DC_FLAGS=... -DBUILD_TYPE=... -DLIBDIR=...
#         -P install_test.cmake
# and builds the consumer again with pkg-config alone.

cmake_policy(SET CMP0007 NEW)  # lists keep their empty elements
include("${CMAKE_CURRENT_LIST_DIR}/test_helpers.cmake")

set(prefix "${WORK_DIR}/prefix")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

run(${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}")
file(STRINGS "${SOURCE_DIR}/cmake/programs.txt" programs REGEX "^[a-z]")
file(STRINGS "${SOURCE_DIR}/cmake/public_headers.txt" headers REGEX "^[a-z]")
list(TRANSFORM programs PREPEND bin/ OUTPUT_VARIABLE program_files)
list(TRANSFORM headers PREPEND include/textbale/ OUTPUT_VARIABLE header_files)
foreach(file ${program_files} ${header_files}
             ${LIBDIR}/pkgconfig/textbale.pc ${LIBDIR}/cmake/textbale/textbale_table_name.cmake)
  if(NOT EXISTS "${prefix}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
# The manual pages, compressed where gzip is at hand.
foreach(page IN LISTS programs)
  if(NOT EXISTS "${prefix}/share/man/man1/${page}.1.gz" AND NOT EXISTS "${prefix}/share/man/man1/${page}.1")
    message(FATAL_ERROR "not installed: the manual page ${page}(1)")
  endif()
endforeach()

# A shared library carries the interface's version in its name, and the
# programs built against it below find it in the prefix.
if(EXISTS "${prefix}/${LIBDIR}/libtextbale.so" AND NOT EXISTS "${prefix}/${LIBDIR}/libtextbale.so.3")
  message(FATAL_ERROR "the shared library has no libtextbale.so.3")
endif()
set(ENV{LD_LIBRARY_PATH} "${prefix}/${LIBDIR}")

run(${CMAKE_COMMAND} -S "${SOURCE_DIR}/examples/consumer" -B "${WORK_DIR}/consumer"
    -G "${GENERATOR}" "-DCMAKE_PREFIX_PATH=${prefix}" "-DCMAKE_CXX_COMPILER=${CXX}"
    "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" "-DCMAKE_BUILD_TYPE=${BUILD_TYPE}")
run(${CMAKE_COMMAND} --build "${WORK_DIR}/consumer")

file(WRITE "${WORK_DIR}/greetings.txt" "greetings.tbl\r\n2\r\nHello\r\nworld\r\n")
file(WRITE "${WORK_DIR}/greetings.tbl" "")
execute_process(COMMAND "${prefix}/bin/textbale" greetings.txt WORKING_DIRECTORY "${WORK_DIR}"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "installed textbale failed: ${status}")
endif()
run("${prefix}/bin/textbale-dump" --check "${WORK_DIR}/greetings.tbl")
execute_process(COMMAND "${prefix}/bin/textbale-lint" greetings.txt WORKING_DIRECTORY "${WORK_DIR}"
                RESULT_VARIABLE status OUTPUT_VARIABLE findings)
if(NOT status EQUAL 0 OR NOT findings STREQUAL "")
  message(FATAL_ERROR "installed textbale-lint failed: ${status} ${findings}")
endif()
run("${WORK_DIR}/consumer/show_string" "${WORK_DIR}/greetings.tbl" 1)
if(NOT output STREQUAL "1 of 2: world\n")
  message(FATAL_ERROR "consumer printed: '${output}'")
endif()

# The same consumer built with pkg-config alone.
find_program(PKG_CONFIG NAMES pkg-config pkgconf REQUIRED)
set(ENV{PKG_CONFIG_PATH} "${prefix}/${LIBDIR}/pkgconfig")
execute_process(COMMAND "${PKG_CONFIG}" --cflags --libs textbale OUTPUT_VARIABLE flags
                RESULT_VARIABLE status OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "pkg-config knows no textbale")
endif()
separate_arguments(flags UNIX_COMMAND "${flags}")
separate_arguments(extra UNIX_COMMAND "${CXX_FLAGS}")
run("${CXX}" -std=c++17 ${extra} "${SOURCE_DIR}/examples/consumer/main.cc" ${flags}
    -o "${WORK_DIR}/show_string_pc")
run("${WORK_DIR}/show_string_pc" "${WORK_DIR}/greetings.tbl" 0)
if(NOT output STREQUAL "0 of 2: Hello\n")
  message(FATAL_ERROR "the pkg-config consumer printed: '${output}'")
endif()

# The documentation's program, compiled as it stands there, with pkg-config alone.
include("${CMAKE_CURRENT_LIST_DIR}/read_docs.cmake")
textbale_read_docs("${SOURCE_DIR}" readme)
string(FIND "${readme}" "// greeting: prints string 0" begin)
string(SUBSTRING "${readme}" ${begin} -1 snippet)
string(FIND "${snippet}" "\n```" end)
string(SUBSTRING "${snippet}" 0 ${end} snippet)
file(WRITE "${WORK_DIR}/greeting.cc" "${snippet}\n")
run("${CXX}" -std=c++17 ${extra} "${WORK_DIR}/greeting.cc" ${flags} -o "${WORK_DIR}/greeting")
file(WRITE "${WORK_DIR}/en.txt" "en.tbl\r\n2\r\nHello\r\nGoodbye\r\n")
file(WRITE "${WORK_DIR}/de.txt" "de.tbl\r\n2\r\n\r\nTschuess\r\n")
file(WRITE "${WORK_DIR}/en.tbl" "")
file(WRITE "${WORK_DIR}/de.tbl" "")
execute_process(COMMAND "${prefix}/bin/textbale" en.txt WORKING_DIRECTORY "${WORK_DIR}")
execute_process(COMMAND "${prefix}/bin/textbale" de.txt WORKING_DIRECTORY "${WORK_DIR}")
execute_process(COMMAND "${WORK_DIR}/greeting" WORKING_DIRECTORY "${WORK_DIR}"
                OUTPUT_VARIABLE output RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT output STREQUAL "string 1: Tschuess\nHello\n")
  message(FATAL_ERROR "the documentation's program printed (${status}): '${output}'")
endif()
# The documentation's catalog programs, in C++ and in C, with pkg-config alone,
# on tables the installed textbale built: the user's languages from the
# environment.
file(MAKE_DIRECTORY "${WORK_DIR}/lang")
set(table_en Hello Goodbye Thanks)
set(table_de Hallo Tschuess "")
set(table_de_AT Servus)
foreach(language en de de_AT)
  list(LENGTH table_${language} count)
  set(text "lang/${language}.tbl\r\n${count}\r\n")
  foreach(string IN LISTS table_${language})
    string(APPEND text "${string}\r\n")
  endforeach()
  file(WRITE "${WORK_DIR}/${language}-source.txt" "${text}")
  file(WRITE "${WORK_DIR}/lang/${language}.tbl" "")
  execute_process(COMMAND "${prefix}/bin/textbale" "${WORK_DIR}/${language}-source.txt"
                  WORKING_DIRECTORY "${WORK_DIR}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "installed textbale could not build lang/${language}.tbl")
  endif()
endforeach()
function(cut_out marker fence out)
  string(FIND "${readme}" "${marker}" begin)
  if(begin LESS 0)
    message(FATAL_ERROR "the documentation has no program '${marker}'")
  endif()
  string(SUBSTRING "${readme}" ${begin} -1 snippet)
  string(FIND "${snippet}" "\n```" end)
  string(SUBSTRING "${snippet}" 0 ${end} snippet)
  file(WRITE "${out}" "${snippet}\n")
endfunction()
cut_out("// catalog greeting in C++" cpp "${WORK_DIR}/catalog.cc")
cut_out("/* catalog greeting in C" c "${WORK_DIR}/catalog.c")
run("${CXX}" -std=c++17 ${extra} "${WORK_DIR}/catalog.cc" ${flags} -o "${WORK_DIR}/catalog_cpp")
separate_arguments(c_extra UNIX_COMMAND "${C_FLAGS}")
run("${CC}" -std=c99 ${c_extra} "${WORK_DIR}/catalog.c" ${flags} -o "${WORK_DIR}/catalog_c")
set(ENV{LANGUAGE} "de_AT:fr")
set(ENV{LANG} "de_AT.UTF-8")
unset(ENV{LC_ALL})
unset(ENV{LC_MESSAGES})
foreach(program catalog_cpp catalog_c)
  execute_process(COMMAND "${WORK_DIR}/${program}" WORKING_DIRECTORY "${WORK_DIR}"
                  OUTPUT_VARIABLE output RESULT_VARIABLE status ERROR_VARIABLE err)
  if(NOT status EQUAL 0 OR NOT output STREQUAL "de_AT: Servus\nde: Tschuess\nen: Thanks\n")
    message(FATAL_ERROR "the documentation's ${program} printed (${status}): '${output}' ${err}")
  endif()
endforeach()
# The documentation's plural programs, on an English original and a Russian
# table of three forms, under LANGUAGE=ru.
file(MAKE_DIRECTORY "${WORK_DIR}/plurals")
file(WRITE "${WORK_DIR}/plurals-en.txt"
  "plurals/en.tbl\r\n7\r\n%llu file\r\n%llu files\r\n\r\n\r\n\r\n\r\n"
  "nplurals=2; plural=(n != 1);\r\n")
file(WRITE "${WORK_DIR}/plurals-ru.txt"
  "plurals/ru.tbl\r\n7\r\n%llu файл\r\n%llu файла\r\n%llu файлов\r\n\r\n\r\n\r\n"
  "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || "
  "n%100>=20) ? 1 : 2);\r\n")
foreach(language en ru)
  file(WRITE "${WORK_DIR}/plurals/${language}.tbl" "")
  execute_process(COMMAND "${prefix}/bin/textbale" "plurals-${language}.txt"
                  WORKING_DIRECTORY "${WORK_DIR}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "installed textbale could not build plurals/${language}.tbl")
  endif()
endforeach()
cut_out("// catalog plurals in C++" cpp "${WORK_DIR}/plurals.cc")
cut_out("/* catalog plurals in C" c "${WORK_DIR}/plurals.c")
run("${CXX}" -std=c++17 ${extra} "${WORK_DIR}/plurals.cc" ${flags} -o "${WORK_DIR}/plurals_cpp")
run("${CC}" -std=c99 ${c_extra} "${WORK_DIR}/plurals.c" ${flags} -o "${WORK_DIR}/plurals_c")
set(ENV{LANGUAGE} "ru")
foreach(program plurals_cpp plurals_c)
  execute_process(COMMAND "${WORK_DIR}/${program}" WORKING_DIRECTORY "${WORK_DIR}"
                  OUTPUT_VARIABLE output RESULT_VARIABLE status ERROR_VARIABLE err)
  if(NOT status EQUAL 0 OR
     NOT output STREQUAL "1 файл (ru)\n3 файла (ru)\n5 файлов (ru)\n21 файл (ru)\n")
    message(FATAL_ERROR "the documentation's ${program} printed (${status}): '${output}' ${err}")
  endif()
endforeach()
message(STATUS "installed package works")
