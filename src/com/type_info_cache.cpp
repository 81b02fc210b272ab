#include "type_info_cache.hpp"

#include <oleauto.h>
#include <wrl/client.h>

#include <new>
#include <string>

#include "module.hpp"

using Microsoft::WRL::ComPtr;

namespace tessary::com {

namespace {

class TypeInfoCache {
  public:
    TypeInfoCache() = default;
    TypeInfoCache(const TypeInfoCache&) = delete;
    TypeInfoCache& operator=(const TypeInfoCache&) = delete;
    ~TypeInfoCache() = default;

    HRESULT Get(REFIID iid, ITypeInfo** info) noexcept {
        ComPtr<ITypeLib> library;
        AcquireSRWLockShared(&lock_);
        library = library_;
        ReleaseSRWLockShared(&lock_);
        if (!library) {
            AcquireSRWLockExclusive(&lock_);
            const HRESULT loaded = library_ ? S_OK : Load();
            library = library_;
            ReleaseSRWLockExclusive(&lock_);
            if (FAILED(loaded)) return loaded;
        }
        // The library hands out one type information per type, the same on every call.
        return library->GetTypeInfoOfGuid(iid, info);
    }

  private:
    HRESULT Load() noexcept {
        std::wstring path;
        try {
            path = ModulePath();
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        } catch (...) {
            return E_UNEXPECTED;
        }
        // REGKIND_NONE: reading the embedded library must not touch the registry.
        return LoadTypeLibEx(path.c_str(), REGKIND_NONE, &library_);
    }

    SRWLOCK lock_ = SRWLOCK_INIT;
    ComPtr<ITypeLib> library_;
};

// Made on first use (the compiler guards that against concurrent first calls) and destroyed,
// releasing the type information, when the DLL unloads.
TypeInfoCache& cache() noexcept {
    static TypeInfoCache value;
    return value;
}

}  // namespace

HRESULT ModuleTypeInfo(REFIID iid, ITypeInfo** info) noexcept {
    if (info == nullptr) return E_POINTER;
    *info = nullptr;
    return cache().Get(iid, info);
}

}  // namespace tessary::com
