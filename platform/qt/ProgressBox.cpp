// The progress box of long work: a QProgressDialog, application modal, so
// that between the pieces only the box takes input. Its events run at each
// Show; Abbrechen (and Esc, and its close box) cancels.
#include <QCoreApplication>
#include <QProgressDialog>

#include "platform/qt/private/OwnerWindow.h"
#include "platform/window/Application.h"
#include "platform/window/Backend.h"

namespace platform {
namespace {

class QtProgressBox : public ProgressBox {
 public:
  QtProgressBox(const std::string& name, int parts)
      : name_(QString::fromStdString(name)), dialog_(OwnerWidget(owner_)) {
    if (Application) dialog_.setWindowTitle(QString::fromStdString(Application->Title()));
    dialog_.setCancelButtonText(QStringLiteral("Abbrechen"));
    dialog_.setWindowModality(Qt::ApplicationModal);
    dialog_.setAutoClose(false);
    dialog_.setAutoReset(false);
    dialog_.setMinimumDuration(0);
    dialog_.setRange(0, parts);
    dialog_.setLabelText(name_);
    dialog_.setMinimumWidth(320);
    dialog_.show();
  }

  bool Show(int done, const std::string& text) override {
    dialog_.setLabelText(name_ + QStringLiteral("\n") + QString::fromStdString(text));
    dialog_.setValue(done);
    QCoreApplication::processEvents();
    return dialog_.wasCanceled();
  }

 private:
  const QString name_;
  const DialogOwner owner_;  // outlives the box
  QProgressDialog dialog_;
};

}  // namespace

std::unique_ptr<ProgressBox> OpenProgressBox(const std::string& name, int parts) {
  return std::make_unique<QtProgressBox>(name, parts);
}

}  // namespace platform
