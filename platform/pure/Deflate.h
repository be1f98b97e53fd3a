// Deflate (RFC 1951) for the page's zip downloads, made for frames of black
// and white kept as 32-bit BMP pixels: fixed codes, and as matches only the
// repeats of the four bytes before (a pixel that is the same as the one to
// its left), which cost 13 bits per 258 bytes. A general deflater finds more
// (a 4K frame of noise: 190 KB here, 55 KB at any of fflate's levels) but
// takes ten times as long as this one's single pass, on the page's one thread.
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
  void Code(std::uint32_t code, int length, std::vector<std::uint8_t>& out);
  void Literal(std::uint8_t byte, std::vector<std::uint8_t>& out);
  void Repeat(std::size_t length, std::vector<std::uint8_t>& out);

  std::uint64_t bits_ = 0;
  int bit_count_ = 0;
  bool begun_ = false;
  // The last four bytes pushed, the oldest first, and how many there are.
  std::uint8_t history_[4] = {};
  std::size_t history_size_ = 0;
};

}  // namespace platform
