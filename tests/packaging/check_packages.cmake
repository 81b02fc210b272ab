# cmake -P script: checks the release archives in PACKAGE_DIR. The Windows zip holds x86/ and x64/
# with a DLL of the right bitness each and the README, and each bitness has its installer
# package; the .tar.gz holds the Linux tree, and a consumer builds and runs against it extracted.
# (The Debian packages have check_debian.cmake, the installer packages' behaviour
# msi_under_wine.sh.)

include(${CMAKE_CURRENT_LIST_DIR}/run_checked.cmake)

function(expect_files root)
    foreach(file ${ARGN})
        if(NOT EXISTS ${root}/${file})
            message(FATAL_ERROR "missing from the package: ${file}")
        endif()
    endforeach()
endfunction()

function(consume prefix libdir name)
    run(${CMAKE_COMMAND} -DPREFIX=${prefix} -DCONFIG=Release
        -DCONSUMER_DIR=${SOURCE_DIR}/tests/packaging/consumer -DWORK_DIR=${WORK_DIR}/consume-${name}
        -DLIBDIR=${libdir} -DVERSION=${VERSION} -DGENERATOR=${GENERATOR}
        -DC_COMPILER=${C_COMPILER} -DCXX_COMPILER=${CXX_COMPILER} -DPYTHON=${PYTHON} -DNM=${NM}
        -DCHECK_EXPORTS=${SOURCE_DIR}/tests/abi/check_exports.py
        -P ${SOURCE_DIR}/tests/packaging/install_and_consume.cmake)
    message(STATUS "consumer built against the extracted ${name}:\n${run_output}")
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

# Windows
set(zip ${PACKAGE_DIR}/tessary-${VERSION}-windows.zip)
set(windows ${WORK_DIR}/windows)
file(MAKE_DIRECTORY ${windows})
run(${CMAKE_COMMAND} -E chdir ${windows} ${CMAKE_COMMAND} -E tar xf ${zip})
set(top ${windows}/tessary-${VERSION}-windows)
expect_files(${top} README.txt)
foreach(arch x86 x64)
    expect_files(${top}/${arch} bin/tessary.dll bin/Tessary.SxS.manifest lib/tessary.tlb
                 lib/libtessary.dll.a include/tessary_com.h include/tessary_i.c
                 include/tessary/tessary.h include/tessary/export.h
                 include/tessary/property_table.h)
endforeach()
run(${OBJDUMP} -f ${top}/x86/bin/tessary.dll)
if(NOT run_output MATCHES "file format pei-i386")
    message(FATAL_ERROR "x86/bin/tessary.dll is not a 32-bit DLL:\n${run_output}")
endif()
run(${OBJDUMP} -f ${top}/x64/bin/tessary.dll)
if(NOT run_output MATCHES "file format pei-x86-64")
    message(FATAL_ERROR "x64/bin/tessary.dll is not a 64-bit DLL:\n${run_output}")
endif()
file(READ ${top}/x86/bin/Tessary.SxS.manifest manifest)
if(NOT manifest MATCHES "processorArchitecture=\"x86\"")
    message(FATAL_ERROR "the x86 manifest does not name x86")
endif()
message(STATUS "${zip}: x86 and x64 complete")
# wixl writes the bitness into the package's template: x64 or Intel (x86).
foreach(arch_template x86=Intel x64=x64)
    string(REPLACE "=" ";" pair ${arch_template})
    list(GET pair 0 arch)
    list(GET pair 1 template)
    run(msiinfo suminfo ${PACKAGE_DIR}/tessary-${VERSION}-${arch}.msi)
    if(NOT run_output MATCHES "Template: ${template};1033")
        message(FATAL_ERROR "tessary-${VERSION}-${arch}.msi is not an ${template} package:\n${run_output}")
    endif()
endforeach()
message(STATUS "tessary-${VERSION}-x86.msi and -x64.msi: one per bitness")

# Linux, .tar.gz
set(linux_files include/tessary/tessary.h include/tessary/tessary.hpp include/tessary/export.h
    include/tessary/property_table.h include/tessary/findings.hpp bin/tessary-compose
    ${LIBDIR}/libtessary.so.${VERSION} ${LIBDIR}/libtessary.a
    ${LIBDIR}/cmake/tessary/tessaryConfig.cmake ${LIBDIR}/pkgconfig/tessary.pc)
set(tgz ${PACKAGE_DIR}/tessary-${VERSION}-linux.tar.gz)
run(${CMAKE_COMMAND} -E chdir ${WORK_DIR} ${CMAKE_COMMAND} -E tar xf ${tgz})
set(linux ${WORK_DIR}/tessary-${VERSION}-linux)
expect_files(${linux} ${linux_files})
consume(${linux} ${LIBDIR} tar.gz)
