# The directives that <inttypes.h>'s printf macros stand for in the
# program a project builds, which gettext's %<PRIu64> and the like become
# in its tables: found by compiling a probe with the project's compiler,
# flags and directory definitions, never by running it, so that a cross
# build finds its target's (MinGW's depend on __USE_MINGW_ANSI_STDIO).
#
#   _textbale_inttypes_macros(<out>)
#
# Sets <out> to a file of one "PRIu64 lu" line per macro, written into the
# build tree once for each set of definitions, or to "" where the project
# enables neither C nor C++, or the probe does not build: such a project's
# tables keep the macros as they are written.

function(_textbale_inttypes_macros out)
  set(${out} "" PARENT_SCOPE)
  get_property(languages GLOBAL PROPERTY ENABLED_LANGUAGES)
  if("C" IN_LIST languages)
    set(language C)
    set(extension c)
  elseif("CXX" IN_LIST languages)
    set(language CXX)
    set(extension cpp)
  else()
    return()
  endif()
  # The directory's definitions, as flags; one known only at build time
  # (a generator expression) cannot reach the probe.
  get_directory_property(directory_definitions COMPILE_DEFINITIONS)
  set(definitions "")
  foreach(definition IN LISTS directory_definitions)
    if(NOT definition MATCHES "\\$<")
      list(APPEND definitions "-D${definition}")
    endif()
  endforeach()
  string(MD5 key "${extension};${definitions};${CMAKE_C_FLAGS};${CMAKE_CXX_FLAGS}")
  set(folder "${CMAKE_BINARY_DIR}/textbale_inttypes/${key}")
  set(macros "${folder}/macros.txt")
  if(EXISTS "${macros}")
    set(${out} "${macros}" PARENT_SCOPE)
    return()
  endif()
  # Every printf macro of <inttypes.h>, and what it expands to, in one
  # string that the object keeps whole; | parts them, as ; would part a
  # CMake list.
  set(probe "#include <inttypes.h>\n")
  string(APPEND probe "extern const char textbale_inttypes[];\n")
  string(APPEND probe "const char textbale_inttypes[] = \"TEXTBALE_INTTYPES:\"")
  set(names "")
  foreach(conversion d i o u x X)
    foreach(size 8 16 32 64 LEAST8 LEAST16 LEAST32 LEAST64 FAST8 FAST16 FAST32 FAST64 MAX PTR)
      set(name "PRI${conversion}${size}")
      list(APPEND names "${name}")
      string(APPEND probe "\n  \"${name}=\" ${name} \"|\"")
    endforeach()
  endforeach()
  string(APPEND probe ";\n")
  file(WRITE "${folder}/probe.${extension}" "${probe}")
  set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
  try_compile(built "${folder}/build" SOURCES "${folder}/probe.${extension}"
    COMPILE_DEFINITIONS ${definitions}
    COPY_FILE "${folder}/probe.lib"
    OUTPUT_VARIABLE log)
  if(NOT built)
    message(WARNING "textbale_add_tables(): the probe of <inttypes.h> did not build, so the "
      "tables keep %<PRIu64> and the like as they are written:\n${log}")
    return()
  endif()
  file(STRINGS "${folder}/probe.lib" found REGEX "TEXTBALE_INTTYPES:")
  string(REGEX MATCH "TEXTBALE_INTTYPES:[^\n]*" found "${found}")
  set(lines "# <inttypes.h>'s printf macros as ${CMAKE_${language}_COMPILER} gives them\n")
  foreach(name IN LISTS names)
    if(NOT found MATCHES "[:|]${name}=([^|]*)\\|")
      message(WARNING "textbale_add_tables(): the probe of <inttypes.h> gives no ${name}, so the "
        "tables keep %<PRIu64> and the like as they are written")
      return()
    endif()
    string(APPEND lines "${name} ${CMAKE_MATCH_1}\n")
  endforeach()
  file(WRITE "${macros}" "${lines}")
  set(${out} "${macros}" PARENT_SCOPE)
endfunction()
