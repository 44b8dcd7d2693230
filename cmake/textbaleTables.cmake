# textbale_add_tables(<name> SOURCES <source>... [TRANSLATIONS <po>...]
#                     [NAMES <names>] [FALLBACK ORIGINAL|EMPTY]
#                     [OUTPUT_DIRECTORY <dir>] [REFERENCE <original>] [STRICT]
#                     [COMPLETE] [LF_STRINGS] [EMBED] [ALL] [OUTSIDE_BUILD_TREE]
#                     [OUTPUT_VARIABLE <var>])
#
# Builds a string table file from each string source file, in the build:
#   - the table is the file that the source's line 1 names, taken from
#     OUTPUT_DIRECTORY (default: the current binary directory) when it is
#     relative. Line 1 is read when CMake configures, and again by the build
#     step: an edit of the strings rebuilds the table and never configures
#     again; an edit of the name fails the build once, saying to build again,
#     and the next build configures anew and builds the table of the new name;
#   - a source whose lines end in LF alone fails its step, saying to save it
#     with CR LF line ends; LF_STRINGS builds it as textbale does, each
#     string keeping its LF;
#   - each table holds exactly the table: a table file left from before is
#     written over by textbale, whose same-file check comes first, and made
#     anew when it was longer; a bad source fails the build with textbale's
#     message. No file is removed or emptied before textbale has found that
#     it is not the source;
#   - with REFERENCE, each source other than the original is held against it
#     by textbale-lint --reference in its table's build step: an error fails
#     the build with the lint's lines, warnings are printed, and STRICT makes
#     them fail it too;
#   - NAMES gives the original's names file (REFERENCE, or the first
#     source), checked against it by textbale-names, which writes
#     <name>_names.h with the prefix <name>_ into the build tree; the target
#     <name>_names gives its include folder. The template and the PO tables
#     carry the names, and the lint checks plurals as plurals;
#   - each PO file of TRANSLATIONS gives a table too, built from the source
#     that textbale-po import writes in the build tree, against the original
#     (REFERENCE, or the first source); its name is the original table's
#     with the PO file's base name (de.po, en.tbl: de.tbl). A PO edit
#     rebuilds its table alone, an original edit all of them. An
#     untranslated or fuzzy entry leaves its string empty (FALLBACK EMPTY,
#     the default), for the next language of the catalog's chain, or gives
#     it the original's words (FALLBACK ORIGINAL); COMPLETE fails the build
#     on a string that neither the PO file nor a table of a more general
#     language of the same call translates. The target
#     <name>_template writes the original's template, <original>.pot, into
#     the source tree, only when it is built by name;
#   - <name> is a custom target over the tables, built by default with ALL;
#     OUTPUT_VARIABLE receives the tables' paths;
#   - EMBED also makes the static library <name>_embedded, whose header
#     <name>.h declares for each table
#       extern const unsigned char ID[];  extern const std::size_t ID_size;
#     ID being the table's name as line 1 gives it with each character that
#     is not a letter or digit replaced by _, and __ before a leading digit,
#     as xxd -i names arrays.
# A name that the build cannot carry is a configure error that names the
# source and line: two sources that name one table, a name with a byte order
# mark, control bytes, ';' or '$<', array names that two tables share or that
# are C++ keywords, and a table outside the build tree unless
# OUTSIDE_BUILD_TREE is given or OUTPUT_DIRECTORY puts it there.

set(_textbale_tables_dir "${CMAKE_CURRENT_LIST_DIR}")
include("${CMAKE_CURRENT_LIST_DIR}/textbale_table_name.cmake")

# The keywords of C++, which no array may be named.
set(_textbale_keywords alignas alignof and and_eq asm auto bitand bitor bool break case catch
  char char8_t char16_t char32_t class compl concept const consteval constexpr constinit
  const_cast continue co_await co_return co_yield decltype default delete do double
  dynamic_cast else enum explicit export extern false float for friend goto if inline int long
  mutable namespace new noexcept not not_eq nullptr operator or or_eq private protected public
  register reinterpret_cast requires return short signed sizeof static static_assert
  static_cast struct switch template this thread_local throw true try typedef typeid typename
  union unsigned using virtual void volatile wchar_t while xor xor_eq)
# The macros GCC and Clang predefine on some system that are not reserved
# names, which no array may be named either.
set(_textbale_predefined_macros WIN32 WIN64 WINNT _cdecl _fastcall _stdcall _thiscall hppa i386
  linux m68k mc68000 mips ns32000 pdp11 sparc sun unix vax)

# Why an identifier cannot name an array that every compiler takes, or "":
# a keyword, a name reserved to the compiler (__ or _ and a capital, but
# for __ and a digit, which the arrays of tables named by digits have), or
# a predefined macro.
function(_textbale_identifier_fault id out)
  set(fault "")
  if(id IN_LIST _textbale_keywords)
    set(fault "a C++ keyword")
  elseif(id MATCHES "^(__[^0-9]|_[A-Z])")
    set(fault "reserved to the compiler (it begins with __ or with _ and a capital)")
  elseif(id IN_LIST _textbale_predefined_macros)
    set(fault "a macro that GCC or Clang predefines")
  endif()
  set(${out} "${fault}" PARENT_SCOPE)
endfunction()

# A path as a file system that ignores case compares it.
function(_textbale_comparable path out)
  if(WIN32 OR APPLE)
    string(TOLOWER "${path}" path)
  endif()
  set(${out} "${path}" PARENT_SCOPE)
endfunction()

# Writes content to path unless it holds it already, so that what depends
# on the file is not made again.
function(_textbale_write_if_changed path content)
  set(old "")
  if(EXISTS "${path}")
    file(READ "${path}" old)
  endif()
  if(NOT old STREQUAL content)
    file(WRITE "${path}" "${content}")
  endif()
endfunction()

# The files that CMake and the generators keep in every binary folder.
set(_textbale_build_system_files CMakeCache.txt CMakeFiles cmake_install.cmake
  CTestTestfile.cmake install_manifest.txt CPackConfig.cmake CPackSourceConfig.cmake Makefile
  build.ninja .ninja_deps .ninja_log)

# The longest name of one file a file system takes.
set(_textbale_name_limit 255)

# The name of a table's embedded array, as xxd -i names arrays: each
# character that is no letter or digit replaced by _, and __ before a
# leading digit.
function(_textbale_array_name table_name out)
  string(REGEX REPLACE "[^A-Za-z0-9]" "_" id "${table_name}")
  if(id MATCHES "^[0-9]")
    set(id "__${id}")
  endif()
  set(${out} "${id}" PARENT_SCOPE)
endfunction()

# Sets <error-var> to why the table at <table> would be written over a
# folder that textbale_add_tables() makes, or over a file inside one, or to
# "".
#
#   _textbale_generated_fault(<table> <folders> <error-var>)
function(_textbale_generated_fault table folders error_var)
  set(${error_var} "" PARENT_SCOPE)
  _textbale_comparable("${table}" table)
  foreach(folder IN LISTS folders)
    _textbale_comparable("${folder}" folder)
    cmake_path(IS_PREFIX folder "${table}" NORMALIZE inside)
    if(inside)
      set(${error_var} "the table ${table} would be written over ${folder}, which \
textbale_add_tables() makes" PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

# Sets <error-var> to why the table at <table>, named <table-name> on line
# 1, may not be written by a build, or to "": a folder, a name too long for
# the longest file name the build makes from it (<longest> bytes), a file
# of CMake's or of the generator's in any folder of the build tree, any of
# which may be a binary folder, or one inside the <generated> folders.
#
#   _textbale_table_path_fault(<table> <table-name> <longest> <generated> <error-var>)
function(_textbale_table_path_fault table table_name longest generated error_var)
  set(${error_var} "" PARENT_SCOPE)
  get_filename_component(file_name "${table}" NAME)
  if(table_name MATCHES "(^|/)(\\.|\\.\\.)?$" OR IS_DIRECTORY "${table}")
    set(${error_var} "the table name ${table_name} names a folder, not a file" PARENT_SCOPE)
    return()
  endif()
  if(longest GREATER _textbale_name_limit)
    set(${error_var} "the table name ${file_name} is too long: the build makes a file name of \
${longest} bytes from it, where a file system takes ${_textbale_name_limit}" PARENT_SCOPE)
    return()
  endif()
  cmake_path(IS_PREFIX CMAKE_BINARY_DIR "${table}" NORMALIZE in_build_tree)
  if(NOT in_build_tree)
    return()
  endif()
  cmake_path(RELATIVE_PATH table BASE_DIRECTORY "${CMAKE_BINARY_DIR}" OUTPUT_VARIABLE relative)
  string(REPLACE "/" ";" parts "${relative}")
  _textbale_comparable("${_textbale_build_system_files}" owned)
  foreach(part IN LISTS parts)
    _textbale_comparable("${part}" comparable_part)
    if(comparable_part IN_LIST owned)
      set(${error_var} "the table ${table} would be written over ${part}, which CMake or the \
build tool keeps" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  _textbale_generated_fault("${table}" "${generated}" fault)
  set(${error_var} "${fault}" PARENT_SCOPE)
endfunction()

# The header of the names file for code: <name>_names.h with the prefix
# <name>_, written by textbale-names into the build tree only when it
# changes, and the target <name>_names whose include folder holds it. The
# names are checked against the original as the header is written.
function(_textbale_add_names name names_file original stamps)
  _textbale_array_name("${name}_" prefix)
  if(prefix MATCHES "^(__|_[A-Z])")
    message(FATAL_ERROR "textbale_add_tables(${name}): the names' prefix ${prefix} is reserved to "
      "the compiler (it begins with __ or with _ and a capital); name the call otherwise")
  endif()
  set(include_directory "${CMAKE_CURRENT_BINARY_DIR}/${name}_names/include")
  set(header "${include_directory}/${name}_names.h")
  set(checked "${stamps}/names.checked")
  file(MAKE_DIRECTORY "${include_directory}")
  # The mark is the output; the header, a byproduct whose time changes only
  # with its content, so that what includes it is rebuilt only then.
  add_custom_command(OUTPUT "${checked}" BYPRODUCTS "${header}"
    COMMAND "$<TARGET_FILE:textbale::textbale-names>" --prefix "${prefix}" "${names_file}"
      "${original}" -o "${header}"
    COMMAND "${CMAKE_COMMAND}" -E touch "${checked}"
    DEPENDS "${names_file}" "${original}" textbale::textbale-names
    COMMENT "Checking the names of ${original} and writing ${name}_names.h"
    VERBATIM)
  add_custom_target(${name}_names_header DEPENDS "${checked}")
  add_library(${name}_names INTERFACE)
  target_include_directories(${name}_names INTERFACE "${include_directory}")
  add_dependencies(${name}_names ${name}_names_header)
endfunction()

# The target <name>_update_po, built only by name: every PO file updated
# from the original's template with gettext's msgmerge, which keeps each
# translation on its entry and marks a changed text fuzzy with its previous
# msgid.
function(_textbale_add_update_po name original stamps names_arguments)
  find_program(TEXTBALE_MSGMERGE msgmerge)
  if(NOT TEXTBALE_MSGMERGE)
    add_custom_target(${name}_update_po
      COMMAND "${CMAKE_COMMAND}" -E echo
        "${name}_update_po: msgmerge was not found; install gettext, then configure again"
      COMMAND "${CMAKE_COMMAND}" -E false
      VERBATIM)
    return()
  endif()
  get_filename_component(original_directory "${original}" DIRECTORY)
  get_filename_component(original_name "${original}" NAME)
  set(template "${stamps}/update.pot")
  # Run from the original's folder with its name alone, as <name>_template
  # and the command line do, so that every reference reads en.txt:LINE.
  set(commands COMMAND "$<TARGET_FILE:textbale::textbale-po>" template "${original_name}"
    ${names_arguments} -o "${template}")
  foreach(po IN LISTS ARGN)
    get_filename_component(po "${po}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    list(APPEND commands COMMAND "${TEXTBALE_MSGMERGE}" --quiet --update --previous
      --backup=none "${po}" "${template}")
  endforeach()
  add_custom_target(${name}_update_po ${commands}
    WORKING_DIRECTORY "${original_directory}"
    COMMENT "Updating the PO files of ${name} from ${original}"
    VERBATIM)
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

function(textbale_add_tables name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "EMBED;ALL;STRICT;COMPLETE;OUTSIDE_BUILD_TREE;LF_STRINGS"
    "OUTPUT_DIRECTORY;OUTPUT_VARIABLE;REFERENCE;NAMES;FALLBACK" "SOURCES;TRANSLATIONS")
  if(NOT arg_SOURCES)
    message(FATAL_ERROR "textbale_add_tables(${name}): no SOURCES")
  endif()
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "textbale_add_tables(${name}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(arg_STRICT AND NOT arg_REFERENCE AND NOT arg_TRANSLATIONS)
    message(FATAL_ERROR "textbale_add_tables(${name}): STRICT goes with REFERENCE or TRANSLATIONS")
  endif()
  if(arg_COMPLETE AND NOT arg_TRANSLATIONS)
    message(FATAL_ERROR "textbale_add_tables(${name}): COMPLETE goes with TRANSLATIONS")
  endif()
  # What a PO table holds where its PO file gives no translation: nothing,
  # which leaves the string to the next language of the catalog's chain,
  # as msgfmt leaves it out of a .mo, or the original's words.
  if(DEFINED arg_FALLBACK AND NOT arg_TRANSLATIONS)
    message(FATAL_ERROR "textbale_add_tables(${name}): FALLBACK goes with TRANSLATIONS")
  endif()
  set(fallback empty)
  if(arg_FALLBACK STREQUAL "ORIGINAL")
    set(fallback original)
  elseif(DEFINED arg_FALLBACK AND NOT arg_FALLBACK STREQUAL "EMPTY")
    message(FATAL_ERROR "textbale_add_tables(${name}): FALLBACK is ORIGINAL or EMPTY, "
      "not ${arg_FALLBACK}")
  endif()
  # Each program the call needs, named in the message where it is missing.
  set(needed_programs textbale)
  if(arg_EMBED)
    list(APPEND needed_programs textbale-dump)
  endif()
  if(arg_REFERENCE OR arg_TRANSLATIONS)
    list(APPEND needed_programs textbale-lint)
  endif()
  if(arg_TRANSLATIONS)
    list(APPEND needed_programs textbale-po)
  endif()
  if(arg_NAMES)
    list(APPEND needed_programs textbale-names)
  endif()
  foreach(program IN LISTS needed_programs)
    if(NOT TARGET textbale::${program})
      message(FATAL_ERROR "textbale_add_tables(${name}): textbale::${program} is not known; "
        "find_package(textbale) first")
    endif()
  endforeach()
  set(directory "${CMAKE_CURRENT_BINARY_DIR}")
  if(arg_OUTPUT_DIRECTORY)
    get_filename_component(directory "${arg_OUTPUT_DIRECTORY}" ABSOLUTE
      BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
  endif()
  file(MAKE_DIRECTORY "${directory}")
  set(reference "")
  if(arg_REFERENCE)
    get_filename_component(reference "${arg_REFERENCE}" ABSOLUTE
      BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  set(stamps "${CMAKE_CURRENT_BINARY_DIR}/${name}_tables")
  # What this call makes besides the tables, which no table may be; a table
  # of an earlier call may not be either.
  set(generated "${stamps}" "${CMAKE_CURRENT_BINARY_DIR}/${name}_embedded"
    "${CMAKE_CURRENT_BINARY_DIR}/${CMAKE_STATIC_LIBRARY_PREFIX}${name}_embedded${CMAKE_STATIC_LIBRARY_SUFFIX}")
  get_property(earlier_tables GLOBAL PROPERTY _textbale_tables)
  get_property(earlier_origins GLOBAL PROPERTY _textbale_table_origins)
  foreach(earlier origin IN ZIP_LISTS earlier_tables earlier_origins)
    _textbale_generated_fault("${earlier}" "${generated}" fault)
    if(fault)
      message(FATAL_ERROR "${origin}: ${fault}")
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY _textbale_generated ${generated})
  get_property(generated GLOBAL PROPERTY _textbale_generated)

  # The original that PO files translate: the REFERENCE, or the first
  # source. Each PO file's table is named as the original's, with the PO
  # file's base name: de.po beside en.txt naming en.tbl gives de.tbl.
  set(original "")
  set(original_table_name "")
  list(GET arg_SOURCES 0 original)
  if(reference)
    set(original "${reference}")
  endif()
  get_filename_component(original "${original}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  set(names_file "")
  set(names_arguments "")
  if(arg_NAMES)
    get_filename_component(names_file "${arg_NAMES}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    if(NOT EXISTS "${names_file}")
      message(FATAL_ERROR "textbale_add_tables(${name}): Couldn't open ${arg_NAMES} for input")
    endif()
    set(names_arguments --names "${names_file}")
  endif()
  if(arg_TRANSLATIONS)
    _textbale_table_name("${original}" original_table_name error)
    if(error)
      message(FATAL_ERROR "${original}:1: ${error}")
    endif()
    get_filename_component(original_table_directory "${original_table_name}" DIRECTORY)
    get_filename_component(original_table_extension "${original_table_name}" LAST_EXT)
    get_filename_component(original_stem "${original}" NAME_WLE)
    get_filename_component(original_directory "${original}" DIRECTORY)
    # The template, written into the source tree only when built by name.
    get_filename_component(original_name "${original}" NAME)
    add_custom_target(${name}_template
      COMMAND "$<TARGET_FILE:textbale::textbale-po>" template "${original_name}"
        ${names_arguments} -o "${original_directory}/${original_stem}.pot"
      WORKING_DIRECTORY "${original_directory}"
      COMMENT "Writing the template ${original_directory}/${original_stem}.pot"
      VERBATIM)
    _textbale_add_update_po(${name} "${original}" "${stamps}" "${names_arguments}"
      ${arg_TRANSLATIONS})
  endif()

  # Each table's language, its name without the extension (de_AT.tbl:
  # de_AT), and where its table and its build's mark are: a regional table
  # is judged with the tables of its more general forms, which the chain
  # reaches where it leaves a string empty.
  set(languages "")
  set(language_tables "")
  set(language_marks "")
  if(fallback STREQUAL "empty")
    foreach(source IN LISTS arg_SOURCES arg_TRANSLATIONS)
      get_filename_component(source_path "${source}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
      if(source IN_LIST arg_TRANSLATIONS)
        get_filename_component(language "${source_path}" NAME_WLE)
        set(table_name "${language}${original_table_extension}")
        if(original_table_directory)
          set(table_name "${original_table_directory}/${table_name}")
        endif()
        set(source_path "${stamps}/${language}.txt")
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
      string(MD5 source_key "${source_path}")
      list(APPEND languages "${language}")
      list(APPEND language_tables "${table_name}")
      list(APPEND language_marks "${stamps}/${source_key}.built")
    endforeach()
  endif()

  set(tables "")
  set(built_marks "")
  set(arrays "")
  set(declarations "")
  set(identifiers "")
  foreach(source IN LISTS arg_SOURCES arg_TRANSLATIONS)
    get_filename_component(source_path "${source}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    if(NOT EXISTS "${source_path}")
      message(FATAL_ERROR "textbale_add_tables(${name}): Couldn't open ${source} for input")
    endif()
    set(po_file "")
    if(source IN_LIST arg_TRANSLATIONS)
      set(po_file "${source_path}")
      get_filename_component(po_stem "${source_path}" NAME_WLE)
      set(table_name "${po_stem}${original_table_extension}")
      if(original_table_directory)
        set(table_name "${original_table_directory}/${table_name}")
      endif()
      # The source import writes, in the build tree.
      set(source_path "${stamps}/${po_stem}.txt")
      set(error "")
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
    else()
      _textbale_table_name("${source_path}" table_name error)
    endif()
    if(error)
      message(FATAL_ERROR "${source_path}:1: ${error}")
    endif()
    if(WIN32)
      file(TO_CMAKE_PATH "${table_name}" table_name)
    endif()
    if(IS_ABSOLUTE "${table_name}")
      set(table "${table_name}")
    else()
      set(table "${directory}/${table_name}")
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
    if(arg_EMBED)
      _textbale_array_name("${table_name}" id)
      string(LENGTH "${id}.cc.part" length)
      if(length GREATER longest)
        set(longest ${length})
      endif()
    endif()
    if(po_file)
      string(LENGTH "${po_stem}.txt.part99" length)
      if(length GREATER longest)
        set(longest ${length})
      endif()
    endif()
    _textbale_table_path_fault("${table}" "${table_name}" ${longest} "${generated}" error)
    if(error)
      message(FATAL_ERROR "${source_path}:1: ${error}")
    endif()

    # Whether the table is the source by any name, and where it may be.
    set(identity_source "${source_path}")
    if(po_file)
      set(identity_source "${po_file}")
    endif()
    file(REAL_PATH "${identity_source}" real_source)
    file(REAL_PATH "${table}" real_table)
    _textbale_comparable("${real_source}" real_source)
    _textbale_comparable("${real_table}" real_table)
    if(real_source STREQUAL real_table)
      message(FATAL_ERROR "${source_path}:1: target is the source file itself")
    endif()
    cmake_path(IS_PREFIX CMAKE_BINARY_DIR "${table}" NORMALIZE in_build_tree)
    cmake_path(IS_PREFIX directory "${table}" NORMALIZE in_output_directory)
    if(NOT in_build_tree AND NOT arg_OUTSIDE_BUILD_TREE
       AND NOT (arg_OUTPUT_DIRECTORY AND in_output_directory))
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

    # The name line 1 gave at configure time: the build step compares, and
    # a change to it configures again.
    string(MD5 source_key "${source_path}")
    set(stamp "${stamps}/${source_key}.name")
    _textbale_write_if_changed("${stamp}" "${table_name}")
    if(NOT po_file)
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${stamp}")
    endif()

    set(plain_source "${source_path}")
    # A source saved with LF line ends keeps an LF in every string, which
    # no PO entry matches: the build says so, unless the project asks for
    # such strings.
    set(line_end_arguments "")
    if(NOT po_file AND NOT arg_LF_STRINGS)
      set(line_end_arguments -DCR_LF=ON)
    endif()
    set(po_arguments "")
    set(po_depends "")
    if(po_file)
      set(plain_source "")
      set(po_arguments "-DPO_TOOL=$<TARGET_FILE:textbale::textbale-po>" "-DPO=${po_file}"
        "-DORIGINAL=${original}" "-DTABLE_NAME=${table_name}")
      if(names_file)
        list(APPEND po_arguments "-DNAMES=${names_file}")
        list(APPEND po_depends "${names_file}")
      endif()
      list(APPEND po_arguments "-DFALLBACK=${fallback}")
      if(arg_COMPLETE)
        list(APPEND po_arguments -DCOMPLETE=ON)
      endif()
      list(APPEND po_depends "${po_file}" "${original}" textbale::textbale-po)
    endif()
    # Each translation is held against its original, a PO file's at its own
    # lines; the original, with REFERENCE or TRANSLATIONS, is linted alone.
    set(lint_arguments "")
    set(lint_depends "")
    if(po_file)
      set(lint_arguments "-DLINT=$<TARGET_FILE:textbale::textbale-lint>" "-DREFERENCE=${original}")
      set(lint_depends "${original}" textbale::textbale-lint)
    elseif(reference AND NOT source_path STREQUAL reference)
      set(lint_arguments "-DLINT=$<TARGET_FILE:textbale::textbale-lint>" "-DREFERENCE=${reference}")
      set(lint_depends "${reference}" textbale::textbale-lint)
    elseif((reference OR arg_TRANSLATIONS) AND source_path STREQUAL original)
      set(lint_arguments "-DLINT=$<TARGET_FILE:textbale::textbale-lint>")
      set(lint_depends textbale::textbale-lint)
    endif()
    if(lint_arguments AND arg_STRICT)
      list(APPEND lint_arguments -DSTRICT=ON)
    endif()
    # The names give the plurals, which the lint checks as plurals, and
    # their constants with the prefix that the header of names gives them.
    if(lint_arguments AND names_file)
      _textbale_array_name("${name}_" names_prefix)
      list(APPEND lint_arguments "-DLINT_NAMES=${names_file}" "-DLINT_PREFIX=${names_prefix}")
      list(APPEND lint_depends "${names_file}")
    endif()
    # The tables of this table's more general languages, built first.
    get_filename_component(language "${table}" NAME_WLE)
    _textbale_general_forms("${language}" general_forms)
    set(base_tables "")
    foreach(form IN LISTS general_forms)
      list(FIND languages "${form}" at)
      if(at GREATER_EQUAL 0)
        list(GET language_tables ${at} base_table)
        list(GET language_marks ${at} base_mark)
        list(APPEND base_tables "${base_table}")
        list(APPEND lint_depends "${base_mark}")
      endif()
    endforeach()
    if(lint_arguments AND base_tables)
      string(REPLACE ";" "|" base_list "${base_tables}")
      list(APPEND lint_arguments "-DBASE_TABLES=${base_list}")
    endif()
    # The step's first output is a mark it writes last, once the table is
    # built and checked: a step stopped part-way (a killed build) leaves the
    # mark older than the source, or none, so every generator runs it
    # again, whatever the table file's own time says.
    set(built "${stamps}/${source_key}.built")
    add_custom_command(OUTPUT "${built}" "${table}"
      COMMAND "${CMAKE_COMMAND}" "-DTEXTBALE=$<TARGET_FILE:textbale::textbale>"
        "-DSOURCE=${source_path}" "-DTABLE=${table}" "-DDIRECTORY=${directory}"
        "-DSTAMP=${stamp}" "-DBUILT=${built}" ${lint_arguments} ${po_arguments}
        ${line_end_arguments}
        -P "${_textbale_tables_dir}/textbale_build_table.cmake"
      # A failed step leaves no mark; this finds it missing, and fails.
      COMMAND "${CMAKE_COMMAND}" -E compare_files "${built}" "${built}"
      # The name's record too: newer than a table file of another build
      # that shares the source's time, as a hard link of the source does.
      DEPENDS ${plain_source} ${po_depends} "${stamp}" textbale::textbale ${lint_depends}
        "${_textbale_tables_dir}/textbale_build_table.cmake"
        "${_textbale_tables_dir}/textbale_table_name.cmake"
      COMMENT "Building string table ${table_name}"
      VERBATIM)
    list(APPEND tables "${table}")
    list(APPEND built_marks "${built}")

    if(arg_EMBED)
      _textbale_array_name("${table_name}" id)
      _textbale_identifier_fault("${id}" fault)
      if(fault)
        message(FATAL_ERROR "${source_path}:1: the array name ${id} of ${table_name} is ${fault}; "
          "name the table otherwise")
      endif()
      foreach(identifier "${id}" "${id}_size")
        list(FIND identifiers "${identifier}" taken)
        if(taken GREATER_EQUAL 0)
          math(EXPR owner_index "${taken} + 1")
          list(GET identifiers ${owner_index} owner)
          message(FATAL_ERROR "${source_path}:1: the array name ${identifier} of ${table_name} "
            "is a name that ${owner} gives too; name one of the tables otherwise")
        endif()
      endforeach()
      list(APPEND identifiers "${id}" "${source_path}:1" "${id}_size" "${source_path}:1")
      set(array "${CMAKE_CURRENT_BINARY_DIR}/${name}_embedded/${id}.cc")
      add_custom_command(OUTPUT "${array}"
        COMMAND "${CMAKE_COMMAND}" "-DDUMP=$<TARGET_FILE:textbale::textbale-dump>" "-DID=${id}"
          "-DTABLE=${table}" "-DOUTPUT=${array}"
          -P "${_textbale_tables_dir}/textbale_build_table.cmake"
        COMMAND "${CMAKE_COMMAND}" -E compare_files "${array}" "${array}"
        DEPENDS "${table}" textbale::textbale-dump
        COMMENT "Embedding string table ${table_name}"
        VERBATIM)
      list(APPEND arrays "${array}")
      string(APPEND declarations
        "extern const unsigned char ${id}[];\nextern const std::size_t ${id}_size;\n")
    endif()
  endforeach()

  set(all "")
  if(arg_ALL)
    set(all ALL)
  endif()
  add_custom_target(${name} ${all} DEPENDS ${built_marks} ${tables})
  if(names_file)
    _textbale_add_names(${name} "${names_file}" "${original}" "${stamps}")
    add_dependencies(${name} ${name}_names_header)
  endif()
  if(arg_EMBED)
    set(header_directory "${CMAKE_CURRENT_BINARY_DIR}/${name}_embedded/include")
    set(header "${header_directory}/${name}.h")
    string(MAKE_C_IDENTIFIER "${name}" guard)
    string(TOUPPER "${guard}" guard)
    set(text "// The string tables of ${name}, made by textbale_add_tables(): do not edit.\n")
    string(APPEND text "#ifndef ${guard}_EMBEDDED_H_\n#define ${guard}_EMBEDDED_H_\n\n")
    string(APPEND text "#include <cstddef>\n\n${declarations}\n#endif  // ${guard}_EMBEDDED_H_\n")
    # Written only when it changes, so that its users are not rebuilt.
    _textbale_write_if_changed("${header}" "${text}")
    add_library(${name}_embedded STATIC ${arrays})
    # The tables are made by <name> alone: a build that makes the library's
    # arrays waits for them, so no two jobs make one table at once.
    add_dependencies(${name}_embedded ${name})
    target_include_directories(${name}_embedded PUBLIC "${header_directory}")
    target_compile_features(${name}_embedded PUBLIC cxx_std_11)
  endif()
  if(arg_OUTPUT_VARIABLE)
    set(${arg_OUTPUT_VARIABLE} "${tables}" PARENT_SCOPE)
  endif()
endfunction()
