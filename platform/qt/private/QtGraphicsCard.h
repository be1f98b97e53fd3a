// A form window's graphics card for the presenter (GpuPresenter) on X11:
// Qt's OpenGL (3.0 or later, or OpenGL ES 3.0) on a window of its own laid
// over the form's client area, made at the first frames to show; input
// passes through it to the form. A rasteriser in software is no graphics
// card, unless the user asks for OpenGL (DesktopOpenGl.h). Software is the
// form's own painting into its backing store (QtWindow::paintEvent). On
// Wayland that stays the only way: there the compositor takes Qt's buffer
// as it is, and a repaint costs the window's thread little. Implements all
// of GraphicsCard; Lost is never reported.
#pragma once

#include <QPointer>
#include <QWindow>
#include <cstdint>
#include <memory>

#include "platform/desktop/OpenGlCard.h"
#include "platform/window/PresentChoice.h"

class QOpenGLContext;

namespace platform {

class QtWindow;

class QtGraphicsCard : public OpenGlCard {
 public:
  explicit QtGraphicsCard(QtWindow& form);
  ~QtGraphicsCard() override;
  QtGraphicsCard(const QtGraphicsCard&) = delete;
  QtGraphicsCard& operator=(const QtGraphicsCard&) = delete;

  // The user's own choice: ONDRAVA_DARSTELLUNG=opengl or =raster.
  static PresentChoice::Forced Forced();

  // Whether the card's window covers the form, so that the form paints nothing.
  bool Covering() const;

  bool Create() override;
  void Clear(std::uint32_t rgb) override;
  void PresentInSoftware(const TFormCanvas::Surface& surface) override;
  void RequestPaint() override;

 protected:
  bool MakeCurrent() override;
  ClientArea ReadyForPresent() override;
  void Present() override;

 private:
  class Surface;
  bool MakeSurface();
  void Uncover();
  void Release();

  QtWindow& form_;
  std::unique_ptr<QOpenGLContext> context_;
  // The form's native window owns it, and takes it along where Qt makes
  // that window anew.
  QPointer<Surface> surface_;
};

}  // namespace platform
