# The Debian package (cpack -G DEB in a build folder): both programs in /usr/bin, and the server
# where it is built with them (its page in /usr/share/tallowaybook-server, its systemd unit, a
# postinst that makes its user), their manual pages compressed as Debian has them, the grade ranges delivered with kestro in
# /usr/share/kestro, and the copyright file in /usr/share/doc/tallowaybook-kestro. Included by the top-level CMakeLists.txt after the install rules.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tallowaybook-kestro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "gradebook and test-analysis utility for teachers")
set(CPACK_PACKAGE_DESCRIPTION "tallowaybook is a full-screen gradebook; kestro a test-analysis \
utility: score statistics, grade ranges, a grading table, item analysis, random selectors and \
the final score to pass, on its screens or from CSV files (kestro stats, kestro items).")
set(CPACK_PACKAGE_CONTACT "Tallowaybook and Kestro developers")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
# Named here rather than found by dpkg-shlibdeps: the same for every build configuration.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= 2.34), libstdc++6 (>= 12), libgcc-s1")
if(TK_HAVE_SERVER)
  # The server: libsodium, OpenSSL, and adduser for its system user (postinst).
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libsodium23, libssl3, adduser")
  set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/postinst)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)

# The package's copyright file, in Debian's machine-readable form, made from LICENSE (the one
# copy of the licence): the copyright line as it stands there, the licence's text as the
# paragraph "License: Expat" (Debian's name for this MIT licence), each line indented by a
# blank and each empty line a " .".
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE tk_license)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" tk_copyright_line "${tk_license}")
set(tk_copyright "${CMAKE_MATCH_1}")
string(REGEX REPLACE "^.*\n(Permission is hereby granted)" "\\1" tk_license_text "${tk_license}")
string(REGEX REPLACE "\n+$" "" tk_license_text "${tk_license_text}")
string(REPLACE "\n\n" "\n.\n" tk_license_text "${tk_license_text}")
string(REPLACE "\n" "\n " tk_license_text "${tk_license_text}")
file(WRITE ${CMAKE_BINARY_DIR}/packaging/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: tallowaybook-kestro
Upstream-Contact: ${CPACK_PACKAGE_CONTACT}

Files: *
Copyright: ${tk_copyright}
License: Expat

License: Expat
 ${tk_license_text}
")
install(FILES ${CMAKE_BINARY_DIR}/packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tallowaybook-kestro)
include(CPack)
