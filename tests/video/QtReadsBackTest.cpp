// Saved frames read back through Qt's own BMP reader, a decoder that is not
// ours; and the progress box of a save as Qt shows it.
#include <gtest/gtest.h>
#include <QApplication>
#include <QImage>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

#include "platform/window/Backend.h"

#include "platform/window/SaveDialog.h"
#include "tests/support/Files.h"
#include "tests/support/VideoFixture.h"
#include "video/Videofenster.h"

using QtReadsBack = testing_support::VideoFixture;

TEST_F(QtReadsBack, EveryFrameUnchanged) {
  const testing_support::TempFolder folder;
  Form2->ClientWidth = 31;
  Form2->ClientHeight = 17;
  Form2->Bildanzahl = 4;
  Form2->Sequenz = TBildSequenz::Create<TFlussspirnoise>();
  platform::SetSaveDialogAnswer(
      [&](const platform::SaveDialogRequest&) { return std::string(folder / "f"); });
  Form2->Sequenz->Speichern([] {});
  for (int i = 0; i < 4; ++i) {
    const QImage image(QString::fromStdString(folder / ("f0" + std::to_string(i + 1) + ".bmp")));
    ASSERT_EQ(image.size(), QSize(31, 17));
    const TBitmap& frame = *Form2->Sequenz->GetBild(i);
    for (int y = 0; y < 17; ++y) {
      for (int x = 0; x < 31; ++x) {
        ASSERT_EQ(image.pixel(x, y) & 0xFFFFFFu, frame.PixelAt(x, y) & 0xFFFFFFu) << x << "," << y;
      }
    }
  }
}

// The box is Qt's, modal over the whole program, and its own Abbrechen
// button, clicked as a user clicks it, asks to cancel.
TEST_F(QtReadsBack, TheProgressBoxIsAModalQProgressDialogWhoseAbbrechenCancels) {
  auto box = platform::OpenProgressBox("f.bmp", 5);
  auto* dialog = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
  ASSERT_NE(dialog, nullptr) << "a modal progress box";
  EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
  EXPECT_EQ(dialog->maximum(), 5);
  EXPECT_FALSE(box->Show(1, "Bild 2 von 5"));
  EXPECT_EQ(dialog->labelText().toStdString(), "f.bmp\nBild 2 von 5");
  EXPECT_EQ(dialog->value(), 1);
  QPushButton* abbrechen = dialog->findChild<QPushButton*>();
  ASSERT_NE(abbrechen, nullptr);
  EXPECT_EQ(abbrechen->text().toStdString(), "Abbrechen");
  QTest::mouseClick(abbrechen, Qt::LeftButton);
  EXPECT_TRUE(box->Show(2, "Bild 3 von 5"));
  box.reset();
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the box is closed";
}
