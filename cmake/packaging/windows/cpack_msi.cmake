# Run by CPack's External generator (CPackWindowsConfig.cmake) once the Windows trees are staged:
# builds tessary-<version>-x86.msi and -x64.msi from them, to go beside the zip.
set(built "")
foreach(arch x86 x64)
    set(msi ${CPACK_TEMPORARY_DIRECTORY}/tessary-${CPACK_PACKAGE_VERSION}-${arch}.msi)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -DARCH=${arch} -DVERSION=${CPACK_PACKAGE_VERSION}
                -DSTAGE=${CPACK_TEMPORARY_DIRECTORY}/${arch}
                -DREADME=${CPACK_TEMPORARY_DIRECTORY}/README.txt
                -DROWS_PROGRAM=${TESSARY_MSI_ROWS_PROGRAM}
                -DUPGRADE_CODE=${TESSARY_MSI_UPGRADE_CODE_${arch}}
                -DSHARED_COMPONENT=${TESSARY_MSI_SHARED_COMPONENT}
                "-DMANUFACTURER=${CPACK_PACKAGE_VENDOR}"
                "-DDESCRIPTION=${CPACK_PACKAGE_DESCRIPTION_SUMMARY}"
                -DWIXL=${TESSARY_WIXL} -DWORK_DIR=${CPACK_TOPLEVEL_DIRECTORY}/msi-${arch}
                -DOUTPUT=${msi} -P ${TESSARY_MSI_SCRIPT}
        RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "the ${arch} installer package could not be built")
    endif()
    list(APPEND built ${msi})
endforeach()
set(CPACK_EXTERNAL_BUILT_PACKAGES ${built})
