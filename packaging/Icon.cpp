// Draws the program's icon with its own spiral painter: the first frame of
// "Variabler Wahrnehmungsraum", square, saved as a PNG for each size given.
// Usage: ondrava_icon FOLDER SIZE...; writes FOLDER/SIZE/ondrava.png.
#include <QDir>
#include <QImage>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/window/Application.h"
#include "video/Videofenster.h"

namespace {

// The spiral at `size` pixels, drawn at 256: a smaller icon shows the middle
// of it, fewer turns, so that the arms stay apart when scaled down.
QImage Spiral(int size) {
  constexpr int kDrawn = 256;
  Form2->Bildanzahl = 4;
  Form2->ClientWidth = kDrawn;
  Form2->ClientHeight = kDrawn;
  const auto sequenz = TBildSequenz::Create<TFlussspirale>();
  const platform::PixelBuffer& pixels = *sequenz->GetBild(0)->SharedPixels();
  QImage frame(pixels.Width(), pixels.Height(), QImage::Format_RGB32);
  for (int y = 0; y < pixels.Height(); ++y) {
    pixels.ExpandRow(y, 0, pixels.Width(), reinterpret_cast<platform::Pixel*>(frame.scanLine(y)));
  }
  const int middle = std::clamp(kDrawn * size / 128, kDrawn / 4, kDrawn);
  const QImage part = frame.copy((kDrawn - middle) / 2, (kDrawn - middle) / 2, middle, middle);
  return part.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
      .convertToFormat(QImage::Format_RGB32);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: ondrava_icon FOLDER SIZE...\n");
    return 2;
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("QT_LOGGING_RULES", "qt.qpa.*=false", 0);
  TApplication application(argc, argv);
  Application->Initialize();
  Application->CreateForm(Form2);
  for (int k = 2; k < argc; ++k) {
    const int size = std::atoi(argv[k]);
    const QString folder = QString("%1/%2").arg(argv[1]).arg(size);
    QDir().mkpath(folder);
    if (size <= 0 || !Spiral(size).save(folder + "/ondrava.png", "PNG")) {
      std::fprintf(stderr, "ondrava_icon: cannot write the icon of size %s\n", argv[k]);
      return 1;
    }
  }
  return 0;
}
