# The Debian package (cpack -G DEB in a build folder): both programs in /usr/bin, their manual
# pages compressed as Debian has them, and the grade ranges delivered with kestro in
# /usr/share/kestro. Included by the top-level CMakeLists.txt after the install rules.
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
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
include(CPack)
