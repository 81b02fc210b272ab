// Late binding through IDispatch: names, dispatch identifiers, automation's conversions and the
// standard failures of bad calls, none of which may change the composer.

#include <string>

#include "check.hpp"
#include "com_client.hpp"

namespace {

// Writes a property as automation does: the single argument is the new value, and it must be named
// DISPID_PROPERTYPUT. The VARIANT is passed as a plain struct and not cleared here, so the caller
// keeps whatever string or array it points to. The last two parameters may stay null when the
// caller wants only the HRESULT.
HRESULT Put(IDispatch* object, DISPID id, VARIANT value, EXCEPINFO* exception = nullptr,
            UINT* argumentError = nullptr) {
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params = {&value, &named, 1, 1};
    return object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &params, nullptr,
                          exception, argumentError);
}

// Borrows the string. The Bstr that owns it must outlive the call, and the result must not be
// cleared, or the string would be freed twice.
VARIANT Text(BSTR text) {
    VARIANT v;
    v.vt = VT_BSTR;
    v.bstrVal = text;
    return v;
}

VARIANT Number(LONG n) {
    VARIANT v;
    v.vt = VT_I4;
    v.lVal = n;
    return v;
}

// Creates a composer and returns its IDispatch. The first interface pointer is released on return,
// so the returned one alone keeps the object alive. A failed creation is recorded in the checker
// and gives null, which callers have to test before going on.
ComPtr<IDispatch> NewDispatch(Checker& check) {
    ComPtr<_clsTessary> composer;
    ComPtr<IDispatch> object;
    if (check.ExpectHr(CreateComposer(composer), S_OK, "CoCreateInstance")) composer.As(&object);
    return object;
}

void TypeInformation(Checker& check) {
    const auto object = NewDispatch(check);
    if (!object) return;
    UINT count = 0;
    check.ExpectHr(object->GetTypeInfoCount(&count), S_OK, "GetTypeInfoCount");
    check.ExpectEq(count, 1U, "one type description");
    check.ExpectHr(object->GetTypeInfoCount(nullptr), E_POINTER, "GetTypeInfoCount(null)");
    ComPtr<ITypeInfo> info;
    if (check.ExpectHr(object->GetTypeInfo(0, LOCALE_USER_DEFAULT, &info), S_OK, "GetTypeInfo")) {
        TYPEATTR* attributes = nullptr;
        // The attributes belong to the type information and have to go back through
        // ReleaseTypeAttr on the same pointer.
        info->GetTypeAttr(&attributes);
        check.Expect(IsEqualGUID(attributes->guid, IID__clsTessary), "type info of _clsTessary");
        // A dual interface can be described as a vtable or as a dispatch interface; late-bound
        // callers need the second.
        check.ExpectEq(static_cast<int>(attributes->typekind), static_cast<int>(TKIND_DISPATCH),
                       "dispatch view");
        info->ReleaseTypeAttr(attributes);
    }
    ComPtr<ITypeInfo> none;
    // The count above is 1, so index 0 is the only valid one.
    check.ExpectHr(object->GetTypeInfo(1, LOCALE_USER_DEFAULT, &none), DISP_E_BADINDEX,
                   "GetTypeInfo(1)");
    check.ExpectHr(object->GetTypeInfo(0, LOCALE_USER_DEFAULT, nullptr), E_POINTER,
                   "GetTypeInfo with null out-pointer");
}

// The type information is read once per module: every object hands out the same one, also
// after all earlier objects are gone.
void TypeInformationShared(Checker& check) {
    // These references are held until the comparison. Without them a freed description could give
    // its address to a new one, and equal pointers would prove nothing.
    ComPtr<ITypeInfo> first;
    ComPtr<ITypeInfo> second;
    ComPtr<ITypeInfo> later;
    {
        // The inner scope releases both objects before the later one is created.
        const auto a = NewDispatch(check);
        const auto b = NewDispatch(check);
        if (!a || !b) return;
        a->GetTypeInfo(0, LOCALE_USER_DEFAULT, &first);
        b->GetTypeInfo(0, LOCALE_USER_DEFAULT, &second);
    }
    const auto c = NewDispatch(check);
    if (c) c->GetTypeInfo(0, LOCALE_USER_DEFAULT, &later);
    // Two null pointers would also compare equal, hence the test of the first one.
    check.Expect(first && first.Get() == second.Get(), "two objects, one type information");
    check.Expect(first && first.Get() == later.Get(), "the same for a later object");
}

void Names(Checker& check) {
    const auto object = NewDispatch(check);
    if (!object) return;
    for (const tessary::PropertyInfo& property : tessary::kInterface10Properties) {
        // GetIDsOfNames takes a pointer to writable text, so the name is copied into a string that
        // lives through the call.
        std::wstring text = WideName(property.property);
        auto* name = text.data();
        DISPID id = 0;
        check.ExpectHr(object->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id), S_OK,
                       "GetIDsOfNames");
        check.ExpectEq(id, static_cast<DISPID>(property.dispid), "DISPID of the property table");
    }
    const auto where =
        static_cast<DISPID>(tessary::propertyInfo(tessary::Property::SQLWhere).dispid);
    // IdOf gives DISPID_UNKNOWN when the lookup fails, so a name that is not found cannot pass as
    // the expected identifier.
    check.ExpectEq(IdOf(object.Get(), L"sqlwhere"), where, "names ignore case");
    check.ExpectEq(IdOf(object.Get(), L"SQLWHERE"), where, "names ignore case");

    // Begins with a real property name, so a match on the beginning alone would be caught.
    auto* unknown = const_cast<LPOLESTR>(L"SQLWherever");
    // Starts at 0, so the DISPID_UNKNOWN expected below must have been written by the call.
    DISPID id = 0;
    check.ExpectHr(object->GetIDsOfNames(IID_NULL, &unknown, 1, LOCALE_USER_DEFAULT, &id),
                   DISP_E_UNKNOWNNAME, "unknown name");
    check.ExpectEq(id, static_cast<DISPID>(DISPID_UNKNOWN), "unknown name gets DISPID_UNKNOWN");
    auto* known = const_cast<LPOLESTR>(L"SQLWhere");
    // The interface parameter is reserved and has to be IID_NULL; a valid name does not make up
    // for another value.
    check.ExpectHr(object->GetIDsOfNames(IID_IDispatch, &known, 1, LOCALE_USER_DEFAULT, &id),
                   DISP_E_UNKNOWNINTERFACE, "GetIDsOfNames with a non-null riid");
}

// Every property read late-bound agrees with its early-bound slot.
void LateAndEarlyAgree(Checker& check) {
    // Both pointers refer to one object, so the statement put through IDispatch is what the vtable
    // getters read too.
    ComPtr<_clsTessary> composer;
    if (!check.ExpectHr(CreateComposer(composer), S_OK, "CoCreateInstance")) return;
    ComPtr<IDispatch> object;
    composer.As(&object);
    const Bstr statement(
        L"PARAMETERS [p] Text; SELECT DISTINCT a FROM t NOCONSOLE NOWAIT WHERE b = [p] ORDER BY a");
    check.ExpectHr(Put(object.Get(), IdOf(object.Get(), L"SQLInputString"), Text(statement.get())),
                   S_OK, "late-bound put");
    for (const auto& slots : kTextSlots) {
        const std::wstring name(slots.name,
                                slots.name + std::char_traits<char>::length(slots.name));
        check.ExpectText(ReadText(object.Get(), name.c_str()), Read(composer.Get(), slots.get),
                         slots.name);
    }
    for (const auto& slots : kFlagSlots) {
        const std::wstring name(slots.name,
                                slots.name + std::char_traits<char>::length(slots.name));
        // A fresh VARIANT for each flag; its type is checked as well as its value, since boolVal
        // means something only for VT_BOOL.
        Variant late;
        Get(object.Get(), IdOf(object.Get(), name.c_str()), late.get());
        VARIANT_BOOL early = 0;
        (composer.Get()->*slots.get)(&early);
        check.ExpectEq(static_cast<int>((*late).vt), static_cast<int>(VT_BOOL), slots.name);
        check.ExpectEq((*late).boolVal, early, slots.name);
    }
    Variant both;
    // Script hosts cannot tell a property read from a call without arguments, so they pass both
    // flags; the read has to be found all the same.
    check.ExpectHr(Get(object.Get(), IdOf(object.Get(), L"SQLFrom"), both.get(),
                       DISPATCH_METHOD | DISPATCH_PROPERTYGET),
                   S_OK, "method-or-get, as script hosts call");
    check.ExpectText(std::wstring((*both).bstrVal), L"t", "method-or-get result");
}

void Conversions(Checker& check) {
    const auto object = NewDispatch(check);
    if (!object) return;
    const DISPID where = IdOf(object.Get(), L"SQLWhere");
    const DISPID noWait = IdOf(object.Get(), L"SQLNoWait");

    // The property takes text, so the number has to be converted on the way in: 123 reads back as
    // the string "123".
    check.ExpectHr(Put(object.Get(), where, Number(123)), S_OK, "number to text");
    check.ExpectText(ReadText(object.Get(), L"SQLWhere"), L"123", "number arrives as text");
    VARIANT real;
    real.vt = VT_R8;
    real.dblVal = 2.5;
    check.ExpectHr(Put(object.Get(), where, real), S_OK, "double to text");
    check.ExpectText(ReadText(object.Get(), L"SQLWhere"), L"2.5", "double arrives as text");

    // Conversion to a flag keeps only whether the number is zero, so 5 reads back as VARIANT_TRUE,
    // which is -1.
    const struct {
        VARIANT value;
        VARIANT_BOOL expected;
    } flags[] = {{Number(0), VARIANT_FALSE}, {Number(5), VARIANT_TRUE}};
    for (const auto& f : flags) {
        check.ExpectHr(Put(object.Get(), noWait, f.value), S_OK, "number to flag");
        Variant read;
        Get(object.Get(), noWait, read.get());
        check.ExpectEq((*read).boolVal, f.expected, "number converted to a flag");
    }
    // A string may spell the flag as a word or as a number; "-1" counts as true.
    const struct {
        const wchar_t* text;
        VARIANT_BOOL expected;
    } words[] = {{L"True", VARIANT_TRUE}, {L"False", VARIANT_FALSE}, {L"-1", VARIANT_TRUE}};
    for (const auto& w : words) {
        const Bstr text(w.text);
        check.ExpectHr(Put(object.Get(), noWait, Text(text.get())), S_OK, "string to flag");
        Variant read;
        Get(object.Get(), noWait, read.get());
        check.ExpectEq((*read).boolVal, w.expected, "string converted to a flag");
    }
}

// Takes one statement as the baseline, then makes bad calls in groups and compares the composer
// with the baseline after each group. A call that failed with the right code but had already
// stored something would be caught there.
void BadCalls(Checker& check) {
    const auto object = NewDispatch(check);
    if (!object) return;
    // PLAIN turns SQLPlain on, so a refused call that cleared the flag would be noticed.
    const Bstr statement(L"SELECT a FROM t PLAIN WHERE b = 1");
    Put(object.Get(), IdOf(object.Get(), L"SQLInputString"), Text(statement.get()));
    const std::wstring before = ReadText(object.Get(), L"SQLOutputString");
    const DISPID where = IdOf(object.Get(), L"SQLWhere");
    const DISPID plain = IdOf(object.Get(), L"SQLPlain");
    // Looks at both the composed text and the flag, so damage to either kind of property shows.
    const auto unchanged = [&](const char* what) {
        check.ExpectText(ReadText(object.Get(), L"SQLOutputString"), before,
                         std::string(what) + " leaves the statement");
        Variant flag;
        Get(object.Get(), plain, flag.get());
        check.ExpectEq((*flag).boolVal, static_cast<VARIANT_BOOL>(VARIANT_TRUE),
                       std::string(what) + " leaves the flag");
    };

    Variant result;
    check.ExpectHr(Get(object.Get(), 1000, result.get()), DISP_E_MEMBERNOTFOUND, "unknown DISPID");
    // DISPID_VALUE is what a caller uses for an object's default member, and the composer has
    // none.
    check.ExpectHr(Get(object.Get(), DISPID_VALUE, result.get()), DISP_E_MEMBERNOTFOUND,
                   "no default member");
    const Bstr value(L"x");
    check.ExpectHr(Put(object.Get(), 1000, Text(value.get())), DISP_E_MEMBERNOTFOUND,
                   "put to an unknown DISPID");
    unchanged("unknown DISPID");

    // Property reads take no arguments, so one positional value is already too many.
    VARIANT extra = Number(1);
    DISPPARAMS oneArgument = {&extra, nullptr, 1, 0};
    check.ExpectHr(object->Invoke(where, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET,
                                  &oneArgument, result.get(), nullptr, nullptr),
                   DISP_E_BADPARAMCOUNT, "get with an argument");
    DISPID named = DISPID_PROPERTYPUT;
    // Also serves further down, where an Invoke must be well formed apart from its interface
    // identifier.
    DISPPARAMS noArgument = {nullptr, nullptr, 0, 0};
    check.ExpectHr(object->Invoke(where, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT,
                                  &noArgument, nullptr, nullptr, nullptr),
                   DISP_E_BADPARAMCOUNT, "put without a value");
    // Both elements borrow the same string and neither is cleared. One argument is named as the
    // new value and the other is left over.
    VARIANT two[] = {Text(value.get()), Text(value.get())};
    DISPPARAMS twoArguments = {two, &named, 2, 1};
    check.ExpectHr(object->Invoke(where, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT,
                                  &twoArguments, nullptr, nullptr, nullptr),
                   DISP_E_BADPARAMCOUNT, "put with two values");
    unchanged("wrong argument count");

    // An array has no conversion to text. The VARIANT only borrows it, so it is destroyed by hand
    // after the call.
    SAFEARRAY* array = SafeArrayCreateVector(VT_I4, 0, 2);
    VARIANT list;
    list.vt = VT_ARRAY | VT_I4;
    list.parray = array;
    // Starts at 99 so that the 0 expected below, the index of the only argument, must come from
    // the call.
    UINT argumentError = 99;
    check.ExpectHr(Put(object.Get(), where, list, nullptr, &argumentError), DISP_E_TYPEMISMATCH,
                   "array to text");
    check.ExpectEq(argumentError, 0U, "type mismatch names the argument");
    SafeArrayDestroy(array);
    // Neither a truth word nor a number, so it cannot become a flag.
    const Bstr maybe(L"maybe");
    check.ExpectHr(Put(object.Get(), plain, Text(maybe.get())), DISP_E_TYPEMISMATCH,
                   "unconvertible text to flag");
    unchanged("type mismatch");

    check.ExpectHr(object->Invoke(where, IID_IDispatch, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET,
                                  &noArgument, result.get(), nullptr, nullptr),
                   DISP_E_UNKNOWNINTERFACE, "Invoke with a non-null riid");
    // Without a parameter block there is no argument count to check, so the call fails with
    // E_POINTER before anything is read.
    check.ExpectHr(object->Invoke(where, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET,
                                  nullptr, result.get(), nullptr, nullptr),
                   E_POINTER, "Invoke without parameters");
    unchanged("refused Invoke");
}

// When the composer itself refuses a value, Invoke returns DISP_E_EXCEPTION and the real error
// travels in EXCEPINFO. The valid statement put first is what has to survive both failed puts.
void ComponentErrorLateBound(Checker& check) {
    const auto object = NewDispatch(check);
    if (!object) return;
    const DISPID input = IdOf(object.Get(), L"SQLInputString");
    const Bstr good(L"SELECT a FROM t");
    Put(object.Get(), input, Text(good.get()));
    const Bstr bad(L"SHAPE SELECT a FROM t");
    // Zeroed, so any string that is not filled in stays null, which SysFreeString accepts.
    EXCEPINFO exception{};
    check.ExpectHr(Put(object.Get(), input, Text(bad.get()), &exception), DISP_E_EXCEPTION,
                   "invalid SHAPE late-bound");
    check.ExpectHr(exception.scode, static_cast<HRESULT>(0x800A0005), "EXCEPINFO scode");
    check.ExpectText(std::wstring(exception.bstrSource, SysStringLen(exception.bstrSource)),
                     L"Tessary.clsTessary", "EXCEPINFO source");
    check.ExpectText(
        std::wstring(exception.bstrDescription, SysStringLen(exception.bstrDescription)),
        L"the SHAPE command has no \"{\"", "EXCEPINFO description");
    // The strings in EXCEPINFO belong to the caller once Invoke returns.
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
    // A caller may pass no EXCEPINFO; the details are then lost, but the result code stays the
    // same.
    check.ExpectHr(Put(object.Get(), input, Text(bad.get())), DISP_E_EXCEPTION,
                   "invalid SHAPE without EXCEPINFO");
    check.ExpectText(ReadText(object.Get(), L"SQLOutputString"), L"SELECT a FROM t;",
                     "statement kept after the failure");
}

}  // namespace

// Runs the tests one after another in a single apartment and returns 0 only if no check failed.
// Each test releases its objects before it returns, so none outlives the apartment.
int main() {
    Checker check;
    {
        const Apartment apartment;
        TypeInformation(check);
        TypeInformationShared(check);
        Names(check);
        LateAndEarlyAgree(check);
        Conversions(check);
        BadCalls(check);
        ComponentErrorLateBound(check);
        // Has to come last, when every test has let go of its objects: one leaked reference would
        // keep the DLL from answering S_OK. It also has to run inside the block, while COM still
        // holds the DLL loaded, because the export is looked up in the loaded module and gives
        // E_UNEXPECTED without it.
        check.ExpectHr(CanUnloadNow(), S_OK, "every object released");
    }
    return check.Finish();
}
