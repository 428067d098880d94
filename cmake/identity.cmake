# The game's identity where it is installed, kept here alone: the desktop entry, the icon, the
# AppStream metainfo, the packages, their copyright files and both programs' --version take it
# from these.
set(TOLVEK_APP_ID "org.tolvek.Colouring")
set(TOLVEK_APP_NAME "Tolvek Colouring")
set(TOLVEK_HOMEPAGE "https://tolvek.org" CACHE STRING
    "The game's home page; the AppStream screenshots are expected under <home page>/screenshots/")
set(TOLVEK_MAINTAINER "Tolvek developers <dev@tolvek.org>" CACHE STRING "Maintainer of the package")
# The licence of everything the packages hold, as an SPDX expression; its text is LICENSE.
set(TOLVEK_LICENSE "LicenseRef-proprietary")
set(TOLVEK_COPYRIGHT "2026-2027 Tolvek developers")

# The release is the changelog's newest entry, which must be the version the project builds; the
# metainfo lists every entry as a release.
include("${CMAKE_CURRENT_LIST_DIR}/changelog.cmake")
set(TOLVEK_CHANGELOG "${PROJECT_SOURCE_DIR}/CHANGELOG")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${TOLVEK_CHANGELOG}")
tolvek_read_changelog("${TOLVEK_CHANGELOG}" TOLVEK_CHANGELOG)
if(NOT TOLVEK_CHANGELOG_VERSION STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "CHANGELOG's newest entry is ${TOLVEK_CHANGELOG_VERSION}, the project is ${PROJECT_VERSION}")
endif()

# The game goes where a distribution puts games (/usr/games), the development server with the
# other programs (<bindir>).
set(TOLVEK_INSTALL_GAMESDIR "games" CACHE STRING "Folder of the installed game, relative to the prefix")
# The installed art and baked pictures: <datadir>/tolvek-colouring, which the game finds from its
# own place by this relative path, so the installation can be moved.
set(TOLVEK_DATA_NAME "tolvek-colouring")
set(TOLVEK_INSTALL_DATADIR "${CMAKE_INSTALL_DATADIR}/${TOLVEK_DATA_NAME}")
file(RELATIVE_PATH TOLVEK_DATA_FROM_BIN "${CMAKE_INSTALL_PREFIX}/${TOLVEK_INSTALL_GAMESDIR}"
     "${CMAKE_INSTALL_FULL_DATADIR}/${TOLVEK_DATA_NAME}")

configure_file("${CMAKE_CURRENT_LIST_DIR}/build_info.h.in" "${PROJECT_BINARY_DIR}/generated/build_info.h" @ONLY)
add_library(tolvek_build_info INTERFACE)
target_include_directories(tolvek_build_info INTERFACE "${PROJECT_BINARY_DIR}/generated")
