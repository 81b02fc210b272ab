/*
 * Keeps one atomic count for the whole module and finds the path of the file the module was loaded
 * from.
 */
#include "module.hpp"

#include <atomic>
#include <system_error>

namespace tessary::com {

namespace {

std::atomic<long>& count() noexcept {
    static std::atomic<long> value{0};
    return value;
}

}  // namespace

void ModuleCount::Increment() noexcept {
    ++count();
}

void ModuleCount::Decrement() noexcept {
    --count();
}

bool ModuleCount::IsZero() noexcept {
    return count().load() == 0;
}

std::wstring ModulePath() {
    HMODULE self = nullptr;
    // The first flag makes the call take an address inside the module instead of a name; the
    // second leaves the reference count alone, so there is no handle to free.
    const auto flags =
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
    if (!GetModuleHandleExW(flags, reinterpret_cast<LPCWSTR>(&ModulePath), &self)) {
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                                "cannot find the component's own module");
    }
    // GetModuleFileNameW truncates silently; a result that fills the buffer may be cut short.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD size = GetModuleFileNameW(self, path.data(), static_cast<DWORD>(path.size()));
        if (size == 0) {
            throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                                    "cannot read the component's file name");
        }
        // The size excludes the terminating null, so success is always below the buffer's length.
        // A 300-character path fills 260, is retried with 520 and is cut to 300.
        if (size < path.size()) {
            path.resize(size);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

}  // namespace tessary::com
