#pragma once

#include <windows.h>

#include "registry.hpp"

namespace tessary::com {

// Registers, in `root` and in the registry view of this DLL's bitness, the class (in-process,
// apartment-threaded, served by this DLL), the programmatic identifier "Tessary.clsTessary", the
// type library for this bitness's platform (win32 or win64) and every interface it describes,
// each marshalled by automation's marshaler. On failure whatever was already written is removed
// again.
HRESULT RegisterServer(const ClassesRoot& root) noexcept;

// Removes what RegisterServer wrote for this bitness: the class and interface keys of its view
// and its type library platform. The keys that both bitnesses share (the programmatic
// identifier, the type library with all its versions) go only when the other bitness is not
// registered in `root`; then they go from both registry views. Keys already gone are no failure.
HRESULT UnregisterServer(const ClassesRoot& root) noexcept;

}  // namespace tessary::com
