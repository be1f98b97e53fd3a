// Reads a GIF file with giflib, an independent reader: the frames as they
// are shown (each image laid over the one before, as "leave in place" says),
// their delays and disposals, the colours and the loop extension. Only the
// Linux tests have giflib.
#pragma once

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

struct Decoded {
  int width = 0, height = 0;
  std::vector<std::vector<int>> frames;  // palette indices, rows top to bottom
  struct Area {
    int left, top, width, height;
    bool operator==(const Area&) const = default;
  };
  std::vector<Area> areas;  // each image's rectangle on the screen
  std::vector<int> delays;
  std::vector<int> disposals;
  bool loops_for_ever = false;
  std::vector<GifColorType> colours;
};

inline Decoded DecodeGif(const std::string& path) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  EXPECT_NE(gif, nullptr) << GifErrorString(error);
  Decoded d;
  if (!gif) return d;
  const std::unique_ptr<GifFileType, void (*)(GifFileType*)> closing(gif, [](GifFileType* g) {
    int ignored = 0;
    DGifCloseFile(g, &ignored);
  });
  EXPECT_EQ(DGifSlurp(gif), GIF_OK) << GifErrorString(gif->Error);
  d.width = gif->SWidth;
  d.height = gif->SHeight;
  if (gif->SColorMap) {
    d.colours.assign(gif->SColorMap->Colors, gif->SColorMap->Colors + gif->SColorMap->ColorCount);
  }
  std::vector<int> canvas(static_cast<std::size_t>(d.width) * d.height, 0);
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    for (int e = 0; e < image.ExtensionBlockCount; ++e) {
      const ExtensionBlock& block = image.ExtensionBlocks[e];
      if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
          std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0 && e + 1 < image.ExtensionBlockCount) {
        const ExtensionBlock& data = image.ExtensionBlocks[e + 1];
        d.loops_for_ever =
            data.ByteCount == 3 && data.Bytes[0] == 1 && data.Bytes[1] == 0 && data.Bytes[2] == 0;
      }
    }
    GraphicsControlBlock control{};
    EXPECT_EQ(DGifSavedExtensionToGCB(gif, i, &control), GIF_OK) << "image " << i;
    d.delays.push_back(control.DelayTime);
    d.disposals.push_back(control.DisposalMode);
    EXPECT_EQ(control.TransparentColor, NO_TRANSPARENT_COLOR);
    const GifImageDesc& at = image.ImageDesc;
    d.areas.push_back({at.Left, at.Top, at.Width, at.Height});
    for (int y = 0; y < at.Height; ++y) {
      for (int x = 0; x < at.Width; ++x) {
        canvas[static_cast<std::size_t>(at.Top + y) * d.width + at.Left + x] =
            image.RasterBits[static_cast<std::size_t>(y) * at.Width + x];
      }
    }
    d.frames.push_back(canvas);
  }
  return d;
}

}  // namespace testing_support
