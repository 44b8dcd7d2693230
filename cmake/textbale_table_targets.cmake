# The targets that textbale_add_tables() makes beside its tables: the
# header of names, the PO files' template and their update, and the
# library of embedded arrays.

# The header of the names file for code: <name>_names.h with the prefix
# <name>_, written by textbale-names into the build tree only when it
# changes, and the target <name>_names whose include folder holds it. The
# names are checked against the original as the header is written.
function(_textbale_add_names name names_file original stamps)
  _textbale_array_name("${name}_" prefix)
  _textbale_reserved_fault("${prefix}" fault)
  if(fault)
    message(FATAL_ERROR "textbale_add_tables(${name}): the names' prefix ${prefix} is ${fault}; "
      "name the call otherwise")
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

# The target <name>_template, built only by name: the original's template,
# <original>.pot, written into the source tree beside it.
function(_textbale_add_template name original names_arguments)
  get_filename_component(original_stem "${original}" NAME_WLE)
  get_filename_component(original_directory "${original}" DIRECTORY)
  get_filename_component(original_name "${original}" NAME)
  add_custom_target(${name}_template
    COMMAND "$<TARGET_FILE:textbale::textbale-po>" template "${original_name}"
      ${names_arguments} -o "${original_directory}/${original_stem}.pot"
    WORKING_DIRECTORY "${original_directory}"
    COMMENT "Writing the template ${original_directory}/${original_stem}.pot"
    VERBATIM)
endfunction()

# The array of one table for <name>_embedded: its source, made from the
# table by textbale-dump, appended to <arrays-var>, and its declarations to
# <declarations-var>. <identifiers-var> holds each name the call's arrays
# take, each followed by the source line that gives it, and takes this
# table's: an array name that is no identifier a compiler takes, or that
# another table gives too, is a configure error at <origin>.
#
#   _textbale_embed_table(<name> <table> <table-name> <origin> <identifiers-var>
#                         <arrays-var> <declarations-var>)
function(_textbale_embed_table name table table_name origin identifiers_var arrays_var
    declarations_var)
  set(identifiers "${${identifiers_var}}")
  _textbale_array_name("${table_name}" id)
  _textbale_identifier_fault("${id}" fault)
  if(fault)
    message(FATAL_ERROR "${origin}: the array name ${id} of ${table_name} is ${fault}; "
      "name the table otherwise")
  endif()
  foreach(identifier "${id}" "${id}_size")
    list(FIND identifiers "${identifier}" taken)
    if(taken GREATER_EQUAL 0)
      math(EXPR owner_index "${taken} + 1")
      list(GET identifiers ${owner_index} owner)
      message(FATAL_ERROR "${origin}: the array name ${identifier} of ${table_name} "
        "is a name that ${owner} gives too; name one of the tables otherwise")
    endif()
  endforeach()
  list(APPEND identifiers "${id}" "${origin}" "${id}_size" "${origin}")
  # The array is C and C++ alike; it is compiled as C++ where the project
  # enables it, else as C.
  get_property(enabled_languages GLOBAL PROPERTY ENABLED_LANGUAGES)
  set(extension .c)
  if(CXX IN_LIST enabled_languages)
    set(extension .cc)
  endif()
  set(array "${CMAKE_CURRENT_BINARY_DIR}/${name}_embedded/${id}${extension}")
  add_custom_command(OUTPUT "${array}"
    COMMAND "${CMAKE_COMMAND}" "-DDUMP=$<TARGET_FILE:textbale::textbale-dump>" "-DID=${id}"
      "-DTABLE=${table}" "-DOUTPUT=${array}"
      -P "${_textbale_tables_dir}/textbale_build_table.cmake"
    COMMAND "${CMAKE_COMMAND}" -E compare_files "${array}" "${array}"
    DEPENDS "${table}" textbale::textbale-dump
    COMMENT "Embedding string table ${table_name}"
    VERBATIM)
  set(arrays "${${arrays_var}}")
  list(APPEND arrays "${array}")
  set(declarations "${${declarations_var}}")
  string(APPEND declarations
    "extern const unsigned char ${id}[];\nextern const size_t ${id}_size;\n")
  set(${identifiers_var} "${identifiers}" PARENT_SCOPE)
  set(${arrays_var} "${arrays}" PARENT_SCOPE)
  set(${declarations_var} "${declarations}" PARENT_SCOPE)
endfunction()

# The static library <name>_embedded of the arrays, and its header
# <name>.h, which declares them.
function(_textbale_add_embedded_library name arrays declarations)
  get_property(enabled_languages GLOBAL PROPERTY ENABLED_LANGUAGES)
  if(NOT C IN_LIST enabled_languages AND NOT CXX IN_LIST enabled_languages)
    message(FATAL_ERROR "textbale_add_tables(${name}): EMBED makes a library of C or C++; "
      "enable one of them in project() or enable_language()")
  endif()
  set(header_directory "${CMAKE_CURRENT_BINARY_DIR}/${name}_embedded/include")
  set(header "${header_directory}/${name}.h")
  string(MAKE_C_IDENTIFIER "${name}" guard)
  string(TOUPPER "${guard}" guard)
  # C and C++ alike: the arrays have C linkage.
  set(text "/* The string tables of ${name}, made by textbale_add_tables(): do not edit. */\n")
  string(APPEND text "#ifndef ${guard}_EMBEDDED_H_\n#define ${guard}_EMBEDDED_H_\n\n")
  string(APPEND text "#include <stddef.h>\n\n#ifdef __cplusplus\nextern \"C\" {\n#endif\n")
  string(APPEND text "${declarations}#ifdef __cplusplus\n}\n#endif\n\n")
  string(APPEND text "#endif /* ${guard}_EMBEDDED_H_ */\n")
  # Written only when it changes, so that its users are not rebuilt.
  _textbale_write_if_changed("${header}" "${text}")
  add_library(${name}_embedded STATIC ${arrays})
  # The tables are made by <name> alone: a build that makes the library's
  # arrays waits for them, so no two jobs make one table at once.
  add_dependencies(${name}_embedded ${name})
  target_include_directories(${name}_embedded PUBLIC "${header_directory}")
  # A shared library may hold the arrays; hidden, they are its own where
  # the program has arrays of the same names.
  set_target_properties(${name}_embedded PROPERTIES POSITION_INDEPENDENT_CODE ON
    C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  # MinGW's linker exports every symbol of a DLL without dllexport.
  if(MINGW)
    target_link_options(${name}_embedded INTERFACE
      "LINKER:--exclude-libs,$<TARGET_LINKER_FILE_NAME:${name}_embedded>")
  endif()
  if(CXX IN_LIST enabled_languages)
    target_compile_features(${name}_embedded PRIVATE cxx_std_11)
  endif()
endfunction()
