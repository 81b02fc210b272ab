#pragma once

#include <windows.h>

#include "unknown_object.hpp"

namespace tessary::com {

// Makes `clsTessary` instances. Each DllGetClassObject call gets a factory of its own; a live
// factory keeps the module loaded just as an instance or a server lock does.
class ClassFactory final : public UnknownObject<ClassFactory, IClassFactory> {
  public:
    static HRESULT Create(REFIID riid, void** object) noexcept;
    static bool Implements(REFIID riid) noexcept { return IsEqualIID(riid, IID_IClassFactory); }

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid,
                                             void** object) noexcept override;
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) noexcept override;

  private:
    friend class UnknownObject<ClassFactory, IClassFactory>;

    ClassFactory() = default;
    ~ClassFactory() = default;
};

}  // namespace tessary::com
