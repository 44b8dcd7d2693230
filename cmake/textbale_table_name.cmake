# The table's name as textbale takes it from a source's line 1, for
# textbale_add_tables() at configure time and for its build step alike.
#
#   _textbale_table_name(<source> <name-var> <error-var>)
#
# sets <name-var> to the first run of characters that are not white space
# (space, tab, LF, vertical tab, form feed, CR) in line 1's text before its
# first NUL, however many blanks lead it, and <error-var> to what is wrong,
# in textbale's words where textbale has them, or to "" when nothing is.
# The bytes are read as hexadecimal, so that NUL and bytes that CMake
# strings cannot hold are seen as textbale sees them.

function(_textbale_table_name source name_var error_var)
  set(${name_var} "" PARENT_SCOPE)
  # One read takes at most 16383 bytes, as textbale's does.
  file(READ "${source}" hex LIMIT 16383 HEX)
  file(SIZE "${source}" size)
  string(REGEX REPLACE "(..)" "\\1;" pairs "${hex}")
  string(REGEX REPLACE ";$" "" pairs "${pairs}")
  list(FIND pairs "0a" lf)
  if(lf GREATER_EQUAL 0)
    list(SUBLIST pairs 0 ${lf} line)
  elseif(size GREATER 16383)
    set(${error_var} "line longer than 16383 bytes" PARENT_SCOPE)
    return()
  else()
    set(line "${pairs}")
  endif()
  list(FIND line "00" nul)
  if(nul GREATER_EQUAL 0)
    list(SUBLIST line 0 ${nul} line)
  endif()
  if(line MATCHES "^ef;bb;bf")
    set(${error_var} "the file starts with a UTF-8 byte order mark, which textbale takes as part \
of the table file's name; save the source without it" PARENT_SCOPE)
    return()
  endif()
  set(length 0)
  set(name "")
  foreach(pair IN LISTS line)
    if(pair MATCHES "^(20|09|0b|0c|0d)$")
      if(length GREATER 0)
        break()
      endif()
    else()
      if(pair MATCHES "^(0.|1.|7f)$")
        set(${error_var} "the table name holds the control byte 0x${pair}" PARENT_SCOPE)
        return()
      endif()
      if(pair STREQUAL "3b")
        set(${error_var} "the table name holds a ';', which a CMake build cannot carry" PARENT_SCOPE)
        return()
      endif()
      math(EXPR length "${length} + 1")
      if(length LESS_EQUAL 255)
        math(EXPR code "0x${pair}")
        string(ASCII ${code} character)
        string(APPEND name "${character}")
      endif()
    endif()
  endforeach()
  if(length EQUAL 0)
    set(${error_var} "no target name" PARENT_SCOPE)
    return()
  endif()
  if(length GREATER 255)
    set(${error_var} "target name longer than 255 characters" PARENT_SCOPE)
    return()
  endif()
  _textbale_name_fault("${name}" fault)
  if(fault)
    set(${error_var} "${fault}" PARENT_SCOPE)
    return()
  endif()
  set(${name_var} "${name}" PARENT_SCOPE)
  set(${error_var} "" PARENT_SCOPE)
endfunction()

# Sets <error-var> to what in a table name the generators cannot spell, or
# to "": '$' (Ninja's escape, and Make's), '#', '=', '%', '<', '>', '|', a
# backslash where it is no folder separator, and a ':' other than a Windows
# drive's. The name holds no ';' or control byte, which are refused before
# it is a CMake string.
#
#   _textbale_name_fault(<name> <error-var>)
function(_textbale_name_fault name error_var)
  set(fault "")
  set(rest "${name}")
  if(CMAKE_HOST_WIN32)
    string(REGEX REPLACE "^[A-Za-z]:" "" rest "${rest}")
  endif()
  if(rest MATCHES "([$#=%<>|:])")
    set(fault "the table name holds a '${CMAKE_MATCH_1}', which a CMake build cannot carry")
  elseif(NOT CMAKE_HOST_WIN32 AND rest MATCHES "\\\\")
    set(fault "the table name holds a '\\', which a CMake build cannot carry")
  endif()
  set(${error_var} "${fault}" PARENT_SCOPE)
endfunction()
