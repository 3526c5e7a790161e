// UTF-8 to UTF-16 through Windows' own converter; a malformed sequence becomes U+FFFD.
#include "app/wide_text.h"

#include <windows.h>

#include <cwchar>

std::wstring vortWideText(const std::string &utf8)
{
    int size = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
    std::wstring result(size > 0 ? size : 1, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, result.data(), size);
    result.resize(wcslen(result.c_str()));
    return result;
}
