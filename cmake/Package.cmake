# `make package`: a Debian package of what `cmake --install` installs, under
# /usr, written as build/morlevix_<version>_<arch>.deb. Its dependencies are
# read from the program's shared libraries (dpkg-shlibdeps, from dpkg-dev);
# the program goes in stripped, without the compiler's .comment section.
# The licence goes in as a machine-readable copyright file and CHANGELOG.md as
# a Debian changelog, so that lintian has nothing to report.
set(MORLEVIX_MAINTAINER "The Quorvane Catalog viewer developers <morlevix@example.org>")

# /usr/share/doc/morlevix/copyright: the licence text of LICENSE, each line
# indented and each blank line a lone dot, as the format wants.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE licence_lines)
set(licence_body "")
set(copyright_holders "")
foreach(line IN LISTS licence_lines)
  if(line MATCHES "^Copyright \\(c\\) (.+)$")
    set(copyright_holders "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^Permission" OR NOT licence_body STREQUAL "")
    if(line STREQUAL "")
      string(APPEND licence_body " .\n")
    else()
      string(APPEND licence_body " ${line}\n")
    endif()
  endif()
endforeach()
if(copyright_holders STREQUAL "" OR licence_body STREQUAL "")
  message(FATAL_ERROR "LICENSE: no copyright line or no licence text")
endif()
file(WRITE ${PROJECT_BINARY_DIR}/package/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ${PROJECT_NAME}
Upstream-Contact: ${MORLEVIX_MAINTAINER}

Files: *
Copyright: ${copyright_holders}
License: Expat
${licence_body}")

# /usr/share/doc/morlevix/changelog.gz, made anew whenever CHANGELOG.md changes.
find_program(GZIP gzip REQUIRED)
set(debian_changelog ${PROJECT_BINARY_DIR}/package/changelog)
add_custom_command(OUTPUT ${debian_changelog}.gz
  COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/CHANGELOG.md -DOUT=${debian_changelog}
          -DPACKAGE=${PROJECT_NAME} -DVERSION=${PROJECT_VERSION} -DMAINTAINER=${MORLEVIX_MAINTAINER}
          -P ${PROJECT_SOURCE_DIR}/cmake/DebianChangelog.cmake
  COMMAND ${GZIP} -9nf ${debian_changelog}
  DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_SOURCE_DIR}/cmake/DebianChangelog.cmake
  VERBATIM)
add_custom_target(debian-changelog ALL DEPENDS ${debian_changelog}.gz)
install(FILES ${PROJECT_BINARY_DIR}/package/copyright ${debian_changelog}.gz
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${PROJECT_NAME})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME morlevix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "viewer for library catalogs (.CAT files)")
set(CPACK_PACKAGE_DESCRIPTION
  "Quorvane Catalog viewer lists the library catalogs (plain-text .CAT files,
the captured listings of the file libraries of an online information service)
of a folder by title, opens a catalog to list its entries, and opens an entry
to show its fields and its description. It reads catalogs and never writes
them.")
set(CPACK_PACKAGE_CONTACT "${MORLEVIX_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# CPack's strip takes the symbols only; the programs' .comment sections (the
# compiler's version, from every object and the C library's start files) go
# after the install into the package's folder.
set(CPACK_MORLEVIX_STRIP ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/StripComment.cmake)
include(CPack)
