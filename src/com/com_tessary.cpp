/*
 * Exposes one composer to COM clients, both through the vtable of _clsTessary and through
 * IDispatch. The get_ and put_ members end in ReadText, WriteText, ReadFlag or WriteFlag, which
 * run the composer inside Guarded so that exceptions become status results. Late-bound calls first
 * pass the checks in Invoke, then DispInvoke uses the type information to reach those same
 * members. LoadTypeInfo must succeed before typeInfo_ is used, and the object deletes itself when
 * its reference count reaches zero.
 */
#include "com_tessary.hpp"

#include <oleauto.h>

#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "error_info.hpp"
#include "type_info_cache.hpp"

namespace tessary::com {
namespace {

// Whether `id` is a member of the published interface, which holds the first properties only.
bool isInterfaceMember(DISPID id) {
    const std::optional<Property> property = propertyFromDispid(id);
    return property && static_cast<std::size_t>(*property) <= kInterface10PropertyCount;
}

}  // namespace

HRESULT ComTessary::Create(REFIID riid, void** object) noexcept {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    ComTessary* instance = nullptr;
    // A nothrow new would cover the object's own memory but not a throw from a member's
    // constructor, hence the catch. An exception other than std::bad_alloc would end the process,
    // as the method is noexcept.
    try {
        instance = new ComTessary();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    const HRESULT result = instance->QueryInterface(riid, object);
    instance->Release();
    return result;
}

HRESULT ComTessary::QueryInterface(REFIID riid, void** object) noexcept {
    if (object == nullptr) return E_POINTER;
    // Both bases derive from IUnknown, so one of them has to stand for the object's identity. A
    // request for IUnknown gets the _clsTessary pointer every time, which lets clients compare
    // identities.
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) ||
        IsEqualIID(riid, IID__clsTessary)) {
        *object = static_cast<_clsTessary*>(this);
    } else if (IsEqualIID(riid, IID_ISupportErrorInfo)) {
        *object = static_cast<ISupportErrorInfo*>(this);
    } else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG ComTessary::AddRef() noexcept {
    return ++references_;
}

ULONG ComTessary::Release() noexcept {
    // The count is kept in a local because references_ no longer exists after the delete.
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
}

HRESULT ComTessary::GetTypeInfoCount(UINT* count) noexcept {
    if (count == nullptr) return E_POINTER;
    *count = 1;
    return S_OK;
}

HRESULT ComTessary::GetTypeInfo(UINT index, LCID, ITypeInfo** info) noexcept {
    if (info == nullptr) return E_POINTER;
    *info = nullptr;
    if (index != 0) return DISP_E_BADINDEX;
    const HRESULT loaded = LoadTypeInfo();
    if (FAILED(loaded)) return loaded;
    return typeInfo_.CopyTo(info);
}

HRESULT ComTessary::GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID,
                                  DISPID* ids) noexcept {
    if (!IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    if (names == nullptr || ids == nullptr) return E_POINTER;
    const HRESULT loaded = LoadTypeInfo();
    if (FAILED(loaded)) return loaded;
    return DispGetIDsOfNames(typeInfo_.Get(), names, count, ids);
}

HRESULT ComTessary::Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params,
                           VARIANT* result, EXCEPINFO* exception, UINT* argumentError) noexcept {
    if (!IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    if (params == nullptr) return E_POINTER;
    if (!isInterfaceMember(id)) return DISP_E_MEMBERNOTFOUND;
    // Every member is a property: a getter takes no argument, a setter exactly one. Checked
    // here because DispInvoke lets a setter ignore surplus arguments and reports a getter's as
    // a collection access.
    const bool put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
    // With a put flag, zero or two arguments are refused; without one, even a single argument is.
    // A call flagged DISPATCH_METHOD alone has no put flag and so counts as a read.
    if (params->cArgs != (put ? 1U : 0U)) return DISP_E_BADPARAMCOUNT;
    const HRESULT loaded = LoadTypeInfo();
    if (FAILED(loaded)) return loaded;
    const HRESULT invoked = DispInvoke(static_cast<_clsTessary*>(this), typeInfo_.Get(), id, flags,
                                       params, result, exception, argumentError);
    // A setter's one argument is the only one that can fail to convert.
    if (invoked == DISP_E_TYPEMISMATCH && argumentError != nullptr) *argumentError = 0;
    return invoked;
}

HRESULT ComTessary::InterfaceSupportsErrorInfo(REFIID riid) noexcept {
    // S_FALSE is also a success code, so a caller has to compare with S_OK rather than use
    // SUCCEEDED.
    return IsEqualIID(riid, IID__clsTessary) ? S_OK : S_FALSE;
}

HRESULT ComTessary::ReadText(Property property, BSTR* value) noexcept {
    if (value == nullptr) return FailWithoutInfo(E_POINTER);
    *value = nullptr;
    return Guarded([&] {
        const auto& text = getText(composer_, property);
        // Allocated with its length, so embedded NULs and unpaired surrogates come out as stored.
        *value = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        // An empty text still yields a non-null BSTR of length 0, so null means that memory ran
        // out; Guarded turns the throw into E_OUTOFMEMORY.
        if (*value == nullptr) throw std::bad_alloc();
    });
}

HRESULT ComTessary::WriteText(Property property, BSTR value) noexcept {
    // A null BSTR is the empty text; SysStringLen gives 0 for it.
    return Guarded(
        [&] { setText(composer_, property, std::wstring_view(value, SysStringLen(value))); });
}

HRESULT ComTessary::ReadFlag(Property property, VARIANT_BOOL* value) noexcept {
    if (value == nullptr) return FailWithoutInfo(E_POINTER);
    return Guarded([&] { *value = getFlag(composer_, property); });
}

HRESULT ComTessary::WriteFlag(Property property, VARIANT_BOOL value) noexcept {
    return Guarded([&] { setFlag(composer_, property, value); });
}

HRESULT ComTessary::LoadTypeInfo() noexcept {
    // Filled once and then kept. The unlocked test relies on the apartment threading; of the
    // members declared here, only references_ is atomic.
    if (typeInfo_) return S_OK;
    return ModuleTypeInfo(&typeInfo_);
}

}  // namespace tessary::com
