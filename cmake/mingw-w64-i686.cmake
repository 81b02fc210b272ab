# Cross-builds the 32-bit (x86) Windows component with MinGW-w64; tests run it under Wine.
set(CMAKE_SYSTEM_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
# Every host that loads a 32-bit Windows DLL today has SSE2; the compiler does not assume it.
set(CMAKE_C_FLAGS_INIT -msse2)
set(CMAKE_CXX_FLAGS_INIT -msse2)
