// Writes frames of black and white as one animated GIF (GIF89a) that loops
// for ever: the logical screen is the frame size, a global colour table of
// two entries (white, then black, as the packed rows keep them: 0 white,
// 1 black), LZW with the minimum code size 2, and before each image a
// graphic control extension with its delay. The first frame is a whole
// image; each later one the rectangle that changed since the one before,
// left in place, so the pixels shown are the frames' own. The codes are
// made straight from the packed one-bit rows. The file appears complete
// under its name or not at all (NewFile); errors throw EFileError.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/pure/PixelBuffer.h"

namespace platform {

// Browsers and slide programs show a frame of 0 or 1 hundredth for 100 ms:
// a GIF is not shown faster than 2 hundredths a frame.
inline constexpr int kFastestGifDelayMs = 20;

// How many hundredths of a second each of `count` frames of `delay_ms` stays:
// the first k frames together last the nearest whole number of hundredths
// to k × delay (a half rounds up), so the loop keeps its length. Below
// kFastestGifDelayMs every frame gets 2.
std::vector<int> GifDelays(int delay_ms, int count);

// `frames` all of one size with pixels, `delays` (hundredths) one per frame.
void WriteGifFile(const std::string& file_name, const std::vector<const PixelBuffer*>& frames,
                  const std::vector<int>& delays);

// The same file a frame at a time, for long work in pieces: each frame added
// stays alive and unchanged until the next one is added.
class GifWriter {
 public:
  GifWriter(const std::string& file_name, int width, int height);
  GifWriter(const GifWriter&) = delete;
  GifWriter& operator=(const GifWriter&) = delete;
  ~GifWriter();
  void Add(const PixelBuffer& frame, int delay);
  // The same, a megabit of the frame at a time: true once it is all written.
  // The same frame and delay until then.
  bool AddSome(const PixelBuffer& frame, int delay);
  // The trailer; the file is complete under its name.
  void Finish();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
