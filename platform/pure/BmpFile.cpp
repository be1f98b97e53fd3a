#include "platform/pure/BmpFile.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/pure/NewFile.h"

namespace platform {
namespace {

class LittleEndianWriter {
 public:
  explicit LittleEndianWriter(std::vector<std::uint8_t>& out) : out_(out) {}
  void U16(std::uint16_t v) {
    for (int i = 0; i < 2; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }

 private:
  std::vector<std::uint8_t>& out_;
};

std::vector<std::uint8_t> Header(const PixelBuffer& pixels) {
  const auto stride = static_cast<std::uint32_t>(pixels.Width()) * 4;
  const std::uint32_t image_size = stride * static_cast<std::uint32_t>(pixels.Height());
  std::vector<std::uint8_t> header;
  header.reserve(kBmpHeaderBytes);
  LittleEndianWriter w(header);
  header.push_back('B');
  header.push_back('M');
  w.U32(kBmpHeaderBytes + image_size);                 // file size
  w.U16(0);                                            // reserved
  w.U16(0);                                            // reserved
  w.U32(kBmpHeaderBytes);                              // offset of the pixel data
  w.U32(40);                                           // info header size
  w.U32(static_cast<std::uint32_t>(pixels.Width()));   // width
  w.U32(static_cast<std::uint32_t>(pixels.Height()));  // height, positive: bottom-up
  w.U16(1);                                            // planes
  w.U16(32);                                           // bits per pixel
  w.U32(0);                                            // compression: none
  w.U32(image_size);                                   // image size
  w.U32(0);                                            // horizontal resolution
  w.U32(0);                                            // vertical resolution
  w.U32(0);                                            // colours used
  w.U32(0);                                            // important colours
  return header;
}

}  // namespace

// Rows go out bottom-up, at 32 bits per pixel whatever the frame keeps,
// through a buffer that stays in the cache; the padding byte of every pixel
// becomes 0 on the way. Pixels are stored little-endian, so 0x00RRGGBB
// leaves as the bytes B, G, R, 0.
BmpWriter::BmpWriter(const std::string& file_name, const PixelBuffer* pixels)
    : file_(file_name),
      pixels_(pixels && pixels->Width() > 0 && pixels->Height() > 0 ? pixels : nullptr),
      next_row_(pixels_ ? pixels_->Height() - 1 : -1) {
  if (!pixels_) return;
  const std::vector<std::uint8_t> header = Header(*pixels_);
  file_.Write(header.data(), header.size());
  constexpr std::size_t kChunkPixels = 256 * 1024;
  const auto width = static_cast<std::size_t>(pixels_->Width());
  chunk_.resize(std::max<std::size_t>(1, kChunkPixels / width) * width);
}

bool BmpWriter::WriteSome() {
  if (committed_) return true;
  if (next_row_ >= 0) {
    const auto width = static_cast<std::size_t>(pixels_->Width());
    std::uint32_t* out = chunk_.data();
    for (; out < chunk_.data() + chunk_.size() && next_row_ >= 0; --next_row_) {
      pixels_->ExpandRow(next_row_, 0, pixels_->Width(), out);
      for (std::size_t x = 0; x < width; ++x) out[x] &= 0x00FFFFFFu;
      out += width;
    }
    file_.Write(reinterpret_cast<const std::uint8_t*>(chunk_.data()),
                static_cast<std::size_t>(out - chunk_.data()) * 4);
    if (next_row_ >= 0) return false;
  }
  file_.Commit();
  committed_ = true;
  return true;
}

void WriteBmpFile(const std::string& file_name, const PixelBuffer* pixels) {
  BmpWriter writer(file_name, pixels);
  while (!writer.WriteSome()) {
  }
}

}  // namespace platform
