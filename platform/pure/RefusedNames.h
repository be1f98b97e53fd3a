// Names that Windows' own paths refuse: plain logic on the text, built for
// every system so that it is tested everywhere. NewFile on Windows opens its
// files through "\\?\" paths, which reach beyond 260 characters but skip the checks that
// would otherwise refuse these: there "a:b.bmp" would become a stream of the
// file "a", "NUL.bmp" a file no other program can open or delete, and a
// folder's trailing dot a folder Explorer cannot open.
#pragma once

#include <string_view>

namespace platform {

// Whether a part of `path` after its drive, share or "\\?\" prefix holds a
// character Windows refuses (control characters, < > : " | ? *), ends in a
// dot or a space, or is a device's name (CON, PRN, AUX, NUL, COM0–9, LPT0–9,
// with any extension).
bool RefusedByWindows(std::string_view path);

}  // namespace platform
