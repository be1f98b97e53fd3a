// Writes frame images as Windows BMP files: BITMAPFILEHEADER, a 40-byte
// BITMAPINFOHEADER with positive height (rows bottom-up), 32 bits per pixel,
// uncompressed, resolution 0, no colour table; the fourth byte of every pixel
// is 0. An image without pixels gives an empty file. Errors throw EFileError
// with the file's name and the system's reason.
#pragma once

#include <string>

#include "platform/pure/PixelBuffer.h"

namespace platform {

inline constexpr int kBmpHeaderBytes = 54;

// `pixels` may be null: the file is then created empty.
void WriteBmpFile(const std::string& file_name, const PixelBuffer* pixels);

}  // namespace platform
