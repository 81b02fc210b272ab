# cmake -P script: installs BUILD_DIR into a scratch prefix (or takes the installed tree PREFIX),
# then builds and runs the consumer against that prefix, once through find_package (shared and
# static) and once through pkg-config, and checks what each prints.

include(${CMAKE_CURRENT_LIST_DIR}/expect_output.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
if(CONFIG)
    set(config_option --config ${CONFIG})
endif()
# PREFIX names a tree installed already (an extracted package); otherwise BUILD_DIR is installed.
if(PREFIX)
    set(prefix ${PREFIX})
else()
    set(prefix ${WORK_DIR}/prefix)
    run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix} ${config_option})
endif()

foreach(file include/tessary/tessary.hpp include/tessary/tessary.h include/tessary/export.h
             include/tessary/cls_tessary.hpp include/tessary/properties.hpp
             include/tessary/property_table.h include/tessary/keyword_table.hpp
             include/tessary/sql_params.hpp include/tessary/sql_param.hpp
             ${LIBDIR}/libtessary.so ${LIBDIR}/libtessary.so.1 ${LIBDIR}/libtessary.so.${VERSION}
             ${LIBDIR}/libtessary.a ${LIBDIR}/cmake/tessary/tessaryConfig.cmake
             ${LIBDIR}/cmake/tessary/tessaryConfigVersion.cmake ${LIBDIR}/pkgconfig/tessary.pc)
    if(NOT EXISTS ${prefix}/${file})
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()

# The installed library exports what the installed headers declare public, and nothing else.
run(${PYTHON} ${CHECK_EXPORTS} --library ${prefix}/${LIBDIR}/libtessary.so
    --include ${prefix}/include --nm ${NM})
message(STATUS "${run_output}")

# find_package: only the scratch prefix may provide the package.
set(cmake_build ${WORK_DIR}/find-package)
run(${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${cmake_build} -G ${GENERATOR}
    -DCMAKE_BUILD_TYPE=${CONFIG} -DCMAKE_PREFIX_PATH=${prefix}
    -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF -DCMAKE_FIND_USE_SYSTEM_PACKAGE_REGISTRY=OFF
    -DCMAKE_C_COMPILER=${C_COMPILER} -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
    "-DCMAKE_C_FLAGS=${C_FLAGS}" "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
    "-DCMAKE_EXE_LINKER_FLAGS=${LINKER_FLAGS}")
file(STRINGS ${cmake_build}/CMakeCache.txt found REGEX "^tessary_DIR:")
if(NOT found STREQUAL "tessary_DIR:PATH=${prefix}/${LIBDIR}/cmake/tessary")
    message(FATAL_ERROR "find_package found the wrong package: ${found}")
endif()
run(${CMAKE_COMMAND} --build ${cmake_build} ${config_option})
expect_output(${cmake_build}/consumer_shared)
expect_output(${cmake_build}/consumer_static)

# pkg-config, the way a Makefile would use it.
set(ENV{PKG_CONFIG_PATH} ${prefix}/${LIBDIR}/pkgconfig)
run(pkg-config --cflags --libs tessary)
separate_arguments(pc_flags UNIX_COMMAND "${run_output}")
run(pkg-config --variable=libdir tessary)
string(STRIP "${run_output}" pc_libdir)
separate_arguments(c_flags UNIX_COMMAND "${C_FLAGS}")
separate_arguments(cxx_flags UNIX_COMMAND "${CXX_FLAGS}")
separate_arguments(linker_flags UNIX_COMMAND "${LINKER_FLAGS}")
set(pc_build ${WORK_DIR}/pkg-config)
file(MAKE_DIRECTORY ${pc_build})
run(${C_COMPILER} -std=c99 ${c_flags} ${pc_flags} -c ${CONSUMER_DIR}/compose_through_c.c
    -o ${pc_build}/compose_through_c.o)
run(${CXX_COMPILER} -std=c++20 ${cxx_flags} ${pc_flags} -c ${CONSUMER_DIR}/main.cpp
    -o ${pc_build}/main.o)
run(${CXX_COMPILER} ${linker_flags} ${pc_build}/main.o ${pc_build}/compose_through_c.o
    ${pc_flags} -Wl,-rpath,${pc_libdir} -o ${pc_build}/consumer)
expect_output(${pc_build}/consumer)
