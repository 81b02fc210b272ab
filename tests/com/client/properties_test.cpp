// The 38 early-bound slots: texts and flags in and out, null and odd BSTRs, E_POINTER, and the
// invalid-argument failure with its error information.

#include <string>

#include "check.hpp"
#include "com_client.hpp"

namespace {

// The cast is needed because the value has its top bit set and HRESULT is a signed 32-bit type.
constexpr HRESULT kInvalidCall = static_cast<HRESULT>(0x800A0005);

// Records a failed creation and then returns an empty pointer, so callers test the result before
// using it.
ComPtr<_clsTessary> NewComposer(Checker& check) {
    ComPtr<_clsTessary> composer;
    check.ExpectHr(CreateComposer(composer), S_OK, "CoCreateInstance");
    return composer;
}

// Splits a statement, edits one clause and composes it again. The keywords go in as lower case and
// come out as upper case, while the untouched clauses keep their text.
void StatementInAndOut(Checker& check) {
    const auto composer = NewComposer(check);
    if (!composer) return;
    const Bstr input(L"select * from t where x = 1");
    check.ExpectHr(composer->put_SQLInputString(input.get()), S_OK, "put_SQLInputString");
    check.ExpectText(Read(composer.Get(), &_clsTessary::get_SQLSelect), L"*", "SQLSelect");
    check.ExpectText(Read(composer.Get(), &_clsTessary::get_SQLFrom), L"t", "SQLFrom");
    check.ExpectText(Read(composer.Get(), &_clsTessary::get_SQLWhere), L"x = 1", "SQLWhere");
    const Bstr where(L"x = 2");
    check.ExpectHr(composer->put_SQLWhere(where.get()), S_OK, "put_SQLWhere");
    check.ExpectText(Read(composer.Get(), &_clsTessary::get_SQLOutputString),
                     L"SELECT * FROM t WHERE x = 2;", "edited statement");
}

// Each clause on its own: the setter's text comes back from its getter and is written after
// the clause's keyword.
void EveryTextSlot(Checker& check) {
    // For kTextSlots[1] to kTextSlots[14], the clauses between the input and the output.
    const wchar_t* const outputs[] = {
        L"PARAMETERS v;", L"TRANSFORM v;", L"UPDATE v;",     L"INSERT INTO v;", L"DELETE v;",
        L"SELECT v;",     L"FROM v;",      L"PREFERENCE v;", L"WHERE v;",       L"GROUP BY v;",
        L"HAVING v;",     L"UNION v;",     L"ORDER BY v;",   L"PIVOT v;",
    };
    const Bstr value(L"v");
    for (std::size_t i = 0; i < std::size(outputs); ++i) {
        // Index 0 is the whole input statement, so the clauses start one further on: i = 0 takes
        // kTextSlots[1] and expects "PARAMETERS v;".
        const auto& slots = kTextSlots[i + 1];
        // A new composer for each slot keeps the other clauses empty; with a shared one the output
        // would gather the clauses set in earlier passes.
        const auto composer = NewComposer(check);
        if (!composer) continue;
        check.ExpectHr((composer.Get()->*slots.put)(value.get()), S_OK, slots.name);
        check.ExpectText(Read(composer.Get(), slots.get), L"v", slots.name);
        check.ExpectText(Read(composer.Get(), &_clsTessary::get_SQLOutputString), outputs[i],
                         slots.name);
    }
}

// Checks that a flag is kept bit for bit yet acts as a truth value: 1 and 0x1234 read back
// unchanged and write the flag's word just as VARIANT_TRUE does.
void Flags(Checker& check) {
    const auto composer = NewComposer(check);
    if (!composer) return;
    const Bstr input(L"SELECT a FROM t");
    composer->put_SQLInputString(input.get());
    // A set flag is followed by a space before the terminator, as in "SELECT a FROM t NOCONSOLE
    // ;", while a cleared one leaves "SELECT a FROM t;".
    const struct {
        VARIANT_BOOL given;
        const wchar_t* output;
    } cases[] = {{VARIANT_TRUE, L" ;"}, {0, L";"}, {1, L" ;"}, {0x1234, L" ;"}};
    // Indexed in step with kFlagSlots, so the order of the two must match.
    const wchar_t* words[] = {L"NOCONSOLE", L"PLAIN", L"NOWAIT"};
    // Each pass ends by putting 0, which keeps this flag's word out of the text expected for the
    // next flag.
    for (std::size_t i = 0; i < std::size(kFlagSlots); ++i) {
        const auto& slots = kFlagSlots[i];
        for (const auto& c : cases) {
            check.ExpectHr((composer.Get()->*slots.put)(c.given), S_OK, slots.name);
            // 7 is none of the values given, so a getter that returns S_OK without writing is
            // caught.
            VARIANT_BOOL read = 7;
            check.ExpectHr((composer.Get()->*slots.get)(&read), S_OK, slots.name);
            check.ExpectEq(read, c.given, std::string(slots.name) + " keeps the value given");
            const std::wstring output = Read(composer.Get(), &_clsTessary::get_SQLOutputString);
            const std::wstring want = c.given != 0
                                          ? std::wstring(L"SELECT a FROM t ") + words[i] + c.output
                                          : L"SELECT a FROM t;";
            check.ExpectText(output, want, slots.name);
        }
        (composer.Get()->*slots.put)(0);
    }
}

// BSTRs pass through exactly: null is the empty text, lone surrogates and NULs stay.
void OddTexts(Checker& check) {
    const auto composer = NewComposer(check);
    if (!composer) return;
    const Bstr where(L"x = 1");
    // Gives the clause a text first, so that the null put below has something to clear.
    composer->put_SQLWhere(where.get());
    check.ExpectHr(composer->put_SQLWhere(nullptr), S_OK, "null BSTR in");
    Bstr read;
    check.ExpectHr(composer->get_SQLWhere(read.out()), S_OK, "get after null BSTR");
    // SysStringLen returns 0 for a null BSTR as well as for an empty one, so the getter may return
    // either.
    check.ExpectEq(SysStringLen(read.get()), 0U, "null BSTR is the empty text");
    check.ExpectText(Read(composer.Get(), &_clsTessary::get_SQLOutputString), L";",
                     "null BSTR cleared the clause");
    check.ExpectHr(composer->put_SQLInputString(nullptr), S_OK, "null statement");
    check.ExpectText(Read(composer.Get(), &_clsTessary::get_SQLOutputString), L";",
                     "null statement composes to the terminator");

    // wchar_t is 16 bits wide on Windows, so each escape is one code unit. The text with the NUL
    // needs its explicit length of 9; without it the string would stop after "a = 'x".
    const std::wstring odd[] = {
        std::wstring(L"a = '\xD800'"),        // unpaired high surrogate
        std::wstring(L"'\xDC00' = b"),        // unpaired low surrogate
        std::wstring(L"a = '\xD83D\xDE00'"),  // a pair: U+1F600
        std::wstring(L"a = 'x\0y'", 9),       // embedded NUL
        std::wstring(L"\x00E9\x4E2D = '\xFFFF'"),
    };
    for (const auto& text : odd) {
        const Bstr value(text);
        check.ExpectHr(composer->put_SQLWhere(value.get()), S_OK, "put odd text");
        check.ExpectText(Read(composer.Get(), &_clsTessary::get_SQLWhere), text, "odd text back");
        // The whole output is compared, so the other clauses must be empty at this point.
        check.ExpectText(Read(composer.Get(), &_clsTessary::get_SQLOutputString),
                         L"WHERE " + text + L";", "odd text composed");
        // The same text now goes through the statement splitter, where it must come back whole as
        // the select list between SELECT and FROM.
        const Bstr statement(L"SELECT " + text + L" FROM t");
        composer->put_SQLInputString(statement.get());
        check.ExpectText(Read(composer.Get(), &_clsTessary::get_SQLSelect), text,
                         "odd text split out of a statement");
        // A null statement empties the composer; otherwise the SELECT and FROM just assigned would
        // appear in the next text's output.
        composer->put_SQLInputString(nullptr);
    }
}

// Shaped statements far beyond 16-bit lengths.
void LongTexts(Checker& check) {
    const auto composer = NewComposer(check);
    if (!composer) return;
    // 6 + 100000 + 1 = 100007 characters, well above 65535, so a length cut to 16 bits would show.
    const std::wstring where = L"x IN (" + std::wstring(100000, L'1') + L")";
    const Bstr input(L"SHAPE {SELECT * FROM t WHERE " + where + L"} APPEND y");
    check.ExpectHr(composer->put_SQLInputString(input.get()), S_OK, "long shaped statement");
    // The clause is read from inside the braces, while the output must restore the SHAPE wrapper
    // and APPEND around it.
    check.ExpectText(Read(composer.Get(), &_clsTessary::get_SQLWhere), where, "long clause");
    check.ExpectText(Read(composer.Get(), &_clsTessary::get_SQLOutputString),
                     std::wstring(input.view()) + L";", "long statement back");
}

// A getter has to refuse a null out-pointer with E_POINTER instead of writing through it; no text
// or flag needs to be set for that.
void NullOutPointers(Checker& check) {
    const auto composer = NewComposer(check);
    if (!composer) return;
    for (const auto& slots : kTextSlots) {
        check.ExpectHr((composer.Get()->*slots.get)(nullptr), E_POINTER, slots.name);
    }
    for (const auto& slots : kFlagSlots) {
        check.ExpectHr((composer.Get()->*slots.get)(nullptr), E_POINTER, slots.name);
    }
}

// Holds the readable state of a composer by value, so that two moments can be compared after the
// composer has moved on.
struct Snapshot {
    std::wstring texts[std::size(kTextSlots)];
    VARIANT_BOOL flags[std::size(kFlagSlots)];
};

Snapshot Take(_clsTessary* composer) {
    // The braces zero the flags, so a getter that fails leaves 0 rather than an indeterminate
    // value.
    Snapshot s{};
    for (std::size_t i = 0; i < std::size(kTextSlots); ++i)
        s.texts[i] = Read(composer, kTextSlots[i].get);
    for (std::size_t i = 0; i < std::size(kFlagSlots); ++i)
        (composer->*kFlagSlots[i].get)(&s.flags[i]);
    return s;
}

// A rejected statement must leave the composer as it was and describe its error. The cases run on
// one composer, so each also proves that it survived the one before.
void InvalidArgument(Checker& check) {
    const auto composer = NewComposer(check);
    if (!composer) return;
    // Fills several slots, so that a failure which cleared or half-replaced the state would differ
    // from the snapshot.
    const Bstr input(L"SELECT a FROM t PLAIN WHERE b = 1");
    composer->put_SQLInputString(input.get());
    const Snapshot before = Take(composer.Get());

    // In the third case the only closing brace matches the inner opening one, which leaves the
    // outer brace open and gives the same description as the second.
    const struct {
        const wchar_t* statement;
        const wchar_t* description;
    } cases[] = {
        {L"SHAPE SELECT * FROM t", L"the SHAPE command has no \"{\""},
        {L"shape {SELECT * FROM t", L"the SHAPE command has no \"}\" matching its \"{\""},
        {L"SHAPE {SELECT {a} FROM t", L"the SHAPE command has no \"}\" matching its \"{\""},
    };
    for (const auto& c : cases) {
        const Bstr bad(c.statement);
        check.ExpectHr(composer->put_SQLInputString(bad.get()), kInvalidCall, "invalid SHAPE");
        // As an automation client does: ask whether the interface sets error information.
        ComPtr<ISupportErrorInfo> support;
        // This query and the question below run between the failure and GetErrorInfo, so neither
        // may disturb the thread's pending error object.
        composer.As(&support);
        check.ExpectHr(support->InterfaceSupportsErrorInfo(IID__clsTessary), S_OK,
                       "_clsTessary sets error information");
        ComPtr<IErrorInfo> info;
        // GetErrorInfo hands over the thread's error object and clears it, so each case must set a
        // new one. Without one the detail checks are skipped.
        if (!check.ExpectHr(GetErrorInfo(0, &info), S_OK, "error info set") || !info) continue;
        Bstr source, description;
        GUID guid{};
        info->GetSource(source.out());
        info->GetDescription(description.out());
        info->GetGUID(&guid);
        check.ExpectText(source.view(), L"Tessary.clsTessary", "error source");
        check.ExpectText(description.view(), c.description, "error description");
        check.Expect(IsEqualGUID(guid, IID__clsTessary), "error info names the interface");

        const Snapshot after = Take(composer.Get());
        for (std::size_t i = 0; i < std::size(kTextSlots); ++i) {
            check.ExpectText(after.texts[i], before.texts[i],
                             std::string(kTextSlots[i].name) + " unchanged by the failure");
        }
        for (std::size_t i = 0; i < std::size(kFlagSlots); ++i) {
            check.ExpectEq(after.flags[i], before.flags[i],
                           std::string(kFlagSlots[i].name) + " unchanged by the failure");
        }
    }

    // A later failure that carries no description must not show the earlier one.
    const Bstr bad(L"SHAPE x");
    // The error object from this failure is deliberately not fetched, so it is still pending when
    // the getter below fails.
    composer->put_SQLInputString(bad.get());
    check.ExpectHr(composer->get_SQLWhere(nullptr), E_POINTER, "E_POINTER after error 5");
    ComPtr<IErrorInfo> stale;
    // S_FALSE means that no error object is pending: the E_POINTER failure has removed the one
    // left by the put.
    check.ExpectHr(GetErrorInfo(0, &stale), S_FALSE, "no stale error info after E_POINTER");

    const Bstr good(L"SELECT c FROM d");
    check.ExpectHr(composer->put_SQLInputString(good.get()), S_OK, "usable after failures");
    check.ExpectText(Read(composer.Get(), &_clsTessary::get_SQLOutputString), L"SELECT c FROM d;",
                     "statement after failures");
}

}  // namespace

int main() {
    Checker check;
    {
        const Apartment apartment;
        StatementInAndOut(check);
        EveryTextSlot(check);
        Flags(check);
        OddTexts(check);
        LongTexts(check);
        NullOutPointers(check);
        InvalidArgument(check);
        // The composers were locals of the tests above, so by now their references are gone;
        // S_FALSE here would point to a leak.
        check.ExpectHr(CanUnloadNow(), S_OK, "every object released");
    }
    return check.Finish();
}
