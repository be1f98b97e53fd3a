// A form window's graphics card for the presenter (GpuPresenter): OpenGL
// 3.0 or later through opengl32.dll, which every Windows carries, its
// context made on the window's own device context at the first frames to
// show; a rasteriser in software is no graphics card, unless the user asks
// for OpenGL. Software is GDI: the frame on show handed to the window as it is,
// one bit a pixel (FormPaint.cpp). Implements all of GraphicsCard; a
// context is not lost on Windows as a browser's is, so Lost is never
// reported.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>

#include "platform/desktop/OpenGlCard.h"
#include "platform/window/PresentChoice.h"

namespace platform {

class Win32GraphicsCard : public OpenGlCard {
 public:
  // `software` presents a surface through GDI.
  Win32GraphicsCard(HWND hwnd, std::function<void(const TFormCanvas::Surface&)> software);
  ~Win32GraphicsCard() override;
  Win32GraphicsCard(const Win32GraphicsCard&) = delete;
  Win32GraphicsCard& operator=(const Win32GraphicsCard&) = delete;

  // The user's own choice: ONDRAVA_DARSTELLUNG=opengl or =gdi.
  static PresentChoice::Forced Forced();

  bool Create() override;
  void Clear(std::uint32_t rgb) override;
  void PresentInSoftware(const TFormCanvas::Surface& surface) override;
  void RequestPaint() override;

 protected:
  bool MakeCurrent() override;
  ClientArea ReadyForPresent() override;
  void Present() override;

 private:
  bool MakeContext();
  void Release();

  HWND hwnd_;
  std::function<void(const TFormCanvas::Surface&)> software_;
  HDC dc_ = nullptr;
  HGLRC context_ = nullptr;
};

}  // namespace platform
