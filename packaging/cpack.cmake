# The Debian packages: cpack -G DEB in a build configured with
# -DCMAKE_INSTALL_PREFIX=/usr -DBRIXO_INSTALL_RPATH=OFF and the flags of
# dpkg-buildflags (packaging/build-debs.sh does all of it) makes
#   libkevra1_<version>_amd64.deb     (the shared libraries)
#   libkevra-dev_<version>_amd64.deb  (headers, CMake package, pkg-config files)
#   brixo-editor_<version>_amd64.deb  (programs, data, desktop files)
set(CPACK_PACKAGE_NAME brixo-editor)
set(CPACK_PACKAGE_VENDOR "The Brixo Editor developers")
set(CPACK_PACKAGE_CONTACT "Brixo developers <brixo-dev@users.noreply.github.com>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL Library Development)
if(TARGET brixo-editor)
  list(APPEND CPACK_COMPONENTS_ALL Runtime)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${BRIXO_DEB_REVISION})
set(BRIXO_DEB_VERSION ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# dpkg-shlibdeps finds the programs' Kevra libraries in the build tree; their
# package is named below.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}/kevra)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

set(KEVRA_LIBRARY_PACKAGE libkevra${KEVRA_ABI_VERSION})
set(CPACK_DEBIAN_LIBRARY_PACKAGE_NAME ${KEVRA_LIBRARY_PACKAGE})
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SECTION libs)
# Programs built against this version run with any later one of the same ABI.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_LIBRARY_DESCRIPTION "Kevra run-time translation library
Kevra translates the texts and windows of Qt programs with a translation
word list (.lng): libkevra-core on QtCore alone, and libkevra, which adds
an error box for the library's messages in programs with widgets.")
# The libraries are announced to ldconfig by a trigger; CPack would otherwise
# call ldconfig from generated postinst and postrm scripts.
set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_EXTRA
    ${CMAKE_CURRENT_SOURCE_DIR}/debian/triggers ${CMAKE_CURRENT_SOURCE_DIR}/debian/postinst
    ${CMAKE_CURRENT_SOURCE_DIR}/debian/postrm)

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME brixo-editor)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION "editor for translation word lists (.lng)
Brixo Editor edits translation word lists: languages and native strings,
each with one translation per language. brixo-lng reads, writes and
changes them from the command line. Kevra is the library that Qt programs
link to translate their texts and windows with such a list.")
# The tool bar's icons are SVG files, which Qt loads through a plugin that no
# symbol of the program reveals to dpkg-shlibdeps.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS "${KEVRA_LIBRARY_PACKAGE} (>= ${BRIXO_DEB_VERSION}), libqt6svg6")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils")
# Spelling links libhunspell (found by dpkg-shlibdeps); the dictionaries are
# the user's choice of languages.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SUGGESTS "hunspell-dictionary")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libkevra-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION "Kevra run-time translation library - development files
The headers (<kevra/kevra.h>), the CMake package Kevra (Kevra::Kevra,
Kevra::Core) and the pkg-config modules kevra and kevra-core.")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "${KEVRA_LIBRARY_PACKAGE} (= ${BRIXO_DEB_VERSION}), qt6-base-dev")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SHLIBDEPS OFF)

include(CPack)
