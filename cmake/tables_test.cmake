# Builds examples/tables against an installed textbale with one generator,
# and checks how textbale_add_tables() builds and rebuilds: the tables and
# the translation check, what a second build, an edit of a string and a
# rename of a table do, a bad source and a bad translation, clean parallel
# builds, and the names and sources that configuring refuses.
#   cmake -DPREFIX=... -DSOURCE_DIR=... -DWORK_DIR=... -DGENERATOR=... -DCXX=...
#         -DCXX_FLAGS=... -P tables_test.cmake

include("${CMAKE_CURRENT_LIST_DIR}/test_helpers.cmake")

set(configure_arguments -G "${GENERATOR}" "-DCMAKE_PREFIX_PATH=${PREFIX}"
  "-DCMAKE_CXX_COMPILER=${CXX}" "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}")
set(project "${WORK_DIR}/project")
set(build "${WORK_DIR}/build")
file(REMOVE_RECURSE "${WORK_DIR}")
file(COPY "${SOURCE_DIR}/examples/tables/" DESTINATION "${project}")

run(${CMAKE_COMMAND} -S "${project}" -B "${build}" ${configure_arguments})
run(${CMAKE_COMMAND} --build "${build}" -j 8)
expect_in("${output}" "Building string table en.tbl")
expect_in("${output}" "Building string table de.tbl")
# The translation was held against its original; its warning is shown.
expect_in("${output}" "de.txt:5: warning: the string is empty where ${project}/en.txt has one \
[empty-translation]")
# The French table is imported from its PO file, whose untranslated entry
# is counted in one line and left to the next language.
expect_in("${output}" "${project}/fr.po: 1 untranslated, 0 fuzzy: left to the next language")
run("${build}/greet" de Welt)
if(NOT output STREQUAL "Hallo, Welt!\nHave a nice day\n")
  message(FATAL_ERROR "greet printed '${output}'")
endif()
# The Austrian table says hello its own way; the rest comes from German,
# then English.
run("${build}/greet" de_AT:de Welt)
if(NOT output STREQUAL "Servus, Welt!\nHave a nice day\n")
  message(FATAL_ERROR "greet printed '${output}' for de_AT:de")
endif()
# French, from the PO file by the strings' names.
run("${build}/greet" fr Monde)
string(ASCII 195 169 e_acute)
if(NOT output STREQUAL "Bonjour, Monde !\nBonne journ${e_acute}e\n")
  message(FATAL_ERROR "greet printed '${output}' for fr")
endif()
# A second build does nothing.
run(${CMAKE_COMMAND} --build "${build}")
if(output MATCHES "Building string table" OR output MATCHES "Linking")
  message(FATAL_ERROR "a second build did work:\n${output}")
endif()

# A touched source rebuilds its own table, and no other.
edit("${project}/de.txt")
run(${CMAKE_COMMAND} --build "${build}")
expect_in("${output}" "Building string table de.tbl")
expect_not_in("${output}" "Building string table en.tbl")

# An edit of a string rebuilds the table, and configures nothing.
edit("${project}/de.txt" "de.tbl\r\n3\r\nServus, %s!\r\nPfiat di\r\nSchoenen Tag\r\n")
run(${CMAKE_COMMAND} --build "${build}")
expect_in("${output}" "Building string table de.tbl")
expect_not_in("${output}" "Re-running CMake")
expect_not_in("${output}" "Configuring done")
run("${build}/greet" de Welt)
if(NOT output STREQUAL "Servus, Welt!\nSchoenen Tag\n")
  message(FATAL_ERROR "greet printed '${output}' after the edit")
endif()

# A table that shrinks is made anew: no bytes of the longer one stay behind
# the new table, 34 bytes, and its record of the names' layout, an entry
# and 65 bytes more.
edit("${project}/en.txt" "en.tbl\r\n3\r\nHi %s\r\nBye\r\nDay\r\n")
run(${CMAKE_COMMAND} --build "${build}")
file(SIZE "${build}/en.tbl" size)
if(NOT size EQUAL 103)
  message(FATAL_ERROR "en.tbl holds ${size} bytes, not the new table's 103")
endif()

# A translation whose conversions take other arguments fails the build with
# the lint's line, before its table is built.
edit("${project}/de.txt" "de.tbl\r\n3\r\nHallo %d\r\nTschuess\r\nTag\r\n")
run_failing(${CMAKE_COMMAND} --build "${build}")
expect_in("${output}" "de.txt:3: error: conversions \"%d\" differ from \"%s\" in ${project}/en.txt \
[format]")
# The lint's line and the build's one-line summary, without CMake's frame.
expect_in("${output}" "textbale-lint found faults in ${project}/de.txt against ${project}/en.txt")
expect_not_in("${output}" "CMake Error at")

# So does a %n that a translation adds, even to a string with no conversion.
edit("${project}/de.txt" "de.tbl\r\n3\r\nHallo %s\r\nTschuess%n\r\nTag\r\n")
run_failing(${CMAKE_COMMAND} --build "${build}")
expect_in("${output}" "de.txt:4: error: the conversion \"%n\" makes printf write through its \
argument 1, where ${project}/en.txt's string has no such %n [format-write]")

# A bad source fails the build with textbale's message, and leaves no table.
edit("${project}/de.txt" "de.tbl\r\n3\r\nonly one\r\n")
run_failing(${CMAKE_COMMAND} --build "${build}")
expect_in("${output}" "de.txt:4: file ends after 1 of 3 strings")
expect_not_in("${output}" "CMake Error at")
if(EXISTS "${build}/de.tbl")
  message(FATAL_ERROR "a failed build left de.tbl behind")
endif()

# A source that fails at line 2, where textbale writes nothing, over a table
# built before: the build fails and leaves no table of the old strings.
edit("${project}/de.txt" "de.tbl\r\n3\r\nHallo %s\r\nTschuess\r\nTag\r\n")
run(${CMAKE_COMMAND} --build "${build}")
edit("${project}/de.txt" "de.tbl\r\nthree\r\nHallo %s\r\nTschuess\r\nTag\r\n")
run_failing(${CMAKE_COMMAND} --build "${build}")
expect_in("${output}" "de.txt:2: no string count")
if(EXISTS "${build}/de.tbl")
  message(FATAL_ERROR "a source failing at line 2 left the old de.tbl behind")
endif()

# A renamed table: the build that finds the new name says to build again
# and builds nothing; the next configures anew and builds the new table.
edit("${project}/de.txt" "deu.tbl\r\n3\r\nHallo %s\r\nTschuess\r\nTag\r\n")
run_failing(${CMAKE_COMMAND} --build "${build}" --target messages)
expect_in("${output}" "de.txt:1: the table's name changed from de.tbl to deu.tbl: build again")
run(${CMAKE_COMMAND} --build "${build}" --target messages)
expect_in("${output}" "Building string table deu.tbl")
if(NOT EXISTS "${build}/deu.tbl")
  message(FATAL_ERROR "the renamed table was not built")
endif()

# Clean builds with many jobs: each table is made by one job alone.
set(fresh "${WORK_DIR}/fresh")
file(COPY "${SOURCE_DIR}/examples/tables/" DESTINATION "${fresh}")
run(${CMAKE_COMMAND} -S "${fresh}" -B "${WORK_DIR}/fresh-build" ${configure_arguments})
foreach(round RANGE 1 12)
  run(${CMAKE_COMMAND} --build "${WORK_DIR}/fresh-build" --target clean)
  run(${CMAKE_COMMAND} --build "${WORK_DIR}/fresh-build" -j 8)
  run("${WORK_DIR}/fresh-build/greet" en World)
  if(NOT output STREQUAL "Hello, World!\nHave a nice day\n")
    message(FATAL_ERROR "round ${round}: greet printed '${output}'")
  endif()
endforeach()

# Names and sources that configuring refuses, each in a project of its own:
# the source and line named, and every source as it was.
set(cases_dir "${WORK_DIR}/names")
set(case_number 0)
function(try_sources expectation)
  math(EXPR number "${case_number} + 1")
  set(case_number ${number} PARENT_SCOPE)
  set(dir "${cases_dir}/${number}")
  file(MAKE_DIRECTORY "${dir}/src")
  # The arguments come as pairs: a file, and its line 1.
  set(sources "")
  set(arguments ${ARGN})
  list(LENGTH arguments count)
  math(EXPR last "${count} - 1")
  foreach(index RANGE 0 ${last} 2)
    math(EXPR line_index "${index} + 1")
    list(GET arguments ${index} file)
    list(GET arguments ${line_index} line1)
    string(REPLACE "@SEMICOLON@" ";" line1 "${line1}")
    file(WRITE "${dir}/src/${file}" "${line1}\r\n1\r\nx\r\n")
    file(READ "${dir}/src/${file}" text HEX)
    list(APPEND sources "${file}")
    list(APPEND written "${text}")
  endforeach()
  list(JOIN sources " " source_list)
  file(WRITE "${dir}/src/CMakeLists.txt"
    "cmake_minimum_required(VERSION 3.20)\nproject(names LANGUAGES CXX)\n"
    "find_package(textbale CONFIG REQUIRED)\n"
    "textbale_add_tables(t SOURCES ${source_list} EMBED ALL)\n")
  if(expectation STREQUAL "builds")
    run(${CMAKE_COMMAND} -S "${dir}/src" -B "${dir}/build" ${configure_arguments})
    run(${CMAKE_COMMAND} --build "${dir}/build")
  else()
    run_failing(${CMAKE_COMMAND} -S "${dir}/src" -B "${dir}/build" ${configure_arguments})
    string(REPLACE "@DIR@" "${dir}/src" expectation "${expectation}")
    string(REGEX REPLACE "[ \n]+" " " flat "${output}")
    expect_in("${flat}" "${expectation}")
    set(flat "${flat}" PARENT_SCOPE)
  endif()
  foreach(file text IN ZIP_LISTS sources written)
    file(READ "${dir}/src/${file}" now HEX)
    if(NOT now STREQUAL text)
      message(FATAL_ERROR "${file} changed")
    endif()
  endforeach()
endfunction()

file(MAKE_DIRECTORY "${cases_dir}")
string(ASCII 239 187 191 byte_order_mark)
string(REPEAT " " 2000 blanks)
try_sources("@DIR@/a.txt:1: the table name holds a ';', which a CMake build cannot carry"
  a.txt "a@SEMICOLON@b.tbl")
try_sources("@DIR@/a.txt:1: the table name holds a '$', which a CMake build cannot carry"
  a.txt "$<CONFIG>.tbl")
# A project that has the table builder but not a program one of its
# keywords needs is told which program is missing.
set(dir "${cases_dir}/programs")
file(MAKE_DIRECTORY "${dir}/src")
file(WRITE "${dir}/src/en.txt" "en.tbl\r\n1\r\nx\r\n")
file(WRITE "${dir}/src/de.po" "")
file(WRITE "${dir}/src/CMakeLists.txt"
  "cmake_minimum_required(VERSION 3.20)\nproject(programs LANGUAGES NONE)\n"
  "add_executable(textbale::textbale IMPORTED)\n"
  "include(\"${SOURCE_DIR}/cmake/textbaleTables.cmake\")\n"
  "textbale_add_tables(t SOURCES en.txt TRANSLATIONS de.po)\n")
run_failing(${CMAKE_COMMAND} -S "${dir}/src" -B "${dir}/build" ${configure_arguments})
expect_in("${output}" "textbale::textbale-lint is not known")
# Names the generators cannot spell.
foreach(character "$" "#" "=" "%" "<" ">" "|" ":" "\\")
  try_sources("@DIR@/a.txt:1: the table name holds a '${character}', which a CMake build cannot \
carry" a.txt "a${character}(shell).tbl")
endforeach()
# Files that CMake, the generators and textbale_add_tables() keep.
foreach(owned CMakeCache.txt cmake_install.cmake CTestTestfile.cmake build.ninja Makefile
    .ninja_log CMakeFiles/x.tbl sub/Makefile cmakecache.TXT/x)
  if(owned STREQUAL "cmakecache.TXT/x" AND NOT (WIN32 OR APPLE))
    continue()
  endif()
  try_sources("@DIR@/a.txt:1: the table" a.txt "${owned}")
  expect_in("${flat}" "which CMake or the build tool keeps")
endforeach()
foreach(generated t_embedded/include/t.h t_tables/x.tbl t_embedded/a.cc libt_embedded.a)
  try_sources("which textbale_add_tables() makes" a.txt "${generated}")
endforeach()
# Folders, and a name too long for the array's source made beside it.
foreach(folder . .. sub/ sub/. sub/..)
  try_sources("@DIR@/a.txt:1: the table name ${folder} names a folder, not a file" a.txt
    "${folder}")
endforeach()
string(REPEAT "n" 251 long_name)
try_sources("@DIR@/a.txt:1: the table name ${long_name}.tbl is too long: the build makes a file \
name of 263 bytes from it, where a file system takes 255" a.txt "${long_name}.tbl")
try_sources("@DIR@/b.txt:1: names the table" a.txt same.tbl b.txt same.tbl)
try_sources("which @DIR@/a.txt:1 names too" a.txt same.tbl b.txt same.tbl)
try_sources("@DIR@/b.txt:1: the array name a_tbl_size of a_tbl_size is a name that \
@DIR@/a.txt:1 gives too" a.txt a.tbl b.txt a_tbl_size)
try_sources("@DIR@/b.txt:1: the array name a_b_tbl of a_b.tbl is a name that @DIR@/a.txt:1 gives \
too" a.txt a-b.tbl b.txt a_b.tbl)
try_sources("@DIR@/a.txt:1: the array name int of int is a C++ keyword" a.txt int)
try_sources("@DIR@/a.txt:1: the array name _Pragma of _Pragma is reserved to the compiler" a.txt
  _Pragma)
try_sources("@DIR@/a.txt:1: the array name __LINE__ of __LINE__ is reserved" a.txt __LINE__)
try_sources("@DIR@/a.txt:1: the array name unix of unix is a macro that GCC or Clang predefines"
  a.txt unix)
try_sources("@DIR@/a.txt:1: the table" a.txt ../../x.tbl)
try_sources("lies outside the build tree" a.txt /tmp/textbale-outside.tbl)
try_sources("@DIR@/a.txt:1: the file starts with a UTF-8 byte order mark" a.txt
  "${byte_order_mark}a.tbl")
try_sources("@DIR@/a.txt:1: no target name" a.txt " ")
# A source that names itself through a link to its own folder.
if(NOT WIN32)
  math(EXPR next "${case_number} + 1")
  file(MAKE_DIRECTORY "${cases_dir}/${next}/src")
  file(CREATE_LINK "${cases_dir}/${next}/src" "${cases_dir}/${next}/link" SYMBOLIC)
  try_sources("@DIR@/a.txt:1: target is the source file itself" a.txt
    "${cases_dir}/${next}/link/a.txt")
endif()
# Names the build carries: an array name that starts with a digit, as
# xxd -i gives it, and a name behind many blanks.
try_sources("builds" a.txt 1.tbl b.txt "${blanks}far.tbl" c.txt "sub/folder/c.tbl")
file(READ "${cases_dir}/${case_number}/build/t_embedded/include/t.h" header)
expect_in("${header}" "extern const unsigned char __1_tbl[];")
expect_in("${header}" "extern const unsigned char far_tbl[];")
# A table file that is a hard link of its source, which no path shows:
# textbale's same-file check refuses it in the build, and both stay.
set(linked "${WORK_DIR}/linked")
file(MAKE_DIRECTORY "${linked}/src")
file(WRITE "${linked}/src/a.txt" "h.tbl\r\n1\r\nx\r\n")
file(WRITE "${linked}/src/CMakeLists.txt"
  "cmake_minimum_required(VERSION 3.20)\nproject(linked LANGUAGES CXX)\n"
  "find_package(textbale CONFIG REQUIRED)\ntextbale_add_tables(t SOURCES a.txt ALL)\n")
run(${CMAKE_COMMAND} -S "${linked}/src" -B "${linked}/build" ${configure_arguments})
file(CREATE_LINK "${linked}/src/a.txt" "${linked}/build/h.tbl")
run_failing(${CMAKE_COMMAND} --build "${linked}/build")
expect_in("${output}" "a.txt:1: target is the source file itself")
file(READ "${linked}/src/a.txt" kept HEX)
if(NOT kept STREQUAL "682e74626c0d0a310d0a780d0a" OR NOT EXISTS "${linked}/build/h.tbl")
  message(FATAL_ERROR "the build changed a source that its table file links to")
endif()

# STRICT fails the build on a translation's warnings too.
set(strict "${WORK_DIR}/strict")
file(MAKE_DIRECTORY "${strict}/src")
file(WRITE "${strict}/src/en.txt" "en.tbl\r\n1\r\nHello\r\n")
file(WRITE "${strict}/src/de.txt" "de.tbl\r\n1\r\n\r\n")
file(WRITE "${strict}/src/CMakeLists.txt"
  "cmake_minimum_required(VERSION 3.20)\nproject(strict LANGUAGES CXX)\n"
  "find_package(textbale CONFIG REQUIRED)\n"
  "textbale_add_tables(t SOURCES en.txt de.txt REFERENCE en.txt STRICT ALL)\n")
run(${CMAKE_COMMAND} -S "${strict}/src" -B "${strict}/build" ${configure_arguments})
run_failing(${CMAKE_COMMAND} --build "${strict}/build")
expect_in("${output}" "de.txt:3: warning: the string is empty where")
if(EXISTS "${strict}/build/de.tbl")
  message(FATAL_ERROR "a translation refused with STRICT left its table")
endif()
# PO files as translations: a table each, by import against the original.
set(translated "${WORK_DIR}/translated")
# The project of the translations, its one call given the arguments.
function(write_translated_project arguments)
  file(WRITE "${translated}/src/CMakeLists.txt"
    "cmake_minimum_required(VERSION 3.20)\nproject(translated LANGUAGES CXX)\n"
    "find_package(textbale CONFIG REQUIRED)\n"
    "textbale_add_tables(t ${arguments})\n")
endfunction()
# The strings a table of the translations holds, as its source; CMake
# drops the CRs.
function(expect_table name expected)
  run("${PREFIX}/bin/textbale-dump" --target ${name} "${translated}/build/${name}")
  string(REPLACE "\r" "" output "${output}")
  if(NOT output STREQUAL "${expected}")
    message(FATAL_ERROR "${name} holds '${output}', not '${expected}'")
  endif()
endfunction()
file(MAKE_DIRECTORY "${translated}/src")
file(WRITE "${translated}/src/en.txt" "en.tbl\r\n3\r\nHello\r\nGoodbye\r\nNew\r\n")
file(WRITE "${translated}/src/de.po"
  "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
  "msgid \"Hello\"\nmsgstr \"Hallo\"\n\n#, fuzzy\nmsgid \"Goodbye\"\nmsgstr \"Tsch\"\n")
write_translated_project("SOURCES en.txt TRANSLATIONS de.po ALL")
run(${CMAKE_COMMAND} -S "${translated}/src" -B "${translated}/build" ${configure_arguments})
run(${CMAKE_COMMAND} --build "${translated}/build")
expect_in("${output}" "Building string table de.tbl")
# Fuzzy and missing strings are left empty, to the next language of the
# chain, as msgfmt leaves them out.
expect_table(de.tbl "de.tbl\n3\nHallo\n\n\n")
# FALLBACK ORIGINAL fills them with the original's words, for a program
# that reads one table alone.
write_translated_project("SOURCES en.txt TRANSLATIONS de.po FALLBACK ORIGINAL ALL")
run(${CMAKE_COMMAND} --build "${translated}/build")
expect_in("${output}" "de.po: 1 untranslated, 1 fuzzy: shown in the original's words")
expect_table(de.tbl "de.tbl\n3\nHallo\nGoodbye\nNew\n")
write_translated_project("SOURCES en.txt TRANSLATIONS de.po FALLBACK SOMETIMES ALL")
run_failing(${CMAKE_COMMAND} -S "${translated}/src" -B "${translated}/build")
expect_in("${output}" "FALLBACK is ORIGINAL or EMPTY, not SOMETIMES")
write_translated_project("SOURCES en.txt TRANSLATIONS de.po ALL")
run(${CMAKE_COMMAND} -S "${translated}/src" -B "${translated}/build" ${configure_arguments})
if(EXISTS "${translated}/src/en.pot")
  message(FATAL_ERROR "a normal build wrote into the source tree")
endif()
# A PO edit rebuilds its table alone; an edit of the original, every one.
edit("${translated}/src/de.po"
  "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
  "msgid \"Hello\"\nmsgstr \"Servus\"\n")
run(${CMAKE_COMMAND} --build "${translated}/build")
expect_in("${output}" "Building string table de.tbl")
expect_not_in("${output}" "Building string table en.tbl")
edit("${translated}/src/en.txt")
run(${CMAKE_COMMAND} --build "${translated}/build")
expect_in("${output}" "Building string table de.tbl")
expect_in("${output}" "Building string table en.tbl")
# The template, written into the source tree when built by name.
run(${CMAKE_COMMAND} --build "${translated}/build" --target t_template)
file(READ "${translated}/src/en.pot" template)
expect_in("${template}" "#: en.txt:4\nmsgid \"Goodbye\"\nmsgstr \"\"\n")
# COMPLETE fails the build on entries left untranslated or fuzzy.
write_translated_project("SOURCES en.txt TRANSLATIONS de.po COMPLETE ALL")
edit("${translated}/src/de.po"
  "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
  "msgid \"Hello\"\nmsgstr \"Hallo\"\n\n#, fuzzy\nmsgid \"Goodbye\"\nmsgstr \"Tsch\"\n")
run_failing(${CMAKE_COMMAND} --build "${translated}/build")
expect_in("${output}" "${translated}/src/de.po: 1 untranslated, 1 fuzzy: left to the next \
language")
string(REGEX REPLACE "[ \n]+" " " flat "${output}")
expect_in("${flat}" "is not complete, and COMPLETE asks it to be")
# A regional PO file is complete where its base language has the rest:
# de_AT.po translates one string, de.po the others; a string that neither
# has fails the build at the original's line. A translation equal to its
# original, which the entry gives, is no warning under STRICT.
write_translated_project("SOURCES en.txt TRANSLATIONS de.po de_AT.po COMPLETE STRICT ALL")
edit("${translated}/src/de.po"
  "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
  "msgid \"Hello\"\nmsgstr \"Hallo\"\n\nmsgid \"Goodbye\"\nmsgstr \"Goodbye\"\n\n"
  "msgid \"New\"\nmsgstr \"Neu\"\n")
file(WRITE "${translated}/src/de_AT.po"
  "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
  "msgid \"Hello\"\nmsgstr \"Servus\"\n")
run(${CMAKE_COMMAND} -S "${translated}/src" -B "${translated}/build" ${configure_arguments})
run(${CMAKE_COMMAND} --build "${translated}/build")
expect_in("${output}" "de_AT.po: 2 untranslated, 0 fuzzy: left to the next language")
expect_not_in("${output}" "[untranslated]")
expect_table(de_AT.tbl "de_AT.tbl\n3\nServus\n\n\n")
edit("${translated}/src/de.po"
  "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
  "msgid \"Hello\"\nmsgstr \"Hallo\"\n\nmsgid \"Goodbye\"\nmsgstr \"Goodbye\"\n")
run_failing(${CMAKE_COMMAND} --build "${translated}/build")
expect_in("${output}" "de.po: 1 untranslated, 0 fuzzy")
# The base language a plain source that leaves a string empty.
write_translated_project("SOURCES en.txt de.txt TRANSLATIONS de_AT.po COMPLETE ALL")
file(WRITE "${translated}/src/de.txt" "de.tbl\r\n4\r\nHallo\r\nGoodbye\r\nNeu\r\n\r\n")
file(WRITE "${translated}/src/en.txt" "en.tbl\r\n4\r\nHello\r\nGoodbye\r\nNew\r\nMore\r\n")
run_failing(${CMAKE_COMMAND} --build "${translated}/build")
expect_in("${output}" "${translated}/src/en.txt:6: error: ${translated}/src/de_AT.po leaves this \
string untranslated, and no table of a more general language has it [incomplete]")

# COMPLETE takes a plural whole: a French PO file that msgfmt calls fully
# translated, a plain string and a plural with both of French's forms,
# builds, though the slots past French's two stay empty; so does a
# regional one that leaves the plural to French, which has it whole.
set(plurals "${WORK_DIR}/plurals")
file(MAKE_DIRECTORY "${plurals}/src")
file(WRITE "${plurals}/src/en.txt" "en.tbl\r\n8\r\nTitle\r\n%d file\r\n%d files\r\n\r\n\r\n\r\n"
  "\r\nnplurals=2; plural=(n != 1);\r\n")
file(WRITE "${plurals}/src/en.names" "title\nmsg_files[plural]\nplural_rule[plural-rule]\n")
set(plural_header "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\
\"Plural-Forms: nplurals=2; plural=(n > 1);\\n\"\n\n")
file(WRITE "${plurals}/src/fr.po" "${plural_header}"
  "msgctxt \"title\"\nmsgid \"Title\"\nmsgstr \"Titre\"\n\n"
  "msgctxt \"msg_files\"\nmsgid \"%d file\"\nmsgid_plural \"%d files\"\n"
  "msgstr[0] \"%d fichier\"\nmsgstr[1] \"%d fichiers\"\n")
file(WRITE "${plurals}/src/fr_CA.po" "${plural_header}"
  "msgctxt \"title\"\nmsgid \"Title\"\nmsgstr \"Titre du Canada\"\n")
find_program(msgfmt msgfmt)
if(msgfmt)
  run("${msgfmt}" --statistics -o "${plurals}/fr.mo" "${plurals}/src/fr.po")
  expect_in("${output}" "2 translated messages.")
  expect_not_in("${output}" "untranslated")
endif()
file(WRITE "${plurals}/src/CMakeLists.txt"
  "cmake_minimum_required(VERSION 3.20)\nproject(plurals LANGUAGES CXX)\n"
  "find_package(textbale CONFIG REQUIRED)\n"
  "textbale_add_tables(t SOURCES en.txt NAMES en.names TRANSLATIONS fr.po COMPLETE ALL)\n")
run(${CMAKE_COMMAND} -S "${plurals}/src" -B "${plurals}/build" ${configure_arguments})
run(${CMAKE_COMMAND} --build "${plurals}/build")
expect_not_in("${output}" "[incomplete]")
run("${PREFIX}/bin/textbale-dump" --target fr.tbl "${plurals}/build/fr.tbl")
string(REPLACE "\r" "" output "${output}")
# Behind the strings, the record of the names' layout: 8 strings, the
# rule at 7.
string(ASCII 127 delete)
string(ASCII 27 escape)
string(REGEX REPLACE "\n${delete}${escape}textbale-layout 1 [0-9a-f]+ 00008 00007\n$" "\n"
  output "${output}")
set(expected "fr.tbl\n9\nTitre\n%d fichier\n%d fichiers\n\n\n\n\nnplurals=2; plural=(n > 1);\n")
if(NOT output STREQUAL expected)
  message(FATAL_ERROR "fr.tbl holds '${output}', not '${expected}'")
endif()
file(WRITE "${plurals}/src/CMakeLists.txt"
  "cmake_minimum_required(VERSION 3.20)\nproject(plurals LANGUAGES CXX)\n"
  "find_package(textbale CONFIG REQUIRED)\n"
  "textbale_add_tables(t SOURCES en.txt NAMES en.names TRANSLATIONS fr.po fr_CA.po COMPLETE\n"
  "  ALL)\n")
run(${CMAKE_COMMAND} -S "${plurals}/src" -B "${plurals}/build" ${configure_arguments})
run(${CMAKE_COMMAND} --build "${plurals}/build")
expect_in("${output}" "fr_CA.po: 1 untranslated, 0 fuzzy: left to the next language")
expect_not_in("${output}" "[incomplete]")

# Names: the example again, in a tree of its own.
set(named "${WORK_DIR}/named")
file(COPY "${SOURCE_DIR}/examples/tables/" DESTINATION "${named}/src")
run(${CMAKE_COMMAND} -S "${named}/src" -B "${named}/build" ${configure_arguments})
run(${CMAKE_COMMAND} --build "${named}/build")
# An edit of a string's text leaves the names header as it was: the
# program's code is not compiled again.
edit("${named}/src/en.txt" "en.tbl\r\n3\r\nHello, %s!\r\nGood bye\r\nHave a good day\r\n")
run(${CMAKE_COMMAND} --build "${named}/build")
expect_in("${output}" "Building string table en.tbl")
expect_not_in("${output}" "greet.cc.o")
# A names file at fault fails the build at its line.
file(READ "${named}/src/en.names" names)
edit("${named}/src/en.names" "hello\nint\nnice_day\n")
run_failing(${CMAKE_COMMAND} --build "${named}/build")
expect_in("${output}" "${named}/src/en.names:2: error: the name int is a keyword of C or C++ \
[names]")
# A name that the C library declares is sound behind the call's prefix, in
# the header and in the lint of the tables alike: messages_printf.
edit("${named}/src/en.names" "hello\nprintf\nnice_day\n")
run(${CMAKE_COMMAND} --build "${named}/build")
expect_not_in("${output}" "printf is declared")
edit("${named}/src/en.names" "${names}")
run(${CMAKE_COMMAND} --build "${named}/build")
# A translation's fault is shown at its line of the PO file.
file(READ "${named}/src/fr.po" french)
string(REPLACE "Bonjour, %s !" "Bonjour, %d !" broken "${french}")
edit("${named}/src/fr.po" "${broken}")
run_failing(${CMAKE_COMMAND} --build "${named}/build")
expect_in("${output}" "${named}/src/fr.po:12: error: conversions \"%d\" differ from \"%s\" in \
${named}/src/en.txt [format]")
edit("${named}/src/fr.po" "${french}")
# <name>_update_po brings every PO file in step with the original, by name.
find_program(msgmerge msgmerge)
if(msgmerge)
  edit("${named}/src/en.txt" "en.tbl\r\n4\r\nHello, %s!\r\nSee you\r\nGood bye\r\n"
    "Have a good day\r\n")
  edit("${named}/src/en.names" "hello\nsee_you\ngoodbye\nnice_day\n")
  run(${CMAKE_COMMAND} --build "${named}/build" --target messages_update_po)
  file(READ "${named}/src/fr.po" updated)
  expect_in("${updated}" "msgctxt \"see_you\"\nmsgid \"See you\"\nmsgstr \"\"\n")
  expect_in("${updated}" "msgctxt \"hello\"\nmsgid \"Hello, %s!\"\nmsgstr \"Bonjour, %s !\"\n")
  # Its references are the template's, from the original's folder.
  expect_in("${updated}" "#: en.txt:4\n")
  expect_not_in("${updated}" "${named}/src/en.txt:")
  # The PO table follows, its new string counted untranslated, once the
  # other translations have the new string too.
  edit("${named}/src/de.txt" "de.tbl\r\n4\r\nHallo, %s!\r\nBis bald\r\nTschuess\r\n\r\n")
  edit("${named}/src/de_AT.txt" "de_AT.tbl\r\n4\r\nServus, %s!\r\n\r\n\r\n\r\n")
  run(${CMAKE_COMMAND} --build "${named}/build")
  expect_in("${output}" "${named}/src/fr.po: 2 untranslated, 1 fuzzy: left to the next language")
  run("${named}/build/greet" fr Monde)
  expect_in("${output}" "Bonjour, Monde !\n")
endif()
# The tables of a call with NAMES end in the record of the names' layout:
# the original's, a hand-written translation's and a PO file's, each the
# record that textbale-names writes for the original built apart. A call
# without NAMES writes none. A name inserted gives each table another.
set(recorded "${WORK_DIR}/recorded")
file(MAKE_DIRECTORY "${recorded}/src" "${recorded}/plain")
function(write_recorded_sources folder)
  file(WRITE "${folder}/en.txt" "en.tbl\r\n2\r\nHello\r\nGoodbye\r\n")
  file(WRITE "${folder}/de.txt" "de.tbl\r\n2\r\nHallo\r\nTschuess\r\n")
  file(WRITE "${folder}/en.names" "hello\ngoodbye\n")
  file(WRITE "${folder}/fr.po"
    "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
    "msgctxt \"hello\"\nmsgid \"Hello\"\nmsgstr \"Bonjour\"\n")
  file(WRITE "${folder}/CMakeLists.txt"
    "cmake_minimum_required(VERSION 3.20)\nproject(recorded LANGUAGES CXX)\n"
    "find_package(textbale CONFIG REQUIRED)\n"
    "textbale_add_tables(t SOURCES en.txt de.txt REFERENCE en.txt TRANSLATIONS fr.po ${ARGN} "
    "ALL)\n")
endfunction()
write_recorded_sources("${recorded}/src" NAMES en.names)
write_recorded_sources("${recorded}/plain")
# A table's count of strings and its last 64 bytes and NUL, in hex, or
# all its bytes where it holds fewer.
function(table_tail table count_var tail_var)
  file(READ "${table}" hex HEX)
  string(SUBSTRING "${hex}" 8 8 count)
  string(REGEX REPLACE "(..)(..)(..)(..)" "0x\\4\\3\\2\\1" count "${count}")
  math(EXPR count "${count}")
  string(LENGTH "${hex}" length)
  math(EXPR at "${length} - 130")
  if(at LESS 0)
    set(at 0)
  endif()
  string(SUBSTRING "${hex}" ${at} 130 tail)
  set(${count_var} ${count} PARENT_SCOPE)
  set(${tail_var} "${tail}" PARENT_SCOPE)
endfunction()
# The record of the names' layout, as textbale-names writes it at the end
# of the original's table built apart.
function(record_apart out)
  set(apart "${recorded}/apart")
  file(REMOVE_RECURSE "${apart}")
  file(MAKE_DIRECTORY "${apart}")
  file(TOUCH "${apart}/en.tbl")
  run("${PREFIX}/bin/textbale" "${recorded}/src/en.txt" WORKING_DIRECTORY "${apart}")
  run("${PREFIX}/bin/textbale-names" --record "${apart}/en.tbl" "${recorded}/src/en.names"
    "${recorded}/src/en.txt")
  table_tail("${apart}/en.tbl" count tail)
  set(${out} "${tail}" PARENT_SCOPE)
endfunction()
string(HEX "textbale-layout 1 " mark)
set(mark "7f1b${mark}")
function(expect_records folder strings record)
  foreach(table en.tbl de.tbl fr.tbl)
    table_tail("${folder}/${table}" count tail)
    if(record)
      math(EXPR recorded_count "${strings} + 1")
      if(NOT count EQUAL recorded_count OR NOT tail STREQUAL record)
        message(FATAL_ERROR "${table} holds ${count} strings and ends in ${tail}, not "
          "${strings} strings and the record ${record}")
      endif()
    elseif(NOT count EQUAL strings OR tail MATCHES "^${mark}")
      message(FATAL_ERROR "${table} holds ${count} strings and ends in ${tail}, not ${strings} "
        "strings and no record")
    endif()
  endforeach()
endfunction()
run(${CMAKE_COMMAND} -S "${recorded}/src" -B "${recorded}/build" ${configure_arguments})
run(${CMAKE_COMMAND} --build "${recorded}/build")
record_apart(first_record)
if(NOT first_record MATCHES "^${mark}[0-9a-f]+00$")
  message(FATAL_ERROR "textbale-names wrote no record apart: ${first_record}")
endif()
expect_records("${recorded}/build" 2 "${first_record}")
run(${CMAKE_COMMAND} -S "${recorded}/plain" -B "${recorded}/plain-build" ${configure_arguments})
run(${CMAKE_COMMAND} --build "${recorded}/plain-build")
expect_records("${recorded}/plain-build" 2 "")
edit("${recorded}/src/en.txt" "en.tbl\r\n3\r\nHello\r\nSee you\r\nGoodbye\r\n")
edit("${recorded}/src/de.txt" "de.tbl\r\n3\r\nHallo\r\nBis bald\r\nTschuess\r\n")
edit("${recorded}/src/en.names" "hello\nsee_you\ngoodbye\n")
run(${CMAKE_COMMAND} --build "${recorded}/build")
record_apart(second_record)
if(second_record STREQUAL first_record)
  message(FATAL_ERROR "a name inserted left the record of the layout as it was")
endif()
expect_records("${recorded}/build" 3 "${second_record}")

# A source saved with LF line ends fails its step with the fix, unless
# the call gives LF_STRINGS.
set(lf "${WORK_DIR}/lf")
file(MAKE_DIRECTORY "${lf}/src")
file(WRITE "${lf}/src/en.txt" "en.tbl\n2\nHello\nBye\n")
file(WRITE "${lf}/src/CMakeLists.txt"
  "cmake_minimum_required(VERSION 3.20)\nproject(lf LANGUAGES CXX)\n"
  "find_package(textbale CONFIG REQUIRED)\n"
  "textbale_add_tables(t SOURCES en.txt ALL)\n")
run(${CMAKE_COMMAND} -S "${lf}/src" -B "${lf}/build" ${configure_arguments})
run_failing(${CMAKE_COMMAND} --build "${lf}/build")
expect_in("${output}" "${lf}/src/en.txt:1: error: the lines end in LF alone, not CR LF, so each \
string would keep its LF: save the file with CR LF line ends (for git, '*.txt text eol=crlf' in \
.gitattributes), or give textbale_add_tables() LF_STRINGS to keep such strings")
expect_not_in("${output}" "CMake Error at")
if(EXISTS "${lf}/build/en.tbl")
  message(FATAL_ERROR "a source of LF line ends left its table")
endif()
file(WRITE "${lf}/src/CMakeLists.txt"
  "cmake_minimum_required(VERSION 3.20)\nproject(lf LANGUAGES CXX)\n"
  "find_package(textbale CONFIG REQUIRED)\n"
  "textbale_add_tables(t SOURCES en.txt LF_STRINGS ALL)\n")
run(${CMAKE_COMMAND} --build "${lf}/build")
run("${PREFIX}/bin/textbale-dump" --list "${lf}/build/en.tbl")
expect_in("${output}" "\"Hello\\n\"")
# A source in escapes may end its lines in LF alone: they are no
# string's bytes there, and a string's line break is its \n.
file(WRITE "${lf}/src/en.txt" "en.tbl po-escapes\n2\nHello\\nWorld\nBye\n")
file(WRITE "${lf}/src/CMakeLists.txt"
  "cmake_minimum_required(VERSION 3.20)\nproject(lf LANGUAGES CXX)\n"
  "find_package(textbale CONFIG REQUIRED)\n"
  "textbale_add_tables(t SOURCES en.txt ALL)\n")
run(${CMAKE_COMMAND} --build "${lf}/build")
run("${PREFIX}/bin/textbale-dump" --list "${lf}/build/en.tbl")
expect_in("${output}" "0 8 11 \"Hello\\nWorld\"\n1 20 3 \"Bye\"\n")

# gettext's %<PRIu64> and the like, in a source in escapes, become in the
# table what the project's compiler gives: here the host's, as a program
# of its own prints them.
set(pri "${WORK_DIR}/pri")
file(MAKE_DIRECTORY "${pri}/src")
file(WRITE "${pri}/src/en.txt"
  "en.tbl po-escapes\r\n2\r\n%<PRIu64> bytes\\n\r\n%1$-8<PRIx32>|%<PRIdMAX>\r\n")
file(WRITE "${pri}/src/CMakeLists.txt"
  "cmake_minimum_required(VERSION 3.20)\nproject(pri LANGUAGES C)\n"
  "find_package(textbale CONFIG REQUIRED)\n"
  "textbale_add_tables(t SOURCES en.txt ALL)\n"
  "add_executable(model model.c)\n")
file(WRITE "${pri}/src/model.c"
  "#include <inttypes.h>\n#include <stdio.h>\n"
  "int main(void) { printf(\"%s|%s|%s\", PRIu64, PRIx32, PRIdMAX); return 0; }\n")
run(${CMAKE_COMMAND} -S "${pri}/src" -B "${pri}/build" ${configure_arguments})
run(${CMAKE_COMMAND} --build "${pri}/build")
run("${pri}/build/model")
string(REPLACE "|" ";" model "${output}")
list(GET model 0 u64)
list(GET model 1 x32)
list(GET model 2 dmax)
run("${PREFIX}/bin/textbale-dump" --list "${pri}/build/en.tbl")
expect_in("${output}" "\"%${u64} bytes\\n\"\n")
expect_in("${output}" "\"%1$-8${x32}|%${dmax}\"\n")
# The source keeps the macros, as gettext writes them.
file(READ "${pri}/src/en.txt" kept)
expect_in("${kept}" "%<PRIu64> bytes")
# A cross build takes its target's: MinGW's, whose macros follow
# __USE_MINGW_ANSI_STDIO, as its own preprocessor expands them.
find_program(mingw_gcc x86_64-w64-mingw32-gcc)
file(GLOB_RECURSE package_config "${PREFIX}/*/textbaleConfig.cmake")
if(mingw_gcc AND package_config)
  list(GET package_config 0 package_config)
  get_filename_component(package_dir "${package_config}" DIRECTORY)
  foreach(ansi 0 1)
    file(WRITE "${pri}/src/CMakeLists.txt"
      "cmake_minimum_required(VERSION 3.20)\nproject(pri LANGUAGES C)\n"
      "add_compile_definitions(__USE_MINGW_ANSI_STDIO=${ansi})\n"
      "find_package(textbale CONFIG REQUIRED)\n"
      "textbale_add_tables(t SOURCES en.txt ALL)\n")
    file(WRITE "${pri}/model.c" "#include <inttypes.h>\nPRIu64|PRIx32|PRIdMAX\n")
    run("${mingw_gcc}" -D__USE_MINGW_ANSI_STDIO=${ansi} -E -P "${pri}/model.c")
    # The header's text, then the line of the three macros.
    string(REGEX MATCH "[^\n]*\\|[^\n]*\\|[^\n]*\n?$" model "${output}")
    string(REGEX REPLACE "[\" \n]" "" model "${model}")
    string(REPLACE "|" ";" model "${model}")
    list(GET model 0 u64)
    list(GET model 1 x32)
    list(GET model 2 dmax)
    run(${CMAKE_COMMAND} -S "${pri}/src" -B "${pri}/mingw-${ansi}" -G "${GENERATOR}"
      "-DCMAKE_TOOLCHAIN_FILE=${SOURCE_DIR}/cmake/mingw-w64-x86_64.cmake"
      "-Dtextbale_DIR=${package_dir}")
    run(${CMAKE_COMMAND} --build "${pri}/mingw-${ansi}")
    run("${PREFIX}/bin/textbale-dump" --list "${pri}/mingw-${ansi}/en.tbl")
    expect_in("${output}" "\"%${u64} bytes\\n\"\n")
    expect_in("${output}" "\"%1$-8${x32}|%${dmax}\"\n")
  endforeach()
endif()

# A project in a folder whose path holds a space builds, its PO and names
# files with it; a PO file whose name gives a table name line 1 cannot hold
# is refused when CMake configures, naming the file.
set(spaced "${WORK_DIR}/with space")
file(COPY "${SOURCE_DIR}/examples/tables/" DESTINATION "${spaced}/src")
run(${CMAKE_COMMAND} -S "${spaced}/src" -B "${spaced}/build dir" ${configure_arguments})
run(${CMAKE_COMMAND} --build "${spaced}/build dir" -j 8)
run("${spaced}/build dir/greet" fr Monde)
expect_in("${output}" "Bonjour, Monde !\n")
file(COPY_FILE "${spaced}/src/fr.po" "${spaced}/src/de x.po")
file(READ "${spaced}/src/CMakeLists.txt" lists)
string(REPLACE "TRANSLATIONS fr.po" "TRANSLATIONS fr.po \"de x.po\"" lists "${lists}")
file(WRITE "${spaced}/src/CMakeLists.txt" "${lists}")
run_failing(${CMAKE_COMMAND} -S "${spaced}/src" -B "${spaced}/build dir")
string(REGEX REPLACE "[ \n]+" " " flat "${output}")
expect_in("${flat}" "${spaced}/src/de x.po: the PO file's name gives the table name 'de x.tbl', \
which line 1 of a source cannot hold")
message(STATUS "tables build and rebuild with ${GENERATOR}")
