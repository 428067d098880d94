# The game's identity where it is installed, kept here alone: the desktop entry, the icon, the
# AppStream metainfo, the package and both programs' --version take it from these.
set(TOLVEK_APP_ID "org.tolvek.Colouring")
set(TOLVEK_APP_NAME "Tolvek Colouring")
set(TOLVEK_RELEASE_DATE "2026-12-23")  # of PROJECT_VERSION
set(TOLVEK_HOMEPAGE "https://tolvek.org" CACHE STRING
    "The game's home page; the AppStream screenshots are expected under <home page>/screenshots/")
set(TOLVEK_MAINTAINER "Tolvek developers <dev@tolvek.org>" CACHE STRING "Maintainer of the package")

# The installed art and baked pictures: <datadir>/tolvek-colouring, which the game finds from its
# own place, <bindir>, by this relative path, so the installation can be moved.
set(TOLVEK_DATA_NAME "tolvek-colouring")
set(TOLVEK_INSTALL_DATADIR "${CMAKE_INSTALL_DATADIR}/${TOLVEK_DATA_NAME}")
file(RELATIVE_PATH TOLVEK_DATA_FROM_BIN "${CMAKE_INSTALL_FULL_BINDIR}"
     "${CMAKE_INSTALL_FULL_DATADIR}/${TOLVEK_DATA_NAME}")

configure_file("${CMAKE_CURRENT_LIST_DIR}/build_info.h.in" "${PROJECT_BINARY_DIR}/generated/build_info.h" @ONLY)
add_library(tolvek_build_info INTERFACE)
target_include_directories(tolvek_build_info INTERFACE "${PROJECT_BINARY_DIR}/generated")
