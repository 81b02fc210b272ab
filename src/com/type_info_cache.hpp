#pragma once

#include <oaidl.h>
#include <windows.h>

namespace tessary::com {

// Gives an added reference to the dispatch view of the interface `iid`, read from the type library
// embedded in this DLL. The library is read once per module, on the first call from any thread,
// and released when the module unloads; a failed read is tried again by the next call.
HRESULT ModuleTypeInfo(REFIID iid, ITypeInfo** info) noexcept;

}  // namespace tessary::com
