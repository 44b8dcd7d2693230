# Holds the catalog against glibc's gettext(): tables built from PO files
# by textbale_add_tables() against an installed textbale, and .mo files
# that msgfmt makes of the same PO files, read by each program under a
# table of environments. Each string must be the one gettext() gives.
#   cmake -DPREFIX=... -DSOURCE_DIR=... -DWORK_DIR=... -DGENERATOR=... -DCC=...
#         -DC_FLAGS=... -DCXX=... -DCXX_FLAGS=... -P gettext_differential_test.cmake
# Prints "skipped: ..." and succeeds where gettext's msgfmt is missing.

include("${CMAKE_CURRENT_LIST_DIR}/test_helpers.cmake")

start_gettext_project(gettext_differential)

set(strings Open Save Quit Help About OK "File %s not found" Cancel)
set(original "en.tbl\r\n8\r\n")
foreach(string IN LISTS strings)
  string(APPEND original "${string}\r\n")
endforeach()
file(WRITE "${project}/en.txt" "${original}")

# A PO file of pairs msgid=msgstr; a msgstr that starts with ~ is fuzzy.
function(write_po language)
  set(text "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n")
  string(APPEND text "\"Language: ${language}\\n\"\n")
  foreach(pair IN LISTS ARGN)
    string(REGEX MATCH "^([^=]*)=(.*)$" matched "${pair}")
    set(id "${CMAKE_MATCH_1}")
    set(translation "${CMAKE_MATCH_2}")
    string(APPEND text "\n")
    if(translation MATCHES "^~")
      string(SUBSTRING "${translation}" 1 -1 translation)
      string(APPEND text "#, fuzzy\n")
    endif()
    if(id MATCHES "%s")
      string(APPEND text "#, c-format\n")
    endif()
    string(APPEND text "msgid \"${id}\"\nmsgstr \"${translation}\"\n")
  endforeach()
  file(WRITE "${project}/${language}.po" "${text}")
  file(MAKE_DIRECTORY "${WORK_DIR}/locale/${language}/LC_MESSAGES")
  run("${msgfmt}" -c -o "${WORK_DIR}/locale/${language}/LC_MESSAGES/messages.mo"
    "${project}/${language}.po")
endfunction()

write_po(de "Open=Öffnen" "Save=Speichern" "Quit=Beenden" "Help=Hilfe" "About=~Über"
  "OK=OK" "File %s not found=Datei %s nicht gefunden" "Cancel=")
write_po(de_AT "Open=Aufmachen" "Save=~Sichern" "Quit=")
write_po(fr "Open=Ouvrir" "Save=Enregistrer" "Cancel=Annuler" "File %s not found=")
write_po(zh_CN "Open=打开" "Help=帮助" "About=关于")
write_po(zh_TW "Open=開啟")

build_gettext_project()
expect_in("${output}" "de_AT.po: 6 untranslated, 1 fuzzy: left to the next language")

# glibc honours LANGUAGE only under a locale it can load: C.UTF-8 is on
# every glibc system. "-" leaves LANGUAGE unset.
set(cases de de_AT de_AT:de de_AT:fr fr:de xx:de fr:C:de C:de POSIX:fr C.UTF-8:de
  de:de:de:de zh_TW:zh_CN zh_TW de_AT.UTF-8:fr sr@latin:fr de_AT@euro:fr "" -)
set(compared 0)
foreach(locale C.UTF-8 C POSIX)
  foreach(language IN LISTS cases)
    if(language STREQUAL "-")
      set(environment --unset=LANGUAGE "LC_ALL=${locale}")
    else()
      set(environment "LANGUAGE=${language}" "LC_ALL=${locale}")
    endif()
    run(${CMAKE_COMMAND} -E env --unset=LANG --unset=LC_MESSAGES ${environment}
      "${build}/gettext_strings" "${WORK_DIR}/locale" "${project}/en.txt")
    set(expected "${output}")
    run(${CMAKE_COMMAND} -E env --unset=LANG --unset=LC_MESSAGES ${environment}
      "${build}/catalog_strings" "${build}")
    if(NOT output STREQUAL expected)
      message(FATAL_ERROR "LC_ALL=${locale} LANGUAGE=${language}: the catalog gives\n${output}\n"
        "where gettext() gives\n${expected}")
    endif()
    math(EXPR compared "${compared} + 1")
  endforeach()
endforeach()
# The strings gettext() gives German users, as a check that the programs
# differ where they should: not every environment gives the original.
run(${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 LANGUAGE=de_AT:de "${build}/catalog_strings" "${build}")
string(REPLACE "\n" "|" seen "${output}")
if(NOT seen STREQUAL "0 Aufmachen|1 Speichern|2 Beenden|3 Hilfe|4 About|5 OK|6 Datei %s nicht gefunden|7 Cancel|")
  message(FATAL_ERROR "de_AT:de gives ${seen}")
endif()
message(STATUS "the catalog gives what gettext() gives in ${compared} environments")
