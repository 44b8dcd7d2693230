# The build step of each table of textbale_add_tables(): a table from a
# string source, and a table from a PO file through the source that
# textbale-po import writes, both checked and built by one step.

# The settings of one call that each table's step takes, passed as keyword
# arguments: every value is an absolute path or a lower-case word, which no
# keyword is.
set(_textbale_setting_flags EMBED STRICT COMPLETE OUTSIDE_BUILD_TREE LF_STRINGS OWN_DIRECTORY
  TRANSLATED)
set(_textbale_setting_values DIRECTORY STAMPS ORIGINAL REFERENCE NAMES PREFIX FALLBACK
  ORIGINAL_TABLE_NAME)
set(_textbale_setting_lists GENERATED)

# The table name that a PO file gives: the original table's, with the PO
# file's base name (de.po, en.tbl: de.tbl), in the original table's folder.
#
#   _textbale_po_table_name(<po> <original-table-name> <name-var>)
function(_textbale_po_table_name po original_table_name out)
  get_filename_component(directory "${original_table_name}" DIRECTORY)
  get_filename_component(extension "${original_table_name}" LAST_EXT)
  get_filename_component(language "${po}" NAME_WLE)
  set(table_name "${language}${extension}")
  if(directory)
    set(table_name "${directory}/${table_name}")
  endif()
  set(${out} "${table_name}" PARENT_SCOPE)
endfunction()

# The source that textbale-po import writes from a PO file, in the build tree.
function(_textbale_po_source po stamps out)
  get_filename_component(language "${po}" NAME_WLE)
  set(${out} "${stamps}/${language}.txt" PARENT_SCOPE)
endfunction()

# A table from a string source. Sets <out>_table and <out>_built to the
# table and the mark its step writes once it is built and checked, and the
# rest that _textbale_add_table_step() sets.
# <languages> is what _textbale_language_tables() gives.
#
#   _textbale_add_source_table(<out> <source> <languages> <setting>...)
function(_textbale_add_source_table out source_path languages)
  cmake_parse_arguments(PARSE_ARGV 3 call "${_textbale_setting_flags}"
    "${_textbale_setting_values}" "${_textbale_setting_lists}")
  _textbale_table_name("${source_path}" table_name error)
  if(error)
    message(FATAL_ERROR "${source_path}:1: ${error}")
  endif()
  # Each translation is held against its original; the original, with
  # REFERENCE or TRANSLATIONS, is linted alone.
  set(lint "")
  if(call_REFERENCE AND NOT source_path STREQUAL call_REFERENCE)
    set(lint LINT LINT_REFERENCE "${call_REFERENCE}")
  elseif((call_REFERENCE OR call_TRANSLATED) AND source_path STREQUAL call_ORIGINAL)
    set(lint LINT)
  endif()
  # A source saved with LF line ends keeps an LF in every string, which
  # no PO entry matches: the build says so, unless the project asks for
  # such strings.
  set(line_ends "")
  if(NOT call_LF_STRINGS)
    set(line_ends -DCR_LF=ON)
  endif()
  _textbale_add_table_step(step "${source_path}" "${table_name}" "${languages}" ${lint}
    IDENTITY "${source_path}" ARGUMENTS ${line_ends} DEPENDS "${source_path}" ${ARGN})
  foreach(part table built name source)
    set(${out}_${part} "${step_${part}}" PARENT_SCOPE)
  endforeach()
endfunction()

# A table from a PO file, against the original, through the source that
# textbale-po import writes in the build tree. Sets <out>_table and
# <out>_built as _textbale_add_source_table() does.
#
#   _textbale_add_po_table(<out> <po> <languages> <setting>...)
function(_textbale_add_po_table out po_file languages)
  cmake_parse_arguments(PARSE_ARGV 3 call "${_textbale_setting_flags}"
    "${_textbale_setting_values}" "${_textbale_setting_lists}")
  _textbale_po_table_name("${po_file}" "${call_ORIGINAL_TABLE_NAME}" table_name)
  _textbale_po_source("${po_file}" "${call_STAMPS}" source_path)
  # The name goes on line 1 of that source, which ends a name at white
  # space: a PO file's name must give one line 1 can hold.
  string(LENGTH "${table_name}" table_name_length)
  string(ASCII 11 vertical_tab)
  string(ASCII 12 form_feed)
  if(table_name MATCHES "[ \t\r\n${vertical_tab}${form_feed}]" OR table_name_length GREATER 255)
    message(FATAL_ERROR "${po_file}: the PO file's name gives the table name "
      "'${table_name}', which line 1 of a source cannot hold (at most 255 characters, no "
      "white space); rename the PO file")
  endif()
  set(arguments "-DPO_TOOL=$<TARGET_FILE:textbale::textbale-po>" "-DPO=${po_file}"
    "-DORIGINAL=${call_ORIGINAL}" "-DTABLE_NAME=${table_name}")
  set(depends "")
  if(call_NAMES)
    list(APPEND arguments "-DNAMES=${call_NAMES}")
    list(APPEND depends "${call_NAMES}")
  endif()
  list(APPEND arguments "-DFALLBACK=${call_FALLBACK}")
  if(call_COMPLETE)
    list(APPEND arguments -DCOMPLETE=ON)
  endif()
  list(APPEND depends "${po_file}" "${call_ORIGINAL}" textbale::textbale-po)
  # The name's record stays out of the configure's inputs: the PO file's
  # name gives it, not the source's line 1.
  _textbale_add_table_step(step "${source_path}" "${table_name}" "${languages}" PO "${po_file}" LINT
    LINT_REFERENCE "${call_ORIGINAL}" IDENTITY "${po_file}" ARGUMENTS ${arguments}
    DEPENDS ${depends} ${ARGN})
  foreach(part table built name source)
    set(${out}_${part} "${step_${part}}" PARENT_SCOPE)
  endforeach()
endfunction()

# The mark that the step of the table from <source> writes last, once the
# table is built and checked.
function(_textbale_built_mark stamps source_path out)
  string(MD5 source_key "${source_path}")
  set(${out} "${stamps}/${source_key}.built" PARENT_SCOPE)
endfunction()

# The table file that <table-name>, given by <source>, leads to, once its
# name and where it leads are found sound, claimed for <source> against
# every other table of the configure. Sets <table-var> to its path and
# <name-var> to the name as the build spells it. Takes the arguments of
# _textbale_add_table_step() after its <languages>.
#
#   _textbale_claim_table(<table-var> <name-var> <source> <table-name> [PO <po>]
#     IDENTITY <file> ... <setting>...)
function(_textbale_claim_table table_var name_var source_path table_name)
  cmake_parse_arguments(PARSE_ARGV 4 call "${_textbale_setting_flags};LINT"
    "${_textbale_setting_values};PO;LINT_REFERENCE;IDENTITY"
    "${_textbale_setting_lists};ARGUMENTS;DEPENDS")
  if(WIN32)
    file(TO_CMAKE_PATH "${table_name}" table_name)
  endif()
  if(IS_ABSOLUTE "${table_name}")
    set(table "${table_name}")
  else()
    set(table "${call_DIRECTORY}/${table_name}")
  endif()
  cmake_path(NORMAL_PATH table)
  _textbale_name_fault("${table_name}" error)
  if(error)
    message(FATAL_ERROR "${source_path}:1: ${error}")
  endif()
  # The longest file name the build makes from the table's name: the
  # table, its embedded array's source while it is written, a PO file's
  # source while textbale-po writes it.
  get_filename_component(file_name "${table}" NAME)
  string(LENGTH "${file_name}" longest)
  if(call_EMBED)
    _textbale_array_name("${table_name}" id)
    string(LENGTH "${id}.cc.part" length)
    if(length GREATER longest)
      set(longest ${length})
    endif()
  endif()
  if(call_PO)
    get_filename_component(source_name "${source_path}" NAME)
    string(LENGTH "${source_name}.part99" length)
    if(length GREATER longest)
      set(longest ${length})
    endif()
  endif()
  _textbale_table_path_fault("${table}" "${table_name}" ${longest} "${call_GENERATED}" error)
  if(error)
    message(FATAL_ERROR "${source_path}:1: ${error}")
  endif()

  # Whether the table is the source by any name, and where it may be.
  file(REAL_PATH "${call_IDENTITY}" real_source)
  file(REAL_PATH "${table}" real_table)
  _textbale_comparable("${real_source}" real_source)
  _textbale_comparable("${real_table}" real_table)
  if(real_source STREQUAL real_table)
    message(FATAL_ERROR "${source_path}:1: target is the source file itself")
  endif()
  cmake_path(IS_PREFIX CMAKE_BINARY_DIR "${table}" NORMALIZE in_build_tree)
  cmake_path(IS_PREFIX call_DIRECTORY "${table}" NORMALIZE in_output_directory)
  if(NOT in_build_tree AND NOT call_OUTSIDE_BUILD_TREE
     AND NOT (call_OWN_DIRECTORY AND in_output_directory))
    message(FATAL_ERROR "${source_path}:1: the table ${table} lies outside the build tree; "
      "give textbale_add_tables() OUTSIDE_BUILD_TREE or an OUTPUT_DIRECTORY that holds it")
  endif()
  string(MD5 key "${real_table}")
  get_property(owner GLOBAL PROPERTY _textbale_table_${key})
  if(owner)
    message(FATAL_ERROR "${source_path}:1: names the table ${table}, which ${owner} names too")
  endif()
  set_property(GLOBAL PROPERTY _textbale_table_${key} "${source_path}:1")
  set_property(GLOBAL APPEND PROPERTY _textbale_tables "${table}")
  set_property(GLOBAL APPEND PROPERTY _textbale_table_origins "${source_path}:1")
  set(${table_var} "${table}" PARENT_SCOPE)
  set(${name_var} "${table_name}" PARENT_SCOPE)
endfunction()

# The step that builds <table-name> from <source>, once
# _textbale_claim_table() has found the name sound; with LINT, the table is held against
# LINT_REFERENCE, or linted alone. IDENTITY is the file the table may not
# be; ARGUMENTS and DEPENDS, what the step takes besides the table's own.
# Sets <out>_table and <out>_built, and <out>_name and <out>_source, the
# table's name as the build spells it and the source it is built from.
#
#   _textbale_add_table_step(<out> <source> <table-name> <languages> [PO <po>] [LINT]
#     [LINT_REFERENCE <original>] IDENTITY <file> [ARGUMENTS <arg>...]
#     [DEPENDS <file>...] <setting>...)
function(_textbale_add_table_step out source_path table_name languages)
  cmake_parse_arguments(PARSE_ARGV 4 call "${_textbale_setting_flags};LINT"
    "${_textbale_setting_values};PO;LINT_REFERENCE;IDENTITY"
    "${_textbale_setting_lists};ARGUMENTS;DEPENDS")
  _textbale_claim_table(table table_name "${source_path}" "${table_name}" ${ARGN})

  # The name line 1 gave at configure time: the build step compares, and
  # a change to it configures again.
  string(MD5 source_key "${source_path}")
  set(stamp "${call_STAMPS}/${source_key}.name")
  _textbale_write_if_changed("${stamp}" "${table_name}")
  if(NOT call_PO)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${stamp}")
  endif()

  set(lint_arguments "")
  set(lint_depends "")
  if(call_LINT)
    set(lint_arguments "-DLINT=$<TARGET_FILE:textbale::textbale-lint>")
    if(call_LINT_REFERENCE)
      list(APPEND lint_arguments "-DREFERENCE=${call_LINT_REFERENCE}")
      list(APPEND lint_depends "${call_LINT_REFERENCE}")
    endif()
    list(APPEND lint_depends textbale::textbale-lint)
    if(call_STRICT)
      list(APPEND lint_arguments -DSTRICT=ON)
    endif()
    # The names give the plurals, which the lint checks as plurals, and
    # their constants with the prefix that the header of names gives them.
    if(call_NAMES)
      list(APPEND lint_arguments "-DLINT_NAMES=${call_NAMES}" "-DLINT_PREFIX=${call_PREFIX}")
      list(APPEND lint_depends "${call_NAMES}")
    endif()
  endif()
  # gettext's %<PRIu64> and the like, in a source in escapes, become the
  # directives of the program the project builds.
  _textbale_inttypes_macros(macros)
  if(macros)
    list(APPEND lint_arguments "-DEXPAND=$<TARGET_FILE:textbale::textbale-po>"
      "-DMACROS=${macros}")
    list(APPEND lint_depends textbale::textbale-po "${macros}")
  endif()
  # With names, the table ends in the record of their layout, the
  # original's: a catalog passes by a translation built for another.
  if(call_NAMES)
    list(APPEND lint_arguments "-DNAMES_TOOL=$<TARGET_FILE:textbale::textbale-names>"
      "-DLAYOUT_NAMES=${call_NAMES}" "-DLAYOUT_ORIGINAL=${call_ORIGINAL}")
    list(APPEND lint_depends textbale::textbale-names "${call_NAMES}" "${call_ORIGINAL}")
  endif()
  # With names, the original's table has the index of its strings by text
  # written beside it, which the catalog embeds to serve gettext()'s calls.
  set(text_index "")
  if(call_NAMES AND NOT call_PO AND source_path STREQUAL call_ORIGINAL)
    set(text_index "${table}.idx")
    list(APPEND lint_arguments "-DTEXT_INDEX=${text_index}")
    string(MD5 table_key "${table}")
    set_property(GLOBAL PROPERTY _textbale_text_index_${table_key} "${text_index}")
  endif()
  # The tables of this table's more general languages, built first.
  _textbale_base_tables("${table}" "${languages}" base_tables base_marks)
  list(APPEND lint_depends ${base_marks})
  if(call_LINT AND base_tables)
    string(REPLACE ";" "|" base_list "${base_tables}")
    list(APPEND lint_arguments "-DBASE_TABLES=${base_list}")
  endif()
  # The step's first output is a mark it writes last, once the table is
  # built and checked: a step stopped part-way (a killed build) leaves the
  # mark older than the source, or none, so every generator runs it
  # again, whatever the table file's own time says.
  _textbale_built_mark("${call_STAMPS}" "${source_path}" built)
  add_custom_command(OUTPUT "${built}" "${table}" ${text_index}
    COMMAND "${CMAKE_COMMAND}" "-DTEXTBALE=$<TARGET_FILE:textbale::textbale>"
      "-DSOURCE=${source_path}" "-DTABLE=${table}" "-DDIRECTORY=${call_DIRECTORY}"
      "-DSTAMP=${stamp}" "-DBUILT=${built}" ${lint_arguments} ${call_ARGUMENTS}
      -P "${_textbale_tables_dir}/textbale_build_table.cmake"
    # A failed step leaves no mark; this finds it missing, and fails.
    COMMAND "${CMAKE_COMMAND}" -E compare_files "${built}" "${built}"
    # The name's record too: newer than a table file of another build
    # that shares the source's time, as a hard link of the source does.
    DEPENDS ${call_DEPENDS} "${stamp}" textbale::textbale ${lint_depends}
      "${_textbale_tables_dir}/textbale_build_table.cmake"
      "${_textbale_tables_dir}/textbale_table_name.cmake"
    COMMENT "Building string table ${table_name}"
    VERBATIM)
  set(${out}_table "${table}" PARENT_SCOPE)
  set(${out}_built "${built}" PARENT_SCOPE)
  set(${out}_name "${table_name}" PARENT_SCOPE)
  set(${out}_source "${source_path}" PARENT_SCOPE)
endfunction()

# Each table's language, its name without the extension (de_AT.tbl:
# de_AT), with where its table and its build's mark are, three entries a
# table: a regional table is judged with the tables of its more general
# forms, which the chain reaches where it leaves a string empty. A source
# whose line 1 is unsound is left out, for its own step to refuse.
#
#   _textbale_language_tables(<sources> <pos> <directory> <stamps>
#                             <original-table-name> <languages-var>)
function(_textbale_language_tables sources pos directory stamps original_table_name out)
  set(languages "")
  foreach(source IN LISTS sources pos)
    get_filename_component(source_path "${source}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    if(source IN_LIST pos)
      _textbale_po_table_name("${source_path}" "${original_table_name}" table_name)
      get_filename_component(language "${source_path}" NAME_WLE)
      _textbale_po_source("${source_path}" "${stamps}" source_path)
    elseif(EXISTS "${source_path}")
      _textbale_table_name("${source_path}" table_name error)
      if(error)
        continue()
      endif()
      get_filename_component(language "${table_name}" NAME_WLE)
    else()
      continue()
    endif()
    if(NOT IS_ABSOLUTE "${table_name}")
      set(table_name "${directory}/${table_name}")
    endif()
    cmake_path(NORMAL_PATH table_name)
    _textbale_built_mark("${stamps}" "${source_path}" mark)
    list(APPEND languages "${language}" "${table_name}" "${mark}")
  endforeach()
  set(${out} "${languages}" PARENT_SCOPE)
endfunction()

# The tables of the more general languages of <table> that the call builds
# too, and their marks, which its lint is judged with: <languages> is what
# _textbale_language_tables() gives.
function(_textbale_base_tables table languages tables_var marks_var)
  set(names "")
  set(language_tables "")
  set(language_marks "")
  list(LENGTH languages count)
  if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(at RANGE 0 ${last} 3)
      math(EXPR table_at "${at} + 1")
      math(EXPR mark_at "${at} + 2")
      list(GET languages ${at} language)
      list(GET languages ${table_at} language_table)
      list(GET languages ${mark_at} language_mark)
      list(APPEND names "${language}")
      list(APPEND language_tables "${language_table}")
      list(APPEND language_marks "${language_mark}")
    endforeach()
  endif()
  get_filename_component(language "${table}" NAME_WLE)
  _textbale_general_forms("${language}" general_forms)
  set(tables "")
  set(marks "")
  foreach(form IN LISTS general_forms)
    list(FIND names "${form}" at)
    if(at GREATER_EQUAL 0)
      list(GET language_tables ${at} base_table)
      list(GET language_marks ${at} base_mark)
      list(APPEND tables "${base_table}")
      list(APPEND marks "${base_mark}")
    endif()
  endforeach()
  set(${tables_var} "${tables}" PARENT_SCOPE)
  set(${marks_var} "${marks}" PARENT_SCOPE)
endfunction()

# The more general forms of a language, as the catalog's chain takes them
# after it: sr_RS@latin gives sr@latin, sr_RS, sr; de_AT gives de.
function(_textbale_general_forms language out)
  set(forms "")
  if(language MATCHES "^([A-Za-z0-9]+)([_-][A-Za-z0-9]+)?(\\.[A-Za-z0-9_-]+)?(@[A-Za-z0-9_-]+)?$")
    set(base "${CMAKE_MATCH_1}")
    set(territory "${CMAKE_MATCH_2}")
    set(modifier "${CMAKE_MATCH_4}")
    string(REPLACE "-" "_" territory "${territory}")
    if(modifier AND territory)
      list(APPEND forms "${base}${modifier}" "${base}${territory}")
    endif()
    if(modifier OR territory OR CMAKE_MATCH_3)
      list(APPEND forms "${base}")
    endif()
  endif()
  set(${out} "${forms}" PARENT_SCOPE)
endfunction()
