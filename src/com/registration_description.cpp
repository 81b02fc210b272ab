/*
 * Loads the type library embedded in a DLL and copies its identity and its interfaces into plain
 * strings. Library-wide facts are read first, then each type is visited by index and kept if it is
 * an interface. Attributes and names that the library allocates are copied and given back at once,
 * so the filled description does not depend on the library staying loaded.
 */
#include "registration_description.hpp"

#include <oleauto.h>
#include <olectl.h>
#include <wrl/client.h>

#include <memory>

#include "tessary_com.h"

using Microsoft::WRL::ComPtr;

namespace tessary::com {

namespace {

std::wstring GuidText(REFGUID guid) {
    // A GUID in braces takes 38 characters; the 39th is the terminating null.
    wchar_t text[39];
    StringFromGUID2(guid, text, 39);
    return text;
}

struct BstrFree {
    void operator()(OLECHAR* text) const noexcept { SysFreeString(text); }
};
using OwnedBstr = std::unique_ptr<OLECHAR, BstrFree>;

// The name the library gives itself (index -1) or one of its types.
HRESULT Name(ITypeLib* library, INT index, std::wstring& name) {
    BSTR text = nullptr;
    if (FAILED(library->GetDocumentation(index, &text, nullptr, nullptr, nullptr))) {
        return SELFREG_E_TYPELIB;
    }
    // Owned before the copy, because assign can throw and the string would then leak.
    const OwnedBstr owned(text);
    name.assign(text, SysStringLen(text));
    return S_OK;
}

// Copies the structure `read` obtains and hands the original back through `free`. The copy is
// shallow: its plain fields, such as guid and typekind, stay valid, but pointers inside it must
// not be followed afterwards.
template <typename Attributes, typename Read, typename Free>
HRESULT WithAttributes(Read read, Free free, Attributes& copy) {
    Attributes* attributes = nullptr;
    if (FAILED(read(&attributes))) return SELFREG_E_TYPELIB;
    copy = *attributes;
    free(attributes);
    return S_OK;
}

}  // namespace

// The fields are filled in step by step, so after a failure the description may be partly written
// and must not be used.
HRESULT DescribeRegistration(const std::wstring& path, RegistrationDescription& description) {
    // REGKIND_NONE: reading the embedded library must not register it.
    ComPtr<ITypeLib> library;
    if (FAILED(LoadTypeLibEx(path.c_str(), REGKIND_NONE, &library))) return SELFREG_E_TYPELIB;
    TLIBATTR libraryAttributes;
    HRESULT result =
        WithAttributes([&](TLIBATTR** a) { return library->GetLibAttr(a); },
                       [&](TLIBATTR* a) { library->ReleaseTLibAttr(a); }, libraryAttributes);
    if (FAILED(result)) return result;
    // The class and its ProgID come from the build's constants; the library's identifier, version
    // and names come from the loaded library.
    description.clsid = GuidText(CLSID_clsTessary);
    description.progId = TESSARY_PROGID;
    description.libid = GuidText(libraryAttributes.guid);
    description.version = std::to_wstring(libraryAttributes.wMajorVerNum) + L"." +
                          std::to_wstring(libraryAttributes.wMinorVerNum);
    result = Name(library.Get(), -1, description.libraryName);
    if (FAILED(result)) return result;

    // Every interface the library describes; a dual one is listed by its dispatch view.
    description.interfaces.clear();
    const UINT count = library->GetTypeInfoCount();
    for (UINT i = 0; i < count; ++i) {
        ComPtr<ITypeInfo> info;
        if (FAILED(library->GetTypeInfo(i, &info))) return SELFREG_E_TYPELIB;
        TYPEATTR attributes;
        result = WithAttributes([&](TYPEATTR** a) { return info->GetTypeAttr(a); },
                                [&](TYPEATTR* a) { info->ReleaseTypeAttr(a); }, attributes);
        if (FAILED(result)) return result;
        // Other kinds of type, such as coclasses and enumerations, are passed over.
        if (attributes.typekind != TKIND_DISPATCH && attributes.typekind != TKIND_INTERFACE) {
            continue;
        }
        RegistrationDescription::Interface entry{GuidText(attributes.guid), {}};
        // GetDocumentation numbers types as GetTypeInfo does, so the same index names this type.
        result = Name(library.Get(), static_cast<INT>(i), entry.name);
        if (FAILED(result)) return result;
        description.interfaces.push_back(std::move(entry));
    }
    return S_OK;
}

}  // namespace tessary::com
