#pragma once

#include <windows.h>

#include <atomic>

#include "module.hpp"

namespace tessary::com {

// Makes `clsTessary` instances. Each DllGetClassObject call gets a factory of its own; a live
// factory keeps the module loaded just as an instance or a server lock does.
class ClassFactory final : public IClassFactory {
  public:
    static HRESULT Create(REFIID riid, void** object) noexcept;

    ClassFactory(const ClassFactory&) = delete;
    ClassFactory& operator=(const ClassFactory&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) noexcept override;
    ULONG STDMETHODCALLTYPE AddRef() noexcept override;
    ULONG STDMETHODCALLTYPE Release() noexcept override;

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid,
                                             void** object) noexcept override;
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) noexcept override;

  private:
    ClassFactory() = default;
    ~ClassFactory() = default;

    std::atomic<ULONG> references_{1};
    ModuleReference module_;
};

}  // namespace tessary::com
