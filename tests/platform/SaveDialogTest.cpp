// The real save dialog, typed into as a user would: the text in its name
// field is one name, in the folder the dialog shows or the one it names.
#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <optional>

#include "platform/qt/private/SaveDialogNames.h"
#include "platform/window/SaveDialog.h"
#include "tests/support/Files.h"

using testing_support::TempFolder;

namespace {

// Null unless the active modal window is a QFileDialog with a child of this object name, so
// callers must check it.
QLineEdit* NameField() {
  auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
  return dialog ? dialog->findChild<QLineEdit*>("fileNameEdit") : nullptr;
}

// Types as a keyboard would, one character per key press (also beyond ASCII).
void Type(QWidget* field, const std::string& text) {
  // The loop goes by UTF-16 units, so "ü" is one press. The key code is unknown on purpose: the
  // event's text alone says what is inserted.
  for (const QChar c : QString::fromStdString(text)) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(field, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(field, &release);
  }
}

// Runs the dialog opened at `initial`; types each text and presses Return.
std::optional<std::string> TypeInto(const std::string& initial,
                                    const std::vector<std::string>& texts) {
  TSaveDialog dialog;
  dialog.Filter = "Bitmap (*.bmp)|*.bmp";
  dialog.FileName = initial;
  bool typed = false;
  // Execute blocks until the dialog closes, so the typing is queued before it and runs from the
  // dialog's own event loop. The captured locals are still alive then, as Execute has not
  // returned.
  QTimer::singleShot(0, [&] {
    QLineEdit* field = NameField();
    if (!field) return;
    for (const std::string& text : texts) {
      // Removes the name the dialog opened with, or what the text before left in the field.
      field->clear();
      Type(field, text);
      // Return on a folder's name opens that folder and leaves the dialog up, so the next text
      // goes into the same field.
      QTest::keyClick(field, Qt::Key_Return);
    }
    typed = true;
    // A dialog that is still open after the last Return is cancelled.
    if (QApplication::activeModalWidget()) QTest::keyClick(field, Qt::Key_Escape);
  });
  // A cancelled dialog gives no value, which compares unequal to every expected path.
  if (!dialog.Execute()) return std::nullopt;
  EXPECT_TRUE(typed);
  return dialog.FileName;
}

}  // namespace

TEST(SaveDialog, TheNameTypedIsOneNameUsedAsItStands) {
  TempFolder folder;
  // The folder must exist: "sub" is then opened instead of being taken as the file's name.
  std::filesystem::create_directory(folder / "sub");
  TempFolder elsewhere;
  const std::string home = QDir::homePath().toStdString();
  struct Case {
    std::vector<std::string> typed;
    std::string expected;
  };
  // The filter is *.bmp throughout, yet "x" gets no extension. Quotes, wildcards and outer spaces
  // are kept too; only a leading "~/" is replaced, and an absolute path leaves the folder shown.
  const std::vector<Case> cases = {
      {{"x"}, folder / "x"},
      {{R"(a"b'c)"}, folder / R"(a"b'c)"},
      {{R"("a" "b")"}, folder / R"("a" "b")"},
      {{"*.bmp"}, folder / "*.bmp"},
      {{"a*b?[c]"}, folder / "a*b?[c]"},
      {{" x "}, folder / " x "},
      {{"Bilder über Spirale"}, folder / "Bilder über Spirale"},
      {{"sub/y"}, folder / "sub/y"},
      {{"sub", "y"}, folder / "sub/y"},  // a folder's name opens it
      {{elsewhere / "z"}, elsewhere / "z"},
      {{"~/z"}, home + "/z"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TypeInto(folder / "start", c.typed), c.expected) << c.typed.back();
  }
}

TEST(SaveDialog, OpensWithThePreviousNameAndCancelsWithEscape) {
  TempFolder folder;
  TSaveDialog dialog;
  dialog.FileName = folder / "previous";
  std::string shown;
  QTimer::singleShot(0, [&] {
    if (QLineEdit* field = NameField()) {
      shown = field->text().toStdString();
      QTest::keyClick(field, Qt::Key_Escape);
    }
  });
  EXPECT_FALSE(dialog.Execute());
  // The field shows the last part of the path only; the rest decides the folder in which the
  // dialog opens.
  EXPECT_EQ(shown, "previous");
  EXPECT_EQ(dialog.FileName, folder / "previous") << "a cancel keeps the name";
}

TEST(SaveDialog, ChosenPathJoinsWithoutChangingTheName) {
  // The arguments are the folder shown, the text typed and the home folder. A root folder gets no
  // second slash, "b//c" is not tidied, and "~" counts as home only when it stands alone or before
  // a slash, so "~x" is an ordinary name.
  EXPECT_EQ(platform::ChosenPath("/", "x", "/root"), "/x");
  EXPECT_EQ(platform::ChosenPath("/a", "b//c", "/root"), "/a/b//c");
  EXPECT_EQ(platform::ChosenPath("/a", "~", "/root"), "/root");
  EXPECT_EQ(platform::ChosenPath("/a", "~x", "/root"), "/a/~x");
}

TEST(SaveDialog, OpensWithTheTypeChosenBeforeAndTellsTheTypeChosen) {
  TempFolder folder;
  TSaveDialog dialog;
  dialog.Filter = "Bitmap (*.bmp)|*.bmp|GIF-Animation (*.gif)|*.gif";
  // The index counts from 1, so 2 is the GIF entry and the 1 expected below is the bitmap entry.
  dialog.FilterIndex = 2;
  std::string shown;
  QTimer::singleShot(0, [&] {
    auto* file_dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    QLineEdit* field = NameField();
    if (!file_dialog || !field) return;
    shown = file_dialog->selectedNameFilter().toStdString();
    file_dialog->selectNameFilter("Bitmap (*.bmp)");
    field->clear();
    // No file name was set before, so the full path is typed to make the result independent of the
    // folder the dialog opens in.
    Type(field, folder / "x");
    QTest::keyClick(field, Qt::Key_Return);
  });
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(shown, "GIF-Animation (*.gif)");
  EXPECT_EQ(dialog.FilterIndex, 1) << "the type chosen";
  EXPECT_EQ(dialog.FileName, folder / "x");
}
