# Holds the catalog's plurals against glibc's ngettext(): tables with
# names built from PO files by textbale_add_tables() against an installed
# textbale, and .mo files that msgfmt -c makes of the same PO files, read
# by each program under a table of language chains. Each form, for each
# count from 0 to 2^64 - 1, must be the one ngettext() gives.
#   cmake -DPREFIX=... -DSOURCE_DIR=... -DWORK_DIR=... -DGENERATOR=... -DCC=...
#         -DC_FLAGS=... -DCXX=... -DCXX_FLAGS=... -P gettext_plurals_test.cmake
# Prints "skipped: ..." and succeeds where gettext's msgfmt is missing.

include("${CMAKE_CURRENT_LIST_DIR}/test_helpers.cmake")

start_gettext_project(gettext_plurals)
file(GLOB po_files RELATIVE "${project}" "${project}/*.po")
foreach(po IN LISTS po_files)
  string(REGEX REPLACE "\\.po$" "" language "${po}")
  file(MAKE_DIRECTORY "${WORK_DIR}/locale/${language}/LC_MESSAGES")
  run("${msgfmt}" -c -o "${WORK_DIR}/locale/${language}/LC_MESSAGES/messages.mo"
    "${project}/${po}")
endforeach()

build_gettext_project()

# Austrian German's plurals are fuzzy or empty: German's stand in, whole.
set(chains de de_AT de_AT:de de_AT:ru ru ru:de pl sl ar ar:de ja ja:ru fr fr:de xx:pl "")
set(compared 0)
foreach(chain IN LISTS chains)
  set(environment "LANGUAGE=${chain}" LC_ALL=C.UTF-8)
  run(${CMAKE_COMMAND} -E env --unset=LANG --unset=LC_MESSAGES ${environment}
    "${build}/gettext_plurals" "${WORK_DIR}/locale")
  set(expected "${output}")
  run(${CMAKE_COMMAND} -E env --unset=LANG --unset=LC_MESSAGES ${environment}
    "${build}/catalog_plurals" "${build}")
  if(NOT output STREQUAL expected)
    message(FATAL_ERROR "LANGUAGE=${chain}: the catalog gives\n${output}\n"
      "where ngettext() gives\n${expected}")
  endif()
  math(EXPR compared "${compared} + 1")
endforeach()
# A check that the programs differ where they should.
run(${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 LANGUAGE=sl "${build}/catalog_plurals" "${build}")
expect_in("${output}" "msg_files 101 %llu datoteka\n")
expect_in("${output}" "msg_folders 5 %llu folders deleted\n")
message(STATUS "the catalog gives the plurals ngettext() gives under ${compared} language chains")
