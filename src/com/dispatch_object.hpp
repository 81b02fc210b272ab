#pragma once

#include <oaidl.h>
#include <oleauto.h>
#include <windows.h>
#include <wrl/client.h>

#include "type_info_cache.hpp"
#include "unknown_object.hpp"

namespace tessary::com {

// What the findings and their collection share: an identity made of IUnknown, IDispatch and
// their one dual interface `Interface`, and late binding from the type information of
// `Interface`. Each keeps the module loaded while it lives, so it may outlive the composer that
// made it.
template <typename Derived, typename Interface>
class DispatchObject : public UnknownObject<Derived, Interface> {
  public:
    static bool Implements(REFIID riid) noexcept {
        return IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, __uuidof(Interface));
    }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) noexcept override {
        if (count == nullptr) return E_POINTER;
        *count = 1;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID, ITypeInfo** info) noexcept override {
        if (info == nullptr) return E_POINTER;
        *info = nullptr;
        if (index != 0) return DISP_E_BADINDEX;
        const HRESULT loaded = LoadTypeInfo();
        if (FAILED(loaded)) return loaded;
        return typeInfo_.CopyTo(info);
    }

    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID,
                                            DISPID* ids) noexcept override {
        if (!IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
        if (names == nullptr || ids == nullptr) return E_POINTER;
        const HRESULT loaded = LoadTypeInfo();
        if (FAILED(loaded)) return loaded;
        return DispGetIDsOfNames(typeInfo_.Get(), names, count, ids);
    }

  protected:
    DispatchObject() = default;
    ~DispatchObject() = default;

    // Read on the first late-bound call, so early-bound callers never pay for it.
    HRESULT LoadTypeInfo() noexcept {
        if (typeInfo_) return S_OK;
        return ModuleTypeInfo(__uuidof(Interface), &typeInfo_);
    }

    // The standard late binding of a member that is a property getter without arguments.
    HRESULT InvokeGetter(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                         EXCEPINFO* exception, UINT* argumentError) noexcept {
        if (params == nullptr) return E_POINTER;
        if ((flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0) {
            return DISP_E_MEMBERNOTFOUND;
        }
        if (params->cArgs != 0) return DISP_E_BADPARAMCOUNT;
        const HRESULT loaded = LoadTypeInfo();
        if (FAILED(loaded)) return loaded;
        return DispInvoke(static_cast<Interface*>(this), typeInfo_.Get(), id, flags, params, result,
                          exception, argumentError);
    }

  private:
    Microsoft::WRL::ComPtr<ITypeInfo> typeInfo_;
};

}  // namespace tessary::com
