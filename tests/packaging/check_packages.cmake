# cmake -P script: checks the release packages in PACKAGE_DIR. The Windows zip holds x86/ and x64/
# with a DLL of the right bitness each and the README; the .tar.gz holds the Linux tree, and a
# consumer builds and runs against it extracted; the .deb, read with dpkg-deb, has the same files
# under /usr, and a consumer builds and runs against its extracted tree too.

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

# Linux, .deb
file(GLOB debs ${PACKAGE_DIR}/tessary_${VERSION}_*.deb)
list(LENGTH debs deb_count)
if(NOT deb_count EQUAL 1)
    message(FATAL_ERROR "expected one tessary_${VERSION}_*.deb in ${PACKAGE_DIR}, found: ${debs}")
endif()
run(dpkg-deb --field ${debs} Package Version)
if(NOT run_output STREQUAL "Package: tessary\nVersion: ${VERSION}\n")
    message(FATAL_ERROR "unexpected control fields:\n${run_output}")
endif()
run(dpkg-deb --contents ${debs})
set(listing "${run_output}")
foreach(file ${linux_files})
    if(NOT listing MATCHES "\\./usr/${file}")
        message(FATAL_ERROR "the .deb does not hold /usr/${file}:\n${listing}")
    endif()
endforeach()
set(deb_tree ${WORK_DIR}/deb)
run(dpkg-deb --extract ${debs} ${deb_tree})
consume(${deb_tree}/usr ${LIBDIR} deb)
message(STATUS "${debs}: control fields and contents as expected")
