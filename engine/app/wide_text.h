// UTF-8 text, as VORT keeps it, in the UTF-16 that Windows' wide functions take (Windows only).
#pragma once

#include <string>

std::wstring vortWideText(const std::string &utf8);
