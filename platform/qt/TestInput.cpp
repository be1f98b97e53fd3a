/*
 * Drives a form's Qt widgets with synthetic mouse and key input and reads back what they show:
 * pixels, focus, tab order, label links and caption widths. Input is delivered synchronously, so
 * its handlers have run when a call returns; anything they post still waits for the event loop.
 * Queries that answer with a control compare widget addresses over the form's Controls(), and give
 * null when nothing matches.
 */
#include "platform/window/TestInput.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include "platform/qt/private/Internal.h"

namespace platform::test_input {
namespace {

// The event goes straight to the form's window, without looking for a child at that point, so a
// control lying there does not get it.
void SendMouse(TForm& form, int x, int y, QEvent::Type type) {
  QWidget& widget = QtWindow::Of(form);
  const QPointF at(x, y);
  // Qt wants the buttons still held after the event: none on a release, the left one otherwise.
  QMouseEvent event(type, at, widget.mapToGlobal(at), Qt::LeftButton,
                    type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(&widget, &event);
}

}  // namespace

void Click(TButton& button) { static_cast<QAbstractButton&>(WidgetOf(button)).click(); }

void TypeCharacter(TForm& form, char32_t character) {
  const QString text = QString::fromUcs4(&character, 1);
  // The key code is 0, so handlers can go by the text only. A character above U+FFFF arrives as
  // two UTF-16 units in one event.
  QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
  QCoreApplication::sendEvent(&QtWindow::Of(form), &press);
  QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, text);
  QCoreApplication::sendEvent(&QtWindow::Of(form), &release);
}

namespace {

// Takes vkShift or a function key: both numberings run in sequence, so vkF1 + 4 gives Key_F5.
Qt::Key QtKey(std::uint16_t virtual_key) {
  return virtual_key == vkShift ? Qt::Key_Shift
                                : static_cast<Qt::Key>(Qt::Key_F1 + (virtual_key - vkF1));
}

}  // namespace

void HoldKeyOn(TControl& control, std::uint16_t virtual_key, int repeats) {
  QWidget& widget = WidgetOf(control);
  widget.setFocus();
  const bool space = virtual_key == vkSpace;
  const Qt::Key key = space ? Qt::Key_Space : Qt::Key_Return;
  const QString text = space ? QStringLiteral(" ") : QStringLiteral("\r");
  // Held keys repeat as release and press pairs marked as auto-repeat. With repeats = 2, six
  // events go out, and only the first press and the last release are unmarked.
  const auto send = [&](QEvent::Type type, bool repeated) {
    QKeyEvent event(type, key, Qt::NoModifier, text, repeated);
    QCoreApplication::sendEvent(&widget, &event);
  };
  send(QEvent::KeyPress, false);
  for (int i = 0; i < repeats; ++i) {
    send(QEvent::KeyRelease, true);
    send(QEvent::KeyPress, true);
  }
  send(QEvent::KeyRelease, false);
}

void PressTab(TForm& form) {
  QWidget& window = QtWindow::Of(form);
  QTest::keyClick(window.focusWidget() ? window.focusWidget() : &window, Qt::Key_Tab);
}

void PressKey(TForm& form, std::uint16_t virtual_key) {
  QTest::keyClick(&QtWindow::Of(form), QtKey(virtual_key));
}

void PressKeyWithAlt(TForm& form, std::uint16_t virtual_key) {
  QTest::keyClick(&QtWindow::Of(form), QtKey(virtual_key), Qt::AltModifier);
}

void ClickAt(TForm& form, int x, int y) {
  SendMouse(form, x, y, QEvent::MouseButtonPress);
  SendMouse(form, x, y, QEvent::MouseButtonRelease);
}

void DoubleClickAt(TForm& form, int x, int y) {
  ClickAt(form, x, y);
  // The second press of a double click arrives as this event, in place of a press.
  SendMouse(form, x, y, QEvent::MouseButtonDblClick);
  SendMouse(form, x, y, QEvent::MouseButtonRelease);
}

void PaintNow(TForm& form) { QtWindow::Of(form).repaint(); }

// The widget painted anew into an image of its device pixels.
std::uint32_t ShownPixel(TForm& form, int x, int y) {
  // x and y count device pixels: at a ratio of 2, the point (10, 5) is read at (20, 10).
  const QImage shown = QtWindow::Of(form).grab().toImage();
  return static_cast<std::uint32_t>(shown.pixel(x, y)) & 0xFFFFFFu;
}

double DevicePixelsPerControlUnit(const TForm& form) {
  return QtWindow::Of(form).devicePixelRatioF();
}

ScreenSize ScreenOf(const TForm& form) {
  const QWidget& widget = QtWindow::Of(form);
  // Qt gives the geometry in logical units: 1280 x 720 at a ratio of 1.5 becomes 1920 x 1080.
  const QSize size = widget.screen()->geometry().size() * widget.devicePixelRatioF();
  return {size.width(), size.height()};
}

bool WaitCursorShown() {
  const QCursor* cursor = QGuiApplication::overrideCursor();
  return cursor && cursor->shape() == Qt::WaitCursor;
}

int CaptionButtonStops(const TForm&) { return 0; }

const TControl* NextInTabOrder(const TControl& control) {
  // The focus chain is a ring that also holds the window and widgets Tab skips, so the answer may
  // be a label, or null where the window follows.
  const QWidget* next = WidgetOf(control).nextInFocusChain();
  TForm& form = control.ParentForm();
  for (const TControl* other : form.Controls()) {
    if (&WidgetOf(*other) == next) return other;
  }
  return nullptr;
}

const TControl* LabelOf(const TControl& control) {
  for (const TControl* other : control.ParentForm().Controls()) {
    const auto* label = qobject_cast<const QLabel*>(&WidgetOf(*other));
    if (label && label->buddy() == &WidgetOf(control)) return other;
  }
  return nullptr;
}

int CaptionWidth(const TControl& control) {
  const QWidget& widget = WidgetOf(control);
  QString text;
  if (auto* label = qobject_cast<const QLabel*>(&widget)) text = label->text();
  if (auto* button = qobject_cast<const QAbstractButton*>(&widget)) text = button->text();
  return QFontMetrics(widget.font()).horizontalAdvance(text);
}

const TControl* KeyboardControl(TForm& form) {
  // Pending activation and focus events must be handled first, as hasFocus() is true only in the
  // active window.
  QCoreApplication::processEvents();
  for (const TControl* control : form.Controls()) {
    if (WidgetOf(*control).hasFocus()) return control;
  }
  return nullptr;
}

}  // namespace platform::test_input
