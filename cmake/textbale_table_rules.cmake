# The rules that textbale_add_tables() holds a table's name and path to when
# it configures: what a C++ array may be named, where a table may be
# written, and how a path compares on the file system at hand.

# The keywords of C++ and the macros GCC and Clang predefine that are not
# reserved names, none of which an array may be named: the one list that
# the tools' own check of names includes, installed beside this file.
file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/textbale_identifier_words.def" _textbale_keywords
  REGEX "^TEXTBALE_CXX_KEYWORD\\(\"[A-Za-z0-9_]+\"\\)$")
list(TRANSFORM _textbale_keywords REPLACE "^TEXTBALE_CXX_KEYWORD\\(\"([A-Za-z0-9_]+)\"\\)$" "\\1")
file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/textbale_identifier_words.def" _textbale_predefined_macros
  REGEX "^TEXTBALE_PREDEFINED_MACRO\\(\"[A-Za-z0-9_]+\"\\)$")
list(TRANSFORM _textbale_predefined_macros
  REPLACE "^TEXTBALE_PREDEFINED_MACRO\\(\"([A-Za-z0-9_]+)\"\\)$" "\\1")

# The files that CMake and the generators keep in every binary folder.
set(_textbale_build_system_files CMakeCache.txt CMakeFiles cmake_install.cmake
  CTestTestfile.cmake install_manifest.txt CPackConfig.cmake CPackSourceConfig.cmake Makefile
  build.ninja .ninja_deps .ninja_log)

# The longest name of one file a file system takes.
set(_textbale_name_limit 255)

# Why an identifier is reserved to the compiler, or "": it begins with __
# or with _ and a capital; with DIGITS, __ and a digit is allowed, as the
# arrays of tables named by digits have it.
#
#   _textbale_reserved_fault(<identifier> <error-var> [DIGITS])
function(_textbale_reserved_fault id out)
  set(pattern "^(__|_[A-Z])")
  if(ARGN STREQUAL "DIGITS")
    set(pattern "^(__[^0-9]|_[A-Z])")
  endif()
  set(fault "")
  if(id MATCHES "${pattern}")
    set(fault "reserved to the compiler (it begins with __ or with _ and a capital)")
  endif()
  set(${out} "${fault}" PARENT_SCOPE)
endfunction()

# Why an identifier cannot name an array that every compiler takes, or "":
# a keyword, a name reserved to the compiler, or a predefined macro.
function(_textbale_identifier_fault id out)
  _textbale_reserved_fault("${id}" reserved DIGITS)
  set(fault "")
  if(id IN_LIST _textbale_keywords)
    set(fault "a C++ keyword")
  elseif(reserved)
    set(fault "${reserved}")
  elseif(id IN_LIST _textbale_predefined_macros)
    set(fault "a macro that GCC or Clang predefines")
  endif()
  set(${out} "${fault}" PARENT_SCOPE)
endfunction()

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
