#include "BmpFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Exceptions.h"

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

// An open file that is closed on every path; errors name the file.
class OutputFile {
 public:
  explicit OutputFile(const std::string& name)
      : name_(name), fd_(::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666)) {
    if (fd_ < 0) Fail("kann nicht erstellt werden");
  }
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile() {
    if (fd_ >= 0) ::close(fd_);
  }

  void Write(const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
      const ssize_t written = ::write(fd_, data, size);
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) {
        if (written == 0) errno = ENOSPC;
        Fail("kann nicht geschrieben werden");
      }
      data += written;
      size -= static_cast<std::size_t>(written);
    }
  }

  void Close() {
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) Fail("kann nicht geschrieben werden");
  }

 private:
  [[noreturn]] void Fail(const char* what) const {
    throw EFileError("Die Datei " + name_ + " " + what + ": " + std::strerror(errno));
  }

  std::string name_;
  int fd_;
};

// Rows go out bottom-up through a buffer that stays in the cache; the
// padding byte of every pixel becomes 0 on the way. Pixels are stored
// little-endian, so 0x00RRGGBB leaves as the bytes B, G, R, 0.
void WriteRows(OutputFile& file, const PixelBuffer& pixels) {
  constexpr std::size_t kChunkPixels = 64 * 1024;
  const auto width = static_cast<std::size_t>(pixels.Width());
  std::vector<std::uint32_t> chunk;
  chunk.reserve(std::max(kChunkPixels, width));
  const auto flush = [&] {
    file.Write(reinterpret_cast<const std::uint8_t*>(chunk.data()), chunk.size() * 4);
    chunk.clear();
  };
  for (int y = pixels.Height() - 1; y >= 0; --y) {
    if (chunk.size() + width > chunk.capacity()) flush();
    const Pixel* row = pixels.Row(y);
    for (std::size_t x = 0; x < width; ++x) chunk.push_back(row[x] & 0x00FFFFFFu);
  }
  flush();
}

}  // namespace

void WriteBmpFile(const std::string& file_name, const PixelBuffer* pixels) {
  OutputFile file(file_name);
  if (pixels && pixels->Width() > 0 && pixels->Height() > 0) {
    const std::vector<std::uint8_t> header = Header(*pixels);
    file.Write(header.data(), header.size());
    WriteRows(file, *pixels);
  }
  file.Close();
}

}  // namespace platform
