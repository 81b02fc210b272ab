# Release packages. Linux (CPackConfig.cmake): tessary-<version>-linux.tar.gz, this build's
# install tree, and the Debian packages libtessary1, libtessary-dev and tessary-compose. Windows
# (CPackWindowsConfig.cmake): tessary-<version>-windows.zip with x86/ and x64/, and
# tessary-<version>-x86.msi and -x64.msi. The packaging tests check them all.
enable_language(C)
include(${CMAKE_CURRENT_LIST_DIR}/packaging/manual-page.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/packaging/linux.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/packaging/windows.cmake)

include(${PROJECT_SOURCE_DIR}/tests/packaging/packages.cmake)
