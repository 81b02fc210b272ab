// What the DLL tells the outside world about itself: the registered type library, the class and
// interface descriptions in it, the registry keys, the version record and the exports.

#include <string>

#include "check.hpp"
#include "com_client.hpp"

namespace {

// A getter and a setter for each property of the 1.0 interface.
constexpr WORD kSlots = 2 * tessary::kInterface10Properties.size();
#ifdef _WIN64
// The type library carries the target system it was built for, so the expected value follows the
// bitness of this test, which loads the DLL into its own process.
constexpr SYSKIND kSyskind = SYS_WIN64;
#else
constexpr SYSKIND kSyskind = SYS_WIN32;
#endif
// The version record carries the project's version: major.minor.patch.0.
constexpr DWORD kVersionMS = (TESSARY_VERSION_MAJOR << 16) | TESSARY_VERSION_MINOR;
// The patch number fills the high word and the low word stays 0, so patch 3 would give 0x00030000.
constexpr DWORD kVersionLS = TESSARY_VERSION_PATCH << 16;

// {00020430-0000-0000-C000-000000000046}
constexpr GUID kStdOle = {0x00020430, 0, 0, {0xc0, 0, 0, 0, 0, 0, 0, 0x46}};

// MEMBERID_NIL asks for the name of the type itself, while a function's memid asks for the name of
// that member. The text is copied out, so the result does not depend on the local Bstr.
std::wstring Name(ITypeInfo* info, MEMBERID member) {
    Bstr name;
    info->GetDocumentation(member, name.out(), nullptr, nullptr, nullptr);
    return std::wstring(name.view());
}

// Compares without regard to case and independent of locale, as Windows treats file names. Nothing
// is normalised: a short 8.3 path and the long path to the same file count as different.
bool SamePath(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

// Finds the library through the registry rather than by file name, so a pass proves that
// registration works as well as the content. A failed load ends the function, because everything
// after it dereferences the pointer.
void Library(Checker& check, const std::wstring& dll) {
    ComPtr<ITypeLib> library;
    if (!check.ExpectHr(LoadRegTypeLib(LIBID_Tessary, 1, 0, 1033, &library), S_OK,
                        "LoadRegTypeLib")) {
        return;
    }
    // The attribute block belongs to the library, so it goes back through ReleaseTLibAttr on the
    // same object, after the last read of its fields.
    TLIBATTR* attributes = nullptr;
    library->GetLibAttr(&attributes);
    check.ExpectEq(attributes->wMajorVerNum, WORD{1}, "major version");
    check.ExpectEq(attributes->wMinorVerNum, WORD{0}, "minor version");
    check.ExpectEq(attributes->lcid, LCID{1033}, "locale");
    check.ExpectEq(static_cast<int>(attributes->syskind), static_cast<int>(kSyskind), "syskind");
    library->ReleaseTLibAttr(attributes);
    Bstr libraryName;
    // Index -1 selects the documentation of the library itself instead of one of its types.
    library->GetDocumentation(-1, libraryName.out(), nullptr, nullptr, nullptr);
    check.ExpectText(libraryName.view(), L"Tessary", "library name");
    // The dual interface counts once although it has two views, so the coclass and the interface
    // make two.
    check.ExpectEq(library->GetTypeInfoCount(), 2U, "two type descriptions");

    Bstr path;
    check.ExpectHr(QueryPathOfRegTypeLib(LIBID_Tessary, 1, 0, 1033, path.out()), S_OK,
                   "registered path");
    check.Expect(SamePath(std::wstring(path.view()), dll), "library registered from the DLL");
}

// Follows the coclass to its default interface. A failed load returns silently here and in
// Interface, since Library already reports the same call.
void Class(Checker& check) {
    ComPtr<ITypeLib> library;
    if (FAILED(LoadRegTypeLib(LIBID_Tessary, 1, 0, 1033, &library))) return;
    ComPtr<ITypeInfo> coclass;
    if (!check.ExpectHr(library->GetTypeInfoOfGuid(CLSID_clsTessary, &coclass), S_OK, "coclass")) {
        return;
    }
    check.ExpectText(Name(coclass.Get(), MEMBERID_NIL), L"clsTessary", "class name");
    TYPEATTR* attributes = nullptr;
    coclass->GetTypeAttr(&attributes);
    check.ExpectEq(static_cast<int>(attributes->typekind), static_cast<int>(TKIND_COCLASS),
                   "class kind");
    // Without this flag the description would tell clients that the class cannot be created
    // through COM.
    check.Expect((attributes->wTypeFlags & TYPEFLAG_FCANCREATE) != 0, "class creatable");
    check.ExpectEq(attributes->cImplTypes, WORD{1}, "one interface");
    coclass->ReleaseTypeAttr(attributes);
    INT flags = 0;
    // Index 0 is the one implemented interface, which the cImplTypes check above expects.
    coclass->GetImplTypeFlags(0, &flags);
    check.Expect((flags & IMPLTYPEFLAG_FDEFAULT) != 0, "default interface");
    HREFTYPE reference = 0;
    ComPtr<ITypeInfo> defaultInterface;
    // An implemented type is reached in two steps: a handle first, then the description it stands
    // for. The handle has meaning only for the type info that issued it.
    coclass->GetRefTypeOfImplType(0, &reference);
    coclass->GetRefTypeInfo(reference, &defaultInterface);
    // If either lookup fails, the pointer stays null and the empty name makes the check fail
    // instead of crashing the test.
    check.ExpectText(defaultInterface ? Name(defaultInterface.Get(), MEMBERID_NIL) : L"",
                     L"_clsTessary", "the default interface");
}

// Examines both views of the dual interface. Looking up the IID yields the dispatch view; from
// there the code crosses to the vtable view, checks its base interface and then compares its
// functions one by one with the property table.
void Interface(Checker& check) {
    ComPtr<ITypeLib> library;
    if (FAILED(LoadRegTypeLib(LIBID_Tessary, 1, 0, 1033, &library))) return;
    ComPtr<ITypeInfo> dispatch;
    if (!check.ExpectHr(library->GetTypeInfoOfGuid(IID__clsTessary, &dispatch), S_OK,
                        "interface")) {
        return;
    }
    TYPEATTR* attributes = nullptr;
    dispatch->GetTypeAttr(&attributes);
    check.ExpectEq(static_cast<int>(attributes->typekind), static_cast<int>(TKIND_DISPATCH),
                   "dispatch view");
    // The dispatch view lists inherited functions too: three from IUnknown and four from IDispatch
    // come before the property accessors.
    check.ExpectEq(attributes->cFuncs, WORD{7 + kSlots}, "dispatch view: IDispatch's 7 and ours");
    dispatch->ReleaseTypeAttr(attributes);

    // The vtable view of the dual interface.
    HREFTYPE reference = 0;
    ComPtr<ITypeInfo> vtable;
    // Index -1 is reserved for dual interfaces and leads from one view to the other. The result
    // arrives in the same reference variable that is used again for the base interface below.
    dispatch->GetRefTypeOfImplType(-1, &reference);
    if (FAILED(dispatch->GetRefTypeInfo(reference, &vtable))) {
        check.Expect(false, "vtable view of the dual interface");
        return;
    }
    // The pointer is reused, which is sound only because the dispatch view's block has been
    // released. This new block belongs to the vtable view and must be released there.
    vtable->GetTypeAttr(&attributes);
    check.ExpectEq(static_cast<int>(attributes->typekind), static_cast<int>(TKIND_INTERFACE),
                   "vtable view");
    // This view counts only the functions the interface adds itself, so the inherited seven are
    // left out here but included in the vtable size.
    check.ExpectEq(attributes->cFuncs, kSlots, "a getter and a setter per property");
    // With 10 slots, for example, a 64-bit table would take (7 + 10) * 8 = 136 bytes. The braces
    // make the build fail if the constant does not fit a WORD.
    check.ExpectEq(attributes->cbSizeVft, WORD{(7 + kSlots) * sizeof(void*)}, "vtable size");
    const WORD expectedFlags = TYPEFLAG_FHIDDEN | TYPEFLAG_FDUAL | TYPEFLAG_FNONEXTENSIBLE |
                               TYPEFLAG_FOLEAUTOMATION | TYPEFLAG_FDISPATCHABLE;
    // The whole flag word is compared, so an additional flag fails the check just as a missing one
    // does.
    check.ExpectEq(attributes->wTypeFlags, expectedFlags, "hidden, dual, non-extensible");
    check.ExpectEq(attributes->cImplTypes, WORD{1}, "one base interface");
    vtable->ReleaseTypeAttr(attributes);

    // Derived from IDispatch as StdOle2.tlb describes it.
    ComPtr<ITypeInfo> base;
    // For an interface type, index 0 refers to the interface it derives from.
    vtable->GetRefTypeOfImplType(0, &reference);
    vtable->GetRefTypeInfo(reference, &base);
    check.ExpectText(base ? Name(base.Get(), MEMBERID_NIL) : L"", L"IDispatch", "base interface");
    if (base) {
        ComPtr<ITypeLib> stdole;
        UINT index = 0;
        // The name alone would also match an IDispatch described in some other library, so the
        // identity of the library that contains the base is checked as well.
        base->GetContainingTypeLib(&stdole, &index);
        TLIBATTR* stdoleAttributes = nullptr;
        stdole->GetLibAttr(&stdoleAttributes);
        check.Expect(IsEqualGUID(stdoleAttributes->guid, kStdOle), "IDispatch from StdOle2.tlb");
        stdole->ReleaseTLibAttr(stdoleAttributes);
    }

    // Functions come in pairs in the order of the property table. For i = 5, i / 2 selects
    // property 2 and the odd index means its setter; the label says slot 12 and the expected
    // offset is 12 * 8 = 96 bytes in a 64-bit build.
    for (UINT i = 0; i < kSlots; ++i) {
        FUNCDESC* function = nullptr;
        if (FAILED(vtable->GetFuncDesc(i, &function))) {
            check.Expect(false, "function description " + std::to_string(i));
            // One unreadable function does not hide the results for the others.
            continue;
        }
        const tessary::PropertyInfo& property = tessary::kInterface10Properties[i / 2];
        const bool getter = i % 2 == 0;
        const std::string label = "slot " + std::to_string(7 + i);
        check.ExpectText(Name(vtable.Get(), function->memid), WideName(property.property),
                         label + " name");
        // Getter and setter share one DISPID; invkind tells a caller of Invoke which of the two is
        // meant.
        check.ExpectEq(static_cast<long long>(function->memid),
                       static_cast<long long>(property.dispid), label + " DISPID");
        check.ExpectEq(static_cast<int>(function->invkind),
                       static_cast<int>(getter ? INVOKE_PROPERTYGET : INVOKE_PROPERTYPUT),
                       label + " getter before setter");
        check.ExpectEq(static_cast<long long>(function->oVft),
                       (7LL + i) * static_cast<long long>(sizeof(void*)), label + " offset");
        // The vtable view shows the real signature: the function returns an HRESULT and a getter
        // hands its value back through the parameter.
        check.ExpectEq(static_cast<int>(function->elemdescFunc.tdesc.vt),
                       static_cast<int>(VT_HRESULT), label + " returns HRESULT");
        check.ExpectEq(function->cParams, SHORT{1}, label + " one parameter");
        const VARTYPE type = property.kind == tessary::PropertyKind::Flag ? VT_BOOL : VT_BSTR;
        const ELEMDESC& parameter = function->lprgelemdescParam[0];
        if (getter) {
            // The pointed-to type is held in a union that is valid only for VT_PTR, so the kind
            // must be tested before lptdesc is followed.
            check.Expect(parameter.tdesc.vt == VT_PTR && parameter.tdesc.lptdesc->vt == type,
                         label + " out-parameter type");
            // Masking leaves other parameter flags out of the comparison; only these two must both
            // be set.
            check.Expect((parameter.paramdesc.wParamFlags & (PARAMFLAG_FOUT | PARAMFLAG_FRETVAL)) ==
                             (PARAMFLAG_FOUT | PARAMFLAG_FRETVAL),
                         label + " out, retval");
        } else {
            // A setter takes its value directly, without the pointer level of the getter.
            check.ExpectEq(static_cast<int>(parameter.tdesc.vt), static_cast<int>(type),
                           label + " in-parameter type");
        }
        // The parameter reference points into this description, so it is released only after the
        // last check that reads it.
        vtable->ReleaseFuncDesc(function);
    }
}

// A null name reads the key's default value. An absent key, a value of another type and a text too
// long for the buffer all come back as the marker, which then shows up in the failed comparison.
std::wstring RegistryValue(const std::wstring& key, const wchar_t* name) {
    wchar_t value[1024] = {};
    // RegGetValueW takes the size in bytes, not characters, and guarantees a terminated string on
    // success.
    DWORD size = sizeof value;
    if (RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), name, RRF_RT_REG_SZ, nullptr, value, &size) !=
        ERROR_SUCCESS) {
        return L"<missing>";
    }
    return value;
}

std::wstring GuidText(REFGUID guid) {
    // A GUID in braces has 38 characters, and the terminator makes 39.
    wchar_t text[39];
    StringFromGUID2(guid, text, 39);
    return text;
}

// Follows the keys COM uses in both directions: from class to DLL, ProgID and library, and from
// ProgID and interface back to them.
void Registry(Checker& check, const std::wstring& dll) {
    const std::wstring clsid = GuidText(CLSID_clsTessary);
    const std::wstring classKey = L"CLSID\\" + clsid;
    check.Expect(SamePath(RegistryValue(classKey + L"\\InprocServer32", nullptr), dll),
                 "InprocServer32 is the DLL's own path");
    check.ExpectText(RegistryValue(classKey + L"\\InprocServer32", L"ThreadingModel"), L"Apartment",
                     "threading model");
    check.ExpectText(RegistryValue(classKey + L"\\ProgID", nullptr), L"Tessary.clsTessary",
                     "class names its ProgID");
    check.ExpectText(RegistryValue(classKey + L"\\TypeLib", nullptr), GuidText(LIBID_Tessary),
                     "class names its type library");
    check.ExpectText(RegistryValue(L"Tessary.clsTessary\\CLSID", nullptr), clsid,
                     "ProgID names its class");
    check.ExpectText(
        RegistryValue(L"Interface\\" + GuidText(IID__clsTessary) + L"\\TypeLib", nullptr),
        GuidText(LIBID_Tessary), "interface registered with its type library");
}

// A string entry of the version record, or nullptr when the record lacks it.
const wchar_t* VersionString(std::string& record, const wchar_t* name) {
    // The block name joins the language 0409 and the code page 04b0 in hexadecimal, the same pair
    // that the translation entry must announce.
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040904b0\\") + name;
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(record.data(), path.c_str(), &value, &length)) return nullptr;
    // An entry that is present but empty gives an empty string, which keeps it distinct from a
    // missing one. Otherwise the pointer leads into the record, which must outlive it.
    return length == 0 ? L"" : static_cast<const wchar_t*>(value);
}

void VersionRecord(Checker& check, const std::wstring& dll) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(dll.c_str(), &ignored);
    if (!check.Expect(size > 0, "version record present")) return;
    std::string data(size, '\0');
    GetFileVersionInfoW(dll.c_str(), 0, size, data.data());
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (check.Expect(
            VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) &&
                fixed != nullptr,
            "fixed version information")) {
        check.ExpectEq(fixed->dwFileVersionMS, kVersionMS, "file version, major and minor");
        check.ExpectEq(fixed->dwFileVersionLS, kVersionLS, "file version, patch and 0");
        check.ExpectEq(fixed->dwProductVersionMS, kVersionMS, "product version, major and minor");
        check.ExpectEq(fixed->dwProductVersionLS, kVersionLS, "product version, patch and 0");
        check.ExpectEq(fixed->dwFileType, DWORD{VFT_DLL}, "a DLL");
    }
    DWORD* translation = nullptr;
    // The length is in bytes and is tested after the query has set it, so the DWORD is read only
    // when four bytes are there.
    if (check.Expect(VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation",
                                    reinterpret_cast<void**>(&translation), &length) &&
                         length >= 4,
                     "translation")) {
        // The language is stored first and takes the low word, so the pair reads in the opposite
        // order from the block name 040904b0.
        check.ExpectEq(*translation, DWORD{0x04b00409}, "US English, Unicode");
    }
    const struct {
        const wchar_t* name;
        const wchar_t* value;
    } strings[] = {
        {L"FileVersion", TESSARY_VERSION_TEXT}, {L"ProductVersion", TESSARY_VERSION_TEXT},
        {L"CompanyName", TESSARY_AUTHORS},      {L"LegalCopyright", TESSARY_COPYRIGHT},
        {L"ProductName", L"Tessary"},           {L"InternalName", L"Tessary"},
        {L"OriginalFilename", L"Tessary.dll"},  {L"OLESelfRegister", L""},
    };
    for (const auto& s : strings) {
        const wchar_t* value = VersionString(data, s.name);
        check.ExpectText(value ? value : L"<missing>", s.value, Checker::Shown(s.name));
    }
}

void Resources(Checker& check, const std::wstring& dll) {
    // Mapping the file as data makes its resources readable without running DllMain. Functions
    // cannot be looked up through such a handle, so the exports below are queried without it.
    const HMODULE image = LoadLibraryExW(dll.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!check.Expect(image != nullptr, "DLL loads as data")) return;
    // LoadTypeLib takes resource 1 of type TYPELIB when a DLL's path names no other index.
    check.Expect(FindResourceW(image, MAKEINTRESOURCEW(1), L"TYPELIB") != nullptr,
                 "type library in resource TYPELIB 1");
    FreeLibrary(image);
    for (const char* name : {"DllRegisterServer", "DllUnregisterServer", "DllGetClassObject",
                             "DllCanUnloadNow", "DllInstall"}) {
        check.Expect(Export<FARPROC>(name) != nullptr, std::string("export ") + name);
    }
}

}  // namespace

int main() {
    Checker check;
    {
        const Apartment apartment;
        // The object is created first because that makes COM load the DLL, whose path the later
        // checks need.
        ComPtr<_clsTessary> composer;
        check.ExpectHr(CreateComposer(composer), S_OK, "CoCreateInstance");
        const std::wstring dll = LoadedDllPath();
        check.Expect(!dll.empty(), "tessary.dll loaded by COM");
        Library(check, dll);
        Class(check);
        Interface(check);
        Registry(check, dll);
        VersionRecord(check, dll);
        Resources(check, dll);
        // The composer must go before the next call, since a live object would make the DLL refuse
        // to unload. The checks above release their own COM pointers as they return.
        composer.Reset();
        check.ExpectHr(CanUnloadNow(), S_OK, "every object released");
    }
    return check.Finish();
}
