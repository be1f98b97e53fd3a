/*
 * Finds the dots per inch of a window or of the system, and the frame around a client area. The
 * newer user32 functions are looked up at run time, once each, and older calls stand in where they
 * are absent.
 */
#include "platform/win32/private/Dpi.h"

namespace platform {
namespace {

using GetDpiForWindowCall = UINT(WINAPI*)(HWND);
using GetDpiForSystemCall = UINT(WINAPI*)();
using AdjustWindowRectExForDpiCall = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);

// user32's function `name`, or null where this Windows has none.
template <class Call>
Call User32(const char* name) {
  const HMODULE user32 = GetModuleHandleW(L"user32.dll");
  // Through a function without arguments: the cast any function pointer may take.
  return user32 ? reinterpret_cast<Call>(reinterpret_cast<void (*)()>(GetProcAddress(user32, name)))
                : nullptr;
}

// A call that fails gives 0, which becomes 96, the scale of 100 percent.
int Known(UINT dpi) { return dpi > 0 ? static_cast<int>(dpi) : 96; }

}  // namespace

int WindowDpi(HWND window) {
  static const auto call = User32<GetDpiForWindowCall>("GetDpiForWindow");
  return call ? Known(call(window)) : SystemDpi();
}

// Found out at the first call and kept for the whole run.
int SystemDpi() {
  static const int dpi = [] {
    if (const auto call = User32<GetDpiForSystemCall>("GetDpiForSystem")) return Known(call());
    const HDC screen = GetDC(nullptr);
    const int dots = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
    if (screen) ReleaseDC(nullptr, screen);
    return Known(dots > 0 ? static_cast<UINT>(dots) : 0);
  }();
  return dpi;
}

// Widens `client` in place to the outer frame; the older call takes no account of `dpi`.
void AdjustFrameForDpi(RECT& client, DWORD style, DWORD ex_style, int dpi) {
  static const auto call = User32<AdjustWindowRectExForDpiCall>("AdjustWindowRectExForDpi");
  if (call) {
    call(&client, style, FALSE, ex_style, static_cast<UINT>(dpi));
  } else {
    AdjustWindowRectEx(&client, style, FALSE, ex_style);
  }
}

}  // namespace platform
