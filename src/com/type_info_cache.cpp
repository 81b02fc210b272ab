#include "type_info_cache.hpp"

#include <oleauto.h>
#include <wrl/client.h>

#include <new>
#include <string>

#include "module.hpp"
#include "tessary_com.h"

using Microsoft::WRL::ComPtr;

namespace tessary::com {

namespace {

class TypeInfoCache {
  public:
    TypeInfoCache() = default;
    TypeInfoCache(const TypeInfoCache&) = delete;
    TypeInfoCache& operator=(const TypeInfoCache&) = delete;
    ~TypeInfoCache() = default;

    HRESULT Get(ITypeInfo** info) noexcept {
        AcquireSRWLockShared(&lock_);
        const HRESULT cached = info_ ? info_.CopyTo(info) : E_PENDING;
        ReleaseSRWLockShared(&lock_);
        if (cached != E_PENDING) return cached;

        AcquireSRWLockExclusive(&lock_);
        HRESULT result = info_ ? S_OK : Load();
        if (SUCCEEDED(result)) result = info_.CopyTo(info);
        ReleaseSRWLockExclusive(&lock_);
        return result;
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
        ComPtr<ITypeLib> library;
        const HRESULT loaded = LoadTypeLibEx(path.c_str(), REGKIND_NONE, &library);
        if (FAILED(loaded)) return loaded;
        return library->GetTypeInfoOfGuid(IID__clsTessary, &info_);
    }

    SRWLOCK lock_ = SRWLOCK_INIT;
    ComPtr<ITypeInfo> info_;
};

// Made on first use (the compiler guards that against concurrent first calls) and destroyed,
// releasing the type information, when the DLL unloads.
TypeInfoCache& cache() noexcept {
    static TypeInfoCache value;
    return value;
}

}  // namespace

HRESULT ModuleTypeInfo(ITypeInfo** info) noexcept {
    if (info == nullptr) return E_POINTER;
    *info = nullptr;
    return cache().Get(info);
}

}  // namespace tessary::com
