#include "platform/qt/SaveDialog.h"

#include <QFileDialog>
#include <QStringList>
#include <utility>

namespace platform {
namespace {

SaveDialogAnswer& Answer() {
  static SaveDialogAnswer answer;
  return answer;
}

std::optional<std::string> AskTheUser(const SaveDialogRequest& request) {
  const QString chosen = QFileDialog::getSaveFileName(
      nullptr, QString(), QString::fromStdString(request.initial_name),
      QString::fromStdString(request.qt_filter), nullptr, QFileDialog::DontConfirmOverwrite);
  if (chosen.isEmpty()) return std::nullopt;
  return chosen.toStdString();
}

}  // namespace

void SetSaveDialogAnswer(SaveDialogAnswer answer) { Answer() = std::move(answer); }

std::string QtFilterFrom(const std::string& filter) {
  const QStringList parts = QString::fromStdString(filter).split('|');
  QStringList entries;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString& description = parts[i];
    // The filter's description usually names its pattern already; add it only where it does not.
    entries << (description.contains('(') ? description : description + " (" + parts[i + 1] + ")");
  }
  return entries.join(";;").toStdString();
}

}  // namespace platform

bool TSaveDialog::Execute() {
  const platform::SaveDialogRequest request{platform::QtFilterFrom(Filter), FileName};
  const std::optional<std::string> chosen =
      platform::Answer() ? platform::Answer()(request) : platform::AskTheUser(request);
  if (!chosen || chosen->empty()) return false;
  FileName = *chosen;
  return true;
}
