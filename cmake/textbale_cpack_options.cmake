# Read by cpack for each package it makes: a Debian package is made only
# from a build configured for one (see textbale_packages.cmake).
if(CPACK_GENERATOR STREQUAL "DEB")
  if(CPACK_TEXTBALE_STATIC_RUNTIME OR NOT CPACK_PACKAGING_INSTALL_PREFIX STREQUAL "/usr")
    message(FATAL_ERROR "A Debian package needs a build configured for it: its programs linked "
      "against the shared runtime, its files under /usr:\n"
      "  cmake -S . -B build-deb -DCMAKE_INSTALL_PREFIX=/usr -DTEXTBALE_STATIC_RUNTIME=OFF\n"
      "  cmake --build build-deb -j && (cd build-deb && cpack -G DEB)")
  endif()
endif()
