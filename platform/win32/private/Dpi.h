// Dots per inch as Windows 10 version 1607 and later give them per window,
// looked up when first asked, so that the exe loads on every Windows 10:
// without those functions every window has the main screen's dots per inch
// and a frame is the one AdjustWindowRectEx gives. Only platform sources
// include this header.
#pragma once

#include <windows.h>

namespace platform {

// The window's dots per inch (96 where none is known).
int WindowDpi(HWND window);
// The main screen's dots per inch (96 where none is known).
int SystemDpi();
// The rectangle of a window whose client area is `client`, at `dpi`.
void AdjustFrameForDpi(RECT& client, DWORD style, DWORD ex_style, int dpi);

}  // namespace platform
