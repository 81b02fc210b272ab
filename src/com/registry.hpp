#pragma once

#include <windows.h>

#include <string>

namespace tessary::com {

// Registry views: this process's own, the other bitness's, or one named explicitly. The class
// keys live in one view per bitness; a 32-bit process on 32-bit Windows has only one view, where
// "the other" is its own.
enum class View : REGSAM {
    Own = 0,
#ifdef _WIN64
    Other = KEY_WOW64_32KEY,
#else
    Other = KEY_WOW64_64KEY,
#endif
    Bits32 = KEY_WOW64_32KEY,
    Bits64 = KEY_WOW64_64KEY,
};

// The tree that a registration goes into: the machine's classes (HKLM\Software\Classes), seen by
// every user, or the calling user's (HKCU\Software\Classes). Paths are relative to it.
class ClassesRoot {
  public:
    static ClassesRoot Machine() noexcept { return ClassesRoot(HKEY_LOCAL_MACHINE); }
    static ClassesRoot User() noexcept { return ClassesRoot(HKEY_CURRENT_USER); }

    // Writes a REG_SZ value (the key's default value when `name` is null), creating the key.
    LSTATUS Write(const std::wstring& path, const wchar_t* name, const std::wstring& value) const;
    bool Exists(const std::wstring& path, View view) const;
    // Removes the key with everything below it; a missing key is no failure.
    LSTATUS RemoveTree(const std::wstring& path, View view) const;
    // Removes the key only when nothing is left below it.
    void RemoveIfEmpty(const std::wstring& path) const;

  private:
    explicit ClassesRoot(HKEY base) noexcept : base_(base) {}
    static std::wstring Full(const std::wstring& path) { return L"Software\\Classes\\" + path; }

    HKEY base_;
};

}  // namespace tessary::com
