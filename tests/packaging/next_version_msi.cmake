# cmake -P script: builds the installer packages once more with the version NEXT_VERSION, for the
# upgrade test: from the release zip (unpacked into WORK_DIR), with the settings of the release
# packages (CPACK_CONFIG, CPackWindowsConfig.cmake) and the script that made them.
include(${CPACK_CONFIG})
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${ZIP} WORKING_DIRECTORY ${WORK_DIR}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "could not unpack ${ZIP}")
endif()
set(CPACK_TEMPORARY_DIRECTORY ${WORK_DIR}/${CPACK_PACKAGE_FILE_NAME})
set(CPACK_TOPLEVEL_DIRECTORY ${WORK_DIR})
set(CPACK_PACKAGE_VERSION ${NEXT_VERSION})
include(${CPACK_EXTERNAL_PACKAGE_SCRIPT})
foreach(msi IN LISTS CPACK_EXTERNAL_BUILT_PACKAGES)
    file(COPY ${msi} DESTINATION ${WORK_DIR})
endforeach()
