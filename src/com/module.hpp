#pragma once

#include <windows.h>

#include <string>

namespace tessary::com {

// Live objects (composers and class factories) and server locks, counted together: the module
// may be unloaded only when the sum is zero. This count is the module's only shared state.
class ModuleCount {
  public:
    static void Increment() noexcept;
    static void Decrement() noexcept;
    static bool IsZero() noexcept;
};

// Keeps the module loaded for as long as the object holding it lives.
class ModuleReference {
  public:
    ModuleReference() noexcept { ModuleCount::Increment(); }
    ~ModuleReference() { ModuleCount::Decrement(); }
    ModuleReference(const ModuleReference&) = delete;
    ModuleReference& operator=(const ModuleReference&) = delete;
};

// Full path of this DLL, found from an address inside it, so no module handle has to be kept.
std::wstring ModulePath();

}  // namespace tessary::com
