# Builds the program of docs/gettext.md that keeps its gettext calls, cut
# out of the page, both ways: with glibc's gettext on the .mo files that
# msgfmt makes of gettext_calls/po, and with the page's lines in place of
# its <libintl.h> on the tables that textbale_add_tables() builds of the
# same PO files, by the names that textbale-po adopt gives xgettext's
# template. The two must print the same bytes and end with the same
# status under each environment, and with no table and no .mo file.
#   cmake -DPREFIX=... -DSOURCE_DIR=... -DWORK_DIR=... -DGENERATOR=... -DCC=...
#         -DC_FLAGS=... -DCXX=... -DCXX_FLAGS=... -P gettext_calls_test.cmake
# Prints "skipped: ..." and succeeds where xgettext, msgfmt, gettext's
# gettext.h or the C compiler is missing.

include("${CMAKE_CURRENT_LIST_DIR}/test_helpers.cmake")

foreach(tool xgettext msgfmt)
  find_program(${tool}_program ${tool})
  if(NOT ${tool}_program)
    message(STATUS "skipped: ${tool} is missing")
    return()
  endif()
endforeach()
# gettext.h as the gettext package installs it, for the project to
# include as its own copy would be.
find_path(gettext_h_dir gettext.h PATHS /usr/share/gettext /usr/local/share/gettext
  NO_DEFAULT_PATH)
if(NOT gettext_h_dir)
  message(STATUS "skipped: gettext's gettext.h is missing")
  return()
endif()
if(NOT CC OR NOT EXISTS "${CC}")
  message(STATUS "skipped: no C compiler")
  return()
endif()

set(project "${WORK_DIR}/hello")
set(build "${project}/build")
set(locale "${WORK_DIR}/locale")
file(REMOVE_RECURSE "${WORK_DIR}")
file(COPY "${CMAKE_CURRENT_LIST_DIR}/gettext_calls/" DESTINATION "${project}")
file(READ "${SOURCE_DIR}/docs/gettext.md" guide)

cut_block("${guide}" "/* hello: greets and counts in the user's languages, through gettext's calls. */"
  gettext_program)
cut_block("${guide}" "/* gettext's calls, answered by the catalog of the tables, which textdomain() opens. */"
  lines)
cut_block("${guide}" "# the gettext program's calls, through the catalog" lists)
string(REPLACE "\n#include <libintl.h>\n" "\n${lines}" catalog_program "${gettext_program}")
if(catalog_program STREQUAL gettext_program)
  message(FATAL_ERROR "the page's gettext program includes no <libintl.h> for the lines to replace")
endif()
file(WRITE "${WORK_DIR}/gettext/hello.c" "${gettext_program}")
file(WRITE "${project}/calls.cmake" "${lists}")

# The template as xgettext makes it, before the program's goodbye was
# written: the string the PO files lack, which both ways print as the
# code has it.
file(WRITE "${WORK_DIR}/newer.po" "msgid \"Goodbye.\"\nmsgstr \"\"\n")
file(WRITE "${project}/hello.c" "${gettext_program}")
run("${xgettext_program}" --keyword=_ --keyword=N_ --add-comments=TRANSLATORS:
  "--exclude-file=${WORK_DIR}/newer.po" -o po/hello.pot hello.c WORKING_DIRECTORY "${project}")
file(READ "${project}/po/hello.pot" template)
expect_in("${template}" "msgid \"%<PRIu64> file\\n\"\nmsgid_plural \"%<PRIu64> files\\n\"")
expect_not_in("${template}" "Goodbye.")
run("${PREFIX}/bin/textbale-po" adopt po/hello.pot --target en.tbl -o po/en.txt
  --names po/en.names WORKING_DIRECTORY "${project}")

# (a) gettext: glibc on the .mo files of the PO files.
foreach(language de de_AT ru)
  file(MAKE_DIRECTORY "${locale}/${language}/LC_MESSAGES")
  run("${msgfmt_program}" -c -o "${locale}/${language}/LC_MESSAGES/hello.mo"
    "${project}/po/${language}.po")
endforeach()
separate_arguments(flags UNIX_COMMAND "${C_FLAGS}")
run("${CC}" ${flags} -DENABLE_NLS=1 "-DLOCALEDIR=\"${locale}\"" "-I${gettext_h_dir}"
  "${WORK_DIR}/gettext/hello.c" -o "${WORK_DIR}/gettext/hello")

# (b) the catalog: the same program with the page's lines, built by the
# page's CMake lines.
file(WRITE "${project}/hello.c" "${catalog_program}")
# The calls whose text the original lacks are the lint's errors, in the
# program that holds the lines: the goodbye alone, at its line, as the
# page shows it.
execute_process(COMMAND "${PREFIX}/bin/textbale-lint" --names po/en.names --calls po/en.txt
  hello.c WORKING_DIRECTORY "${project}" RESULT_VARIABLE status OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
if(status EQUAL 0)
  message(FATAL_ERROR "textbale-lint --calls finds no call without its string:\n${out}${err}")
endif()
string(FIND "${guide}" "\n```\n${out}${err}```\n" at)
if(at LESS 0)
  message(FATAL_ERROR "the page does not show what textbale-lint --calls prints:\n${out}${err}")
endif()

run(${CMAKE_COMMAND} -S "${project}" -B "${build}" -G "${GENERATOR}"
  "-DCMAKE_PREFIX_PATH=${PREFIX}" "-DCMAKE_C_COMPILER=${CC}"
  "-DCMAKE_C_FLAGS=${C_FLAGS} -I${gettext_h_dir}" "-DCMAKE_CXX_COMPILER=${CXX}"
  "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}")
run(${CMAKE_COMMAND} --build "${build}")

# A check that the comparison below holds the catalog against gettext: the
# catalog's program calls no gettext function, where the other does.
find_program(nm_program nm)
if(nm_program)
  set(gettext_functions "(^| )((dc|d|dcn|dn|n)?gettext|textdomain|bindtextdomain)(@| |$)")
  run("${nm_program}" -u "${WORK_DIR}/gettext/hello")
  if(NOT output MATCHES "${gettext_functions}")
    message(FATAL_ERROR "the gettext program calls no gettext function:\n${output}")
  endif()
  run("${nm_program}" -u "${build}/hello")
  string(REPLACE "\n" " " undefined "${output}")
  if(undefined MATCHES "${gettext_functions}")
    message(FATAL_ERROR "the catalog's program still calls gettext: ${CMAKE_MATCH_0}")
  endif()
endif()

# Runs each program under the environment given, a list of NAME=VALUE with
# every other locale variable unset; each must print what the other prints
# and end as it ends.
set(compared 0)
function(compare label)
  set(environment --unset=LANGUAGE --unset=LC_ALL --unset=LC_MESSAGES --unset=LC_CTYPE
    --unset=LANG ${ARGN})
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${environment} "${WORK_DIR}/gettext/hello"
    RESULT_VARIABLE expected_status OUTPUT_VARIABLE expected ERROR_VARIABLE expected_err)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${environment} "${build}/hello"
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT out STREQUAL expected OR NOT err STREQUAL expected_err
     OR NOT status STREQUAL expected_status)
    message(FATAL_ERROR "${label} ${ARGN}: the catalog's program prints\n${out}${err}"
      "and ends with ${status}, where the gettext program prints\n${expected}${expected_err}"
      "and ends with ${expected_status}")
  endif()
  if(NOT status STREQUAL "0")
    message(FATAL_ERROR "${label} ${ARGN}: both programs end with ${status}:\n${out}${err}")
  endif()
  math(EXPR count "${compared} + 1")
  set(compared ${count} PARENT_SCOPE)
  set(output "${out}" PARENT_SCOPE)
endfunction()

# glibc reads LANGUAGE only under a locale that is not C or POSIX, and one
# it can load: C.UTF-8 is the one every glibc has. It converts each
# translation to the codeset of LC_CTYPE, which the catalog does not, so
# that codeset is UTF-8 wherever a translation may show. Each entry is one
# environment, its variables parted by commas.
set(environments
  "LC_ALL=C.UTF-8,LANGUAGE=de"
  "LC_ALL=C.UTF-8,LANGUAGE=ru"
  "LC_ALL=C.UTF-8,LANGUAGE=de_AT:de"
  "LC_ALL=C.UTF-8,LANGUAGE=de_AT"
  "LC_ALL=C.UTF-8,LANGUAGE=fr:de"
  "LC_ALL=C.UTF-8,LANGUAGE=ru:de"
  "LC_ALL=C.UTF-8,LANGUAGE=xx:de_AT:ru"
  "LC_ALL=C.UTF-8,LANGUAGE="
  "LC_ALL=C.UTF-8,LANGUAGE=C"
  "LC_ALL=C.UTF-8,LANGUAGE=ru:C:de"
  "LC_ALL=C.UTF-8"
  "LC_ALL=C,LANGUAGE=de"
  "LC_ALL=POSIX,LANGUAGE=de"
  "LANG=C.UTF-8,LANGUAGE=ru"
  "LANG=C,LANGUAGE=ru"
  "LANG=C.UTF-8,LC_MESSAGES=C,LANGUAGE=de"
  "LANG=C,LC_CTYPE=C.UTF-8,LC_MESSAGES=C.UTF-8,LANGUAGE=de"
  "LC_ALL=,LC_CTYPE=C.UTF-8,LC_MESSAGES=C.UTF-8,LANGUAGE=de_AT:ru"
  "LC_ALL=C.UTF-8,LC_MESSAGES=C,LANG=C,LANGUAGE=ru:de"
  "LANGUAGE=de"
  "")
foreach(entry IN LISTS environments)
  string(REPLACE "," ";" variables "${entry}")
  compare("under" ${variables})
endforeach()

# What each way gives, held once in full, so that equal outputs cannot be
# the original's alone: Russian's three forms and its contexts, German
# where Russian leaves green, and the two strings no table has.
compare("under" LC_ALL=C.UTF-8 LANGUAGE=ru:de)
string(CONCAT russian "Привет, world!\nВызов: hello [ИМЯ]\nПриветствует ИМЯ или весь мир.\n"
  "Открыть | Отпереть | Открыто\nкрасный\ngrün\n"
  "0 файлов\n1 файл\n2 файла\n5 файлов\n11 файлов\n21 файл\n22 файла\n101 файл\n"
  "18446744073709551615 файлов\nPress any key.\nGoodbye.\n")
if(NOT output STREQUAL russian)
  message(FATAL_ERROR "LANGUAGE=ru:de gives\n${output}")
endif()
compare("under" LC_ALL=C.UTF-8 LANGUAGE=de_AT:de)
expect_in("${output}" "Servus, world!\nAufruf: hello [NAME]\n")
expect_in("${output}" "Öffnen | Aufmachen | Offen\nrot\ngrün\n0 Dateien\n1 Datei\n2 Dateien\n")

# No table file and no .mo file: the original's strings, and status 0.
file(GLOB tables "${build}/*.tbl")
list(LENGTH tables table_count)
if(NOT table_count EQUAL 4)
  message(FATAL_ERROR "the build made other tables than en, de, de_AT and ru: ${tables}")
endif()
file(REMOVE ${tables})
file(REMOVE_RECURSE "${locale}")
foreach(chain ru:de de_AT:de de)
  compare("with no table file," LC_ALL=C.UTF-8 LANGUAGE=${chain})
  expect_in("${output}" "Hello, world!\nUsage: hello [NAME]\nGreets NAME, or the world.\n")
  expect_in("${output}" "Open | Open | Open\nred\ngreen\n0 files\n1 file\n2 files\n")
endforeach()
message(STATUS "the program that keeps its gettext calls prints through the catalog what it "
  "prints through gettext under ${compared} environments")
