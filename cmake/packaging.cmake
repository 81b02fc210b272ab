# Release packages. Linux: tessary-<version>-linux.tar.gz and a .deb of this build (CPack's
# CPackConfig.cmake). Windows: tessary-<version>-windows.zip with x86/ and x64/, each the install
# tree of a sub-build of that bitness, and a README (CPackWindowsConfig.cmake). The test
# Packaging.Contents checks all three.
enable_language(C)
include(${PROJECT_SOURCE_DIR}/cmake/windows-builds.cmake)
include(${PROJECT_SOURCE_DIR}/cmake/windows-target.cmake)

set(CPACK_PACKAGE_NAME tessary)
set(CPACK_PACKAGE_VENDOR "${TESSARY_AUTHORS}")
set(CPACK_PACKAGE_CONTACT "${TESSARY_AUTHORS}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME tessary-${PROJECT_VERSION}-linux)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6")
# The .deb installs under /usr; the .tar.gz is a relocatable tree.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackPerGenerator.cmake)
file(WRITE ${CPACK_PROJECT_CONFIG_FILE}
     "if(CPACK_GENERATOR STREQUAL \"DEB\")\n    set(CPACK_PACKAGING_INSTALL_PREFIX /usr)\nendif()\n")
include(CPack)

foreach(arch x86 x64)
    tessary_windows_build(${arch} ${PROJECT_BINARY_DIR}/windows-${arch} TESTS OFF)
endforeach()
set(tessary_windows_projects
    "${PROJECT_BINARY_DIR}/windows-x86;tessary;ALL;/x86;${PROJECT_BINARY_DIR}/windows-x64;tessary;ALL;/x64")
configure_file(${PROJECT_SOURCE_DIR}/cmake/windows-package/README.txt
               ${PROJECT_BINARY_DIR}/windows-package/README.txt @ONLY)
file(WRITE ${PROJECT_BINARY_DIR}/CPackWindowsConfig.cmake "
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME tessary)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR \"${TESSARY_AUTHORS}\")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY \"${PROJECT_DESCRIPTION}\")
set(CPACK_PACKAGE_DESCRIPTION \"${PROJECT_DESCRIPTION}\")
set(CPACK_PACKAGE_FILE_NAME tessary-${PROJECT_VERSION}-windows)
set(CPACK_CMAKE_GENERATOR \"${CMAKE_GENERATOR}\")
set(CPACK_INSTALL_CMAKE_PROJECTS \"${tessary_windows_projects}\")
set(CPACK_INSTALLED_DIRECTORIES \"${PROJECT_BINARY_DIR}/windows-package;.\")
set(CPACK_OUTPUT_FILE_PREFIX \"${PROJECT_BINARY_DIR}\")
")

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
