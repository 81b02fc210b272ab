// Creation, QueryInterface, reference counts, the class factory and the unload check.

#include <ocidl.h>

#include "check.hpp"
#include "com_client.hpp"

namespace {

// {5E0C4F1A-9B7D-4C2E-8A61-3D2F1B0E9C77}: an interface nobody implements.
constexpr GUID kUnknownIid = {
    0x5e0c4f1a, 0x9b7d, 0x4c2e, {0x8a, 0x61, 0x3d, 0x2f, 0x1b, 0x0e, 0x9c, 0x77}};

// An outer object offered for aggregation; counts the calls it receives.
class Outer final : public IUnknown {
  public:
    // Offers no interface, so a factory that tried to aggregate would get nothing from it, while
    // the count shows that it was asked.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override {
        ++calls;
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Returns a constant instead of counting, because the object lives on the test's stack and no
    // Release may delete it.
    ULONG STDMETHODCALLTYPE AddRef() override {
        ++calls;
        return 1;
    }
    ULONG STDMETHODCALLTYPE Release() override {
        ++calls;
        return 1;
    }
    int calls = 0;
};

// Takes one composer from creation to its last Release, checking the count at each stage. It must
// leave nothing alive in the DLL, because the later tests expect S_OK from the unload check.
void CreationAndIdentity(Checker& check) {
    CLSID clsid{};
    check.ExpectHr(CLSIDFromProgID(L"Tessary.clsTessary", &clsid), S_OK, "ProgID known");
    check.Expect(IsEqualCLSID(clsid, CLSID_clsTessary), "ProgID names the class");

    ComPtr<_clsTessary> composer;
    if (!check.ExpectHr(CreateComposer(composer), S_OK, "CoCreateInstance")) return;
    check.ExpectEq(RefCount(composer.Get()), 1UL, "one reference after creation");
    check.ExpectHr(CanUnloadNow(), S_FALSE, "DllCanUnloadNow with an object alive");

    const struct {
        const char* name;
        REFIID iid;
    } supported[] = {{"IUnknown", IID_IUnknown},
                     {"IDispatch", IID_IDispatch},
                     {"_clsTessary", IID__clsTessary},
                     {"_clsTessary2", IID__clsTessary2},
                     {"ISupportErrorInfo", IID_ISupportErrorInfo}};
    ComPtr<IUnknown> identity;
    composer.As(&identity);
    // Baseline for the loop: composer and identity hold one reference each, so the count is 2 now
    // and must be 2 again after each pass.
    const ULONG held = RefCount(composer.Get());
    check.ExpectEq(held, 2UL, "the composer and its IUnknown");
    for (const auto& s : supported) {
        // Starts null, so a call that fails without writing it is skipped below instead of being
        // dereferenced.
        void* raw = nullptr;
        check.ExpectHr(composer->QueryInterface(s.iid, &raw), S_OK, s.name);
        if (raw == nullptr) continue;
        // The cast holds for each entry because a COM interface begins with the three IUnknown
        // slots.
        auto* object = static_cast<IUnknown*>(raw);
        check.ExpectEq(RefCount(composer.Get()), held + 1,
                       std::string(s.name) + " adds a reference");
        // COM requires a query for IUnknown to give the same pointer from whichever interface it
        // starts, so the addresses themselves are compared.
        ComPtr<IUnknown> back;
        object->QueryInterface(IID_IUnknown, &back);
        check.Expect(back.Get() == identity.Get(), std::string(s.name) + " has the one identity");
        // This pointer holds a reference of its own; without the reset the Release below would
        // return 3 instead of 2.
        back.Reset();
        check.ExpectEq(object->Release(), held, std::string(s.name) + " released");
    }

    const IID unsupported[] = {kUnknownIid,
                               IID_IClassFactory,
                               IID_IPersist,
                               IID_IMarshal,
                               IID_IConnectionPointContainer,
                               IID_IProvideClassInfo};
    for (REFIID iid : unsupported) {
        // A non-null marker, never dereferenced, shows whether the failed call really wrote null.
        void* raw = reinterpret_cast<void*>(1);
        check.ExpectHr(composer->QueryInterface(iid, &raw), E_NOINTERFACE, "unsupported interface");
        check.Expect(raw == nullptr, "E_NOINTERFACE clears the out-pointer");
    }
    check.ExpectHr(composer->QueryInterface(IID_IUnknown, nullptr), E_POINTER, "null out-pointer");
    // After six refused interfaces and one null out-pointer the count must still be 2; a higher
    // one would mean a reference leaked on a failure path.
    check.ExpectEq(RefCount(composer.Get()), held, "failed calls add no reference");

    ComPtr<ISupportErrorInfo> errorInfo;
    composer.As(&errorInfo);
    check.ExpectHr(errorInfo->InterfaceSupportsErrorInfo(IID__clsTessary), S_OK,
                   "error info for _clsTessary");
    check.ExpectHr(errorInfo->InterfaceSupportsErrorInfo(IID__clsTessary2), S_OK,
                   "error info for _clsTessary2");
    // S_FALSE is a success code that means "no" here, so the exact value is compared.
    check.ExpectHr(errorInfo->InterfaceSupportsErrorInfo(IID_IDispatch), S_FALSE,
                   "no error info claimed for IDispatch");
    // The counts below are absolute, so both extra pointers go first and leave composer as the
    // only holder.
    errorInfo.Reset();
    identity.Reset();

    check.ExpectEq(composer->AddRef(), 2UL, "AddRef returns the new count");
    check.ExpectEq(composer->Release(), 1UL, "Release returns the new count");
    // Detach hands the last reference to this explicit Release: its result can be read, and the
    // smart pointer has nothing left to release a second time.
    check.ExpectEq(composer.Detach()->Release(), 0UL, "last Release returns 0");
    check.ExpectHr(CanUnloadNow(), S_OK, "DllCanUnloadNow after the last release");
}

// Goes through the refusals first, then a real creation, then the server lock. What it obtains is
// reset before the final unload check, so that only the lock can influence it.
void ClassFactory(Checker& check) {
    ComPtr<IClassFactory> factory;
    if (!check.ExpectHr(CoGetClassObject(CLSID_clsTessary, CLSCTX_INPROC_SERVER, nullptr,
                                         IID_IClassFactory, &factory),
                        S_OK, "CoGetClassObject")) {
        return;
    }
    check.ExpectHr(CanUnloadNow(), S_FALSE, "a held factory keeps the DLL");

    Outer outer;
    void* raw = reinterpret_cast<void*>(1);
    check.ExpectHr(factory->CreateInstance(&outer, IID_IUnknown, &raw), CLASS_E_NOAGGREGATION,
                   "aggregation refused");
    check.Expect(raw == nullptr, "refused aggregation clears the out-pointer");
    // Zero calls means the refusal came before any AddRef, Release or QueryInterface on the outer
    // object.
    check.ExpectEq(outer.calls, 0, "the outer object is not called");
    check.ExpectHr(factory->CreateInstance(nullptr, IID__clsTessary, nullptr), E_POINTER,
                   "CreateInstance with null out-pointer");
    // Set again because the refused aggregation has to leave it null, which would hide a missing
    // write here.
    raw = reinterpret_cast<void*>(1);
    check.ExpectHr(factory->CreateInstance(nullptr, kUnknownIid, &raw), E_NOINTERFACE,
                   "CreateInstance for an unknown interface");
    check.Expect(raw == nullptr, "E_NOINTERFACE from CreateInstance clears the out-pointer");

    ComPtr<IUnknown> object;
    check.ExpectHr(factory->CreateInstance(nullptr, IID_IUnknown, &object), S_OK,
                   "CreateInstance for IUnknown");
    check.ExpectEq(RefCount(object.Get()), 1UL, "factory hands over one reference");
    object.Reset();

    ComPtr<IUnknown> aggregated;
    check.ExpectHr(
        CoCreateInstance(CLSID_clsTessary, &outer, CLSCTX_INPROC_SERVER, IID_IUnknown, &aggregated),
        CLASS_E_NOAGGREGATION, "CoCreateInstance with an outer object");

    check.ExpectHr(factory->LockServer(TRUE), S_OK, "LockServer(TRUE)");
    // Releasing the factory leaves the lock alone to explain the S_FALSE that follows.
    factory.Reset();
    check.ExpectHr(CanUnloadNow(), S_FALSE, "a server lock keeps the DLL");
    // The lock belongs to the server, not to one factory reference, so a factory fetched anew can
    // undo it.
    CoGetClassObject(CLSID_clsTessary, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, &factory);
    check.ExpectHr(factory->LockServer(FALSE), S_OK, "LockServer(FALSE)");
    factory.Reset();
    check.ExpectHr(CanUnloadNow(), S_OK, "DllCanUnloadNow once the lock is gone");
}

// Calls the DLL's export directly instead of through CoGetClassObject, so that a foreign class, a
// null out-pointer and an unknown interface reach the DLL's own checks.
void ExportedFactoryEntry(Checker& check) {
    const auto getClassObject =
        Export<HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**)>("DllGetClassObject");
    if (!check.Expect(getClassObject != nullptr, "DllGetClassObject exported")) return;
    void* raw = reinterpret_cast<void*>(1);
    check.ExpectHr(getClassObject(kUnknownIid, IID_IClassFactory, &raw), CLASS_E_CLASSNOTAVAILABLE,
                   "DllGetClassObject for another class");
    check.Expect(raw == nullptr, "CLASS_E_CLASSNOTAVAILABLE clears the out-pointer");
    check.ExpectHr(getClassObject(CLSID_clsTessary, IID_IClassFactory, nullptr), E_POINTER,
                   "DllGetClassObject with null out-pointer");
    check.ExpectHr(getClassObject(CLSID_clsTessary, kUnknownIid, &raw), E_NOINTERFACE,
                   "DllGetClassObject for an unknown interface");
    // A plain pointer, so that the result of the final Release can be compared with 0.
    IUnknown* factory = nullptr;
    check.ExpectHr(
        getClassObject(CLSID_clsTessary, IID_IUnknown, reinterpret_cast<void**>(&factory)), S_OK,
        "DllGetClassObject for IUnknown");
    if (factory != nullptr) check.ExpectEq(factory->Release(), 0UL, "factory released to zero");
    check.ExpectHr(CanUnloadNow(), S_OK, "DllCanUnloadNow after the factories are gone");
}

}  // namespace

int main() {
    Checker check;
    {
        // The inner block ends the apartment's life before Finish. The three tests share it, and
        // each relies on the one before to leave no object or lock behind.
        const Apartment apartment;
        check.ExpectHr(apartment.result(), S_OK, "single-threaded apartment");
        CreationAndIdentity(check);
        ClassFactory(check);
        ExportedFactoryEntry(check);
    }
    return check.Finish();
}
