/*
 * Writes, looks up and deletes keys below a classes root, reporting the registry's status codes to
 * the caller. Every operation builds its full path through Full, and those that take a view add
 * its flag to the access mask. Opened keys are held by an owner that closes them on every way out.
 */
#include "registry.hpp"

#include <memory>
#include <type_traits>

namespace tessary::com {

namespace {

struct KeyClose {
    void operator()(HKEY key) const noexcept { RegCloseKey(key); }
};
using OwnedKey = std::unique_ptr<std::remove_pointer_t<HKEY>, KeyClose>;

// The enumerators are the access flags themselves; Own is 0 and adds nothing, leaving the
// process's default view.
REGSAM Sam(View view) {
    return static_cast<REGSAM>(view);
}

}  // namespace

LSTATUS ClassesRoot::Write(const std::wstring& path, const wchar_t* name,
                           const std::wstring& value) const {
    HKEY raw = nullptr;
    const LSTATUS status = RegCreateKeyExW(base_, Full(path).c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                                           nullptr, &raw, nullptr);
    if (status != ERROR_SUCCESS) return status;
    const OwnedKey key(raw);
    // The size is in bytes and includes the terminating null: "win32" gives (5 + 1) * 2 = 12.
    const auto bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
    return RegSetValueExW(key.get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          bytes);
}

bool ClassesRoot::Exists(const std::wstring& path, View view) const {
    HKEY raw = nullptr;
    const LSTATUS status =
        RegOpenKeyExW(base_, Full(path).c_str(), 0, KEY_QUERY_VALUE | Sam(view), &raw);
    const OwnedKey key(status == ERROR_SUCCESS ? raw : nullptr);
    return status == ERROR_SUCCESS;
}

LSTATUS ClassesRoot::RemoveTree(const std::wstring& path, View view) const {
    const std::wstring full = Full(path);
    HKEY raw = nullptr;
    const REGSAM access = DELETE | KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE | KEY_SET_VALUE;
    LSTATUS status = RegOpenKeyExW(base_, full.c_str(), 0, access | Sam(view), &raw);
    if (status == ERROR_FILE_NOT_FOUND) return ERROR_SUCCESS;
    if (status != ERROR_SUCCESS) return status;
    {
        const OwnedKey key(raw);
        // With no subkey named, this empties the key but leaves the key itself, which is deleted
        // below once the handle is closed.
        status = RegDeleteTreeW(key.get(), nullptr);
    }
    if (status != ERROR_SUCCESS) return status;
    // The view is given again because this call starts from the base key, not from the handle
    // opened above.
    status = RegDeleteKeyExW(base_, full.c_str(), Sam(view), 0);
    return status == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : status;
}

// Only subkeys hold the key back; values of its own go with it.
void ClassesRoot::RemoveIfEmpty(const std::wstring& path) const {
    // Deleting a key that still has subkeys is refused, which is exactly the condition wanted.
    RegDeleteKeyExW(base_, Full(path).c_str(), 0, 0);
}

}  // namespace tessary::com
