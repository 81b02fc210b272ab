# expect_output(PROGRAM): runs a consumer and checks that it printed what both of its compositions
# and the library's version should give; VERSION is the project's.
include(${CMAKE_CURRENT_LIST_DIR}/run_checked.cmake)

function(expect_output program)
    run(${program})
    set(expected "C++: SELECT * FROM t WHERE x = 2;\nC: SELECT a FROM b NOWAIT  ORDER BY a;\nC: library ${VERSION}\n")
    if(NOT run_output STREQUAL expected)
        message(FATAL_ERROR "${program} printed:\n${run_output}\nexpected:\n${expected}")
    endif()
    message(STATUS "${program}: output as expected")
endfunction()
