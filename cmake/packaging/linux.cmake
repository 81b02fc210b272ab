# The Linux packages (CPackConfig.cmake): the .tar.gz of this build's install tree, and the
# Debian packages, made by CPack's External generator with Debian's own tools
# (debian/cpack_debian.cmake) from the install components:
#   tessary_runtime      libtessary<SOVERSION>  the shared library
#   tessary_development  libtessary-dev         headers, .so link, static library, CMake package, .pc
#   tessary_tools        tessary-compose        the program and its manual page
set(TESSARY_DEBIAN_RUNTIME libtessary${PROJECT_VERSION_MAJOR})

# The debian/ folder of the packages, from templates.
set(tessary_debian_dir ${PROJECT_BINARY_DIR}/debian)
# The release date and year: the time of the build, or SOURCE_DATE_EPOCH where that is set.
string(TIMESTAMP TESSARY_RELEASE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
string(TIMESTAMP TESSARY_RELEASE_YEAR "%Y" UTC)
# The licence as the copyright file's format wants it: every line indented, empty lines as ".".
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(REGEX REPLACE "^.*\n(Permission )" "\\1" licence "${licence}")
string(STRIP "${licence}" licence)
string(REGEX REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REPLACE "\n" "\n " licence "${licence}")
set(TESSARY_LICENSE_TEXT " ${licence}")
foreach(file control changelog copyright)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/${file}.in ${tessary_debian_dir}/${file} @ONLY)
endforeach()

# The packages are built with debhelper.
find_program(TESSARY_DEBHELPER dh_builddeb REQUIRED)
set(CPACK_PACKAGE_NAME tessary)
set(CPACK_PACKAGE_VENDOR "${TESSARY_AUTHORS}")
set(CPACK_PACKAGE_CONTACT "${TESSARY_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME tessary-${PROJECT_VERSION}-linux)
set(CPACK_GENERATOR TGZ External)
set(CPACK_EXTERNAL_ENABLE_STAGING ON)
set(CPACK_EXTERNAL_PACKAGE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/debian/cpack_debian.cmake)
set(CPACK_TESSARY_DEBIAN_DIR ${tessary_debian_dir})
set(CPACK_TESSARY_DEBIAN_PACKAGES
    tessary_runtime=${TESSARY_DEBIAN_RUNTIME} tessary_development=libtessary-dev
    tessary_tools=tessary-compose)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackLinuxGenerators.cmake)
configure_file(${CMAKE_CURRENT_LIST_DIR}/CPackLinuxGenerators.cmake.in
               ${CPACK_PROJECT_CONFIG_FILE} @ONLY)
include(CPack)
