# textbale_add_tables(<name> SOURCES <source>... [TRANSLATIONS <po>...]
#                     [NAMES <names>] [FALLBACK ORIGINAL|EMPTY]
#                     [OUTPUT_DIRECTORY <dir>] [REFERENCE <original>] [STRICT]
#                     [COMPLETE] [LF_STRINGS] [EMBED] [ALL] [OUTSIDE_BUILD_TREE]
#                     [OUTPUT_VARIABLE <var>] [ORIGINAL_LANGUAGE <language>]
#                     [INSTALL_DESTINATION <dir>] [MODULE_DESTINATION <dir>])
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
#     as xxd -i names arrays;
#   - where the project enables C or C++, the static library <name>_catalog,
#     whose header <name>_catalog.h declares
#       textbale_catalog* <name>_catalog_open(const char* languages,
#                                             char* error, size_t error_size);
#     (and with C++ an open into a string_table::Catalog): the original's
#     table embedded in the program (with EMBED every table, and no file is
#     read), the translations named as the original's table with their
#     language for its stem ({lang}.tbl for en.tbl) found in the build
#     folder while the program runs inside the build tree, else in
#     INSTALL_DESTINATION, found from the program's folder
#     (MODULE_DESTINATION, by default CMAKE_INSTALL_BINDIR), and the plural
#     rule that the original's layout record names. The original's language
#     is the stem of its table's name where that is a language (en.tbl),
#     else ORIGINAL_LANGUAGE;
#   - INSTALL_DESTINATION installs the translation tables there.
# A name that the build cannot carry is a configure error that names the
# source and line: two sources that name one table, a name with a byte order
# mark, control bytes, ';' or '$<', array names that two tables share or that
# are C++ keywords, and a table outside the build tree unless
# OUTSIDE_BUILD_TREE is given or OUTPUT_DIRECTORY puts it there.

set(_textbale_tables_dir "${CMAKE_CURRENT_LIST_DIR}")
include("${CMAKE_CURRENT_LIST_DIR}/textbale_inttypes.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/textbale_table_name.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/textbale_table_rules.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/textbale_table_steps.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/textbale_table_targets.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/textbale_catalog_library.cmake")

# The keywords that textbale_add_tables() takes, which the synopsis above
# shows: options, keywords of one value, keywords of a list.
set(_textbale_tables_options EMBED ALL STRICT COMPLETE OUTSIDE_BUILD_TREE LF_STRINGS)
set(_textbale_tables_values OUTPUT_DIRECTORY OUTPUT_VARIABLE REFERENCE NAMES FALLBACK
  ORIGINAL_LANGUAGE INSTALL_DESTINATION MODULE_DESTINATION)
set(_textbale_tables_lists SOURCES TRANSLATIONS)
set(_textbale_tables_keywords ${_textbale_tables_lists} ${_textbale_tables_values}
  ${_textbale_tables_options})

# The faults of the call's arguments, as parsed into arg_*, that need no
# file read, and the programs it needs, which must be known.
macro(_textbale_check_call name)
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
  if(DEFINED arg_FALLBACK AND NOT arg_FALLBACK MATCHES "^(ORIGINAL|EMPTY)$")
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
endmacro()

# What the call <name> makes besides the tables, which no table may be; a
# table of an earlier call may not be either. Sets <generated-var> to what
# every call of the configure so far makes.
function(_textbale_claim_generated name stamps generated_var)
  set(generated "${stamps}" "${CMAKE_CURRENT_BINARY_DIR}/${name}_embedded"
    "${CMAKE_CURRENT_BINARY_DIR}/${CMAKE_STATIC_LIBRARY_PREFIX}${name}_embedded${CMAKE_STATIC_LIBRARY_SUFFIX}")
  _textbale_catalog_generated(${name} catalog_generated)
  list(APPEND generated ${catalog_generated})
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
  set(${generated_var} "${generated}" PARENT_SCOPE)
endfunction()

function(textbale_add_tables name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "${_textbale_tables_options}"
    "${_textbale_tables_values}" "${_textbale_tables_lists}")
  _textbale_check_call(${name})
  set(fallback empty)
  if(arg_FALLBACK STREQUAL "ORIGINAL")
    set(fallback original)
  endif()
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
  _textbale_claim_generated(${name} "${stamps}" generated)

  # The original that PO files translate: the REFERENCE, or the first
  # source. Each PO file's table is named as the original's, with the PO
  # file's base name: de.po beside en.txt naming en.tbl gives de.tbl.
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
  set(original_table_name "")
  if(arg_TRANSLATIONS)
    _textbale_table_name("${original}" original_table_name error)
    if(error)
      message(FATAL_ERROR "${original}:1: ${error}")
    endif()
    _textbale_add_template(${name} "${original}" "${names_arguments}")
    _textbale_add_update_po(${name} "${original}" "${stamps}" "${names_arguments}"
      ${arg_TRANSLATIONS})
  endif()
  set(languages "")
  if(fallback STREQUAL "empty")
    _textbale_language_tables("${arg_SOURCES}" "${arg_TRANSLATIONS}" "${directory}" "${stamps}"
      "${original_table_name}" languages)
  endif()

  # What each table's step takes of the call.
  _textbale_array_name("${name}_" names_prefix)
  set(settings DIRECTORY "${directory}" STAMPS "${stamps}" ORIGINAL "${original}"
    REFERENCE "${reference}" NAMES "${names_file}" PREFIX "${names_prefix}" FALLBACK ${fallback}
    ORIGINAL_TABLE_NAME "${original_table_name}" GENERATED ${generated})
  foreach(flag EMBED STRICT COMPLETE OUTSIDE_BUILD_TREE LF_STRINGS)
    if(arg_${flag})
      list(APPEND settings ${flag})
    endif()
  endforeach()
  if(arg_OUTPUT_DIRECTORY)
    list(APPEND settings OWN_DIRECTORY)
  endif()
  if(arg_TRANSLATIONS)
    list(APPEND settings TRANSLATED)
  endif()

  set(tables "")
  set(table_names "")
  set(built_marks "")
  set(arrays "")
  set(declarations "")
  set(identifiers "")
  foreach(source IN LISTS arg_SOURCES arg_TRANSLATIONS)
    get_filename_component(source_path "${source}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    if(NOT EXISTS "${source_path}" AND source MATCHES "^[A-Z][A-Z_]*$")
      # A keyword misspelt (TRANSLATION, NAME) is taken as a file of the
      # list before it.
      list(JOIN _textbale_tables_keywords ", " keywords)
      message(FATAL_ERROR "textbale_add_tables(${name}): Couldn't open ${source} for input: "
        "a word that is no keyword is taken as a file (the keywords: ${keywords})")
    elseif(NOT EXISTS "${source_path}")
      message(FATAL_ERROR "textbale_add_tables(${name}): Couldn't open ${source} for input")
    endif()
    if(source IN_LIST arg_TRANSLATIONS)
      _textbale_add_po_table(step "${source_path}" "${languages}" ${settings})
    else()
      _textbale_add_source_table(step "${source_path}" "${languages}" ${settings})
    endif()
    list(APPEND tables "${step_table}")
    list(APPEND table_names "${step_name}")
    list(APPEND built_marks "${step_built}")
    if(arg_EMBED)
      _textbale_embed_table(${name} "${step_table}" "${step_name}" "${step_source}:1"
        identifiers arrays declarations)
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
    _textbale_add_embedded_library(${name} "${arrays}" "${declarations}")
  endif()
  set(catalog_settings "")
  foreach(setting ORIGINAL_LANGUAGE INSTALL_DESTINATION MODULE_DESTINATION)
    if(DEFINED arg_${setting})
      list(APPEND catalog_settings ${setting} "${arg_${setting}}")
    endif()
  endforeach()
  if(arg_EMBED)
    list(APPEND catalog_settings EMBED)
  endif()
  _textbale_add_catalog(${name} TABLES ${tables} TABLE_NAMES ${table_names}
    SOURCES ${arg_SOURCES} TRANSLATIONS ${arg_TRANSLATIONS} ORIGINAL "${original}"
    ${catalog_settings})
  if(arg_OUTPUT_VARIABLE)
    set(${arg_OUTPUT_VARIABLE} "${tables}" PARENT_SCOPE)
  endif()
endfunction()
