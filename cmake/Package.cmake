# `make package`: a Debian package of what `cmake --install` installs, under
# /usr, written as build/morlevix_<version>_<arch>.deb. Its dependencies are
# read from the program's shared libraries (dpkg-shlibdeps, from dpkg-dev);
# the program goes in stripped.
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
set(CPACK_PACKAGE_CONTACT "morlevix developers <morlevix@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
