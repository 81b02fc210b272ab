# cmake -P script: builds the consumer with tessary's source tree added as a subdirectory of its
# project, and runs it, shared and static.
include(${CMAKE_CURRENT_LIST_DIR}/expect_output.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
if(CONFIG)
    set(config_option --config ${CONFIG})
endif()
run(${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR}/subproject -B ${WORK_DIR} -G ${GENERATOR}
    -DTESSARY_SOURCE_DIR=${SOURCE_DIR} -DCMAKE_BUILD_TYPE=${CONFIG}
    -DCMAKE_C_COMPILER=${C_COMPILER} -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
    "-DCMAKE_C_FLAGS=${C_FLAGS}" "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
    "-DCMAKE_EXE_LINKER_FLAGS=${LINKER_FLAGS}" "-DCMAKE_SHARED_LINKER_FLAGS=${LINKER_FLAGS}")
run(${CMAKE_COMMAND} --build ${WORK_DIR} ${config_option})
expect_output(${WORK_DIR}/consumer_shared)
expect_output(${WORK_DIR}/consumer_static)
