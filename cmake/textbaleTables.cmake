# textbale_add_tables(<name> SOURCES <source>... [OUTPUT_DIRECTORY <dir>]
#                     [EMBED] [ALL] [OUTPUT_VARIABLE <var>])
#
# Builds a string table file from each string source file, in the build:
#   - the table is the file that the source's line 1 names, taken from
#     OUTPUT_DIRECTORY (default: the current binary directory) when it is
#     relative; the source is read at configure time, so renaming the table
#     in it configures again;
#   - each table is made anew, empty, before textbale writes it, so that it
#     holds exactly the table; a bad source fails the build with textbale's
#     message and leaves no table;
#   - <name> is a custom target over the tables, built by default with ALL;
#   - OUTPUT_VARIABLE receives the tables' paths;
#   - EMBED also makes the static library <name>_embedded, whose header
#     <name>.h declares for each table
#       extern const unsigned char ID[];  extern const std::size_t ID_size;
#     ID being the table file's name with each character that is not a letter
#     or digit replaced by _, as xxd -i names arrays.

set(_textbale_tables_dir "${CMAKE_CURRENT_LIST_DIR}")

function(textbale_add_tables name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "EMBED;ALL" "OUTPUT_DIRECTORY;OUTPUT_VARIABLE" "SOURCES")
  if(NOT arg_SOURCES)
    message(FATAL_ERROR "textbale_add_tables(${name}): no SOURCES")
  endif()
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "textbale_add_tables(${name}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT TARGET textbale::textbale OR (arg_EMBED AND NOT TARGET textbale::textbale-dump))
    message(FATAL_ERROR "textbale_add_tables(${name}): textbale::textbale is not known; "
      "find_package(textbale) first")
  endif()
  set(directory "${CMAKE_CURRENT_BINARY_DIR}")
  if(arg_OUTPUT_DIRECTORY)
    get_filename_component(directory "${arg_OUTPUT_DIRECTORY}" ABSOLUTE
      BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
  endif()
  file(MAKE_DIRECTORY "${directory}")

  set(tables "")
  set(arrays "")
  set(declarations "")
  foreach(source IN LISTS arg_SOURCES)
    get_filename_component(source_path "${source}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${source_path}")
    # The table's name as textbale takes it: the first run of characters
    # that are not white space on line 1.
    file(READ "${source_path}" head LIMIT 1024)
    string(ASCII 11 vertical_tab)
    string(ASCII 12 form_feed)
    set(blank " \t\r${vertical_tab}${form_feed}")
    string(REGEX MATCH "^[${blank}]*([^${blank}\n]+)" found "${head}")
    if(NOT found)
      message(FATAL_ERROR "${source}:1: no target name")
    endif()
    set(table_name "${CMAKE_MATCH_1}")
    if(IS_ABSOLUTE "${table_name}")
      set(table "${table_name}")
    else()
      set(table "${directory}/${table_name}")
    endif()
    add_custom_command(OUTPUT "${table}"
      COMMAND "${CMAKE_COMMAND}" "-DTEXTBALE=$<TARGET_FILE:textbale::textbale>"
        "-DSOURCE=${source_path}" "-DTABLE=${table}" "-DDIRECTORY=${directory}"
        -P "${_textbale_tables_dir}/textbale_build_table.cmake"
      DEPENDS "${source_path}" textbale::textbale "${_textbale_tables_dir}/textbale_build_table.cmake"
      COMMENT "Building string table ${table_name}"
      VERBATIM)
    list(APPEND tables "${table}")

    if(arg_EMBED)
      string(REGEX REPLACE "[^A-Za-z0-9]" "_" id "${table_name}")
      set(array "${CMAKE_CURRENT_BINARY_DIR}/${name}_embedded/${id}.cc")
      add_custom_command(OUTPUT "${array}"
        COMMAND "${CMAKE_COMMAND}" "-DDUMP=$<TARGET_FILE:textbale::textbale-dump>" "-DID=${id}"
          "-DTABLE=${table}" "-DOUTPUT=${array}"
          -P "${_textbale_tables_dir}/textbale_build_table.cmake"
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
  add_custom_target(${name} ${all} DEPENDS ${tables})
  if(arg_EMBED)
    set(header_directory "${CMAKE_CURRENT_BINARY_DIR}/${name}_embedded/include")
    set(header "${header_directory}/${name}.h")
    string(MAKE_C_IDENTIFIER "${name}" guard)
    string(TOUPPER "${guard}" guard)
    set(text "// The string tables of ${name}, made by textbale_add_tables(): do not edit.\n")
    string(APPEND text "#ifndef ${guard}_EMBEDDED_H_\n#define ${guard}_EMBEDDED_H_\n\n")
    string(APPEND text "#include <cstddef>\n\n${declarations}\n#endif  // ${guard}_EMBEDDED_H_\n")
    # Written only when it changes, so that its users are not rebuilt.
    file(CONFIGURE OUTPUT "${header}" CONTENT "${text}" @ONLY)
    add_library(${name}_embedded STATIC ${arrays})
    target_include_directories(${name}_embedded PUBLIC "${header_directory}")
    target_compile_features(${name}_embedded PUBLIC cxx_std_11)
  endif()
  if(arg_OUTPUT_VARIABLE)
    set(${arg_OUTPUT_VARIABLE} "${tables}" PARENT_SCOPE)
  endif()
endfunction()
