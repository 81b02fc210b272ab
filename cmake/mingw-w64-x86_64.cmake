# Cross-builds the 64-bit (x64) Windows component with MinGW-w64; tests run it under Wine.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
