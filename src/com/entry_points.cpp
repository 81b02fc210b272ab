// The DLL's entry point and its COM exports (listed, undecorated, in tessary.def).

#include <olectl.h>
#include <windows.h>

#include <cwchar>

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
    return tessary::com::RegisterServer(tessary::com::ClassesRoot::Machine());
}

STDAPI DllUnregisterServer() {
    return tessary::com::UnregisterServer(tessary::com::ClassesRoot::Machine());
}

// "regsvr32 /n /i:user" registers for the calling user alone, which needs no administrator
// rights; any other command line registers for the machine, as DllRegisterServer does.
STDAPI DllInstall(BOOL install, LPCWSTR commandLine) {
    const bool user = commandLine != nullptr && _wcsicmp(commandLine, L"user") == 0;
    const auto root =
        user ? tessary::com::ClassesRoot::User() : tessary::com::ClassesRoot::Machine();
    return install ? tessary::com::RegisterServer(root) : tessary::com::UnregisterServer(root);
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
