// Writes the registry rows of an installer package for one bitness as a WiX fragment: exactly
// the values that DllRegisterServer writes (registration_table.hpp), under HKLM\Software\Classes,
// in two components. The component of the bitness's own keys is 64-bit in the x64 package, so its
// rows land in the 64-bit registry view; the component of the keys both bitnesses share has the
// same GUID in both packages, so it stays installed until the last package goes.
//
//   registry_rows ARCH PATH FOLDER OWN_GUID SHARED_GUID
//
// ARCH is x86 or x64; PATH and FOLDER are what the package writes for the DLL's path and its
// folder (formatted text such as [#tessary.dll] and [INSTALLDIR]); the GUIDs name the components.
// A native program: it runs where the packages are built.

#include <iostream>
#include <string>
#include <string_view>

#include "registration_table.hpp"

namespace {

namespace reg = tessary::com::registration;

// UTF-8, with the characters that XML attributes cannot hold as they are escaped.
std::string Attribute(std::wstring_view text) {
    std::string out;
    for (const wchar_t c : text) {
        const auto code = static_cast<char32_t>(c);
        if (c == L'&') {
            out += "&amp;";
        } else if (c == L'<') {
            out += "&lt;";
        } else if (c == L'>') {
            out += "&gt;";
        } else if (c == L'"') {
            out += "&quot;";
        } else if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}

std::wstring Wide(std::string_view text) {
    return std::wstring(text.begin(), text.end());
}

class Component {
  public:
    Component(std::ostream& out, std::string_view id, std::string_view guid, bool win64)
        : out_(out) {
        out_ << "      <Component Id=\"" << id << "\" Guid=\"" << guid << "\" Win64=\""
             << (win64 ? "yes" : "no") << "\">\n";
    }
    ~Component() { out_ << "      </Component>\n"; }
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // The first row is the component's key path: Windows Installer counts the component as
    // installed while that value exists.
    void Row(const reg::Value& value, const reg::Facts& facts, const reg::Interface& item) {
        out_ << "        <RegistryValue Root=\"HKLM\" Key=\""
             << Attribute(L"Software\\Classes\\" + reg::Expand(value.key, facts, item)) << "\"";
        if (!value.name.empty()) out_ << " Name=\"" << Attribute(value.name) << "\"";
        out_ << " Type=\"string\" Value=\"" << Attribute(reg::Expand(value.data, facts, item))
             << "\"" << (first_ ? " KeyPath=\"yes\"" : "") << "/>\n";
        first_ = false;
    }

  private:
    std::ostream& out_;
    bool first_ = true;
};

void Rows(Component& component, reg::Scope scope, const reg::Facts& facts) {
    for (const reg::Value& value : reg::kValues) {
        if (value.scope == scope) component.Row(value, facts, reg::kInterfaces[0]);
    }
    for (const reg::Interface& item : reg::kInterfaces) {
        for (const reg::Value& value : reg::kInterfaceValues) {
            if (value.scope == scope) component.Row(value, facts, item);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view arch = argc == 6 ? argv[1] : "";
    if (arch != "x86" && arch != "x64") {
        std::cerr << "usage: registry_rows x86|x64 PATH FOLDER OWN_GUID SHARED_GUID\n";
        return 2;
    }
    const bool win64 = arch == "x64";
    const reg::Facts facts{Wide(argv[2]), Wide(argv[3]),
                           win64 ? reg::kPlatform64 : reg::kPlatform32};
    std::cout << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                 "<!-- Generated from the component's registration table: what DllRegisterServer"
                 " writes for "
              << arch
              << ". -->\n"
                 "<Wix xmlns=\"http://schemas.microsoft.com/wix/2006/wi\">\n"
                 "  <Fragment>\n"
                 "    <DirectoryRef Id=\"INSTALLDIR\">\n";
    {
        Component own(std::cout, "Registration", argv[4], win64);
        Rows(own, reg::Scope::Own, facts);
    }
    {
        Component shared(std::cout, "SharedRegistration", argv[5], win64);
        Rows(shared, reg::Scope::Shared, facts);
    }
    std::cout << "    </DirectoryRef>\n"
                 "  </Fragment>\n"
                 "</Wix>\n";
    return std::cout.flush() ? 0 : 1;
}
