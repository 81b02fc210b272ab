# Fails when the library calls the compiler's runtime for bit counting (__popcountdi2 and the
# like): on a baseline x86-64 build std::popcount and friends compile to such calls, which the
# scan's inner loops must not make. Usage: cmake -DNM=... -DLIBRARY=... -P no_runtime_calls.cmake
execute_process(COMMAND ${NM} -D --undefined-only ${LIBRARY}
                OUTPUT_VARIABLE undefined RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "__(popcount|parity|ctz|clz|ffs)[a-z]*2" calls "${undefined}")
if(calls)
    list(REMOVE_DUPLICATES calls)
    message(FATAL_ERROR "${LIBRARY} calls the compiler runtime: ${calls}")
endif()
message(STATUS "${LIBRARY}: no bit-counting calls into the compiler runtime")
