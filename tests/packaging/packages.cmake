# Tests of the release packages (the package preset; cmake/packaging.cmake includes this file):
# the archives' contents, the Debian packages (lintian, and installed into a scratch root), and
# the installer packages under Wine.
find_program(TESSARY_OBJDUMP x86_64-w64-mingw32-objdump REQUIRED)
find_program(TESSARY_LINTIAN lintian REQUIRED)
find_program(TESSARY_BASH bash REQUIRED)
find_program(TESSARY_WINE64 wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH REQUIRED)
find_program(TESSARY_WINE32 wine PATHS /usr/lib/wine NO_DEFAULT_PATH REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
include(GNUInstallDirs)

set(here ${CMAKE_CURRENT_LIST_DIR})
set(consumer_settings
    -DGENERATOR=${CMAKE_GENERATOR} -DC_COMPILER=${CMAKE_C_COMPILER}
    -DCXX_COMPILER=${CMAKE_CXX_COMPILER} -DPYTHON=${Python3_EXECUTABLE} -DNM=${CMAKE_NM}
    -DLIBDIR=${CMAKE_INSTALL_LIBDIR} -DVERSION=${PROJECT_VERSION})

add_test(NAME Packaging.Contents
         COMMAND ${CMAKE_COMMAND} -DPACKAGE_DIR=${PROJECT_BINARY_DIR}
                 -DOBJDUMP=${TESSARY_OBJDUMP} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
                 -DWORK_DIR=${PROJECT_BINARY_DIR}/package-check ${consumer_settings}
                 -P ${here}/check_packages.cmake)
add_test(NAME Packaging.Debian
         COMMAND ${CMAKE_COMMAND} -DPACKAGE_DIR=${PROJECT_BINARY_DIR}
                 -DRUNTIME=${TESSARY_DEBIAN_RUNTIME} -DLINTIAN=${TESSARY_LINTIAN}
                 -DCONSUMER_DIR=${here}/consumer
                 -DCHECK_EXPORTS=${PROJECT_SOURCE_DIR}/tests/abi/check_exports.py
                 -DWORK_DIR=${PROJECT_BINARY_DIR}/debian-check ${consumer_settings}
                 -P ${here}/check_debian.cmake)
set_tests_properties(Packaging.Contents Packaging.Debian PROPERTIES TIMEOUT 240)

# The installer packages, each test in copies of one pristine Wine prefix.
set(wine_harness ${PROJECT_SOURCE_DIR}/tests/com/run_under_wine.sh)
set(scripts ${PROJECT_SOURCE_DIR}/tests/com/scripts)
set(template ${PROJECT_BINARY_DIR}/msi-wine-template.path)
set(msi ${PROJECT_BINARY_DIR}/tessary-${PROJECT_VERSION})
math(EXPR next_patch "${PROJECT_VERSION_PATCH} + 1")
set(next_version ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${next_patch})
set(next_dir ${PROJECT_BINARY_DIR}/msi-next-version)
# Every interface as name=IID, separated by spaces (a list's ";" would split the environment).
string(REPLACE ";" " " interfaces "${TESSARY_INTERFACES}")
set(environment TESSARY_WINE64=${TESSARY_WINE64} TESSARY_WINE32=${TESSARY_WINE32}
    TESSARY_CLSID=${TESSARY_CLSID} TESSARY_LIBID=${TESSARY_LIBID}
    TESSARY_TYPELIB_VERSION=${TESSARY_TYPELIB_VERSION} "TESSARY_INTERFACES=${interfaces}"
    TESSARY_PROGID=${TESSARY_PROGID} REGISTRY_DIFF=${here}/registry_diff.py
    NEXT_VERSION=${next_version})

add_test(NAME Packaging.MSI.template_create
         COMMAND ${TESSARY_BASH} ${wine_harness} template-create ${template})
add_test(NAME Packaging.MSI.template_remove
         COMMAND ${TESSARY_BASH} ${wine_harness} run-remove ${template})
add_test(NAME Packaging.MSI.next_version
         COMMAND ${CMAKE_COMMAND} -DCPACK_CONFIG=${PROJECT_BINARY_DIR}/CPackWindowsConfig.cmake
                 -DZIP=${PROJECT_BINARY_DIR}/tessary-${PROJECT_VERSION}-windows.zip
                 -DNEXT_VERSION=${next_version} -DWORK_DIR=${next_dir}
                 -P ${here}/next_version_msi.cmake)
set_tests_properties(Packaging.MSI.template_create PROPERTIES FIXTURES_SETUP msi_template
                     ENVIRONMENT "${environment}" TIMEOUT 150)
set_tests_properties(Packaging.MSI.template_remove PROPERTIES FIXTURES_CLEANUP msi_template
                     ENVIRONMENT "${environment}")
set_tests_properties(Packaging.MSI.next_version PROPERTIES FIXTURES_SETUP msi_next_version TIMEOUT 120)

function(tessary_msi_test name)
    add_test(NAME Packaging.MSI.${name} COMMAND ${TESSARY_BASH} ${here}/msi_under_wine.sh ${ARGN})
    set_tests_properties(Packaging.MSI.${name} PROPERTIES
        FIXTURES_REQUIRED "msi_template;msi_next_version" ENVIRONMENT "${environment}" TIMEOUT 300)
endfunction()
set(suite ${scripts}/common.vbs ${scripts}/statements.vbs)
foreach(arch x86 x64)
    tessary_msi_test(${arch}_install install ${arch} ${template} ${msi}-${arch}.msi ${suite})
    tessary_msi_test(${arch}_upgrade upgrade ${arch} ${template} ${msi}-${arch}.msi
                     ${next_dir}/tessary-${next_version}-${arch}.msi ${suite})
endforeach()
foreach(first x86 x64)
    tessary_msi_test(side_by_side_${first}_removed_first side-by-side ${first} ${template}
                     ${msi}-x86.msi ${msi}-x64.msi ${suite})
endforeach()
