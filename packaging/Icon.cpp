// Draws the program's icon with its own spiral painter: the first frame of
// "Variabler Wahrnehmungsraum", square, saved as a PNG for each size given,
// and all of them up to 256 in one Windows icon file for the exe.
// Usage: ondrava_icon FOLDER SIZE...; writes FOLDER/SIZE/ondrava.png and
// FOLDER/ondrava.ico.
#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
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

void Append16(QByteArray& out, int value) {
  out.append(static_cast<char>(value & 0xFF)).append(static_cast<char>((value >> 8) & 0xFF));
}
void Append32(QByteArray& out, qsizetype value) {
  Append16(out, static_cast<int>(value & 0xFFFF));
  Append16(out, static_cast<int>((value >> 16) & 0xFFFF));
}

// An icon file whose images are PNGs, as Windows reads them since Vista:
// the header, one directory entry per image, then the images.
bool SaveIco(const QString& path, const QList<QByteArray>& pngs, const QList<int>& sizes) {
  QByteArray out;
  Append16(out, 0);  // reserved
  Append16(out, 1);  // an icon
  Append16(out, static_cast<int>(pngs.size()));
  qsizetype offset = 6 + 16 * pngs.size();
  for (qsizetype i = 0; i < pngs.size(); ++i) {
    out.append(static_cast<char>(sizes[i] % 256)).append(static_cast<char>(sizes[i] % 256));
    out.append('\0').append('\0');  // no palette, reserved
    Append16(out, 1);               // planes
    Append16(out, 32);              // bits per pixel
    Append32(out, pngs[i].size());
    Append32(out, offset);
    offset += pngs[i].size();
  }
  for (const QByteArray& png : pngs) out.append(png);
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(out) == out.size();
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
  QList<QByteArray> pngs;
  QList<int> sizes;
  for (int k = 2; k < argc; ++k) {
    const int size = std::atoi(argv[k]);
    const QString folder = QString("%1/%2").arg(argv[1]).arg(size);
    QDir().mkpath(folder);
    const QImage spiral = size > 0 ? Spiral(size) : QImage();
    QByteArray png;
    QBuffer buffer(&png);
    if (spiral.isNull() || !spiral.save(folder + "/ondrava.png", "PNG") ||
        !buffer.open(QIODevice::WriteOnly) || !spiral.save(&buffer, "PNG")) {
      std::fprintf(stderr, "ondrava_icon: cannot write the icon of size %s\n", argv[k]);
      return 1;
    }
    if (size <= 256) {
      pngs.append(png);
      sizes.append(size);
    }
  }
  if (!SaveIco(QString("%1/ondrava.ico").arg(argv[1]), pngs, sizes)) {
    std::fprintf(stderr, "ondrava_icon: cannot write the Windows icon\n");
    return 1;
  }
  return 0;
}
