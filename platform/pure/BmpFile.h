// Writes frame images as Windows BMP files: BITMAPFILEHEADER, a 40-byte
// BITMAPINFOHEADER with positive height (rows bottom-up), 32 bits per pixel,
// uncompressed, resolution 0, no colour table; the fourth byte of every pixel
// is 0. An image without pixels gives an empty file. Errors throw EFileError
// with the file's name and the system's reason.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/pure/NewFile.h"
#include "platform/pure/PixelBuffer.h"

namespace platform {

inline constexpr int kBmpHeaderBytes = 54;

// `pixels` may be null: the file is then created empty.
void WriteBmpFile(const std::string& file_name, const PixelBuffer* pixels);

// The same file written a band of rows at a time, for long work in pieces.
// `pixels` (may be null) stays alive and unchanged until the file is complete.
class BmpWriter {
 public:
  BmpWriter(const std::string& file_name, const PixelBuffer* pixels);
  // Writes the next rows, about a megabyte; true once the file is complete
  // under its name.
  bool WriteSome();

 private:
  NewFile file_;
  const PixelBuffer* pixels_;
  int next_row_;  // rows go out bottom-up; −1 when all are out
  std::vector<std::uint32_t> chunk_;
  bool committed_ = false;
};

}  // namespace platform
