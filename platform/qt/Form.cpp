#include "platform/qt/Form.h"

#include <QGuiApplication>
#include <QtMath>

#include <algorithm>

#include "platform/qt/Controls.h"
#include "platform/qt/private/ControlParts.h"
#include "platform/qt/private/Fonts.h"
#include "platform/qt/private/FormWidget.h"

namespace {

Qt::WindowFlags FlagsFor(TBorderIcons icons) {
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (icons.Contains(biSystemMenu)) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (icons.Contains(biMinimize)) flags |= Qt::WindowMinimizeButtonHint;
  if (icons.Contains(biMaximize)) flags |= Qt::WindowMaximizeButtonHint;
  return flags;
}

int ToLogical(int device_pixels, qreal ratio) { return qCeil(device_pixels / ratio); }

}  // namespace

TForm::TForm()
    : Font(std::make_unique<TFont>()),
      Canvas(std::make_unique<TFormCanvas>([this] { widget_->PostRepaint(); })),
      widget_(std::make_unique<platform::FormWidget>(*this)) {
  widget_->setWindowFlags(FlagsFor(border_icons_));
}

TForm::~TForm() = default;

void TForm::DoCreate() {
  if (OnCreate) platform::Dispatch([this] { OnCreate(this); });
}

void TForm::Show() {
  ShowWithoutFocus();
  widget_->activateWindow();
}

void TForm::ShowWithoutFocus() {
  widget_->setFont(platform::MappedFont(*Font));
  if (!widget_->isVisible()) {
    // Read when the window is mapped: a window manager then leaves the focus alone.
    widget_->setAttribute(Qt::WA_ShowWithoutActivating, true);
    widget_->show();
    widget_->setAttribute(Qt::WA_ShowWithoutActivating, false);
  }
  // The offscreen platform used by the tests has no stacking order.
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) widget_->raise();
}

void TForm::Close() { widget_->close(); }

bool TForm::GetVisible() const { return widget_->isVisible(); }
void TForm::SetVisible(bool value) { widget_->setVisible(value); }

int TForm::GetClientWidth() const {
  return qRound(widget_->width() * widget_->devicePixelRatioF());
}
void TForm::SetClientWidth(int value) {
  outer_width_ = 0;
  widget_->resize(ToLogical(value, widget_->devicePixelRatioF()), widget_->height());
}
int TForm::GetClientHeight() const {
  return qRound(widget_->height() * widget_->devicePixelRatioF());
}
void TForm::SetClientHeight(int value) {
  outer_height_ = 0;
  widget_->resize(widget_->width(), ToLogical(value, widget_->devicePixelRatioF()));
}

int TForm::GetLeft() const { return widget_->frameGeometry().x(); }
void TForm::SetLeft(int value) { widget_->move(value, widget_->frameGeometry().y()); }
int TForm::GetTop() const { return widget_->frameGeometry().y(); }
void TForm::SetTop(int value) { widget_->move(widget_->frameGeometry().x(), value); }

int TForm::GetWidth() const { return widget_->frameGeometry().width(); }
void TForm::SetWidth(int value) {
  outer_width_ = value;
  const int frame = widget_->frameGeometry().width() - widget_->width();
  widget_->resize(value - frame, widget_->height());
}
int TForm::GetHeight() const { return widget_->frameGeometry().height(); }
void TForm::SetHeight(int value) {
  outer_height_ = value;
  const int frame = widget_->frameGeometry().height() - widget_->height();
  widget_->resize(widget_->width(), value - frame);
}

TColor TForm::GetColor() const { return color_; }
void TForm::SetColor(TColor value) {
  color_ = value;
  widget_->update();
}

std::string TForm::GetCaption() const { return widget_->windowTitle().toStdString(); }
void TForm::SetCaption(std::string value) {
  widget_->setWindowTitle(QString::fromStdString(value));
}

// Qt paints every widget through a back buffer; the setting is kept for the program to read.
bool TForm::GetDoubleBuffered() const { return double_buffered_; }
void TForm::SetDoubleBuffered(bool value) { double_buffered_ = value; }

TWindowState TForm::GetWindowState() const {
  const Qt::WindowStates state = widget_->windowState();
  if (state & Qt::WindowMaximized) return wsMaximized;
  if (state & Qt::WindowMinimized) return wsMinimized;
  return wsNormal;
}
void TForm::SetWindowState(TWindowState value) {
  Qt::WindowStates state =
      widget_->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
  if (value == wsMaximized) state |= Qt::WindowMaximized;
  if (value == wsMinimized) state |= Qt::WindowMinimized;
  widget_->setWindowState(state);
}

TBorderIcons TForm::GetBorderIcons() const { return border_icons_; }
void TForm::SetBorderIcons(TBorderIcons value) {
  border_icons_ = value;
  const bool visible = widget_->isVisible();
  widget_->setWindowFlags(FlagsFor(value));
  if (visible) widget_->show();
}

// A window with controls gives the keyboard to them and is no stop of its own
// when Tab goes round.
void TForm::AddControl(TControl& control) {
  controls_.push_back(&control);
  widget_->setFocusPolicy(Qt::NoFocus);
}

void TForm::RemoveControl(TControl& control) {
  controls_.erase(std::remove(controls_.begin(), controls_.end(), &control), controls_.end());
}

void TForm::UpdateTabOrder() {
  std::vector<TControl*> ordered;
  for (TControl* control : controls_) {
    if (control->TabOrder >= 0) ordered.push_back(control);
  }
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const TControl* a, const TControl* b) { return a->TabOrder < b->TabOrder; });
  for (std::size_t i = 1; i < ordered.size(); ++i) {
    QWidget::setTabOrder(ordered[i - 1]->Parts().widget.get(), ordered[i]->Parts().widget.get());
  }
}

void TForm::KeepOuterSize() {
  const QRect frame = widget_->frameGeometry();
  const int width =
      outer_width_ > 0 ? outer_width_ - (frame.width() - widget_->width()) : widget_->width();
  const int height =
      outer_height_ > 0 ? outer_height_ - (frame.height() - widget_->height()) : widget_->height();
  outer_width_ = outer_height_ = 0;
  if (width == widget_->width() && height == widget_->height()) return;
  widget_->resize(width, height);
  for (TControl* control : controls_) control->ParentResized();
}
