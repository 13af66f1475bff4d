# The Debian package: cpack -G DEB in a build configured with
# -DCMAKE_INSTALL_PREFIX=/usr -DBRIXO_INSTALL_RPATH=OFF makes
#   brixo-editor_<version>_amd64.deb  (programs, data, desktop files, libraries)
#   libkevra-dev_<version>_amd64.deb  (headers, CMake package, pkg-config files)
set(CPACK_PACKAGE_NAME brixo-editor)
set(CPACK_PACKAGE_VENDOR "The Brixo Editor developers")
set(CPACK_PACKAGE_CONTACT "Brixo Editor developers <developers@brixo-editor.example.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_HOMEPAGE_URL "https://brixo-editor.example.org/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL Runtime Development)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME brixo-editor)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION "editor for translation word lists (.lng) and the Kevra library
Brixo Editor edits translation word lists: languages and native strings,
each with one translation per language. brixo-lng reads, writes and
changes them from the command line. Kevra is the library that Qt programs
link to translate their texts and windows with such a list.")
# The libraries are announced to ldconfig by a trigger; CPack would otherwise
# call ldconfig from generated postinst and postrm scripts.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA
    ${CMAKE_CURRENT_SOURCE_DIR}/debian/triggers ${CMAKE_CURRENT_SOURCE_DIR}/debian/postinst
    ${CMAKE_CURRENT_SOURCE_DIR}/debian/postrm)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libkevra-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION "Kevra run-time translation library - development files
The headers (<kevra/kevra.h>), the CMake package Kevra (Kevra::Kevra,
Kevra::Core) and the pkg-config modules kevra and kevra-core.")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "brixo-editor (= ${PROJECT_VERSION}), qt6-base-dev")
set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS Runtime)

include(CPack)
