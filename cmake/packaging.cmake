# Release packages. Linux (CPackConfig.cmake): tessary-<version>-linux.tar.gz, this build's
# install tree, and the Debian packages libtessary1, libtessary-dev and tessary-compose. Windows
# (CPackWindowsConfig.cmake): tessary-<version>-windows.zip with x86/ and x64/, and
# tessary-<version>-x86.msi and -x64.msi. The packaging tests check them all.
enable_language(C)
include(${CMAKE_CURRENT_LIST_DIR}/packaging/manual-page.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/packaging/linux.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/packaging/windows.cmake)

find_program(TESSARY_OBJDUMP x86_64-w64-mingw32-objdump REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
include(GNUInstallDirs)
add_test(NAME Packaging.Contents
         COMMAND ${CMAKE_COMMAND}
                 -DPACKAGE_DIR=${PROJECT_BINARY_DIR}
                 -DVERSION=${PROJECT_VERSION}
                 -DLIBDIR=${CMAKE_INSTALL_LIBDIR}
                 -DOBJDUMP=${TESSARY_OBJDUMP}
                 -DPYTHON=${Python3_EXECUTABLE}
                 -DNM=${CMAKE_NM}
                 -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
                 -DWORK_DIR=${PROJECT_BINARY_DIR}/package-check
                 -DGENERATOR=${CMAKE_GENERATOR}
                 -DC_COMPILER=${CMAKE_C_COMPILER}
                 -DCXX_COMPILER=${CMAKE_CXX_COMPILER}
                 -P ${PROJECT_SOURCE_DIR}/tests/packaging/check_packages.cmake)
set_tests_properties(Packaging.Contents PROPERTIES TIMEOUT 240)
