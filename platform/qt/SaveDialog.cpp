#include "platform/window/SaveDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QStringList>
#include <utility>

#include "platform/qt/private/Internal.h"
#include "platform/qt/private/OwnerWindow.h"
#include "platform/qt/private/SaveDialogNames.h"
#include "platform/window/Backend.h"

namespace platform {
namespace {

// Qt's own file dialog, except that the text in its name field is one name,
// taken as it stands: Qt would read quotes in it as a list of names and save
// under the last of them, elsewhere.
class SaveFileDialog : public QFileDialog {
 public:
  using QFileDialog::QFileDialog;
  std::optional<std::string> chosen;

 protected:
  void done(int result) override {
    BeforeHiding(*this);
    QFileDialog::done(result);
  }
  void accept() override {
    auto* edit = findChild<QLineEdit*>("fileNameEdit");
    const QString typed = edit ? edit->text() : QString();
    if (typed.isEmpty()) return;
    const std::string path = ChosenPath(directory().absolutePath().toStdString(),
                                        typed.toStdString(), QDir::homePath().toStdString());
    // A folder's name, typed or picked, opens the folder, as the dialog always does.
    const QString qpath = QString::fromStdString(path);
    if (QFileInfo(qpath).isDir()) {
      setDirectory(qpath);
      edit->clear();
      return;
    }
    chosen = path;
    QDialog::accept();
  }
};

}  // namespace

std::optional<SaveDialogChoice> AskTheUser(const SaveDialogRequest& request) {
  const DialogOwner owner;
  SaveFileDialog dialog(OwnerWidget(owner));
  // Qt's own dialog everywhere, so that names are read the same way on every desktop.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  QStringList types;
  for (const std::string& type : QtNameFilters(request.types))
    types << QString::fromStdString(type);
  dialog.setNameFilters(types);
  if (request.filter_index >= 1 && request.filter_index <= types.size()) {
    dialog.selectNameFilter(types[request.filter_index - 1]);
  }
  if (!request.initial_name.empty())
    dialog.selectFile(QString::fromStdString(request.initial_name));
  if (dialog.exec() != QDialog::Accepted || !dialog.chosen) return std::nullopt;
  return SaveDialogChoice(*dialog.chosen,
                          static_cast<int>(types.indexOf(dialog.selectedNameFilter())) + 1);
}

std::vector<std::string> QtNameFilters(const std::vector<SaveFileType>& types) {
  std::vector<std::string> filters;
  for (const SaveFileType& type : types) {
    // The filter's description usually names its pattern already; add it only where it does not.
    const bool named = type.description.find('(') != std::string::npos;
    filters.push_back(named ? type.description : type.description + " (" + type.pattern + ")");
  }
  return filters;
}

std::string ChosenPath(const std::string& folder, const std::string& typed,
                       const std::string& home) {
  if (typed.front() == '/') return typed;
  if (typed == "~") return home;
  if (typed.rfind("~/", 0) == 0) return home + typed.substr(1);
  return folder + (folder.back() == '/' ? "" : "/") + typed;
}

}  // namespace platform
