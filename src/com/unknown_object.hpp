#pragma once

#include <windows.h>

#include <atomic>

#include "module.hpp"

namespace tessary::com {

// The IUnknown of the component's helper objects (the class factory, the findings, their
// collection and its enumerator): IUnknown and whatever `Derived::Implements` accepts answered
// by `Interface`, a reference count of their own, and the module kept loaded while one lives.
template <typename Derived, typename Interface>
class UnknownObject : public Interface {
  public:
    UnknownObject(const UnknownObject&) = delete;
    UnknownObject& operator=(const UnknownObject&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) noexcept override {
        if (object == nullptr) return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || Derived::Implements(riid)) {
            *object = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }

    ULONG STDMETHODCALLTYPE AddRef() noexcept override { return ++references_; }

    ULONG STDMETHODCALLTYPE Release() noexcept override {
        const ULONG left = --references_;
        if (left == 0) delete static_cast<Derived*>(this);
        return left;
    }

  protected:
    UnknownObject() = default;
    ~UnknownObject() = default;

  private:
    std::atomic<ULONG> references_{1};
    ModuleReference module_;
};

}  // namespace tessary::com
