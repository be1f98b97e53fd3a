#include "platform/qt/private/QtGraphicsCard.h"

#include <QExposeEvent>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <QTimer>

#include "platform/desktop/DesktopOpenGl.h"
#include "platform/qt/private/QtWindow.h"

namespace platform {

// The card's window: laid over the form's client area, no input of its own
// (X11 gives its clicks to the form beneath), and a present where it is
// uncovered.
class QtGraphicsCard::Surface : public QWindow {
 public:
  Surface(QWindow* form, const QSurfaceFormat& format, QtWindow& presenting)
      : QWindow(form), presenting_(presenting) {
    setSurfaceType(QSurface::OpenGLSurface);
    setFlag(Qt::WindowTransparentForInput);
    setFormat(format);
  }

 protected:
  void exposeEvent(QExposeEvent*) override {
    if (isExposed()) presenting_.Present();
  }

 private:
  QtWindow& presenting_;
};

namespace {

// Each present at once: the compositor shows the last one at the refresh,
// and the window's thread never waits for one.
QSurfaceFormat FrameFormat() {
  QSurfaceFormat format;
  format.setSwapInterval(0);
  format.setDepthBufferSize(0);
  format.setStencilBufferSize(0);
  if (QOpenGLContext::openGLModuleType() == QOpenGLContext::LibGLES) format.setVersion(3, 0);
  return format;
}

}  // namespace

QtGraphicsCard::QtGraphicsCard(QtWindow& form) : form_(form) {}

QtGraphicsCard::~QtGraphicsCard() { Release(); }

PresentChoice::Forced QtGraphicsCard::Forced() { return ForcedOnDesktop("raster"); }

bool QtGraphicsCard::Covering() const { return surface_ && surface_->isVisible(); }

bool QtGraphicsCard::Create() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return false;
  context_ = std::make_unique<QOpenGLContext>();
  context_->setFormat(FrameFormat());
  const auto load = [this](const char* name) { return context_->getProcAddress(name); };
  if (context_->create() && MakeCurrent() && gl_.Load(load) && gl_.ShowsFrames(Forced()) &&
      gl_.SetUpProgram()) {
    return true;
  }
  Release();
  return false;
}

// The form's native window owns the card's (Qt's parent and child). Where
// Qt makes the form's anew (as it does after full screen), it takes the
// card's along, or leaves it without its own: then it is made again.
bool QtGraphicsCard::MakeSurface() {
  if (!surface_) {
    form_.winId();
    QWindow* const parent = form_.windowHandle();
    if (!parent) return false;
    surface_ = new Surface(parent, context_->format(), form_);
  }
  if (!surface_->handle()) surface_->create();
  return surface_->handle() != nullptr;
}

bool QtGraphicsCard::MakeCurrent() {
  return context_ && MakeSurface() && context_->makeCurrent(surface_);
}

void QtGraphicsCard::Uncover() {
  if (surface_ && surface_->isVisible()) surface_->hide();
}

void QtGraphicsCard::Release() {
  if (context_ && surface_ && context_->makeCurrent(surface_)) gl_.Release();
  if (context_) context_->doneCurrent();
  context_.reset();
  delete surface_.data();
}

OpenGlCard::ClientArea QtGraphicsCard::ReadyForPresent() {
  const QRect client(QPoint(), form_.size());
  if (surface_->geometry() != client) surface_->setGeometry(client);
  if (!surface_->isVisible()) surface_->show();
  return {form_.ClientWidth().Count(), form_.ClientHeight().Count()};
}

void QtGraphicsCard::Present() { context_->swapBuffers(surface_); }

void QtGraphicsCard::Clear(std::uint32_t) {
  Uncover();
  form_.PaintInSoftware(false);
}

// A present that is measured is painted before the measure ends.
void QtGraphicsCard::PresentInSoftware(const TFormCanvas::Surface&) {
  Uncover();
  form_.PaintInSoftware(Measuring());
}

void QtGraphicsCard::RequestPaint() {
  QTimer::singleShot(0, &form_, [this] { form_.Present(); });
}

}  // namespace platform
