# Builds the Windows component for one bitness in a tree of its own (a sub-build of this one),
# with the toolchain of that bitness and the settings of this tree.
include(ExternalProject)

function(tessary_windows_build arch binary_dir)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "TESTS" "CMAKE_ARGS")
    if(arch STREQUAL "x86")
        set(toolchain ${PROJECT_SOURCE_DIR}/cmake/mingw-w64-i686.cmake)
    else()
        set(toolchain ${PROJECT_SOURCE_DIR}/cmake/mingw-w64-x86_64.cmake)
    endif()
    if(NOT DEFINED CMAKE_COMPILE_WARNING_AS_ERROR)
        set(CMAKE_COMPILE_WARNING_AS_ERROR OFF)
    endif()
    ExternalProject_Add(tessary_windows_${arch}
        SOURCE_DIR ${PROJECT_SOURCE_DIR}
        BINARY_DIR ${binary_dir}
        PREFIX ${CMAKE_BINARY_DIR}/external/${arch}
        CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${toolchain}
                   -DCMAKE_BUILD_TYPE=Release
                   -DCMAKE_COMPILE_WARNING_AS_ERROR=${CMAKE_COMPILE_WARNING_AS_ERROR}
                   -DTESSARY_BUILD_TESTS=${arg_TESTS}
                   ${arg_CMAKE_ARGS}
        BUILD_ALWAYS ON
        INSTALL_COMMAND "")
endfunction()
