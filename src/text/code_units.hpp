#pragma once

#include <cwchar>

// The code units the composer is compiled for: UTF-8 bytes, UTF-16 units, and the platform's
// wide character where it is 16 bits wide (BSTRs on Windows).
#if WCHAR_MAX == 0xFFFF
#define TESSARY_FOR_EACH_CODE_UNIT(X) X(char) X(char16_t) X(wchar_t)
#else
#define TESSARY_FOR_EACH_CODE_UNIT(X) X(char) X(char16_t)
#endif
