// A hundred thousand create/use/release cycles, findings collections and their items included:
// the process's memory stays flat, every last Release returns 0 and the DLL may be unloaded
// afterwards.
//
// Most cycles create through one class factory: under Wine each CoCreateInstance costs some
// 0.3 ms of registry lookups, which would make the loop half a minute long. Every fiftieth goes
// the whole way through CoCreateInstance, late binding and a failing call.

#include <string>

#include "check.hpp"
#include "com_client.hpp"
// After windows.h, whose types it uses without including it.
#include <psapi.h>

namespace {

constexpr int kWarmUp = 2000;
constexpr int kCycles = 100000;
// Heap bookkeeping may move a little; a leak of even one small string per cycle would be
// several megabytes.
constexpr SIZE_T kAllowedGrowth = 512 * 1024;

struct Memory {
    SIZE_T committed;
    SIZE_T workingSet;
};

// The commit charge (PagefileUsage, the private bytes; Wine leaves PrivateUsage at 0) and the
// working set.
Memory Measure() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return {counters.PagefileUsage, counters.WorkingSetSize};
}

constexpr int kFullCycleEvery = 50;

// The findings of a cut statement, through the second interface: the collection, one item and
// the enumerator's three, each released to zero.
bool ReadFindings(_clsTessary* composer) {
    ComPtr<_clsTessary2> second;
    if (FAILED(composer->QueryInterface(IID__clsTessary2, &second))) return false;
    const Bstr cut(L"WITH q AS (SELECT 1) SELECT * FROM q");
    second->put_SQLInputString(cut.get());
    ComPtr<ITessaryFindings> findings;
    if (FAILED(second->get_Findings(&findings))) return false;
    ComPtr<ITessaryFinding> last;
    findings->get_Item(3, &last);
    Bstr text;
    bool ok = last && SUCCEEDED(last->get_Text(text.out())) && text.view() == L"1) SELECT *";
    ComPtr<IUnknown> unknown;
    ComPtr<IEnumVARIANT> walker;
    findings->get__NewEnum(&unknown);
    ok = ok && unknown && SUCCEEDED(unknown.As(&walker));
    VARIANT items[3];
    ULONG fetched = 0;
    ok = ok && walker->Next(3, items, &fetched) == S_OK && fetched == 3;
    for (ULONG j = 0; j < fetched; ++j) {
        ok = ok && items[j].pdispVal->Release() == 0;
    }
    unknown.Reset();
    ok = ok && walker.Detach()->Release() == 0 && last.Detach()->Release() == 0 &&
         findings.Detach()->Release() == 0;
    return ok;
}

// One cycle: create, load a statement, edit and read it early-bound, read the findings of
// another; a full cycle also reads late-bound and makes a failing call that leaves error
// information behind.
bool Cycle(IClassFactory* factory, REFCLSID clsid, int i) {
    const bool full = i % kFullCycleEvery == 0;
    ComPtr<_clsTessary> composer;
    const HRESULT created =
        full ? CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID__clsTessary, &composer)
             : factory->CreateInstance(nullptr, IID__clsTessary, &composer);
    if (FAILED(created)) return false;
    const Bstr statement(L"SELECT a, b FROM t" + std::to_wstring(i % 97) + L" WHERE c = 1");
    const Bstr where(L"c = 2");
    composer->put_SQLInputString(statement.get());
    composer->put_SQLWhere(where.get());
    Bstr output;
    composer->get_SQLOutputString(output.out());
    bool ok = output.view().ends_with(L"WHERE c = 2;");
    if (full) {
        ComPtr<IDispatch> object;
        composer.As(&object);
        ok = ok && ReadText(object.Get(), L"SQLSelect") == L"a, b";
        const Bstr bad(L"SHAPE SELECT a FROM t");
        ok = ok && composer->put_SQLInputString(bad.get()) == static_cast<HRESULT>(0x800A0005);
        ComPtr<IErrorInfo> info;
        ok = ok && GetErrorInfo(0, &info) == S_OK;
    }
    ok = ok && ReadFindings(composer.Get());
    return composer.Detach()->Release() == 0 && ok;
}

}  // namespace

int main() {
    Checker check;
    {
        const Apartment apartment;
        CLSID clsid{};
        check.ExpectHr(CLSIDFromProgID(L"Tessary.clsTessary", &clsid), S_OK, "ProgID");
        ComPtr<IClassFactory> factory;
        if (!check.ExpectHr(
                CoGetClassObject(clsid, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, &factory),
                S_OK, "class factory")) {
            return check.Finish();
        }
        int failures = 0;
        for (int i = 0; i < kWarmUp; ++i) failures += Cycle(factory.Get(), clsid, i) ? 0 : 1;
        const Memory before = Measure();
        const ULONGLONG begin = GetTickCount64();
        Memory halfway{};
        for (int i = 0; i < kCycles; ++i) {
            failures += Cycle(factory.Get(), clsid, i) ? 0 : 1;
            if (i == kCycles / 2) halfway = Measure();
        }
        const ULONGLONG elapsed = GetTickCount64() - begin;
        const Memory after = Measure();
        check.ExpectEq(failures, 0, "every cycle worked and released to zero");
        check.Expect(before.committed > 0 && before.workingSet > 0, "memory counters available");

        const auto kib = [](SIZE_T bytes) { return static_cast<unsigned long long>(bytes / 1024); };
        std::printf(
            "%d cycles in %llu ms; committed %llu KiB -> %llu KiB -> %llu KiB, "
            "working set %llu KiB -> %llu KiB -> %llu KiB\n",
            kCycles, static_cast<unsigned long long>(elapsed), kib(before.committed),
            kib(halfway.committed), kib(after.committed), kib(before.workingSet),
            kib(halfway.workingSet), kib(after.workingSet));
        const auto growth = [](SIZE_T from, SIZE_T to) { return to > from ? to - from : 0; };
        check.Expect(growth(before.committed, after.committed) <= kAllowedGrowth,
                     "committed memory stays flat");
        check.Expect(growth(before.workingSet, after.workingSet) <= kAllowedGrowth,
                     "working set stays flat");
        check.Expect(growth(halfway.committed, after.committed) <= kAllowedGrowth / 2,
                     "no growth in the second half");
        factory.Reset();
        check.ExpectHr(CanUnloadNow(), S_OK, "every object released");
    }
    return check.Finish();
}
