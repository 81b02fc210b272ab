// The second interface, _clsTessary2, early- and late-bound: the split settings, and the
// findings as a collection of finding objects, each with a reference count of its own, made per
// call and outliving the composer; the enumerator; bad indexes. (Calls from another apartment
// are the registration-free test's: Wine's marshaler finds a registered type library only under
// locale 0, where no registration puts it.)

#include <string>
#include <vector>

#include "check.hpp"
#include "com_client.hpp"
#include "findings_checks.hpp"

namespace {

// Goes through the first interface and asks it for the second. `first` lets go on return, so the
// caller holds the only reference, which the count of 1 in Lifetimes relies on. On failure the
// check is recorded and the result is empty; callers test it and leave.
ComPtr<_clsTessary2> NewComposer(Checker& check) {
    ComPtr<_clsTessary> first;
    ComPtr<_clsTessary2> second;
    if (check.ExpectHr(CreateComposer(first), S_OK, "CoCreateInstance")) {
        check.ExpectHr(first.As(&second), S_OK, "_clsTessary2 of the object");
    }
    return second;
}

// The HRESULT is dropped: a statement that was not taken shows up in the findings or the output
// read next. The split happens here, under the mode set at that moment, so SQLStructured has to be
// set before this call.
void Assign(_clsTessary2* composer, const wchar_t* statement) {
    const Bstr text(statement);
    composer->put_SQLInputString(text.get());
}

// A failed call is recorded here and gives an empty pointer, so callers test the result before
// reading it and need not report the failure again.
ComPtr<ITessaryFindings> Findings(Checker& check, _clsTessary2* composer) {
    ComPtr<ITessaryFindings> findings;
    check.ExpectHr(composer->get_Findings(&findings), S_OK, "get_Findings");
    return findings;
}

// The statements of the table, each with what it must give: positions count UTF-16 units, so
// a character outside the Basic Multilingual Plane (two units) moves what follows by two.
void EarlyBound(Checker& check) {
    const auto composer = NewComposer(check);
    if (!composer) return;
    // Before any statement the collection must exist and be empty; a null pointer or an error code
    // would not do. With a count of 0 the null `expected` is never read.
    auto none = Findings(check, composer.Get());
    if (none) ExpectFindings(check, none.Get(), nullptr, 0, "a fresh composer");

    Assign(composer.Get(), kCut);
    if (auto f = Findings(check, composer.Get())) {
        ExpectFindings(check, f.Get(), kCutFindings, 3, "cut statement");
    }

    // The emoji takes units 8 and 9, the closing quote 10, the semicolon 18 and the space 19, so
    // DROP starts at 20. Counting code points would give 19.
    Assign(composer.Get(), L"SELECT '\U0001F600' FROM t; DROP TABLE x");
    const Expected afterTerminator[] = {
        {L"dropped text", L"", 20, 12, L"DROP TABLE x", true},
    };
    if (auto f = Findings(check, composer.Get())) {
        ExpectFindings(check, f.Get(), afterTerminator, 1, "text after the terminator");
    }

    // A clause assigned since the split counts in its own text.
    const Bstr where(L"(a");
    composer->put_SQLWhere(where.get());
    // The finding of the input stays and comes first; that of the assigned clause follows. Its
    // offset restarts at 0 because `(a` is nowhere in the input, which is also why its last field
    // is false.
    const Expected assigned[] = {
        afterTerminator[0],
        {L"unbalanced clause", L"SQLWhere", 0, 2, L"(a", false},
    };
    if (auto f = Findings(check, composer.Get())) {
        ExpectFindings(check, f.Get(), assigned, 2, "assigned clause");
    }
}

// What a structured split finds: the prefix checked like a clause (in the input, and in its own
// text once the caller sets it), the earlier statement dropped, and what is left open. The
// stored input ends in the ";" the split adds, which an unclosed comment runs into.
void Structured(Checker& check) {
    const auto composer = NewComposer(check);
    if (!composer) return;
    // Set before the first statement, as the mode applies when a statement is split. It stays on
    // for all the cases below.
    composer->put_SQLStructured(VARIANT_TRUE);
    const struct {
        const wchar_t* statement;
        Expected finding;
    } cases[] = {
        {L"WITH q AS ((SELECT '\U0001F600') SELECT * FROM q",
         {L"unbalanced clause", L"SQLPrefix", 0, 40,
          L"WITH q AS ((SELECT '\U0001F600') SELECT * FROM q", true}},
        {L"DROP TABLE \U0001F600; SELECT a FROM t",
         {L"dropped text", L"", 0, 13, L"DROP TABLE \U0001F600", true}},
        {L"SELECT '\U0001F600' FROM t /* open",
         {L"unclosed quote or comment", L"SQLFrom", 19, 8, L"/* open;", true}},
        {L"SELECT a FROM t WHERE b = $x$ open",
         {L"unclosed quote or comment", L"SQLWhere", 26, 9, L"$x$ open;", true}},
    };
    for (const auto& c : cases) {
        Assign(composer.Get(), c.statement);
        if (auto f = Findings(check, composer.Get())) {
            ExpectFindings(check, f.Get(), &c.finding, 1,
                           "structured " + Checker::Shown(c.statement));
        }
    }
    // The same text as kCut, which gives three findings when split flat. A structured split keeps
    // the balanced header together as the prefix and finds nothing.
    Assign(composer.Get(), L"WITH q AS (SELECT 1) SELECT * FROM q");
    if (auto f = Findings(check, composer.Get())) {
        ExpectFindings(check, f.Get(), nullptr, 0, "a header kept whole");
    }
    // Assigned after the split, so the offset counts from the start of this text and not of the
    // input. The parenthesis is one unit and the emoji two, hence the length of 3.
    const Bstr prefix(L"(\U0001F600");
    composer->put_SQLPrefix(prefix.get());
    const Expected assigned{L"unbalanced clause", L"SQLPrefix", 0, 3, L"(\U0001F600", false};
    if (auto f = Findings(check, composer.Get())) {
        ExpectFindings(check, f.Get(), &assigned, 1, "an assigned prefix");
    }
}

// SQLPrefix and SQLStructured through their slots and by name, as the property table has them.
void SplitSettings(Checker& check) {
    const auto composer = NewComposer(check);
    if (!composer) return;
    // 1 is neither VARIANT_TRUE (-1) nor VARIANT_FALSE (0), so a getter that succeeds without
    // writing its result fails the next check.
    VARIANT_BOOL structured = 1;
    check.ExpectHr(composer->get_SQLStructured(&structured), S_OK, "get_SQLStructured");
    check.ExpectEq(structured, VARIANT_FALSE, "flat by default");
    check.ExpectHr(composer->put_SQLStructured(VARIANT_TRUE), S_OK, "put_SQLStructured");
    composer->get_SQLStructured(&structured);
    check.ExpectEq(structured, VARIANT_TRUE, "SQLStructured kept");
    check.ExpectHr(composer->put_SQLStructured(VARIANT_FALSE), S_OK, "put_SQLStructured false");

    // The setting is back to flat here. The prefix is assigned after the statement and must still
    // come out in front of SELECT, with a space between, while the clauses of the split stay as
    // they were.
    Assign(composer.Get(), L"SELECT a FROM t");
    const Bstr prefix(L"EXPLAIN");
    check.ExpectHr(composer->put_SQLPrefix(prefix.get()), S_OK, "put_SQLPrefix");
    Bstr text;
    check.ExpectHr(composer->get_SQLPrefix(text.out()), S_OK, "get_SQLPrefix");
    check.ExpectText(text.view(), L"EXPLAIN", "SQLPrefix kept");
    check.ExpectText(Read(composer.Get(), &_clsTessary::get_SQLOutputString),
                     L"EXPLAIN SELECT a FROM t;", "the prefix is composed before the clauses");
    check.ExpectHr(composer->get_SQLPrefix(nullptr), E_POINTER, "get_SQLPrefix(null)");
    check.ExpectHr(composer->get_Findings(nullptr), E_POINTER, "get_Findings(null)");
}

// Collections and findings are made per call, count their own references and outlive what made
// them; a collection keeps the findings of its moment.
void Lifetimes(Checker& check) {
    // Declared outside the block so that they outlive the composer. When the block ends, these two
    // hold the only references left, and the checks after it count on that.
    ComPtr<ITessaryFindings> kept;
    ComPtr<ITessaryFinding> finding;
    {
        const auto composer = NewComposer(check);
        if (!composer) return;
        Assign(composer.Get(), kCut);
        kept = Findings(check, composer.Get());
        // Held together with `kept`: if the first collection were released before the second was
        // made, a new object could get the same address and the comparison would prove nothing.
        const auto again = Findings(check, composer.Get());
        if (!kept || !again) return;
        check.Expect(kept.Get() != again.Get(), "a new collection per call");
        check.ExpectEq(RefCount(kept.Get()), 1UL, "a collection's own reference");
        check.ExpectEq(RefCount(composer.Get()), 1UL, "the composer holds no more references");

        ComPtr<ITessaryFinding> one;
        ComPtr<ITessaryFinding> other;
        // Two reads of the same index, both held, so different pointers mean different objects.
        // The counts checked next show that neither read added a reference to the collection.
        kept->get_Item(3, &one);
        kept->get_Item(3, &other);
        check.Expect(one && other && one.Get() != other.Get(), "a new finding per call");
        check.ExpectEq(RefCount(one.Get()), 1UL, "a finding's own reference");
        check.ExpectEq(RefCount(kept.Get()), 1UL, "findings hold no reference to the collection");
        // A balanced pair: the count goes from 1 to 2 and back to 1, leaving `one` as the single
        // owner it was before.
        check.ExpectEq(one->AddRef(), 2UL, "AddRef returns the new count");
        check.ExpectEq(one->Release(), 1UL, "Release returns the new count");
        // Takes a second reference. `one` gives up its own at the end of the block, so `finding`
        // becomes the sole owner and the Release further down can return 0.
        finding = one;

        ComPtr<IDispatch> dispatch;
        ComPtr<IUnknown> identity;
        check.ExpectHr(kept.As(&dispatch), S_OK, "the collection's IDispatch");
        check.ExpectHr(kept.As(&identity), S_OK, "the collection's IUnknown");
        check.Expect(dispatch.Get() == static_cast<IDispatch*>(kept.Get()), "one identity");
        ComPtr<_clsTessary> wrong;
        check.ExpectHr(kept.As(&wrong), E_NOINTERFACE, "a collection is not a composer");

        // A later statement changes neither the collection nor its findings.
        Assign(composer.Get(), L"SELECT a FROM t");
        if (auto now = Findings(check, composer.Get())) {
            ExpectFindings(check, now.Get(), nullptr, 0, "findings of the next statement");
        }
    }
    // The composer, the second collection and the other finding are gone by now, so only `kept`
    // and `finding` can hold the DLL. They are dropped one at a time to show that either kind of
    // object is enough.
    check.ExpectHr(CanUnloadNow(), S_FALSE, "a collection keeps the DLL loaded");
    ExpectFindings(check, kept.Get(), kCutFindings, 3, "collection after its composer");
    kept.Reset();
    check.ExpectHr(CanUnloadNow(), S_FALSE, "a finding keeps the DLL loaded");
    ExpectFinding(check, finding.Get(), kCutFindings[2], "finding after its collection");
    // Detach hands over the pointer without releasing it, so this explicit Release is the last one
    // and its return value can be checked. The destructor of `finding` then has nothing left to
    // release.
    check.ExpectEq(finding.Detach()->Release(), 0UL, "last Release returns 0");
    // The answer covers the whole DLL, not just this test, so an object left over from a test run
    // earlier would fail here too.
    check.ExpectHr(CanUnloadNow(), S_OK, "DllCanUnloadNow after the last release");
}

void BadIndexes(Checker& check) {
    const auto composer = NewComposer(check);
    if (!composer) return;
    Assign(composer.Get(), kCut);
    const auto findings = Findings(check, composer.Get());
    if (!findings) return;
    // kCut gives three findings, so 1 to 3 are valid. 0 and 4 lie just outside; the last two are
    // the largest and smallest long, where subtracting 1 from the smallest before checking the
    // range would overflow.
    for (const long index : {0L, -1L, 4L, 0x7FFFFFFFL, static_cast<long>(0x80000000UL)}) {
        // A non-null marker that is never dereferenced. Starting from nullptr could not show
        // whether a failing call cleared the pointer or left it alone.
        ITessaryFinding* f = reinterpret_cast<ITessaryFinding*>(1);
        check.ExpectHr(findings->get_Item(index, &f), DISP_E_BADINDEX,
                       "Item(" + std::to_string(index) + ")");
        check.Expect(f == nullptr, "a bad index clears the out-pointer");
    }
    check.ExpectHr(findings->get_Item(1, nullptr), E_POINTER, "get_Item(1, null)");
    check.ExpectHr(findings->get_Count(nullptr), E_POINTER, "get_Count(null)");
    check.ExpectHr(findings->get__NewEnum(nullptr), E_POINTER, "get__NewEnum(null)");
    ComPtr<ITessaryFinding> f;
    findings->get_Item(1, &f);
    if (f) check.ExpectHr(f->get_Kind(nullptr), E_POINTER, "get_Kind(null)");
}

void Enumeration(Checker& check) {
    const auto composer = NewComposer(check);
    if (!composer) return;
    Assign(composer.Get(), kCut);
    const auto findings = Findings(check, composer.Get());
    if (!findings) return;
    const auto walker = Enumerator(check, findings.Get());
    if (!walker) return;
    check.ExpectEq(RefCount(walker.Get()), 1UL, "an enumerator's own reference");

    Variant first;
    // The count pointer may be null only when a single item is asked for; the request for two
    // further down must fail with E_POINTER.
    check.ExpectHr(walker->Next(1, first.get(), nullptr), S_OK, "Next(1) without a count");
    check.ExpectText(KindOf(*first), kCutFindings[0].kind, "the first finding");
    ComPtr<IEnumVARIANT> copy;
    // Cloned after one item was read, so the copy starts at the second finding. It is read only
    // after the original has run to its end, which shows that the two positions are independent.
    check.ExpectHr(walker->Clone(&copy), S_OK, "Clone");

    VARIANT rest[4];
    for (auto& v : rest) VariantInit(&v);
    ULONG fetched = 99;
    // Four are asked for and two are left: S_FALSE, a count of 2, and the remaining slots still
    // empty. `fetched` starts at 99 so that a count never written would be noticed.
    check.ExpectHr(walker->Next(4, rest, &fetched), S_FALSE, "Next past the end");
    check.ExpectEq(fetched, 2UL, "what was left");
    check.ExpectText(KindOf(rest[0]), kCutFindings[1].kind, "the second finding");
    check.ExpectText(KindOf(rest[1]), kCutFindings[2].kind, "the third finding");
    check.ExpectEq(static_cast<int>(rest[2].vt), static_cast<int>(VT_EMPTY), "nothing more");
    // Each filled slot owns a reference to a finding. Clearing releases it and sets the slot back
    // to VT_EMPTY, so the array can be passed to Next again.
    for (auto& v : rest) VariantClear(&v);
    check.ExpectHr(walker->Next(1, rest, &fetched), S_FALSE, "Next at the end");
    check.ExpectEq(fetched, 0UL, "nothing fetched at the end");
    check.ExpectHr(walker->Next(2, rest, nullptr), E_POINTER, "Next(2) without a count");

    if (copy) {
        Variant second;
        check.ExpectHr(copy->Next(1, second.get(), nullptr), S_OK, "the clone goes on");
        check.ExpectText(KindOf(*second), kCutFindings[1].kind, "from where it was cloned");
    }
    // The original stood at the end. Reset goes back to the first finding, Skip(2) passes two and
    // Next gives the third, so the Skip(1) after it has nothing to pass and returns S_FALSE.
    check.ExpectHr(walker->Reset(), S_OK, "Reset");
    check.ExpectHr(walker->Skip(2), S_OK, "Skip(2)");
    Variant third;
    walker->Next(1, third.get(), nullptr);
    check.ExpectText(KindOf(*third), kCutFindings[2].kind, "after Reset and Skip");
    check.ExpectHr(walker->Skip(1), S_FALSE, "Skip past the end");
    ComPtr<IDispatch> notDispatch;
    check.ExpectHr(walker.As(&notDispatch), E_NOINTERFACE, "an enumerator is no IDispatch");
}

// The vector copies the VARIANT structs but not what they point to, so the caller keeps owning any
// string in them. No arguments become a null array with a count of 0. Neither exception details
// nor the index of a bad argument is asked for; callers judge by the HRESULT and the result.
HRESULT Invoke(IDispatch* object, DISPID id, WORD flags, std::vector<VARIANT> args,
               VARIANT* result) {
    DISPPARAMS params = {args.empty() ? nullptr : args.data(), nullptr,
                         static_cast<UINT>(args.size()), 0};
    return object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result, nullptr,
                          nullptr);
}

// A VT_I4 owns nothing, so the value can be copied freely and needs no VariantClear.
VARIANT Number(LONG n) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = n;
    return v;
}

// A text member of a late-bound finding (or anything else), read by name.
std::wstring Member(IDispatch* object, const wchar_t* name) {
    Variant result;
    Get(object, IdOf(object, name), result.get());
    VARIANT text;
    VariantInit(&text);
    // Numbers become text here, so Count, Offset and Length can be compared as strings, 18 as
    // "18". The conversion hides the original type; where the type matters, as with InInput, the
    // VARIANT is examined directly.
    if (FAILED(VariantChangeType(&text, result.get(), 0, VT_BSTR))) return L"<not a text>";
    std::wstring value(text.bstrVal, SysStringLen(text.bstrVal));
    VariantClear(&text);
    return value;
}

void LateBound(Checker& check) {
    const auto composer = NewComposer(check);
    if (!composer) return;
    ComPtr<IDispatch> object;
    composer.As(&object);
    Assign(composer.Get(), kCut);
    for (const tessary::PropertyInfo& property : tessary::kProperties) {
        check.ExpectEq(IdOf(object.Get(), WideName(property.property).c_str()),
                       static_cast<DISPID>(property.dispid), "DISPID by name");
    }
    // Written in lower case on purpose, like `item` below: lookup by name must ignore case, as
    // automation clients expect.
    check.ExpectEq(IdOf(object.Get(), L"findings"), static_cast<DISPID>(TESSARY_DISPID_FINDINGS),
                   "Findings by name");

    Variant collection;
    check.ExpectHr(Get(object.Get(), TESSARY_DISPID_FINDINGS, collection.get()), S_OK,
                   "Findings late-bound");
    if (!check.Expect((*collection).vt == VT_DISPATCH, "Findings is an object")) return;
    // Borrowed from `collection`, which holds the reference and so must stay untouched while
    // `findings` is in use, down to the type information at the end.
    IDispatch* findings = (*collection).pdispVal;
    check.ExpectEq(IdOf(findings, L"Count"), static_cast<DISPID>(TESSARY_DISPID_COUNT), "Count");
    check.ExpectEq(IdOf(findings, L"item"), static_cast<DISPID>(DISPID_VALUE), "Item");
    check.ExpectEq(IdOf(findings, L"_NewEnum"), static_cast<DISPID>(DISPID_NEWENUM), "_NewEnum");
    check.ExpectText(Member(findings, L"Count"), L"3", "Count late-bound");

    // Item by any number automation converts, as a property or as a method (the default member).
    const struct {
        WORD flags;
        VARIANT index;
        const wchar_t* kind;
    } items[] = {
        {DISPATCH_PROPERTYGET, Number(1), kCutFindings[0].kind},
        {DISPATCH_METHOD | DISPATCH_PROPERTYGET, Number(2), kCutFindings[1].kind},
        {DISPATCH_METHOD, Number(3), kCutFindings[2].kind},
    };
    for (const auto& item : items) {
        Variant result;
        check.ExpectHr(Invoke(findings, DISPID_VALUE, item.flags, {item.index}, result.get()), S_OK,
                       "Item late-bound");
        if (check.Expect((*result).vt == VT_DISPATCH, "Item is an object")) {
            check.ExpectText(Member((*result).pdispVal, L"Kind"), item.kind, "its Kind");
        }
    }
    Variant last;
    Bstr three(L"3");
    VARIANT textIndex;
    // The VARIANT only borrows the string of `three`, so it is not cleared here; clearing it would
    // free a string that `three` still owns. The same goes for `wordIndex` below.
    textIndex.vt = VT_BSTR;
    textIndex.bstrVal = three.get();
    check.ExpectHr(Invoke(findings, DISPID_VALUE, DISPATCH_PROPERTYGET, {textIndex}, last.get()),
                   S_OK, "Item(\"3\")");
    if ((*last).vt == VT_DISPATCH) {
        IDispatch* f = (*last).pdispVal;
        check.ExpectText(Member(f, L"Text"), L"1) SELECT *", "Text late-bound");
        check.ExpectText(Member(f, L"Clause"), L"SQLSelect", "Clause late-bound");
        check.ExpectText(Member(f, L"Offset"), L"18", "Offset late-bound");
        check.ExpectText(Member(f, L"Length"), L"11", "Length late-bound");
        Variant inInput;
        Get(f, IdOf(f, L"InInput"), inInput.get());
        check.Expect((*inInput).vt == VT_BOOL && (*inInput).boolVal == VARIANT_TRUE,
                     "InInput late-bound");
        Variant ignored;
        check.ExpectHr(Invoke(f, IdOf(f, L"Kind"), DISPATCH_PROPERTYPUT, {Number(1)}, nullptr),
                       DISP_E_MEMBERNOTFOUND, "a finding is read-only");
        check.ExpectHr(
            Invoke(f, IdOf(f, L"Kind"), DISPATCH_PROPERTYGET, {Number(1)}, ignored.get()),
            DISP_E_BADPARAMCOUNT, "Kind takes no argument");
        check.ExpectHr(Get(f, 99, ignored.get()), DISP_E_MEMBERNOTFOUND, "unknown DISPID");
    }

    // The failures of Item, late-bound as early-bound.
    Variant ignored;
    check.ExpectHr(Invoke(findings, DISPID_VALUE, DISPATCH_PROPERTYGET, {Number(4)}, ignored.get()),
                   DISP_E_BADINDEX, "Item(4) late-bound");
    check.ExpectHr(Invoke(findings, DISPID_VALUE, DISPATCH_PROPERTYGET, {Number(0)}, ignored.get()),
                   DISP_E_BADINDEX, "Item(0) late-bound");
    // `ignored` went through both failing calls, so VT_EMPTY shows that neither of them left a
    // value in it.
    check.ExpectEq(static_cast<int>((*ignored).vt), static_cast<int>(VT_EMPTY),
                   "no result for a bad index");
    // Text is accepted as an index only if it converts to a number: "3" worked above, while "one"
    // is a type mismatch and not a bad index.
    Bstr word(L"one");
    VARIANT wordIndex;
    wordIndex.vt = VT_BSTR;
    wordIndex.bstrVal = word.get();
    check.ExpectHr(Invoke(findings, DISPID_VALUE, DISPATCH_PROPERTYGET, {wordIndex}, ignored.get()),
                   DISP_E_TYPEMISMATCH, "Item(\"one\")");
    check.ExpectHr(Invoke(findings, DISPID_VALUE, DISPATCH_PROPERTYGET, {}, ignored.get()),
                   DISP_E_BADPARAMCOUNT, "Item()");
    check.ExpectHr(
        Invoke(findings, TESSARY_DISPID_COUNT, DISPATCH_PROPERTYPUT, {Number(1)}, nullptr),
        DISP_E_MEMBERNOTFOUND, "Count is read-only");
    check.ExpectHr(Get(findings, 99, ignored.get()), DISP_E_MEMBERNOTFOUND, "unknown DISPID");

    Variant walker;
    // This is the call a script's For Each makes. The result is a plain IUnknown, so the
    // enumerator interface has to be queried from it before use.
    check.ExpectHr(
        Invoke(findings, DISPID_NEWENUM, DISPATCH_METHOD | DISPATCH_PROPERTYGET, {}, walker.get()),
        S_OK, "_NewEnum late-bound");
    ComPtr<IEnumVARIANT> enumerator;
    if (check.Expect((*walker).vt == VT_UNKNOWN, "_NewEnum gives an IUnknown")) {
        check.ExpectHr((*walker).punkVal->QueryInterface(IID_IEnumVARIANT, &enumerator), S_OK,
                       "an enumerator");
    }

    // Findings(index), as scripts write it, is Findings.Item(index).
    Variant direct;
    check.ExpectHr(Invoke(object.Get(), TESSARY_DISPID_FINDINGS,
                          DISPATCH_METHOD | DISPATCH_PROPERTYGET, {Number(2)}, direct.get()),
                   S_OK, "Findings(2)");
    if ((*direct).vt == VT_DISPATCH) {
        check.ExpectText(Member((*direct).pdispVal, L"Kind"), kCutFindings[1].kind,
                         "Findings(2).Kind");
    }
    check.ExpectHr(Invoke(object.Get(), TESSARY_DISPID_FINDINGS, DISPATCH_PROPERTYGET, {Number(9)},
                          ignored.get()),
                   DISP_E_BADINDEX, "Findings(9)");
    check.ExpectHr(
        Invoke(object.Get(), TESSARY_DISPID_FINDINGS, DISPATCH_PROPERTYPUT, {Number(1)}, nullptr),
        DISP_E_MEMBERNOTFOUND, "Findings is read-only");

    UINT count = 0;
    findings->GetTypeInfoCount(&count);
    check.ExpectEq(count, 1U, "the collection describes itself");
    ComPtr<ITypeInfo> info;
    if (check.ExpectHr(findings->GetTypeInfo(0, LOCALE_USER_DEFAULT, &info), S_OK,
                       "its type information")) {
        // The structure belongs to the type information, so it goes back through ReleaseTypeAttr
        // once the GUID has been compared, while `info` is still held.
        TYPEATTR* attributes = nullptr;
        info->GetTypeAttr(&attributes);
        check.Expect(IsEqualGUID(attributes->guid, IID_ITessaryFindings), "of ITessaryFindings");
        info->ReleaseTypeAttr(attributes);
    }
}

}  // namespace

int main() {
    Checker check;
    {
        // The inner block closes the apartment before the results are reported. The last unload
        // check sits inside it, when the locals of each test are already gone, so S_OK there means
        // that no test left an object behind.
        const Apartment apartment;
        EarlyBound(check);
        SplitSettings(check);
        Structured(check);
        Lifetimes(check);
        BadIndexes(check);
        Enumeration(check);
        LateBound(check);
        check.ExpectHr(CanUnloadNow(), S_OK, "every object released");
    }
    return check.Finish();
}
