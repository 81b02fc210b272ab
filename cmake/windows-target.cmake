# Facts of the Windows target shared by the component, its install rules, its installer packages
# and its tests: the bitness names, Wine's library folder for this bitness, and the GUIDs, the
# version and the help string of the type library, read from the IDL where they are written.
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
# Each uuid() of the IDL belongs to the library, interface or coclass declared after it; the
# library's version() is the type library's version.
file(STRINGS ${TESSARY_IDL} tessary_idl_lines
     REGEX "uuid\\(|version\\(|^ *(library|interface|coclass) [A-Za-z_0-9]+ *(:|$)")
set(tessary_guid "")
set(tessary_version "")
set(TESSARY_INTERFACE_NAMES "")
set(TESSARY_INTERFACE_IIDS "")
foreach(line IN LISTS tessary_idl_lines)
    if(line MATCHES "uuid\\(([0-9A-Fa-f-]+)\\)")
        string(TOUPPER "{${CMAKE_MATCH_1}}" tessary_guid)
    elseif(line MATCHES "version\\(([0-9]+\\.[0-9]+)\\)")
        set(tessary_version ${CMAKE_MATCH_1})
    elseif(line MATCHES "^ *(library|interface|coclass) ([A-Za-z_0-9]+)" AND tessary_guid)
        if(CMAKE_MATCH_1 STREQUAL "library")
            set(TESSARY_LIBID ${tessary_guid})
            set(TESSARY_TYPELIB_VERSION ${tessary_version})
        elseif(CMAKE_MATCH_1 STREQUAL "coclass")
            set(TESSARY_CLSID ${tessary_guid})
        else()
            list(APPEND TESSARY_INTERFACE_NAMES ${CMAKE_MATCH_2})
            list(APPEND TESSARY_INTERFACE_IIDS ${tessary_guid})
        endif()
        set(tessary_guid "")
    endif()
endforeach()
if(NOT TESSARY_LIBID OR NOT TESSARY_CLSID OR NOT TESSARY_TYPELIB_VERSION OR
   NOT "_clsTessary" IN_LIST TESSARY_INTERFACE_NAMES)
    message(FATAL_ERROR "${TESSARY_IDL}: expected a library with its version, a coclass and "
                        "the interface _clsTessary, each with its uuid()")
endif()
# The published interface by itself, and every interface as "name=IID" for the manifest and the
# registration tests.
list(FIND TESSARY_INTERFACE_NAMES _clsTessary tessary_index)
list(GET TESSARY_INTERFACE_IIDS ${tessary_index} TESSARY_IID)
set(TESSARY_INTERFACES "")
foreach(name iid IN ZIP_LISTS TESSARY_INTERFACE_NAMES TESSARY_INTERFACE_IIDS)
    list(APPEND TESSARY_INTERFACES "${name}=${iid}")
endforeach()
set(TESSARY_PROGID Tessary.clsTessary)
file(READ ${TESSARY_IDL} tessary_idl)
if(NOT tessary_idl MATCHES "helpstring\\(\"([^\"]*)\"\\)[ \t\r\n]*\\][ \t\r\n]*library")
    message(FATAL_ERROR "expected the library's attributes in ${TESSARY_IDL} to end in a helpstring")
endif()
set(TESSARY_LIBRARY_HELP "${CMAKE_MATCH_1}")
# What the registration code (registration_table.hpp) is compiled with.
set(TESSARY_REGISTRATION_DEFINITIONS "TESSARY_PROGID=L\"${TESSARY_PROGID}\""
    "TESSARY_LIBRARY_HELP=L\"${TESSARY_LIBRARY_HELP}\""
    "TESSARY_TYPELIB_VERSION=L\"${TESSARY_TYPELIB_VERSION}\"")
