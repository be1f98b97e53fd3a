// How a form's window is painted: the frame on show 1:1 on device pixels,
// the rest in the form's colour.
#include <windows.h>

#include "platform/pure/PixelBuffer.h"
#include "platform/win32/private/Internal.h"
#include "platform/win32/private/Win32Window.h"

namespace platform {
namespace {

COLORREF ColorRef(TColor color) {
  const Pixel pixel = ColorToPixel(color);
  return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

// A two-colour bitmap's header and colour table, or a 32-bit one's.
struct FrameInfo {
  BITMAPINFOHEADER header;
  RGBQUAD colours[2];
};

FrameInfo InfoFor(const PixelBuffer& frame) {
  FrameInfo info{};
  info.header.biSize = sizeof(BITMAPINFOHEADER);
  info.header.biWidth = frame.Width();
  info.header.biHeight = -frame.Height();  // top-down, as the rows are kept
  info.header.biPlanes = 1;
  info.header.biCompression = BI_RGB;
  const bool one_bit = frame.GetDepth() == PixelBuffer::Depth::kOneBit;
  info.header.biBitCount = one_bit ? 1 : 32;
  if (one_bit) {
    for (int bit = 0; bit < 2; ++bit) {
      const Pixel colour = kOneBitColours[bit];
      info.colours[bit] = RGBQUAD{static_cast<BYTE>(colour), static_cast<BYTE>(colour >> 8),
                                  static_cast<BYTE>(colour >> 16), 0};
    }
    info.header.biClrUsed = 2;
  }
  return info;
}

}  // namespace

// The form's colour as a brush, made again only when the colour changes:
// every frame shown paints the window.
HBRUSH Win32Window::Background() {
  const COLORREF colour = ColorRef(form_.Color);
  if (background_ && colour == background_colour_) return background_;
  if (background_) DeleteObject(background_);
  background_ = CreateSolidBrush(colour);
  background_colour_ = colour;
  return background_;
}

// Every paint goes through the presenter: the graphics card shows a frame
// it holds, GDI the rest (PaintInSoftware). Its time on the window's thread
// is what the presenter measures.
void Win32Window::Paint() {
  card_->Timed(*presenter_, [this] {
    PAINTSTRUCT paint;
    paint_dc_ = BeginPaint(hwnd_, &paint);
    // The copy of the shared pointer keeps the pixels alive while they are painted.
    presenter_->Present(form_.Canvas->CopySurface(), ColorToPixel(form_.Color) & 0xFFFFFFu);
    EndPaint(hwnd_, &paint);
    paint_dc_ = nullptr;
  });
}

// The frame 1:1 on device pixels, one bit a pixel as it is kept, and around
// it the form's colour. The window keeps its device context (CS_OWNDC), so
// nothing here changes the context's state for the next paint.
void Win32Window::PaintInSoftware(const TFormCanvas::Surface& surface) {
  RECT client{};
  GetClientRect(hwnd_, &client);
  const HBRUSH background = Background();
  if (!surface.pixels || surface.pixels->Width() <= 0 || surface.pixels->Height() <= 0) {
    FillRect(paint_dc_, &client, background);
    return;
  }
  const PixelBuffer& frame = *surface.pixels;
  const FrameInfo info = InfoFor(frame);
  const void* bits = frame.GetDepth() == PixelBuffer::Depth::kOneBit
                         ? static_cast<const void*>(frame.BitRow(0))
                         : static_cast<const void*>(frame.Row32(0));
  SetDIBitsToDevice(paint_dc_, surface.x, surface.y, static_cast<DWORD>(frame.Width()),
                    static_cast<DWORD>(frame.Height()), 0, 0, 0, static_cast<UINT>(frame.Height()),
                    bits, reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS);
  const RECT shown{surface.x, surface.y, surface.x + frame.Width(), surface.y + frame.Height()};
  const RECT around[] = {{client.left, client.top, client.right, shown.top},
                         {client.left, shown.bottom, client.right, client.bottom},
                         {client.left, shown.top, shown.left, shown.bottom},
                         {shown.right, shown.top, client.right, shown.bottom}};
  for (const RECT& part : around) {
    if (part.right > part.left && part.bottom > part.top) FillRect(paint_dc_, &part, background);
  }
}

}  // namespace platform
