#include "platform/win32/private/Win32GraphicsCard.h"

#include <GL/gl.h>
#include <GL/wglext.h>

#include <cstdint>

#include "platform/desktop/DesktopOpenGl.h"

namespace platform {

namespace {

// wglGetProcAddress gives the functions after OpenGL 1.1, through the
// driver's context, and says "none" with 0 and, on some drivers, with 1, 2,
// 3 or -1; opengl32.dll itself gives those of 1.1.
OneBitGl::Function LoadGl(const char* name) {
  const PROC found = wglGetProcAddress(name);
  const auto value = reinterpret_cast<std::intptr_t>(found);
  if (value < -1 || value > 3) return reinterpret_cast<OneBitGl::Function>(found);
  static const HMODULE opengl = GetModuleHandleW(L"opengl32.dll");
  return opengl ? reinterpret_cast<OneBitGl::Function>(GetProcAddress(opengl, name)) : nullptr;
}

bool SetFormat(HDC dc) {
  PIXELFORMATDESCRIPTOR format{};
  format.nSize = sizeof format;
  format.nVersion = 1;
  format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  format.iPixelType = PFD_TYPE_RGBA;
  format.cColorBits = 24;
  format.iLayerType = PFD_MAIN_PLANE;
  const int chosen = ChoosePixelFormat(dc, &format);
  return chosen != 0 && SetPixelFormat(dc, chosen, &format) != FALSE;
}

// Whether the machine's OpenGL is one to show the frames with, asked once
// of a hidden window of its own: a window given OpenGL's pixel format
// keeps it, and GDI then paints it the slower way (under Wine, many times
// slower).
bool AskOpenGl() {
  struct Gone {
    HWND window = nullptr;
    HDC dc = nullptr;
    HGLRC context = nullptr;
    ~Gone() {
      if (context) {
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(context);
      }
      if (dc) ReleaseDC(window, dc);
      if (window) DestroyWindow(window);
    }
  } probe;
  probe.window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
  probe.dc = probe.window ? GetDC(probe.window) : nullptr;
  if (!probe.dc || !SetFormat(probe.dc)) return false;
  probe.context = wglCreateContext(probe.dc);
  if (!probe.context || !wglMakeCurrent(probe.dc, probe.context)) return false;
  OneBitGl gl;
  return gl.Load(LoadGl) && gl.ShowsFrames(Win32GraphicsCard::Forced());
}

bool OpenGlServes() {
  static const bool serves = AskOpenGl();
  return serves;
}

}  // namespace

Win32GraphicsCard::Win32GraphicsCard(HWND hwnd,
                                     std::function<void(const TFormCanvas::Surface&)> software)
    : hwnd_(hwnd), software_(std::move(software)) {}

Win32GraphicsCard::~Win32GraphicsCard() { Release(); }

PresentChoice::Forced Win32GraphicsCard::Forced() { return ForcedOnDesktop("gdi"); }

// A window's pixel format is set once: the window class keeps its own
// device context (CS_OWNDC), which the context is made on. Where it cannot
// be had, nothing of it stays.
bool Win32GraphicsCard::Create() {
  if (OpenGlServes() && MakeContext()) return true;
  Release();
  return false;
}

bool Win32GraphicsCard::MakeContext() {
  dc_ = GetDC(hwnd_);
  if (!dc_ || !SetFormat(dc_)) return false;
  context_ = wglCreateContext(dc_);
  if (!context_ || !MakeCurrent() || !gl_.Load(LoadGl)) return false;
  // Each present at once: the compositor shows the last one at the refresh,
  // and the window's thread never waits for one.
  if (const auto swap_interval =
          reinterpret_cast<PFNWGLSWAPINTERVALEXTPROC>(LoadGl("wglSwapIntervalEXT"))) {
    swap_interval(0);
  }
  return gl_.SetUpProgram();
}

bool Win32GraphicsCard::MakeCurrent() {
  return context_ && (wglGetCurrentContext() == context_ || wglMakeCurrent(dc_, context_));
}

void Win32GraphicsCard::Release() {
  if (context_ && MakeCurrent()) gl_.Release();
  if (context_) {
    if (wglGetCurrentContext() == context_) wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(context_);
  }
  if (dc_) ReleaseDC(hwnd_, dc_);
  context_ = nullptr;
  dc_ = nullptr;
}

OpenGlCard::ClientArea Win32GraphicsCard::ReadyForPresent() {
  RECT client{};
  GetClientRect(hwnd_, &client);
  return {client.right, client.bottom};
}

void Win32GraphicsCard::Present() { SwapBuffers(dc_); }

void Win32GraphicsCard::Clear(std::uint32_t) {
  TFormCanvas::Surface nothing;
  software_(nothing);
}

void Win32GraphicsCard::PresentInSoftware(const TFormCanvas::Surface& surface) {
  software_(surface);
}

void Win32GraphicsCard::RequestPaint() { InvalidateRect(hwnd_, nullptr, FALSE); }

}  // namespace platform
