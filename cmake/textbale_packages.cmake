# The manual pages as installed, and the packages made by CPack: a Debian
# package of the whole install, and for the Windows build a zip of the
# programs, the library, their manual pages as text, the README and LICENSE.
#
# The Debian package is made from a build configured for it:
#   cmake -S . -B build-deb -DCMAKE_INSTALL_PREFIX=/usr -DTEXTBALE_STATIC_RUNTIME=OFF
# so that its library lies in the multiarch directory and its programs are
# linked as Debian's rules want them, against the shared C++ runtime. A
# build of statically linked programs is refused there, with that command.

set(textbale_pages ${textbale_programs})
find_program(TEXTBALE_GZIP gzip)
if(NOT WIN32 AND TEXTBALE_GZIP)
  # Compressed as Debian wants them, with no name or time in the header, so
  # the same page gives the same bytes.
  set(textbale_page_files "")
  foreach(page IN LISTS textbale_pages)
    set(compressed ${CMAKE_CURRENT_BINARY_DIR}/man/${page}.1.gz)
    add_custom_command(OUTPUT ${compressed}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/man
      COMMAND ${TEXTBALE_GZIP} -9n -c ${CMAKE_CURRENT_SOURCE_DIR}/man/${page}.1 > ${compressed}
      DEPENDS man/${page}.1 VERBATIM)
    list(APPEND textbale_page_files ${compressed})
  endforeach()
  add_custom_target(manual_pages ALL DEPENDS ${textbale_page_files})
  install(FILES ${textbale_page_files} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  list(TRANSFORM textbale_pages PREPEND man/ OUTPUT_VARIABLE textbale_page_files)
  list(TRANSFORM textbale_page_files APPEND .1)
  install(FILES ${textbale_page_files} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

set(CPACK_PACKAGE_NAME textbale)
set(CPACK_PACKAGE_VENDOR "textbale")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "Build string table files from string source files, and read them back")
# Lines of at most 80 columns, as the Debian control file wants them.
set(CPACK_PACKAGE_DESCRIPTION "textbale turns a text file of strings into the binary string \
table file\nthat a program loads to find string i through an offset table. textbale-dump\n\
checks, lists and decompiles tables, textbale-lint finds the faults of string\n\
source files, textbale-po hands their strings to translators as PO files\nand back, \
textbale-names makes a header of the strings' names for code,\n\
and a reader library with a CMake package and a pkg-config file\nloads tables in other programs.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

# Who maintains the package: by default the Debian tools' DEBFULLNAME and
# DEBEMAIL, where they are set.
set(textbale_maintainer "The textbale developers <textbale@example.org>")
if(DEFINED ENV{DEBEMAIL} AND NOT "$ENV{DEBEMAIL}" STREQUAL "")
  set(textbale_maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
endif()
set(TEXTBALE_PACKAGE_MAINTAINER "${textbale_maintainer}" CACHE STRING
  "The maintainer of the Debian package, as Name <address>")
set(CPACK_PACKAGE_CONTACT "${TEXTBALE_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TEXTBALE_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
  # The manual pages as text, made on the building machine.
  find_program(TEXTBALE_GROFF groff REQUIRED)
  set(textbale_manual_texts "")
  foreach(page IN LISTS textbale_pages)
    add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${page}.txt
      COMMAND ${TEXTBALE_GROFF} -man -Tascii -P-cbou ${CMAKE_CURRENT_SOURCE_DIR}/man/${page}.1
        > ${CMAKE_CURRENT_BINARY_DIR}/${page}.txt
      DEPENDS man/${page}.1 VERBATIM)
    list(APPEND textbale_manual_texts ${CMAKE_CURRENT_BINARY_DIR}/${page}.txt)
  endforeach()
  add_custom_target(manual_texts ALL DEPENDS ${textbale_manual_texts})
  install(FILES ${textbale_manual_texts} README.md LICENSE DESTINATION doc)
  # The reference, where the README's links lead.
  install(DIRECTORY docs DESTINATION doc)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
  # The copyright file and the Debian changelog, in the package's doc folder.
  file(READ ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE textbale_license)
  string(REGEX REPLACE "\n\n" "\n.\n" textbale_license "${textbale_license}")
  string(REGEX REPLACE "\n" "\n " textbale_license "${textbale_license}")
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/debian/copyright
    "textbale ${PROJECT_VERSION}\n\nCopyright (c) 2026 The textbale developers\n\n"
    "License: MIT\n ${textbale_license}\n")
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog.Debian
    "textbale (${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}) unstable; urgency=medium\n\n"
    "  * textbale ${PROJECT_VERSION}: textbale, textbale-dump, textbale-lint, textbale-po\n"
    "    and textbale-names, their manual pages, the reader library and its headers, the\n"
    "    CMake package and the pkg-config file.\n\n"
    " -- ${TEXTBALE_PACKAGE_MAINTAINER}  Thu, 24 Dec 2026 00:00:00 +0000\n")
  # Both belong to the Debian package alone: a plain cmake --install leaves
  # them out, and cpack installs their component too.
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/debian/copyright
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/textbale COMPONENT debian EXCLUDE_FROM_ALL)
  if(TEXTBALE_GZIP)
    add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog.Debian.gz
      COMMAND ${TEXTBALE_GZIP} -9n -c ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog.Debian
        > ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog.Debian.gz
      DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog.Debian VERBATIM)
    add_custom_target(debian_changelog ALL
      DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog.Debian.gz)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog.Debian.gz
      DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/textbale COMPONENT debian EXCLUDE_FROM_ALL)
  endif()
  set(CPACK_INSTALL_CMAKE_PROJECTS
    "${CMAKE_BINARY_DIR};${PROJECT_NAME};ALL;/" "${CMAKE_BINARY_DIR};${PROJECT_NAME};debian;/")
  # cpack refuses a Debian package of a build not configured for one.
  set(CPACK_TEXTBALE_LINKS_STATIC "${TEXTBALE_LINKS_STATIC}")
  set(CPACK_TEXTBALE_STATIC_RUNTIME "${TEXTBALE_STATIC_RUNTIME}")
  set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/textbale_cpack_options.cmake)
endif()
include(CPack)
