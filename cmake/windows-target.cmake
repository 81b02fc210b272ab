# Facts of the Windows target shared by the component, its install rules, its installer packages
# and its tests: the bitness names, Wine's library folder for this bitness, and the three GUIDs
# and the help string of the type library, read from the IDL where they are written.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(TESSARY_WINDOWS_ARCH x64)
    set(TESSARY_MANIFEST_ARCH amd64)
    set(tessary_wine_triplet x86_64-linux-gnu)
    set(tessary_wine_windows x86_64-windows)
else()
    set(TESSARY_WINDOWS_ARCH x86)
    set(TESSARY_MANIFEST_ARCH x86)
    set(tessary_wine_triplet i386-linux-gnu)
    set(tessary_wine_windows i386-windows)
endif()

# widl resolves importlib("stdole2.tlb") in <dir>/<bitness>-windows/; the 32-bit file comes only
# with 32-bit Wine (wine32:i386).
find_path(TESSARY_WINE_LIB_DIR ${tessary_wine_windows}/stdole2.tlb
          PATHS /usr/lib/${tessary_wine_triplet}/wine REQUIRED NO_CMAKE_FIND_ROOT_PATH NO_CACHE)

set(TESSARY_IDL ${PROJECT_SOURCE_DIR}/src/com/tessary.idl)
file(STRINGS ${TESSARY_IDL} tessary_uuid_lines REGEX "uuid\\(")
set(tessary_uuids "")
foreach(line IN LISTS tessary_uuid_lines)
    string(REGEX MATCH "uuid\\(([0-9A-Fa-f-]+)\\)" ignored "${line}")
    string(TOUPPER "{${CMAKE_MATCH_1}}" guid)
    list(APPEND tessary_uuids ${guid})
endforeach()
list(LENGTH tessary_uuids tessary_uuid_count)
if(NOT tessary_uuid_count EQUAL 3)
    message(FATAL_ERROR "expected three uuid() in ${TESSARY_IDL} (library, interface, class)")
endif()
# In the IDL's order: the library, its interface, its class.
list(GET tessary_uuids 0 TESSARY_LIBID)
list(GET tessary_uuids 1 TESSARY_IID)
list(GET tessary_uuids 2 TESSARY_CLSID)
set(TESSARY_PROGID Tessary.clsTessary)
file(READ ${TESSARY_IDL} tessary_idl)
if(NOT tessary_idl MATCHES "helpstring\\(\"([^\"]*)\"\\)[ \t\r\n]*\\][ \t\r\n]*library")
    message(FATAL_ERROR "expected the library's attributes in ${TESSARY_IDL} to end in a helpstring")
endif()
set(TESSARY_LIBRARY_HELP "${CMAKE_MATCH_1}")
# What the registration code (registration_table.hpp) is compiled with.
set(TESSARY_REGISTRATION_DEFINITIONS "TESSARY_PROGID=L\"${TESSARY_PROGID}\""
    "TESSARY_LIBRARY_HELP=L\"${TESSARY_LIBRARY_HELP}\"")
