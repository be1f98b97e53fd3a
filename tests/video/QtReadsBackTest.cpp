// Saved frames read back through Qt's own BMP reader, a decoder that is not
// ours; and the progress box of a save as Qt shows it.
#include <gtest/gtest.h>
#include <QApplication>
#include <QImage>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

#include "platform/window/LongWork.h"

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

// The box is Qt's, modal over the whole program, and its own Abbrechen button
// ends the saving once the file in hand is written.
TEST_F(QtReadsBack, TheProgressBoxIsModalAndItsAbbrechenButtonStopsAfterTheFile) {
  const testing_support::TempFolder folder;
  Form2->Bildanzahl = 5;
  Form2->Sequenz = TBildSequenz::Create<TFlussspirale>();
  platform::SetSaveDialogAnswer(
      [&](const platform::SaveDialogRequest&) { return std::string(folder / "f"); });
  std::vector<std::string> labels;
  platform::SetProgressObserver([&labels](int done, const std::string&) {
    auto* box = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
    EXPECT_NE(box, nullptr) << "a modal progress box at " << done;
    if (!box) return true;
    EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(box->value(), done);
    EXPECT_EQ(box->maximum(), 5);
    labels.push_back(box->labelText().toStdString());
    if (done == 1) {
      QPushButton* abbrechen = box->findChild<QPushButton*>();
      EXPECT_EQ(abbrechen ? abbrechen->text().toStdString() : "", "Abbrechen");
      if (abbrechen) QTest::mouseClick(abbrechen, Qt::LeftButton);
    }
    return false;
  });
  Form2->Sequenz->Speichern([] {});
  platform::SetProgressObserver(nullptr);
  platform::SetSaveDialogAnswer(nullptr);
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"f01.bmp", "f02.bmp"}));
  EXPECT_EQ(labels, (std::vector<std::string>{"f.bmp\nBild 1 von 5", "f.bmp\nBild 2 von 5",
                                              "f.bmp\nBild 3 von 5"}));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the box is closed";
}
