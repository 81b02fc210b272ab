# run(COMMAND...): runs a command, stops the script with its output when it fails, and leaves
# its standard output in run_output.
function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status EQUAL 0)
        string(JOIN " " shown ${ARGN})
        message(FATAL_ERROR "failed (${status}): ${shown}\n${out}\n${err}")
    endif()
    set(run_output "${out}" PARENT_SCOPE)
endfunction()
