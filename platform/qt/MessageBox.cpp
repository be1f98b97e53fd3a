/*
 * Builds a message box over an owner window and runs it until it is closed. Its text first gets
 * invisible wrap points, so that long paths can break across lines.
 */
#include "platform/qt/private/MessageBox.h"

#include "platform/qt/private/Internal.h"
#include "platform/qt/private/OwnerWindow.h"
#include "platform/window/Backend.h"

namespace platform {

void ShowSystemMessageBox(TMessageKind kind, const std::string& caption, const std::string& text) {
  // Declared first, so that the owner outlives the box, a temporary gone at the end of the next
  // statement.
  const DialogOwner owner;
  MessageBoxFor(kind, caption, text, OwnerWidget(owner))->exec();
}

QString WithWrapPoints(const std::string& text) {
  // Runs longer than this without a space or a "/" get wrap points inside.
  constexpr int kLongestRun = 32;
  const QChar wrap_point(0x200B);
  const QString plain = QString::fromStdString(text);
  QString result;
  int run = 0;
  for (const QChar c : plain) {
    result += c;
    if (c.isSpace()) {
      run = 0;
    } else if (c.isHighSurrogate()) {
      continue;  // never between the two halves of one character
    } else if (c == u'/' || ++run >= kLongestRun) {
      // A run of 40 letters gets its point after the 32nd; the last 8 start a new count.
      result += wrap_point;
      run = 0;
    }
  }
  return result;
}

namespace {

class MessageBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  // The wait has to come first, since QMessageBox::done hides the box.
  void done(int result) override {
    BeforeHiding(*this);
    QMessageBox::done(result);
  }
};

}  // namespace

std::unique_ptr<QMessageBox> MessageBoxFor(TMessageKind kind, const std::string& caption,
                                           const std::string& text, QWidget* over) {
  return std::make_unique<MessageBox>(
      kind == TMessageKind::Error ? QMessageBox::Critical : QMessageBox::NoIcon,
      QString::fromStdString(caption), WithWrapPoints(text), QMessageBox::Ok, over);
}

}  // namespace platform
