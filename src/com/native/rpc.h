#pragma once

// Stand-in for the Windows header when registry_rows.cpp is built as a native program: the GUID
// type and the spellings that widl's tessary_i.c uses, so the native program compiles its GUIDs
// from the very file the DLL compiles them from.

#include <cstdint>

struct GUID {
    std::uint32_t Data1;
    std::uint16_t Data2;
    std::uint16_t Data3;
    std::uint8_t Data4[8];
};
using IID = GUID;
using CLSID = GUID;

#define EXTERN_C extern "C"
#define DECLSPEC_SELECTANY
