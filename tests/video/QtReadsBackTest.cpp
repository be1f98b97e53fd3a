// Saved frames read back through Qt's own BMP reader, a decoder that is not ours.
#include <gtest/gtest.h>
#include <QImage>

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
  Form2->Sequenz->Speichern();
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
