// UTF-8 inside the program, UTF-16 at every call of the Win32 API.
#pragma once

#include <string>

namespace platform {

std::wstring Wide(const std::string& utf8);
std::string Utf8(const std::wstring& utf16);

}  // namespace platform
