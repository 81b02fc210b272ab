#pragma once

#include <oleauto.h>

#include <memory>

namespace tessary::com {

// A BSTR this code allocated and frees when it goes.
struct BstrFree {
    void operator()(OLECHAR* text) const noexcept { SysFreeString(text); }
};
using OwnedBstr = std::unique_ptr<OLECHAR, BstrFree>;

}  // namespace tessary::com
