# Run at build time by textbale_add_tables(): builds one table file.
#   cmake -DTEXTBALE=... -DSOURCE=... -DTABLE=... -DDIRECTORY=... -DSTAMP=... -DBUILT=...
#         [-DLINT=... [-DREFERENCE=...] [-DLINT_NAMES=... [-DLINT_PREFIX=...]]
#          [-DSTRICT=ON]]
#         [-DBASE_TABLES=TABLE|TABLE...]
#         [-DPO_TOOL=... -DPO=... -DORIGINAL=... -DTABLE_NAME=... [-DNAMES=...]
#          [-DFALLBACK=empty|original] [-DCOMPLETE=ON]]
#         [-DNAMES_TOOL=... -DLAYOUT_NAMES=... -DLAYOUT_ORIGINAL=... [-DTEXT_INDEX=...]]
#         -P textbale_build_table.cmake
# With PO, SOURCE is first written by textbale-po import from the PO file,
# with each string's PO line beside it, where the lint shows its findings;
# the entries left untranslated or fuzzy take FALLBACK (empty: left to the
# next language of the chain) and are counted in one line, and with
# COMPLETE fail the build, unless the tables of more general languages,
# BASE_TABLES, have each of them: the lint then names each string that no
# table has.
# With LAYOUT_NAMES, the names file of the original LAYOUT_ORIGINAL, the
# table built ends in the record of their layout, which textbale-names
# writes by replacing the table whole: a step stopped before it is done
# leaves the table textbale built, without the record, and no mark.
# With TEXT_INDEX too, the original's table, so recorded, has the index of
# its strings by text and context written to TEXT_INDEX by textbale-names.
# With -DDUMP=... -DID=... -DOUTPUT=... it writes the table's C++ array instead,
# and with -DINDEX=... -DID=... -DOUTPUT=... the array of an index's bytes.
#
# The table must hold exactly the table, and no file may be removed or
# emptied that may be the source: textbale compares the open files, which no
# path can fool, and refuses to write a table over its source. So a table
# file that exists is first written over by textbale; one that does not
# exist is made empty, and cannot be the source. When textbale fails, the
# step removes the table only where its own check shows that table and
# source are two files.

# Ends a step that failed: its one-line summary after the tools' own lines,
# and no mark of a built table, which the step's next command finds
# missing and fails on, quietly. A FATAL_ERROR would wrap the lines that
# matter in CMake's own "CMake Error at" frame.
macro(_textbale_fail summary)
  if(DEFINED BUILT)
    file(REMOVE "${BUILT}")
  endif()
  message(NOTICE "${summary}")
  return()
endmacro()

if(DEFINED DUMP)
  execute_process(COMMAND "${DUMP}" --embed "${ID}" "${TABLE}" OUTPUT_FILE "${OUTPUT}.part"
                  ERROR_VARIABLE message RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    # The array of an earlier build goes too: the step's check finds none.
    file(REMOVE "${OUTPUT}.part" "${OUTPUT}")
    message(NOTICE "${message}")
    _textbale_fail("textbale-dump could not embed ${TABLE}")
  endif()
  file(RENAME "${OUTPUT}.part" "${OUTPUT}")
  return()
endif()

# The index is no table, which textbale-dump would refuse: its bytes are
# written out as they are, as C and C++ alike take them.
if(DEFINED INDEX)
  file(READ "${INDEX}" bytes HEX)
  string(LENGTH "${bytes}" hex_length)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
  # Lines of 16 bytes.
  string(REGEX REPLACE
    "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)"
    "\\1\n" bytes "${bytes}")
  math(EXPR size "${hex_length} / 2")
  file(WRITE "${OUTPUT}.part"
    "/* The index by text of an original's strings, made by textbale_add_tables(): do not edit. */\n"
    "#include <stddef.h>\n\n#ifdef __cplusplus\nextern \"C\" {\n#endif\n"
    "extern const unsigned char ${ID}[];\nextern const size_t ${ID}_size;\n"
    "const unsigned char ${ID}[] = {\n${bytes}};\nconst size_t ${ID}_size = ${size};\n"
    "#ifdef __cplusplus\n}\n#endif\n")
  file(RENAME "${OUTPUT}.part" "${OUTPUT}")
  return()
endif()

include("${CMAKE_CURRENT_LIST_DIR}/textbale_table_name.cmake")

# BUILT marks a table built and checked; it goes first and is written
# again last, so a step that stops anywhere in between leaves none.
file(REMOVE "${BUILT}")

# A PO file's translation: its source is written by textbale-po import, in
# the original's order, and built as any other.
if(DEFINED PO)
  set(names "")
  if(DEFINED NAMES)
    set(names --names "${NAMES}")
  endif()
  if(NOT DEFINED FALLBACK)
    set(FALLBACK empty)
  endif()
  execute_process(COMMAND "${PO_TOOL}" import --reference "${ORIGINAL}" "${PO}"
                  --target "${TABLE_NAME}" -o "${SOURCE}" --lines "${SOURCE}.lines" --statistics
                  --fallback ${FALLBACK} ${names}
                  WORKING_DIRECTORY "${DIRECTORY}" ERROR_VARIABLE message RESULT_VARIABLE status)
  # The counts, the last line, said as one line of the PO file's own.
  set(missing 0)
  if(status EQUAL 0 AND message MATCHES "([0-9]+) translated, ([0-9]+) fuzzy, ([0-9]+) untranslated\n$")
    set(fuzzy ${CMAKE_MATCH_2})
    set(untranslated ${CMAKE_MATCH_3})
    math(EXPR missing "${fuzzy} + ${untranslated}")
    string(REGEX REPLACE "[0-9]+ translated, [0-9]+ fuzzy, [0-9]+ untranslated\n$" "" message
      "${message}")
  endif()
  string(REGEX REPLACE "\n$" "" message "${message}")
  if(message)
    message(NOTICE "${message}")
  endif()
  if(NOT status EQUAL 0)
    _textbale_fail("textbale-po could not import ${PO}")
  endif()
  if(missing GREATER 0)
    if(FALLBACK STREQUAL "empty")
      set(counts "${PO}: ${untranslated} untranslated, ${fuzzy} fuzzy: left to the next language")
    else()
      set(counts "${PO}: ${untranslated} untranslated, ${fuzzy} fuzzy: shown in the original's words")
    endif()
    # With the tables of more general languages, the lint judges each
    # string the PO file leaves out by what they give.
    if(COMPLETE AND NOT DEFINED BASE_TABLES)
      file(REMOVE "${BUILT}")
      message(NOTICE "${counts}")
      _textbale_fail("${PO} is not complete, and COMPLETE asks it to be")
    endif()
    message(NOTICE "${counts}")
  endif()
endif()

# A source whose lines end in LF alone: each string would keep its LF,
# which is rarely meant and loses every PO file's translations. The first
# 64 KiB, which hold several lines whatever their length, tell.
# Whether the bytes that hex spells (two digits a byte) hold the bytes that
# pattern spells, at a byte's start.
function(_textbale_holds_bytes hex pattern out)
  set(from 0)
  string(LENGTH "${hex}" length)
  foreach(step RANGE ${length})
    string(SUBSTRING "${hex}" ${from} -1 rest)
    string(FIND "${rest}" "${pattern}" at)
    if(at LESS 0)
      set(${out} FALSE PARENT_SCOPE)
      return()
    endif()
    math(EXPR at "${from} + ${at}")
    math(EXPR odd "${at} % 2")
    if(odd EQUAL 0)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    math(EXPR from "${at} + 1")
  endforeach()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

# A source in PO's escapes ends its lines in LF or CR LF alike.
file(STRINGS "${SOURCE}" first_line LIMIT_COUNT 1 LIMIT_INPUT 16383 ENCODING UTF-8)
if(CR_LF AND NOT first_line MATCHES "^[ \t\r]*[^ \t\r]+[ \t]+po-escapes[ \t\r]*$")
  file(READ "${SOURCE}" head LIMIT 65536 HEX)
  _textbale_holds_bytes("${head}" "0a" lf)
  _textbale_holds_bytes("${head}" "0d0a" cr_lf)
  if(lf AND NOT cr_lf)
    message(NOTICE "${SOURCE}:1: error: the lines end in LF alone, not CR LF, so each string "
      "would keep its LF: save the file with CR LF line ends (for git, '*.txt text eol=crlf' in "
      ".gitattributes), or give textbale_add_tables() LF_STRINGS to keep such strings")
    _textbale_fail("textbale could not build ${TABLE}")
  endif()
endif()

# A source whose line 1 now names another table: the next build configures
# again, with the new name; this one builds nothing under the old.
file(READ "${STAMP}" configured_name)
_textbale_table_name("${SOURCE}" table_name error)
if(error OR NOT table_name STREQUAL configured_name)
  file(WRITE "${STAMP}" "${table_name}")
  if(error)
    message(NOTICE "${SOURCE}:1: ${error}")
  else()
    message(NOTICE "${SOURCE}:1: the table's name changed from ${configured_name} to "
      "${table_name}: build again, and the build makes ${table_name}")
  endif()
  _textbale_fail("textbale could not build ${TABLE}")
endif()

# A source in escapes is built with gettext's %<PRIu64> and the like as the
# program's directives, written beside the step's record; any other as it
# stands.
set(built_source "${SOURCE}")
if(DEFINED MACROS AND first_line MATCHES "^[ \t\r]*[^ \t\r]+[ \t]+po-escapes[ \t\r]*$")
  set(built_source "${STAMP}.expanded")
  execute_process(COMMAND "${EXPAND}" expand "${SOURCE}" --macros "${MACROS}" -o "${built_source}"
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    _textbale_fail("textbale could not build ${TABLE}")
  endif()
endif()

# Runs textbale; sets status and message, textbale's own first line.
macro(_build)
  execute_process(COMMAND "${TEXTBALE}" "${built_source}" WORKING_DIRECTORY "${DIRECTORY}"
                  OUTPUT_VARIABLE message RESULT_VARIABLE status)
  string(REGEX REPLACE "\n  Exiting!!!!\n$" "" message "${message}")
endmacro()

# Whether the table file is another file than the source: one file has one
# content, so two paths whose bytes differ name two files. Where they do
# not differ, the table may be the source under another name (a hard link,
# a name that differs only in case on a file system that ignores it), and
# stays.
function(_another_file out)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${SOURCE}" "${TABLE}"
                  RESULT_VARIABLE differ OUTPUT_QUIET ERROR_QUIET)
  if(differ EQUAL 1 AND EXISTS "${SOURCE}" AND EXISTS "${TABLE}")
    set(${out} ON PARENT_SCOPE)
  else()
    set(${out} OFF PARENT_SCOPE)
  endif()
endfunction()

macro(_fail)
  # textbale's own message, unwrapped, for editors to jump to its line.
  message(NOTICE "${message}")
  _textbale_fail("textbale could not build ${TABLE}")
endmacro()

# Builds into a new, empty table file, which cannot be the source, and
# removes it again when the build fails.
macro(_build_new)
  file(TOUCH "${TABLE}")
  _build()
  if(NOT status EQUAL 0)
    file(REMOVE "${TABLE}")
    _fail()
  endif()
endmacro()

if(NOT EXISTS "${TABLE}")
  # A name in a subfolder: its folder, which not every generator makes.
  get_filename_component(table_directory "${TABLE}" DIRECTORY)
  file(MAKE_DIRECTORY "${table_directory}")
  _build_new()
else()
  _build()
  if(NOT status EQUAL 0)
    _another_file(another)
    if(another)
      file(REMOVE "${TABLE}")
    endif()
    _fail()
  endif()
  # Built over the file, which textbale found is not the source; a file
  # that was longer keeps bytes behind the table, so it is made anew.
  file(SIZE "${TABLE}" size)
  file(READ "${TABLE}" header LIMIT 4 HEX)
  string(REGEX REPLACE "(..)(..)(..)(..)" "0x\\4\\3\\2\\1" block_size "${header}")
  math(EXPR table_size "${block_size} + 8")
  if(NOT size EQUAL table_size)
    file(REMOVE "${TABLE}")
    _build_new()
  endif()
endif()

# A translation held against its original, once textbale has built it; its
# findings are printed as the lint prints them, for editors to jump to their
# lines. A translation it finds at fault leaves no table, which textbale
# has found is not the source, so that no build takes it as up to date.
if(DEFINED LINT)
  set(strict "")
  if(STRICT)
    set(strict --strict)
  endif()
  set(against "")
  if(DEFINED REFERENCE)
    set(against --reference "${REFERENCE}")
  endif()
  if(DEFINED LINT_NAMES)
    list(APPEND against --names "${LINT_NAMES}")
    if(DEFINED LINT_PREFIX)
      list(APPEND against --prefix "${LINT_PREFIX}")
    endif()
  endif()
  if(DEFINED PO)
    list(APPEND against --po-lines "${SOURCE}.lines")
    if(COMPLETE)
      list(APPEND against --complete)
    endif()
  endif()
  if(DEFINED BASE_TABLES)
    string(REPLACE "|" ";" base_tables "${BASE_TABLES}")
    foreach(base_table IN LISTS base_tables)
      list(APPEND against --base-table "${base_table}")
    endforeach()
  endif()
  execute_process(COMMAND "${LINT}" --no-table-file ${strict} ${against} "${SOURCE}"
                  WORKING_DIRECTORY "${DIRECTORY}" OUTPUT_VARIABLE findings
                  ERROR_VARIABLE lint_error RESULT_VARIABLE status)
  string(REGEX REPLACE "\n$" "" findings "${findings}")
  if(findings)
    message(NOTICE "${findings}")
  endif()
  if(NOT status EQUAL 0)
    if(lint_error)
      message(NOTICE "${lint_error}")
    endif()
    file(REMOVE "${TABLE}")
    if(DEFINED PO)
      _textbale_fail("textbale-lint found faults in ${PO} against ${REFERENCE}")
    elseif(DEFINED REFERENCE)
      _textbale_fail("textbale-lint found faults in ${SOURCE} against ${REFERENCE}")
    endif()
    _textbale_fail("textbale-lint found faults in ${SOURCE}")
  endif()
endif()

# The record of the names' layout, last, once the table is known to be
# what its source makes: a catalog passes by a translation whose record is
# not its original's.
if(DEFINED LAYOUT_NAMES)
  execute_process(COMMAND "${NAMES_TOOL}" --record "${TABLE}" "${LAYOUT_NAMES}"
                  "${LAYOUT_ORIGINAL}"
                  WORKING_DIRECTORY "${DIRECTORY}" ERROR_VARIABLE message RESULT_VARIABLE status)
  string(REGEX REPLACE "\n$" "" message "${message}")
  if(message)
    message(NOTICE "${message}")
  endif()
  if(NOT status EQUAL 0)
    _textbale_fail("textbale-names could not record the layout of ${LAYOUT_NAMES} in ${TABLE}")
  endif()
  if(DEFINED TEXT_INDEX)
    execute_process(COMMAND "${NAMES_TOOL}" --text-index "${TABLE}" "${LAYOUT_NAMES}"
                    "${LAYOUT_ORIGINAL}" -o "${TEXT_INDEX}"
                    WORKING_DIRECTORY "${DIRECTORY}" ERROR_VARIABLE message RESULT_VARIABLE status)
    string(REGEX REPLACE "\n$" "" message "${message}")
    if(message)
      message(NOTICE "${message}")
    endif()
    if(NOT status EQUAL 0)
      # An index of an earlier build would serve another original.
      file(REMOVE "${TEXT_INDEX}")
      _textbale_fail("textbale-names could not write the text index ${TEXT_INDEX} of ${TABLE}")
    endif()
    # An index whose bytes stayed keeps its time; the step's outputs are
    # each made newer than its inputs all the same, so that no generator
    # runs it again.
    file(TOUCH_NOCREATE "${TEXT_INDEX}")
  endif()
endif()

file(TOUCH "${BUILT}")
