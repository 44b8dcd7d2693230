# Takes a gettext project over as docs/gettext.md says, by the page's own
# commands, CMakeLists.txt and programs, cut out of it by the first line
# of each block: a program that calls gettext, its PO files made by
# msginit and filled here as a translator would, adopted, built into
# tables, kept in step through a change of the code, and its code turned
# into lookups through the catalog. The program it ends with must print,
# under each language chain, what the gettext program prints through
# glibc on the .mo files that msgfmt makes of the same PO files: in its
# build tree, installed into a prefix with the build's tables gone, and
# with no table file at all against the gettext program with no .mo file.
# Each row of the guide's table of gettext calls and the catalog's gives
# the same strings on both sides.
#   cmake -DPREFIX=... -DSOURCE_DIR=... -DWORK_DIR=... -DGENERATOR=... -DCC=...
#         -DC_FLAGS=... -DCXX=... -DCXX_FLAGS=... -P gettext_guide_test.cmake
# Prints "skipped: ..." and succeeds where a gettext tool, sh or the C
# compiler is missing.

include("${CMAKE_CURRENT_LIST_DIR}/test_helpers.cmake")

foreach(tool xgettext msginit msgmerge msgfmt sh)
  find_program(${tool}_program ${tool})
  if(NOT ${tool}_program)
    message(STATUS "skipped: ${tool} is missing")
    return()
  endif()
endforeach()
if(NOT CC OR NOT EXISTS "${CC}")
  message(STATUS "skipped: no C compiler")
  return()
endif()

set(project "${WORK_DIR}/hello")
set(locale "${WORK_DIR}/locale")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${project}/po")
file(READ "${SOURCE_DIR}/docs/gettext.md" guide)

# The guide's commands run as a shell runs them, in the project's folder,
# stopping at the first that fails; the installed textbale comes first in
# PATH, and CMake takes the package, the generator and the compilers from
# the environment, as a user's shell would give them. The home folder is
# the test's own, which the guide installs into.
set(ENV{PATH} "${PREFIX}/bin:$ENV{PATH}")
set(ENV{HOME} "${WORK_DIR}/home")
file(MAKE_DIRECTORY "$ENV{HOME}")
set(ENV{CMAKE_PREFIX_PATH} "${PREFIX}")
set(ENV{CMAKE_GENERATOR} "${GENERATOR}")
set(ENV{CC} "${CC}")
set(ENV{CFLAGS} "${C_FLAGS}")
set(ENV{CXX} "${CXX}")
set(ENV{CXXFLAGS} "${CXX_FLAGS}")
set(ENV{LANG} "C.UTF-8")
unset(ENV{LC_ALL})
unset(ENV{LC_MESSAGES})
unset(ENV{LANGUAGE})
set(commands_run 0)
function(run_commands first_line)
  cut_block("${guide}" "${first_line}" commands)
  math(EXPR index "${commands_run} + 1")
  set(commands_run ${index} PARENT_SCOPE)
  file(WRITE "${WORK_DIR}/commands-${index}.sh" "${commands}")
  execute_process(COMMAND "${sh_program}" -e "${WORK_DIR}/commands-${index}.sh"
    WORKING_DIRECTORY "${project}" RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the guide's commands failed (${status}):\n${commands}\n${out}\n${err}")
  endif()
  set(output "${out}${err}" PARENT_SCOPE)
  set(printed "${out}" PARENT_SCOPE)
endfunction()

# Whether the guide's commands ended by printing what the gettext program
# prints under the environment given (NAME=value...).
function(expect_commands_end_as_gettext)
  run(${CMAKE_COMMAND} -E env --unset=LC_ALL --unset=LC_MESSAGES ${ARGN}
    "${WORK_DIR}/gettext-hello")
  string(LENGTH "${output}" length)
  string(LENGTH "${printed}" printed_length)
  set(tail "")
  if(printed_length GREATER_EQUAL length)
    math(EXPR at "${printed_length} - ${length}")
    string(SUBSTRING "${printed}" ${at} -1 tail)
  endif()
  if(NOT tail STREQUAL output)
    message(FATAL_ERROR "under ${ARGN} the guide's commands print\n${printed}\n"
      "where the gettext program prints\n${output}")
  endif()
endfunction()

# Each program given against the gettext one under each language chain:
# LANGUAGE is honoured under C.UTF-8 by glibc, which needs a locale it can
# load; "-" leaves it unset. Each must succeed.
set(chains de fr de:fr fr:de xx xx:fr de:xx:fr -)
set(compared 0)
function(compare_with_gettext gettext_program)
  foreach(lang C.UTF-8 C)
    foreach(chain IN LISTS chains)
      if(chain STREQUAL "-")
        set(environment --unset=LANGUAGE "LANG=${lang}")
      else()
        set(environment "LANGUAGE=${chain}" "LANG=${lang}")
      endif()
      run(${CMAKE_COMMAND} -E env --unset=LC_ALL --unset=LC_MESSAGES ${environment}
        "${gettext_program}" Welt)
      set(expected "${output}")
      foreach(program IN LISTS ARGN)
        run(${CMAKE_COMMAND} -E env --unset=LC_ALL --unset=LC_MESSAGES ${environment}
          "${program}" Welt)
        if(NOT output STREQUAL expected)
          message(FATAL_ERROR "LANG=${lang} LANGUAGE=${chain}: ${program} prints\n${output}\n"
            "where the gettext program prints\n${expected}")
        endif()
        math(EXPR compared "${compared} + 1")
      endforeach()
    endforeach()
  endforeach()
  set(compared ${compared} PARENT_SCOPE)
endfunction()

# A translator's edit of one entry: the entry whose lines end with key
# (its msgctxt and msgid, as the PO file spells them) takes the msgstr
# lines given, where it was untranslated. The key must be the entry's
# alone, so that no other entry is filled by mistake.
function(translate po key translation)
  file(READ "${project}/po/${po}" text)
  if(key MATCHES "msgid_plural")
    set(empty "msgstr[0] \"\"\nmsgstr[1] \"\"\n")
  else()
    set(empty "msgstr \"\"\n")
  endif()
  set(untranslated "\n${key}\n${empty}")
  string(FIND "${text}" "${untranslated}" first)
  string(FIND "${text}" "${untranslated}" last REVERSE)
  if(first LESS 0 OR NOT first EQUAL last)
    message(FATAL_ERROR "${po} has not one untranslated entry '${key}':\n${text}")
  endif()
  string(REPLACE "${untranslated}" "\n${key}\n${translation}\n" text "${text}")
  file(WRITE "${project}/po/${po}" "${text}")
endfunction()

# The gettext program, with its .mo files made of the PO files as they are.
function(build_gettext_program)
  foreach(language de fr)
    file(MAKE_DIRECTORY "${locale}/${language}/LC_MESSAGES")
    run("${msgfmt_program}" -c -o "${locale}/${language}/LC_MESSAGES/hello.mo"
      "${project}/po/${language}.po")
  endforeach()
  separate_arguments(flags UNIX_COMMAND "${C_FLAGS}")
  run("${CC}" ${flags} "-DLOCALEDIR=\"${locale}\"" "${project}/hello.c"
    -o "${WORK_DIR}/gettext-hello")
endfunction()

# The project as gettext left it: the guide's program and its template,
# and two translations that msginit begins and a translator fills.
cut_block("${guide}" "/* hello: greets its user in the user's languages, through gettext. */" program)
file(WRITE "${project}/hello.c" "${program}")
run_commands("# the project's template")
foreach(language de fr)
  run("${msginit_program}" --no-translator -i "${project}/po/hello.pot" -l ${language}
    -o "${project}/po/${language}.po")
  file(READ "${project}/po/${language}.po" text)
  string(REPLACE "charset=ASCII" "charset=UTF-8" text "${text}")
  file(WRITE "${project}/po/${language}.po" "${text}")
endforeach()
translate(de.po "msgid \"red\"" "msgstr \"rot\"")
translate(de.po "msgid \"green\"" "msgstr \"grün\"")
translate(de.po "msgid \"blue\"" "msgstr \"blau\"")
translate(de.po "msgid \"Hello, %s!\\n\"" "msgstr \"Hallo, %s!\\n\"")
translate(de.po "msgid \"\"\n\"Usage: hello [NAME]\\n\"\n\"Greets NAME, or the world.\""
  "msgstr \"\"\n\"Aufruf: hello [NAME]\\n\"\n\"Grüßt NAME, oder die Welt.\"")
translate(de.po "msgctxt \"menu\"\nmsgid \"Open\"" "msgstr \"Öffnen\"")
translate(de.po "msgctxt \"door\"\nmsgid \"Open\"" "msgstr \"Aufmachen\"")
translate(de.po "msgid \"Open\"" "msgstr \"Offen\"")
translate(de.po "msgid \"%lu file\\n\"\nmsgid_plural \"%lu files\\n\""
  "msgstr[0] \"%lu Datei\\n\"\nmsgstr[1] \"%lu Dateien\\n\"")
translate(de.po "msgid \"Goodbye.\"" "msgstr \"Auf Wiedersehen.\"")
# French leaves blue untranslated and its goodbye fuzzy: German gives them
# under fr:de, the original under fr.
translate(fr.po "msgid \"red\"" "msgstr \"rouge\"")
translate(fr.po "msgid \"green\"" "msgstr \"vert\"")
translate(fr.po "msgid \"Hello, %s!\\n\"" "msgstr \"Bonjour, %s !\\n\"")
translate(fr.po "msgid \"\"\n\"Usage: hello [NAME]\\n\"\n\"Greets NAME, or the world.\""
  "msgstr \"\"\n\"Usage : hello [NOM]\\n\"\n\"Salue NOM, ou le monde.\"")
translate(fr.po "msgctxt \"menu\"\nmsgid \"Open\"" "msgstr \"Ouvrir\"")
translate(fr.po "msgctxt \"door\"\nmsgid \"Open\"" "msgstr \"Ouvrir la porte\"")
translate(fr.po "msgid \"Open\"" "msgstr \"Ouvert\"")
translate(fr.po "msgid \"%lu file\\n\"\nmsgid_plural \"%lu files\\n\""
  "msgstr[0] \"%lu fichier\\n\"\nmsgstr[1] \"%lu fichiers\\n\"")
translate(fr.po "msgid \"Goodbye.\"" "msgstr \"Au revoir.\"")
file(READ "${project}/po/fr.po" text)
string(REPLACE "\nmsgid \"Goodbye.\"\nmsgstr \"Au revoir.\"" "\n#, fuzzy\nmsgid \"Goodbye.\"\nmsgstr \"Au revoir.\""
  text "${text}")
file(WRITE "${project}/po/fr.po" "${text}")

# 1 and 2: adopted and built; the names are the ones the guide shows.
run_commands("# 1. adopt the template")
file(READ "${project}/po/en.names" names)
string(FIND "${guide}" "\n${names}```" at)
if(at LESS 0)
  message(FATAL_ERROR "the guide does not show the names file that adopt writes:\n${names}")
endif()
cut_block("${guide}" "# CMakeLists.txt: the tables, from the PO files as they are" lists)
file(WRITE "${project}/CMakeLists.txt" "${lists}")
run_commands("# 2. build the tables")
expect_in("${output}" "fr.po: 1 untranslated, 1 fuzzy: left to the next language")

# 3: a new colour at the head of the list; every name kept, the new one
# derived, every translation kept by msgmerge and the new entry left
# untranslated, which German then translates.
file(READ "${project}/hello.c" program)
string(REPLACE "{N_(\"red\"), " "{N_(\"yellow\"), N_(\"red\"), " changed "${program}")
if(changed STREQUAL program)
  message(FATAL_ERROR "the guide's gettext program has no list of colours to change")
endif()
edit("${project}/hello.c" "${changed}")
run_commands("# 3. after a change of the code")
file(READ "${project}/po/en.names" new_names)
string(REPLACE "\nred -\n" "\nyellow -\nred -\n" expected_names "${names}")
if(NOT new_names STREQUAL expected_names)
  message(FATAL_ERROR "adopting again gives the names\n${new_names}\nwhere they were\n${names}")
endif()
foreach(po de.po:10 fr.po:8)
  string(REGEX MATCH "^([a-z]+\\.po):([0-9]+)$" fields "${po}")
  set(po "${CMAKE_MATCH_1}")
  set(translated "${CMAKE_MATCH_2}")
  file(READ "${project}/po/${po}" text)
  if(text MATCHES "\n#~ " OR text MATCHES "#\\| ")
    message(FATAL_ERROR "msgmerge made entries obsolete or changed in ${po}:\n${text}")
  endif()
  run("${msgfmt_program}" --statistics -o /dev/null "${project}/po/${po}")
  expect_in("${output}" "${translated} translated messages")
endforeach()
expect_in("${output}" "1 fuzzy translation, 2 untranslated messages")
translate(de.po "msgid \"yellow\"" "msgstr \"gelb\"")
build_gettext_program()

# 4: the guide's program through the catalog, its CMakeLists.txt in
# place of step 2's, built and run by its commands.
cut_block("${guide}" "/* hello: greets its user in the user's languages, through textbale's catalog. */"
  program_through_catalog)
edit("${project}/hello.c" "${program_through_catalog}")
cut_block("${guide}" "# CMakeLists.txt: the tables, installed, and the program through the catalog" lists)
edit("${project}/CMakeLists.txt" "${lists}")
run_commands("# 4. build and run")
expect_commands_end_as_gettext(LANGUAGE=fr:de LANG=C.UTF-8)
# What French users see, falling back to German: a check that the chains
# give translations, carried through the change of the code, and not
# the original alone.
set(french "Bonjour, world !\nUsage : hello [NOM]\nSalue NOM, ou le monde.\n"
  "Ouvrir | Ouvrir la porte | Ouvert\ngelb\nrouge\nvert\nblau\n"
  "0 fichier\n1 fichier\n2 fichiers\n3 fichiers\nAuf Wiedersehen.\n")
string(CONCAT french ${french})
expect_in("${printed}" "${french}")
compare_with_gettext("${WORK_DIR}/gettext-hello" "${project}/build/hello")

# Installed by the guide's commands, the program reads the tables
# installed with it, the translations alone, and none of the build's.
run_commands("# 4. install and run")
expect_commands_end_as_gettext(LANGUAGE=de LANG=C.UTF-8)
expect_in("${printed}" "Hallo, world!\n")
set(installed "${WORK_DIR}/home/.local")
file(GLOB tables RELATIVE "${installed}" "${installed}/*/*.tbl" "${installed}/*/*/*.tbl")
if(NOT tables STREQUAL "share/hello/de.tbl;share/hello/fr.tbl")
  message(FATAL_ERROR "the guide installs the tables ${tables}")
endif()

# The guide's table of calls: a program of each row's gettext call and one
# of its catalog call (the last code of each side), printing every row for
# i and n from 0 to 3, on the declarations of the guide's two programs;
# the first row's gettext side binds the domain, its catalog side opens
# the catalog. The catalog's is a target of the project, built in its
# build tree on the build's tables after the installation, which holds
# the guide's program alone.
string(FIND "${guide}" "\n| gettext | the catalog |\n|---|---|\n" at)
if(at LESS 0)
  message(FATAL_ERROR "docs/gettext.md has no table of gettext calls and the catalog's")
endif()
string(SUBSTRING "${guide}" ${at} -1 table)
string(FIND "${table}" "\n\n" end)
string(SUBSTRING "${table}" 0 ${end} table)
string(REGEX MATCHALL "\n\\| [^|\n]* \\| [^|\n]* \\|" rows "${table}")
list(REMOVE_AT rows 0)
set(gettext_calls "")
set(catalog_calls "")
foreach(row IN LISTS rows)
  string(REGEX MATCH "^\n\\| ([^|]*) \\| ([^|]*) \\|$" fields "${row}")
  set(catalog_side "${CMAKE_MATCH_2}")
  string(REGEX MATCHALL "`[^`]*`" gettext_codes "${CMAKE_MATCH_1}")
  string(REGEX MATCHALL "`[^`]*`" catalog_codes "${catalog_side}")
  list(TRANSFORM gettext_codes REPLACE "`" "")
  list(TRANSFORM catalog_codes REPLACE "`" "")
  list(GET gettext_codes -1 gettext_call)
  list(GET catalog_codes -1 catalog_call)
  if(gettext_opening)
    string(APPEND gettext_calls "    printf(\"[%s]\\n\", ${gettext_call});\n")
    string(APPEND catalog_calls "    printf(\"[%s]\\n\", ${catalog_call});\n")
  else()
    foreach(call IN LISTS gettext_codes)
      string(APPEND gettext_opening "  ${call};\n")
    endforeach()
    set(catalog_opening "${catalog_call}")
  endif()
endforeach()
if(NOT gettext_opening MATCHES "bindtextdomain" OR NOT gettext_calls)
  message(FATAL_ERROR "the guide's table of calls is\n${table}")
endif()
# The declarations of a program, ahead of its main().
function(declarations program out)
  string(FIND "${program}" "\nint main(" at)
  string(SUBSTRING "${program}" 0 ${at} text)
  set(${out} "${text}\n" PARENT_SCOPE)
endfunction()
cut_block("${guide}" "/* hello: greets its user in the user's languages, through gettext. */" program)
string(REPLACE "{N_(\"red\"), " "{N_(\"yellow\"), N_(\"red\"), " program "${program}")
declarations("${program}" text)
file(WRITE "${WORK_DIR}/calls-gettext.c" "${text}int main(void) {\n  unsigned long n;\n"
  "  size_t i;\n  setlocale(LC_ALL, \"\");\n${gettext_opening}  for (i = 0; i < 4; ++i) {\n"
  "    n = i;\n${gettext_calls}  }\n  return 0;\n}\n")
separate_arguments(flags UNIX_COMMAND "${C_FLAGS}")
run("${CC}" ${flags} "-DLOCALEDIR=\"${locale}\"" "${WORK_DIR}/calls-gettext.c"
  -o "${WORK_DIR}/gettext-calls")
declarations("${program_through_catalog}" text)
file(WRITE "${project}/calls.c" "${text}int main(void) {\n  char error[512];\n"
  "  unsigned long n;\n  size_t i;\n  textbale_catalog* catalog = ${catalog_opening};\n"
  "  if (catalog == NULL) {\n    fputs(error, stderr);\n    return 1;\n  }\n"
  "  for (i = 0; i < 4; ++i) {\n    n = i;\n${catalog_calls}  }\n"
  "  textbale_catalog_close(catalog);\n  return 0;\n}\n")
file(APPEND "${project}/CMakeLists.txt" "add_executable(calls calls.c)\n"
  "target_link_libraries(calls PRIVATE messages_catalog messages_names)\n")
# Configured again first: a Makefile knows no target that the CMakeLists.txt
# it was made from lacked.
run(${CMAKE_COMMAND} "${project}/build")
run(${CMAKE_COMMAND} --build "${project}/build" --target calls)
compare_with_gettext("${WORK_DIR}/gettext-calls" "${project}/build/calls")

# With the build's tables gone, the installed program gives every
# translation from its own.
file(GLOB build_tables "${project}/build/*.tbl" "${project}/build/*.idx")
file(REMOVE ${build_tables})
compare_with_gettext("${WORK_DIR}/gettext-hello" "${installed}/bin/hello")

# With no table file at all, the original's strings, as the gettext
# program gives them with no .mo file.
file(REMOVE "${installed}/share/hello/de.tbl" "${installed}/share/hello/fr.tbl")
file(REMOVE_RECURSE "${locale}")
run(${CMAKE_COMMAND} -E env --unset=LC_ALL --unset=LC_MESSAGES LANGUAGE=de LANG=C.UTF-8
  "${WORK_DIR}/gettext-hello")
expect_in("${output}" "Hello, world!\n")
compare_with_gettext("${WORK_DIR}/gettext-hello" "${project}/build/hello" "${installed}/bin/hello")
message(STATUS "the guide's ${commands_run} blocks of commands give what gettext gives in ${compared} runs")
