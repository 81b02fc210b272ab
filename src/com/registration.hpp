#pragma once

#include <windows.h>

namespace tessary::com {

// Registers the type library with its interface, the class (in-process, apartment-threaded,
// served by this DLL) and the programmatic identifier "Tessary.clsTessary". On failure whatever
// was already written is removed again.
HRESULT RegisterServer() noexcept;

// Removes exactly the keys RegisterServer writes; keys that are already gone are no failure.
HRESULT UnregisterServer() noexcept;

}  // namespace tessary::com
