# cmake -P script: checks the Debian packages in PACKAGE_DIR. Each passes lintian with no error
# and no warning; the control fields name the packages, the version and the dependencies between
# them; and the three, unpacked into one scratch root, work as installed: a consumer builds there
# against the development package (find_package and pkg-config) and runs against the runtime
# package, and tessary-compose runs with its manual page.

include(${CMAKE_CURRENT_LIST_DIR}/run_checked.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

set(root ${WORK_DIR}/root)
foreach(package ${RUNTIME} libtessary-dev tessary-compose)
    file(GLOB deb ${PACKAGE_DIR}/${package}_${VERSION}_*.deb)
    list(LENGTH deb count)
    if(NOT count EQUAL 1)
        message(FATAL_ERROR "expected one ${package}_${VERSION}_*.deb in ${PACKAGE_DIR}: ${deb}")
    endif()
    set(deb_${package} ${deb})
    # Errors and warnings fail; information tags are shown.
    run(${LINTIAN} --fail-on error,warning --display-info ${deb})
    message(STATUS "lintian ${package}: ${run_output}")
    run(dpkg-deb --extract ${deb} ${root})
endforeach()

function(expect_field package field pattern)
    run(dpkg-deb --field ${deb_${package}} ${field})
    string(STRIP "${run_output}" value)
    if(NOT value MATCHES "${pattern}")
        message(FATAL_ERROR "${package}: ${field} is \"${value}\", expected to match ${pattern}")
    endif()
    message(STATUS "${package}: ${field}: ${value}")
endfunction()
string(REPLACE "." "\\." version "${VERSION}")
# Only the runtime package holds the library; the others name it with the version they need.
expect_field(${RUNTIME} Depends "libc6 \\(>= [0-9.]+\\)")
expect_field(libtessary-dev Depends "(^|, )${RUNTIME} \\(= ${version}\\)(,|$)")
expect_field(tessary-compose Depends "(^|, )${RUNTIME} \\(>= ${version}\\)(,|$)")
expect_field(tessary-compose Depends "libc6 \\(>= [0-9.]+\\)")
run(dpkg-deb --contents ${deb_${RUNTIME}})
if(run_output MATCHES "libtessary\\.so ")
    message(FATAL_ERROR "the runtime package holds the development link:\n${run_output}")
endif()

# A consumer against the development package, run against the runtime package: the scratch
# root is the only place where either can be found.
run(${CMAKE_COMMAND} -DPREFIX=${root}/usr -DCONFIG=Release -DCONSUMER_DIR=${CONSUMER_DIR}
    -DWORK_DIR=${WORK_DIR}/consume -DLIBDIR=${LIBDIR} -DVERSION=${VERSION}
    -DGENERATOR=${GENERATOR} -DC_COMPILER=${C_COMPILER} -DCXX_COMPILER=${CXX_COMPILER}
    -DPYTHON=${PYTHON} -DNM=${NM} -DCHECK_EXPORTS=${CHECK_EXPORTS}
    -P ${CMAKE_CURRENT_LIST_DIR}/install_and_consume.cmake)
message(STATUS "consumer built against the unpacked packages:\n${run_output}")
run(ldd ${WORK_DIR}/consume/find-package/consumer_shared)
if(NOT run_output MATCHES "libtessary\\.so\\.1 => ${root}/usr/${LIBDIR}/libtessary\\.so\\.1")
    message(FATAL_ERROR "the consumer does not load the runtime package's library:\n${run_output}")
endif()

# The program finds the library of the runtime package beside it, and its manual page reads.
run(${root}/usr/bin/tessary-compose "select a from t where x = 1")
if(NOT run_output STREQUAL "SQLSelect: a\nSQLFrom: t\nSQLWhere: x = 1\nSQLOutputString: SELECT a FROM t WHERE x = 1;\n")
    message(FATAL_ERROR "tessary-compose from the package printed:\n${run_output}")
endif()
run(${CMAKE_COMMAND} -E env MANWIDTH=80 man -l ${root}/usr/share/man/man1/tessary-compose.1.gz)
if(NOT run_output MATCHES "--jsonl" OR NOT run_output MATCHES "Exit status")
    message(FATAL_ERROR "the manual page lacks the program's options:\n${run_output}")
endif()
message(STATUS "tessary-compose runs from the unpacked packages; its manual page has its --help")
