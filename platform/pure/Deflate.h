// Deflate (RFC 1951) for the page's zip downloads, made for frames of black
// and white kept as 32-bit BMP pixels: as matches only the repeats of the
// four bytes before (a pixel that is the same as the one to its left), found
// in one pass, and every block of 65536 tokens with codes of its own for
// them. A general deflater finds more, but takes ten times as long (fflate,
// at any of its levels: 0.35 s a 4K frame), on the page's one thread.
// The CRC-32 that zip entries carry goes with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// The CRC-32 of zip and PNG, continued from `crc` (0 to begin).
std::uint32_t Crc32(std::uint32_t crc, const std::uint8_t* data, std::size_t size);

class RunDeflater {
 public:
  // Deflates `size` bytes that follow those pushed before, appending to `out`.
  void Push(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& out);
  // Ends the stream: the last bits, to a whole byte.
  void Finish(std::vector<std::uint8_t>& out);

 private:
  void Bits(std::uint32_t value, int count, std::vector<std::uint8_t>& out);
  // A literal (0 to 255) or a repeat of 3 to 258 bytes (256 + its length).
  void Token(std::uint16_t token, std::vector<std::uint8_t>& out);
  void Block(bool last, std::vector<std::uint8_t>& out);

  std::uint64_t bits_ = 0;
  int bit_count_ = 0;
  std::vector<std::uint16_t> tokens_;
  // The last four bytes pushed, the oldest first, and how many there are.
  std::uint8_t history_[4] = {};
  std::size_t history_size_ = 0;
};

}  // namespace platform
