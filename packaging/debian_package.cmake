# `cmake --build BUILD --target package`: tralvex_<version>_<arch>.deb, with
# the dependencies that dpkg-shlibdeps finds for the programs and the library.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tralvex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tralvex developers")
set(CPACK_PACKAGE_CONTACT "Tralvex developers <tralvex@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "text conversion engine driven by user-written schemas")
# The extended description; CPack puts the summary in front and indents it.
set(CPACK_PACKAGE_DESCRIPTION "Tralvex converts texts written in one script or markup language into texts
of another by following a conversion schema that its user writes.

The package holds the command-line runner tralvex, the workbench qelm,
the engine library with its headers, CMake package and pkg-config file,
the bundled examples and the guides.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# A shlibs file and the ldconfig trigger for the shared library.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
include(CPack)
