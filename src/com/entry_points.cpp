// The DLL's entry point and its four exports (listed, undecorated, in tessary.def).

#include <olectl.h>
#include <windows.h>

#include "class_factory.hpp"
#include "module.hpp"
#include "registration.hpp"
#include "tessary_com.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    // Nothing here depends on threads coming and going; skip those notifications.
    if (reason == DLL_PROCESS_ATTACH) DisableThreadLibraryCalls(instance);
    return TRUE;
}

STDAPI DllRegisterServer() {
    return tessary::com::RegisterServer();
}

STDAPI DllUnregisterServer() {
    return tessary::com::UnregisterServer();
}

STDAPI DllGetClassObject(REFCLSID clsid, REFIID riid, LPVOID* object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (!IsEqualCLSID(clsid, CLSID_clsTessary)) return CLASS_E_CLASSNOTAVAILABLE;
    return tessary::com::ClassFactory::Create(riid, object);
}

STDAPI DllCanUnloadNow() {
    return tessary::com::ModuleCount::IsZero() ? S_OK : S_FALSE;
}
