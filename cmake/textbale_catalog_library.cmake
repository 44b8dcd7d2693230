# The catalog that textbale_add_tables() gives a program of C or C++: the
# static library <name>_catalog, whose header <name>_catalog.h declares
# <name>_catalog_open(), which opens the chain of the user's languages with
# the original's table embedded in the program and the translations found
# where the program runs, and with NAMES the original's index by text, by
# which it serves gettext()'s calls; and the installation of those
# translations.

# The folder that the library's code and header are written in, which no
# table may be.
function(_textbale_catalog_generated name out)
  set(${out} "${CMAKE_CURRENT_BINARY_DIR}/${name}_catalog"
    "${CMAKE_CURRENT_BINARY_DIR}/${CMAKE_STATIC_LIBRARY_PREFIX}${name}_catalog${CMAKE_STATIC_LIBRARY_SUFFIX}"
    PARENT_SCOPE)
endfunction()

# Whether text is a language as a table's name gives it and the catalog
# puts it for {lang}: a language of two or three small letters, then
# _REGION or _Script parts and one @modifier (en, de_AT, sr@latin). A name
# such as messages is none.
function(_textbale_language_tag text out)
  if(text MATCHES "^[a-z][a-z][a-z]?(_[A-Za-z0-9]+)*(@[A-Za-z0-9]+)?$")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# text as the body of a C string literal: '\', '"' and '?' (no trigraph
# under -std=c99) escaped, and each control byte, which a folder's name may
# hold and whose newline would end the literal, as three octal digits, so
# that no digit after it is read into it.
function(_textbale_c_string text out)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "?" "\\?" text "${text}")
  foreach(code RANGE 1 31)
    string(ASCII ${code} byte)
    string(FIND "${text}" "${byte}" at)
    if(at GREATER_EQUAL 0)
      math(EXPR high "${code} / 8")
      math(EXPR low "${code} % 8")
      string(REPLACE "${byte}" "\\0${high}${low}" text "${text}")
    endif()
  endforeach()
  string(ASCII 127 byte)
  string(REPLACE "${byte}" "\\177" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# A prefix inside the build tree makes an installed program one of that
# tree, which reads the build's tables and never those installed with it:
# a CI's cmake --install build --prefix build/stage. Only the configured
# prefix can be told here; the reference says so of one given at install.
function(_textbale_prefix_in_build_tree name)
  get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE BASE_DIR "${CMAKE_BINARY_DIR}")
  get_filename_component(real_prefix "${prefix}" REALPATH)
  get_filename_component(real_tree "${CMAKE_BINARY_DIR}" REALPATH)
  foreach(tree IN ITEMS "${CMAKE_BINARY_DIR}" "${real_tree}")
    foreach(folder IN ITEMS "${prefix}" "${real_prefix}")
      string(FIND "${folder}/" "${tree}/" at)
      if(at EQUAL 0)
        message(WARNING "textbale_add_tables(${name}): CMAKE_INSTALL_PREFIX "
          "${CMAKE_INSTALL_PREFIX} lies inside the build tree ${CMAKE_BINARY_DIR}: a program "
          "installed there reads the build's tables, never those installed with it; install "
          "outside the build tree")
        return()
      endif()
    endforeach()
  endforeach()
endfunction()

# The path from the module's installed folder to the tables', both as the
# call gives them: relative to the prefix, which an installation may move,
# so the path between them holds wherever it lies. An absolute folder of
# the tables is taken as it is; a module's absolute folder cannot follow a
# prefix, so the tables' folder under the configured prefix is taken.
function(_textbale_installed_relative module_destination tables_destination out)
  if(IS_ABSOLUTE "${tables_destination}")
    set(relative "${tables_destination}")
  elseif(IS_ABSOLUTE "${module_destination}")
    set(relative "${CMAKE_INSTALL_PREFIX}/${tables_destination}")
  else()
    file(RELATIVE_PATH relative "/prefix/${module_destination}" "/prefix/${tables_destination}")
  endif()
  set(${out} "${relative}" PARENT_SCOPE)
endfunction()

# The catalog of the call <name>, and the installation of its translations.
#
#   _textbale_add_catalog(<name> TABLES <table>... TABLE_NAMES <line-1 name>...
#     SOURCES <source>... TRANSLATIONS <po>... ORIGINAL <original>
#     [ORIGINAL_LANGUAGE <language>] [INSTALL_DESTINATION <dir>]
#     [MODULE_DESTINATION <dir>] [EMBED])
#
# TABLES and TABLE_NAMES are the call's tables in the order of SOURCES and
# then TRANSLATIONS. The original's language is ORIGINAL_LANGUAGE, else the
# stem of its table's name where that is a language (en.tbl: en); the
# chain's pattern is the original table's name with that stem as {lang},
# in the folder where the original's table is built, and each translation
# that the pattern does not find is a configure warning. Where the project
# enables neither C nor C++ no library is made; the tables are installed
# all the same.
function(_textbale_add_catalog name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "EMBED"
    "ORIGINAL;ORIGINAL_LANGUAGE;INSTALL_DESTINATION;MODULE_DESTINATION"
    "TABLES;TABLE_NAMES;SOURCES;TRANSLATIONS")
  get_property(enabled_languages GLOBAL PROPERTY ENABLED_LANGUAGES)
  set(library FALSE)
  if(C IN_LIST enabled_languages OR CXX IN_LIST enabled_languages)
    set(library TRUE)
  endif()
  if(NOT library AND NOT arg_INSTALL_DESTINATION)
    return()
  endif()
  if(arg_MODULE_DESTINATION AND NOT arg_INSTALL_DESTINATION)
    message(FATAL_ERROR "textbale_add_tables(${name}): MODULE_DESTINATION goes with "
      "INSTALL_DESTINATION")
  endif()
  if(arg_INSTALL_DESTINATION AND arg_EMBED)
    message(FATAL_ERROR "textbale_add_tables(${name}): INSTALL_DESTINATION installs the tables "
      "that the catalog reads, and with EMBED it reads none")
  endif()

  # The original's table: the one of the source that is the original.
  set(original_index -1)
  set(index 0)
  foreach(source IN LISTS arg_SOURCES)
    get_filename_component(source "${source}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    if(source STREQUAL arg_ORIGINAL)
      set(original_index ${index})
      break()
    endif()
    math(EXPR index "${index} + 1")
  endforeach()
  if(original_index LESS 0)
    if(arg_INSTALL_DESTINATION OR arg_ORIGINAL_LANGUAGE)
      message(FATAL_ERROR "textbale_add_tables(${name}): the catalog embeds the original's table, "
        "and ${arg_ORIGINAL} is none of SOURCES")
    endif()
    return()
  endif()
  list(GET arg_TABLES ${original_index} original_table)
  list(GET arg_TABLE_NAMES ${original_index} original_name)
  get_filename_component(folder "${original_table}" DIRECTORY)
  get_filename_component(original_stem "${original_table}" NAME_WLE)
  get_filename_component(extension "${original_table}" LAST_EXT)

  set(language "${arg_ORIGINAL_LANGUAGE}")
  if(language)
    _textbale_language_tag("${language}" tag)
    if(NOT tag)
      message(FATAL_ERROR "textbale_add_tables(${name}): ORIGINAL_LANGUAGE ${language} is no "
        "language such as en or pt_BR")
    endif()
  else()
    _textbale_language_tag("${original_stem}" tag)
    if(tag)
      set(language "${original_stem}")
    elseif(arg_INSTALL_DESTINATION)
      message(FATAL_ERROR "textbale_add_tables(${name}): the original's table ${original_name} "
        "does not name its language as en.tbl does; give ORIGINAL_LANGUAGE")
    else()
      # No catalog can be made; a project that wants one is told so by the
      # documentation and by the target it lacks.
      return()
    endif()
  endif()
  set(pattern "{lang}${extension}")

  # The translations the pattern finds, each with its language and array.
  set(languages "")
  set(found_tables "")
  set(found_names "")
  set(index 0)
  list(LENGTH arg_TABLES table_count)
  set(origins ${arg_SOURCES} ${arg_TRANSLATIONS})
  foreach(table table_name origin IN ZIP_LISTS arg_TABLES arg_TABLE_NAMES origins)
    if(index EQUAL original_index)
      math(EXPR index "${index} + 1")
      continue()
    endif()
    math(EXPR index "${index} + 1")
    get_filename_component(table_folder "${table}" DIRECTORY)
    get_filename_component(stem "${table}" NAME_WLE)
    get_filename_component(table_extension "${table}" LAST_EXT)
    _textbale_language_tag("${stem}" tag)
    if(NOT tag OR NOT table_folder STREQUAL folder OR NOT table_extension STREQUAL extension
       OR stem STREQUAL language)
      message(WARNING "textbale_add_tables(${name}): ${origin} gives ${table_name}, which the "
        "catalog, looking for ${pattern} beside ${original_name}, does not find")
      continue()
    endif()
    list(APPEND languages "${stem}")
    list(APPEND found_tables "${table}")
    list(APPEND found_names "${table_name}")
  endforeach()

  set(installed_relative "")
  if(arg_INSTALL_DESTINATION)
    # An absolute folder lies outside the prefix an installation takes
    # (cmake --install --prefix, a package's root); it is most often a
    # variable left empty, ${CMAKE_INSTALL_DATADIR} before
    # include(GNUInstallDirs).
    if(IS_ABSOLUTE "${arg_INSTALL_DESTINATION}")
      message(WARNING "textbale_add_tables(${name}): INSTALL_DESTINATION ${arg_INSTALL_DESTINATION} "
        "is absolute: the tables are installed there, outside whatever prefix the installation "
        "takes; a folder relative to the prefix (share/${PROJECT_NAME}) goes with it "
        "(is a variable empty? CMAKE_INSTALL_DATADIR wants include(GNUInstallDirs))")
    endif()
    install(FILES ${found_tables} DESTINATION "${arg_INSTALL_DESTINATION}")
  endif()
  # GNUInstallDirs wants a language enabled, as the library does.
  if(arg_INSTALL_DESTINATION AND library)
    set(module_destination "${arg_MODULE_DESTINATION}")
    if(NOT module_destination)
      if(NOT DEFINED CMAKE_INSTALL_BINDIR)
        include(GNUInstallDirs)
      endif()
      set(module_destination "${CMAKE_INSTALL_BINDIR}")
    endif()
    _textbale_installed_relative("${module_destination}" "${arg_INSTALL_DESTINATION}"
      installed_relative)
  endif()
  if(library)
    _textbale_catalog_library(${name} "${original_table}" "${original_name}" "${language}"
      "${pattern}" "${folder}" "${languages}" "${found_tables}" "${found_names}"
      "${arg_EMBED}" "${arg_INSTALL_DESTINATION}" "${installed_relative}")
  endif()
endfunction()

# The library <name>_catalog: its header and its code, compiled as C++
# where the project enables it (which gives the C++ open too), else as C.
function(_textbale_catalog_library name original_table original_name language pattern folder
    languages tables table_names embed installs installed_relative)
  _textbale_array_name("${name}_" prefix)
  _textbale_reserved_fault("${prefix}" fault)
  if(fault)
    message(FATAL_ERROR "textbale_add_tables(${name}): the catalog's prefix ${prefix} is "
      "${fault}; name the call otherwise")
  endif()
  get_property(enabled_languages GLOBAL PROPERTY ENABLED_LANGUAGES)
  set(cxx FALSE)
  set(extension .c)
  if(CXX IN_LIST enabled_languages)
    set(cxx TRUE)
    set(extension .cc)
  endif()
  set(directory "${CMAKE_CURRENT_BINARY_DIR}/${name}_catalog")
  set(header_directory "${directory}/include")
  set(header "${header_directory}/${name}_catalog.h")
  set(source "${directory}/${name}_catalog${extension}")
  string(MAKE_C_IDENTIFIER "${name}" guard)
  string(TOUPPER "${guard}" guard)

  # The tables the program holds: the original's, and with EMBED each
  # translation's, as <name>_embedded's arrays.
  set(sources "${source}")
  _textbale_array_name("${original_name}" original_id)
  set(embedded_languages "${language}")
  set(embedded_ids "${original_id}")
  if(embed)
    foreach(table_language table_name IN ZIP_LISTS languages table_names)
      _textbale_array_name("${table_name}" id)
      list(APPEND embedded_languages "${table_language}")
      list(APPEND embedded_ids "${id}")
    endforeach()
  else()
    file(MAKE_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/${name}_embedded")
    set(identifiers "")
    set(arrays "")
    set(declarations "")
    _textbale_embed_table(${name} "${original_table}" "${original_name}"
      "textbale_add_tables(${name})" identifiers arrays declarations)
    list(APPEND sources ${arrays})
  endif()
  list(LENGTH embedded_ids embedded_count)

  # The original's index by text, where its step writes one (with NAMES):
  # embedded beside the original, and taken by the open, so that the
  # program's gettext() calls are served with nothing more.
  string(MD5 table_key "${original_table}")
  get_property(text_index GLOBAL PROPERTY _textbale_text_index_${table_key})
  set(index_id "${prefix}catalog_text_index")
  set(index_code "")
  set(index_cxx_code "")
  set(index_declaration "")
  if(text_index)
    set(index_array "${directory}/${name}_text_index${extension}")
    add_custom_command(OUTPUT "${index_array}"
      COMMAND "${CMAKE_COMMAND}" "-DINDEX=${text_index}" "-DID=${index_id}"
        "-DOUTPUT=${index_array}" -P "${_textbale_tables_dir}/textbale_build_table.cmake"
      DEPENDS "${text_index}" "${_textbale_tables_dir}/textbale_build_table.cmake"
      COMMENT "Embedding the text index of ${original_name}"
      VERBATIM)
    list(APPEND sources "${index_array}")
    set(index_declaration
      "extern const unsigned char ${index_id}[];\nextern const size_t ${index_id}_size;\n")
    # An index refused leaves the catalog serving by index alone, as one
    # without NAMES does.
    string(CONCAT index_code "  if (catalog != NULL) {\n"
      "    textbale_catalog_use_text_index(catalog, ${index_id}, ${index_id}_size, NULL, 0);\n"
      "  }\n")
    string(CONCAT index_cxx_code "  string_table::CatalogError refused;\n"
      "  string_table::catalog_use_text_index(catalog, ${index_id}, ${index_id}_size, &refused);\n")
  endif()

  set(by_text "")
  if(text_index)
    set(by_text ",\n * and the index that finds the original's strings by their text")
  endif()
  set(c_prototype "textbale_catalog* ${prefix}catalog_open(const char* languages, char* error, size_t error_size)")
  set(cxx_prototype "bool ${prefix}catalog_open(const char* languages, string_table::Catalog* catalog,\n    string_table::CatalogError* error)")
  set(text "/* The catalog of ${name}, made by textbale_add_tables(): do not edit. */\n")
  string(APPEND text "#ifndef ${guard}_CATALOG_H_\n#define ${guard}_CATALOG_H_\n\n")
  string(APPEND text "#include <stddef.h>\n\n#include <textbale/catalog.h>\n\n")
  string(APPEND text "#ifdef __cplusplus\nextern \"C\" {\n#endif\n\n")
  string(APPEND text "/* Opens the catalog of ${name} for the colon list languages (NULL: the\n"
    " * user's): the original's strings, which the program holds, and each\n"
    " * translation found where the program runs, with its plural rule${by_text}. A\n"
    " * translation missing or refused is passed by. NULL, with the reason in\n"
    " * error, only where memory fails. Close it with textbale_catalog_close. */\n")
  string(APPEND text "${c_prototype};\n\n#ifdef __cplusplus\n}\n")
  if(cxx)
    string(APPEND text "\n// The same in C++, into *catalog; false, with error filled, only where\n"
      "// the original cannot be opened. Close it with string_table::close_catalog.\n"
      "${cxx_prototype};\n")
  endif()
  string(APPEND text "#endif\n\n#endif /* ${guard}_CATALOG_H_ */\n")
  _textbale_write_if_changed("${header}" "${text}")

  # Where the tables lie: the build's folder inside its build tree, else
  # the folder installed beside the program, or none.
  set(folder_code "")
  if(NOT embed)
    _textbale_prefix_in_build_tree(${name})
    _textbale_c_string("${CMAKE_BINARY_DIR}" build_tree)
    _textbale_c_string("${folder}" build_folder)
    set(relative "NULL")
    if(installs)
      _textbale_c_string("${installed_relative}" relative)
      set(relative "\"${relative}\"")
    endif()
    string(CONCAT folder_code "  if (textbale_tables_folder(${original_id}, \"${build_tree}\",\n"
      "                             \"${build_folder}\",\n"
      "                             ${relative}, folder, sizeof folder) != 0) {\n"
      "    found = folder;\n  }\n")
  endif()
  _textbale_c_string("${pattern}" pattern_text)

  set(code "/* The catalog of ${name}, made by textbale_add_tables(): do not edit. */\n")
  string(APPEND code "#include \"${name}_catalog.h\"\n\n#include <textbale/catalog_location.h>\n\n")
  string(APPEND code "#ifdef __cplusplus\nextern \"C\" {\n#endif\n")
  foreach(id IN LISTS embedded_ids)
    string(APPEND code "extern const unsigned char ${id}[];\nextern const size_t ${id}_size;\n")
  endforeach()
  string(APPEND code "${index_declaration}")
  string(APPEND code "#ifdef __cplusplus\n}\n#endif\n\n")
  string(APPEND code "${c_prototype} {\n  textbale_embedded_table tables[${embedded_count}];\n")
  string(APPEND code "  char folder[4096];\n  const char* found = NULL;\n")
  string(APPEND code "  textbale_catalog* catalog;\n  unsigned rule_index;\n")
  set(at 0)
  foreach(table_language id IN ZIP_LISTS embedded_languages embedded_ids)
    string(APPEND code "  tables[${at}].language = \"${table_language}\";\n"
      "  tables[${at}].bytes = ${id};\n  tables[${at}].size = ${id}_size;\n")
    math(EXPR at "${at} + 1")
  endforeach()
  string(APPEND code "${folder_code}")
  string(APPEND code "  (void)folder;\n")
  string(APPEND code "  catalog = textbale_catalog_open_embedded(found, \"${pattern_text}\", languages, "
    "\"${language}\",\n                                           tables, ${embedded_count}, error, error_size);\n"
    "  if (catalog != NULL && textbale_catalog_recorded_plural_rule(catalog, &rule_index)) {\n"
    "    textbale_catalog_use_plural_rule(catalog, rule_index);\n  }\n${index_code}"
    "  return catalog;\n}\n")
  if(cxx)
    string(APPEND code "\n${cxx_prototype} {\n  const string_table::EmbeddedTable tables[] = {\n")
    foreach(table_language id IN ZIP_LISTS embedded_languages embedded_ids)
      string(APPEND code "      {\"${table_language}\", ${id}, ${id}_size},\n")
    endforeach()
    string(APPEND code "  };\n  char folder[4096];\n  const char* found = NULL;\n"
      "  std::int32_t rule_index;\n${folder_code}  (void)folder;\n"
      "  if (!string_table::open_catalog(found, \"${pattern_text}\", languages, \"${language}\", "
      "tables,\n                                  ${embedded_count}, catalog, error)) {\n"
      "    return false;\n  }\n"
      "  if (string_table::catalog_recorded_plural_rule(*catalog, &rule_index)) {\n"
      "    string_table::catalog_use_plural_rule(catalog, rule_index);\n  }\n${index_cxx_code}"
      "  return true;\n}\n")
  endif()
  _textbale_write_if_changed("${source}" "${code}")

  # Built where a program links it, so that a project that does not use it
  # builds as before.
  add_library(${name}_catalog STATIC EXCLUDE_FROM_ALL ${sources})
  # The original's table is made by <name> alone, as the translations the
  # program reads in its build tree.
  add_dependencies(${name}_catalog ${name})
  target_include_directories(${name}_catalog PUBLIC "${header_directory}")
  target_link_libraries(${name}_catalog PUBLIC textbale::string_table)
  # A shared library may hold the catalog, and find its tables from where it
  # lies: its open and arrays are hidden, so that where the program, or
  # another library, has a catalog of the same name, each keeps its own.
  set_target_properties(${name}_catalog PROPERTIES POSITION_INDEPENDENT_CODE ON
    C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  # MinGW's linker has no hidden symbols to honour: a DLL without
  # dllexport exports every symbol it links, and a program that links that
  # DLL's import library ahead of its own catalog would call the DLL's open.
  if(MINGW)
    set(archives "$<TARGET_LINKER_FILE_NAME:${name}_catalog>")
    string(APPEND archives ":$<TARGET_LINKER_FILE_NAME:textbale::string_table>")
    target_link_options(${name}_catalog INTERFACE "LINKER:--exclude-libs,${archives}")
  endif()
  if(embed)
    target_link_libraries(${name}_catalog PRIVATE ${name}_embedded)
  endif()
endfunction()
