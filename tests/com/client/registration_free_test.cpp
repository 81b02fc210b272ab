// Activation without registration: run beside tessary.dll, its assembly manifest and this
// program's application manifest, in a prefix where nothing is registered, it creates the class
// by CLSID and uses it early- and late-bound, fails as the component fails, and calls it from a
// second apartment through automation's marshaler: the published interface, and the second one
// with the findings' collection and objects, each proxied from the interfaces the manifest
// declares. With --unregistered (run without the application manifest) the class must not be
// found at all.
//
// By CLSID, not ProgID: inside an activation context Wine's CLSIDFromProgID gives a GUID that is
// not the class's.

#include <cwchar>
#include <string>

#include "check.hpp"
#include "com_client.hpp"
#include "findings_checks.hpp"

namespace {

// Leaves "SELECT * FROM t WHERE x = 2" in the composer. Failure, LateBound and CrossApartment all
// expect that state, so it has to run first.
void EarlyBound(Checker& check, _clsTessary* composer) {
    const Bstr statement(L"select * from t where x = 1");
    check.ExpectHr(composer->put_SQLInputString(statement.get()), S_OK, "statement assigned");
    const Bstr where(L"x = 2");
    check.ExpectHr(composer->put_SQLWhere(where.get()), S_OK, "clause assigned");
    check.ExpectText(Read(composer, &_clsTessary::get_SQLOutputString),
                     L"SELECT * FROM t WHERE x = 2;", "statement rebuilt");
}

// Assigns a SHAPE command without a brace, then checks both the error's description and that the
// statement left by EarlyBound is still there.
void Failure(Checker& check, _clsTessary* composer) {
    const Bstr shape(L"SHAPE SELECT 1");
    check.ExpectHr(composer->put_SQLInputString(shape.get()), static_cast<HRESULT>(0x800A0005),
                   "invalid argument");
    ComPtr<IErrorInfo> info;
    Bstr description;
    if (check.ExpectHr(GetErrorInfo(0, &info), S_OK, "error information set") && info) {
        info->GetDescription(description.out());
    }
    // Stands outside the condition, so missing error information also fails here, as an empty
    // description.
    check.ExpectText(description.view(), L"the SHAPE command has no \"{\"", "its description");
    check.ExpectText(Read(composer, &_clsTessary::get_SQLOutputString),
                     L"SELECT * FROM t WHERE x = 2;", "unchanged by the failure");
}

void LateBound(Checker& check, _clsTessary* composer) {
    ComPtr<IDispatch> object;
    check.ExpectHr(composer->QueryInterface(IID_IDispatch, &object), S_OK, "IDispatch");
    if (!object) return;
    // The name is given in lower case on purpose: lookup by name must ignore case.
    check.ExpectText(ReadText(object.Get(), L"sqlwhere"), L"x = 2", "clause read by name");
    check.ExpectText(ReadText(object.Get(), L"SQLOutputString"), L"SELECT * FROM t WHERE x = 2;",
                     "statement read by name");
}

// What the two threads share. The second thread records into its own Checker, so the caller's
// needs no lock; the results are merged afterwards.
struct SecondApartment {
    // Filled by the marshalling call in the owning apartment and consumed by
    // CoGetInterfaceAndReleaseStream, which also releases it, so it serves for one unmarshalling.
    IStream* stream = nullptr;
    Checker check;
};

// Runs `body` on a thread of its own apartment, delivering its calls into this one through this
// thread's messages.
void InSecondApartment(Checker& check, SecondApartment& work, LPTHREAD_START_ROUTINE body) {
    const HANDLE thread = CreateThread(nullptr, 0, body, &work, 0, nullptr);
    if (!check.Expect(thread != nullptr, "second apartment's thread")) return;
    // With one handle, WAIT_OBJECT_0 means the thread has ended and WAIT_OBJECT_0 + 1 means
    // messages have arrived. Only the latter continues the loop; each wait lasts at most 30
    // seconds. A plain wait on the handle would deadlock, because the second thread's calls need
    // this one to dispatch them.
    while (MsgWaitForMultipleObjects(1, &thread, FALSE, 30000, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) {
        // The queue is emptied before waiting again, because the wait does not wake for messages
        // that an earlier look has already seen.
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    }
    CloseHandle(thread);
    check.Merge(work.check);
}

DWORD WINAPI CallFromSecondApartment(void* parameter) {
    auto& work = *static_cast<SecondApartment*>(parameter);
    const Apartment apartment;
    // Declared after the apartment and therefore destroyed before it, so the proxy is released
    // while its apartment still exists.
    ComPtr<_clsTessary> proxy;
    work.check.ExpectHr(CoGetInterfaceAndReleaseStream(work.stream, IID__clsTessary, &proxy), S_OK,
                        "unmarshalled in the second apartment");
    if (!proxy) return 0;
    const Bstr order(L"a");
    // Adds to the statement that is already in the object: "... WHERE x = 2" becomes "... WHERE x
    // = 2 ORDER BY a;".
    work.check.ExpectHr(proxy->put_SQLOrderBy(order.get()), S_OK, "clause assigned through proxy");
    work.check.ExpectText(Read(proxy.Get(), &_clsTessary::get_SQLOutputString),
                          L"SELECT * FROM t WHERE x = 2 ORDER BY a;", "statement through proxy");
    return 0;
}

// Marshals the composer here, in the apartment that owns it, lets the second thread change it,
// then reads the clause directly to show that the proxy reached this very object and not a copy.
void CrossApartment(Checker& check, _clsTessary* composer) {
    SecondApartment work;
    if (!check.ExpectHr(
            CoMarshalInterThreadInterfaceInStream(IID__clsTessary, composer, &work.stream), S_OK,
            "marshalled for another apartment")) {
        return;
    }
    InSecondApartment(check, work, CallFromSecondApartment);
    check.ExpectText(Read(composer, &_clsTessary::get_SQLOrderBy), L"a",
                     "the other apartment's call reached the object");
}

DWORD WINAPI ReadFindingsFromSecondApartment(void* parameter) {
    auto& work = *static_cast<SecondApartment*>(parameter);
    const Apartment apartment;
    ComPtr<_clsTessary2> proxy;
    work.check.ExpectHr(CoGetInterfaceAndReleaseStream(work.stream, IID__clsTessary2, &proxy), S_OK,
                        "_clsTessary2 unmarshalled in the second apartment");
    if (!proxy) return 0;
    // 1 is neither VARIANT_TRUE (-1) nor VARIANT_FALSE (0), so a value that never came back
    // through the proxy fails the check below.
    VARIANT_BOOL structured = 1;
    work.check.ExpectHr(proxy->get_SQLStructured(&structured), S_OK,
                        "a new slot through the proxy");
    work.check.ExpectEq(structured, VARIANT_FALSE, "SQLStructured through the proxy");
    ComPtr<ITessaryFindings> findings;
    work.check.ExpectHr(proxy->get_Findings(&findings), S_OK, "Findings through the proxy");
    if (!findings) return 0;
    // Compares the three findings expected for kCut, the statement that FindingsCrossApartment
    // assigned before marshalling.
    ExpectFindings(work.check, findings.Get(), kCutFindings, 3, "through proxies");
    ITessaryFinding* none = nullptr;
    // Index 0 must be refused, and DISP_E_BADINDEX has to arrive unchanged on this side of the
    // proxy.
    work.check.ExpectHr(findings->get_Item(0, &none), DISP_E_BADINDEX,
                        "a bad index through the proxy");
    const auto walker = Enumerator(work.check, findings.Get());
    Variant item;
    // The fetched count may be null because just one element is asked for.
    if (walker) walker->Next(1, item.get(), nullptr);
    work.check.ExpectText(KindOf(*item), kCutFindings[0].kind, "enumerated through proxies");
    return 0;
}

// Replaces the composer's statement through its second interface, so it runs after the tests that
// rely on the earlier one.
void FindingsCrossApartment(Checker& check, _clsTessary* composer) {
    ComPtr<_clsTessary2> second;
    if (!check.ExpectHr(composer->QueryInterface(IID__clsTessary2, &second), S_OK,
                        "_clsTessary2")) {
        return;
    }
    const Bstr statement(kCut);
    second->put_SQLInputString(statement.get());
    SecondApartment work;
    if (check.ExpectHr(
            CoMarshalInterThreadInterfaceInStream(IID__clsTessary2, second.Get(), &work.stream),
            S_OK, "_clsTessary2 marshalled for another apartment")) {
        InSecondApartment(check, work, ReadFindingsFromSecondApartment);
    }
}

}  // namespace

int main(int argc, char** argv) {
    Checker check;
    const bool unregistered = argc > 1 && std::string(argv[1]) == "--unregistered";
    {
        const Apartment apartment;
        ComPtr<_clsTessary> composer;
        // The result is kept instead of checked at once, because the run mode decides whether S_OK
        // or REGDB_E_CLASSNOTREG is right.
        const HRESULT created = CoCreateInstance(CLSID_clsTessary, nullptr, CLSCTX_INPROC_SERVER,
                                                 IID__clsTessary, &composer);
        if (unregistered) {
            check.ExpectHr(created, REGDB_E_CLASSNOTREG, "no class without the manifest");
        } else if (check.ExpectHr(created, S_OK, "created by CLSID through the manifest")) {
            // These calls share one composer and build on each other's state, so their order
            // matters.
            EarlyBound(check, composer.Get());
            Failure(check, composer.Get());
            LateBound(check, composer.Get());
            CrossApartment(check, composer.Get());
            FindingsCrossApartment(check, composer.Get());
        }
    }
    return check.Finish();
}
