/*
 * Gives COM clients new composers through a class factory: creation passes straight to
 * ComTessary::Create, and server locks are counted in ModuleCount, the tally that DllCanUnloadNow
 * consults.
 */
#include "class_factory.hpp"

#include <new>

#include "com_tessary.hpp"

namespace tessary::com {

HRESULT ClassFactory::Create(REFIID riid, void** object) noexcept {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    auto* factory = new (std::nothrow) ClassFactory();
    if (factory == nullptr) return E_OUTOFMEMORY;
    const HRESULT result = factory->QueryInterface(riid, object);
    // Drops the reference from construction: on success the caller's remains, and if the riid was
    // refused the factory is destroyed here.
    factory->Release();
    return result;
}

HRESULT ClassFactory::CreateInstance(IUnknown* outer, REFIID riid, void** object) noexcept {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    // The composer keeps no inner/outer split of its identity, so it cannot be aggregated.
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    return ComTessary::Create(riid, object);
}

HRESULT ClassFactory::LockServer(BOOL lock) noexcept {
    if (lock) {
        ModuleCount::Increment();
    } else {
        ModuleCount::Decrement();
    }
    return S_OK;
}

}  // namespace tessary::com
