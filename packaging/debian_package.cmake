# `cmake --build BUILD --target package`: one Debian package per install
# component, laid out as Debian lays out a library with its programs, in
# BUILD/<package>_<version>_<arch>.deb. Every package carries its copyright
# file and changelog in /usr/share/doc/<package>.
#
# This file runs at the end of the top-level directory (see
# packaging/CMakeLists.txt), once every install rule of the build is known:
# a component of the table below that has files becomes its package, and a
# component that the table does not know stops the configuration.
set(TRALVEX_PACKAGE_CONTACT "Tralvex developers <tralvex-developers@example.org>" CACHE STRING
  "Maintainer of the Debian packages (name <address>)")

# component | package | section | summary
set(tralvex_package_table
  "library|libtralvex1|libs|schema-driven text conversion engine - shared library"
  "development|libtralvex-dev|libdevel|schema-driven text conversion engine - development files"
  "runner|tralvex|text|schema-driven text conversion engine - command-line runner"
  "workbench|qelm|text|desktop workbench for schema-driven text conversion"
  "python|python3-tralvex|python|schema-driven text conversion engine - Python 3 module")

set(tralvex_package_about "Tralvex converts texts written in one script or markup language into texts
of another by following a conversion schema that its user writes: event
statements that say, for each kind of token in each state of the
conversion, what to write and where to go next.")
set(CPACK_COMPONENT_LIBRARY_DESCRIPTION "${tralvex_package_about}

This package holds the shared library libtralvex.so.1, for programs that
embed the engine.")
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION "${tralvex_package_about}

This package holds what programs that embed the engine are built with:
the C++ headers, the CMake package Tralvex and the pkg-config file.")
set(CPACK_COMPONENT_RUNNER_DESCRIPTION "${tralvex_package_about}

This package holds the command-line runner tralvex, which converts a text,
standard input or a whole folder tree, the bundled example schemas and the
guides.")
set(CPACK_COMPONENT_WORKBENCH_DESCRIPTION "${tralvex_package_about}

This package holds qelm, the Qt workbench in which a schema and its source
are edited, run, stepped and debugged, with its menu entry and the file
type of its project files.")
set(CPACK_COMPONENT_PYTHON_DESCRIPTION "${tralvex_package_about}

This package holds the Python 3 module of the engine.")

# The changelog of a native package: one entry for this version.
string(TIMESTAMP TRALVEX_CHANGELOG_DATE "%a, %d %b %Y 00:00:00 +0000" UTC)
set(tralvex_package_files ${PROJECT_BINARY_DIR}/packaging/debian)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${tralvex_package_files}/changelog @ONLY)
execute_process(COMMAND gzip -9nc ${tralvex_package_files}/changelog
  OUTPUT_FILE ${tralvex_package_files}/changelog.gz COMMAND_ERROR_IS_FATAL ANY)

# The library package's control files: its shlibs entry and the ldconfig trigger.
set(TRALVEX_LIBRARY_CONTROL ${tralvex_package_files}/libtralvex1)
configure_file(${PROJECT_SOURCE_DIR}/packaging/libtralvex1.shlibs.in ${TRALVEX_LIBRARY_CONTROL}/shlibs @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/libtralvex1.triggers ${TRALVEX_LIBRARY_CONTROL}/triggers COPYONLY)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_EXTRA ${TRALVEX_LIBRARY_CONTROL}/shlibs ${TRALVEX_LIBRARY_CONTROL}/triggers)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SHLIBDEPS OFF)  # found by shlibs_tree.cmake instead
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "libtralvex1 (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS "python3")

get_cmake_property(tralvex_components COMPONENTS)
set(CPACK_COMPONENTS_ALL "")
foreach(row IN LISTS tralvex_package_table)
  string(REPLACE "|" ";" row "${row}")
  list(GET row 0 component)
  list(GET row 1 package)
  list(GET row 2 section)
  list(GET row 3 summary)
  string(TOUPPER ${component} key)
  set(CPACK_DEBIAN_${key}_PACKAGE_NAME ${package})
  set(CPACK_DEBIAN_${key}_PACKAGE_SECTION ${section})
  set(CPACK_DEBIAN_${key}_DESCRIPTION "${summary}\n${CPACK_COMPONENT_${key}_DESCRIPTION}")
  if(component IN_LIST tralvex_components)
    list(APPEND CPACK_COMPONENTS_ALL ${component})
    list(REMOVE_ITEM tralvex_components ${component})
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${tralvex_package_files}/changelog.gz
      DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
  endif()
endforeach()
if(tralvex_components)
  message(FATAL_ERROR "Install components without a Debian package: ${tralvex_components} "
    "(give every install rule a COMPONENT of packaging/debian_package.cmake)")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_PACKAGE_NAME tralvex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tralvex developers")
set(CPACK_PACKAGE_CONTACT "${TRALVEX_PACKAGE_CONTACT}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
configure_file(${PROJECT_SOURCE_DIR}/packaging/shlibs_tree.cmake.in ${tralvex_package_files}/shlibs_tree.cmake.gen @ONLY)
file(GENERATE OUTPUT ${tralvex_package_files}/shlibs_tree.cmake INPUT ${tralvex_package_files}/shlibs_tree.cmake.gen)
set(CPACK_PROJECT_CONFIG_FILE ${tralvex_package_files}/shlibs_tree.cmake)
include(CPack)
