#pragma once

// Expected findings and the checks of a findings collection, shared by the clients that read
// them (registered, and registration-free from another apartment).

#include <string>

#include "check.hpp"
#include "com_client.hpp"

// A finding as the test expects it.
struct Expected {
    const wchar_t* kind;
    const wchar_t* clause;
    long offset;
    long length;
    const wchar_t* text;
    bool inInput;
};

// The statement of the README: what a flat split of it drops and cuts.
inline constexpr const wchar_t* kCut = L"WITH q AS (SELECT 1) SELECT * FROM q";
inline const Expected kCutFindings[] = {
    {L"dropped text", L"", 0, 11, L"WITH q AS (", true},
    {L"keyword inside parentheses", L"SQLSelect", 11, 6, L"SELECT", true},
    {L"unbalanced clause", L"SQLSelect", 18, 11, L"1) SELECT *", true},
};

inline std::wstring Text(ITessaryFinding* f,
                         HRESULT (STDMETHODCALLTYPE ITessaryFinding::*get)(BSTR*)) {
    Bstr text;
    (f->*get)(text.out());
    return std::wstring(text.view());
}

inline void ExpectFinding(Checker& check, ITessaryFinding* f, const Expected& e,
                          const std::string& what) {
    if (!check.Expect(f != nullptr, what + " present")) return;
    check.ExpectText(Text(f, &ITessaryFinding::get_Kind), e.kind, what + " Kind");
    check.ExpectText(Text(f, &ITessaryFinding::get_Clause), e.clause, what + " Clause");
    check.ExpectText(Text(f, &ITessaryFinding::get_Text), e.text, what + " Text");
    long number = -1;
    check.ExpectHr(f->get_Offset(&number), S_OK, what + " get_Offset");
    check.ExpectEq(number, e.offset, what + " Offset");
    check.ExpectHr(f->get_Length(&number), S_OK, what + " get_Length");
    check.ExpectEq(number, e.length, what + " Length");
    VARIANT_BOOL inInput = 1;
    check.ExpectHr(f->get_InInput(&inInput), S_OK, what + " get_InInput");
    check.ExpectEq(inInput, e.inInput ? VARIANT_TRUE : VARIANT_FALSE, what + " InInput");
}

// Every finding of `findings`, read by Item(1..Count), is as `expected` lists it.
inline void ExpectFindings(Checker& check, ITessaryFindings* findings, const Expected* expected,
                           long count, const std::string& what) {
    long actual = -1;
    check.ExpectHr(findings->get_Count(&actual), S_OK, what + " get_Count");
    if (!check.ExpectEq(actual, count, what + " Count")) return;
    for (long i = 1; i <= count; ++i) {
        ComPtr<ITessaryFinding> f;
        check.ExpectHr(findings->get_Item(i, &f), S_OK, what + " get_Item");
        ExpectFinding(check, f.Get(), expected[i - 1], what + " finding " + std::to_string(i));
    }
}

inline ComPtr<IEnumVARIANT> Enumerator(Checker& check, ITessaryFindings* findings) {
    ComPtr<IUnknown> unknown;
    ComPtr<IEnumVARIANT> walker;
    if (check.ExpectHr(findings->get__NewEnum(&unknown), S_OK, "get__NewEnum") && unknown) {
        check.ExpectHr(unknown.As(&walker), S_OK, "IEnumVARIANT");
    }
    return walker;
}

// The kind of the finding an enumerator handed out.
inline std::wstring KindOf(const VARIANT& item) {
    if (item.vt != VT_DISPATCH || item.pdispVal == nullptr) return L"<not an object>";
    ComPtr<ITessaryFinding> f;
    if (FAILED(item.pdispVal->QueryInterface(IID_ITessaryFinding, &f))) return L"<not a finding>";
    return Text(f.Get(), &ITessaryFinding::get_Kind);
}
