#include "platform/pure/Deflate.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace platform {
namespace {

using CrcTables = std::array<std::array<std::uint32_t, 256>, 8>;

// Eight tables, so that the CRC takes eight bytes a step.
CrcTables MakeCrcTables() {
  CrcTables t{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[0][n] = c;
  }
  for (std::uint32_t n = 0; n < 256; ++n)
    for (int k = 1; k < 8; ++k) t[k][n] = (t[k - 1][n] >> 8) ^ t[0][t[k - 1][n] & 0xFF];
  return t;
}

const CrcTables& Tables() {
  static const CrcTables tables = MakeCrcTables();
  return tables;
}

std::uint32_t Reversed(std::uint32_t code, int length) {
  std::uint32_t r = 0;
  for (int k = 0; k < length; ++k) r |= ((code >> k) & 1u) << (length - 1 - k);
  return r;
}

// A length's whole code, ready to go out: its symbol, extra bits and the distance 4.
struct Bits {
  std::uint32_t value = 0;
  int count = 0;
};

constexpr int kMaxRepeat = 258;
constexpr int kLengthBase[] = {3,  4,  5,  6,  7,  8,  9,  10, 11, 13,  15,  17,  19,  23,
                               27, 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227};
constexpr int kLengthExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2,
                                2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5};

// The fixed code of a literal/length symbol, reversed for the stream's bit order.
Bits FixedCode(int symbol) {
  if (symbol < 144) return {Reversed(0x30 + symbol, 8), 8};
  if (symbol < 256) return {Reversed(0x190 + symbol - 144, 9), 9};
  if (symbol < 280) return {Reversed(symbol - 256, 7), 7};
  return {Reversed(0xC0 + symbol - 280, 8), 8};
}

std::array<Bits, kMaxRepeat + 1> MakeRepeats() {
  std::array<Bits, kMaxRepeat + 1> repeats{};
  const Bits distance4{Reversed(3, 5), 5};
  for (int length = 3; length <= kMaxRepeat; ++length) {
    Bits code;
    if (length == kMaxRepeat) {
      code = FixedCode(285);
    } else {
      int k = 27;
      while (kLengthBase[k] > length) --k;
      code = FixedCode(257 + k);
      code.value |= static_cast<std::uint32_t>(length - kLengthBase[k]) << code.count;
      code.count += kLengthExtra[k];
    }
    code.value |= distance4.value << code.count;
    code.count += distance4.count;
    repeats[length] = code;
  }
  return repeats;
}

const std::array<Bits, kMaxRepeat + 1>& Repeats() {
  static const auto repeats = MakeRepeats();
  return repeats;
}

const std::array<Bits, 256>& Literals() {
  static const auto literals = [] {
    std::array<Bits, 256> codes{};
    for (int b = 0; b < 256; ++b) codes[b] = FixedCode(b);
    return codes;
  }();
  return literals;
}

// How many bytes from `at` on equal the byte four before them; at ≥ 4.
std::size_t RunFrom(const std::uint8_t* data, std::size_t at, std::size_t size) {
  std::size_t j = at;
  while (j + 8 <= size) {
    std::uint64_t now = 0, before = 0;
    std::memcpy(&now, data + j, 8);
    std::memcpy(&before, data + j - 4, 8);
    if (now != before) {
      while (data[j] == data[j - 4]) ++j;
      return j - at;
    }
    j += 8;
  }
  while (j < size && data[j] == data[j - 4]) ++j;
  return j - at;
}

}  // namespace

std::uint32_t Crc32(std::uint32_t crc, const std::uint8_t* data, std::size_t size) {
  const CrcTables& t = Tables();
  crc = ~crc;
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    const std::uint32_t a = crc ^ (data[i] | data[i + 1] << 8 | data[i + 2] << 16 |
                                   static_cast<std::uint32_t>(data[i + 3]) << 24);
    crc = t[7][a & 0xFF] ^ t[6][(a >> 8) & 0xFF] ^ t[5][(a >> 16) & 0xFF] ^ t[4][a >> 24] ^
          t[3][data[i + 4]] ^ t[2][data[i + 5]] ^ t[1][data[i + 6]] ^ t[0][data[i + 7]];
  }
  for (; i < size; ++i) crc = t[0][(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

void RunDeflater::Bits(std::uint32_t value, int count, std::vector<std::uint8_t>& out) {
  bits_ |= static_cast<std::uint64_t>(value) << bit_count_;
  bit_count_ += count;
  while (bit_count_ >= 8) {
    out.push_back(static_cast<std::uint8_t>(bits_));
    bits_ >>= 8;
    bit_count_ -= 8;
  }
}

void RunDeflater::Literal(std::uint8_t byte, std::vector<std::uint8_t>& out) {
  const auto& code = Literals()[byte];
  Bits(code.value, code.count, out);
}

void RunDeflater::Repeat(std::size_t length, std::vector<std::uint8_t>& out) {
  const auto& code = Repeats()[length];
  Bits(code.value, code.count, out);
}

void RunDeflater::Push(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& out) {
  if (!begun_) {
    Bits(0b010, 3, out);  // not the last block; fixed codes
    begun_ = true;
  }
  if (size == 0) return;
  // The first bytes look back into the history; from the fifth on, into `data`.
  std::uint8_t joined[8];
  std::memcpy(joined, history_, history_size_);
  const std::size_t head = std::min<std::size_t>(size, 4);
  std::memcpy(joined + history_size_, data, head);
  std::size_t j = 0;
  while (j < size) {
    std::size_t run = 0;
    if (j >= 4) {
      run = RunFrom(data, j, size);
    } else {
      while (j + run < head && history_size_ + j + run >= 4 &&
             joined[history_size_ + j + run] == joined[history_size_ + j + run - 4])
        ++run;
      if (j + run == head && head == 4) run += RunFrom(data, 4, size);
    }
    if (run < 3) {
      Literal(data[j++], out);
      continue;
    }
    while (run >= 3) {
      std::size_t piece = std::min<std::size_t>(run, kMaxRepeat);
      if (run - piece > 0 && run - piece < 3) piece = run - 3;
      Repeat(piece, out);
      run -= piece;
      j += piece;
    }
    while (run-- > 0) Literal(data[j++], out);
  }
  const std::size_t kept = std::min<std::size_t>(4, history_size_ + size);
  std::uint8_t last[4];
  for (std::size_t k = 0; k < kept; ++k) {
    const std::size_t from_end = kept - k;
    last[k] =
        from_end <= size ? data[size - from_end] : history_[history_size_ - (from_end - size)];
  }
  std::memcpy(history_, last, kept);
  history_size_ = kept;
}

void RunDeflater::Finish(std::vector<std::uint8_t>& out) {
  if (!begun_) {
    Bits(0b010, 3, out);
    begun_ = true;
  }
  Bits(0, 7, out);      // the end of the block
  Bits(0b011, 3, out);  // the last block, fixed codes: empty
  Bits(0, 7, out);
  if (bit_count_ > 0) Bits(0, 8 - bit_count_, out);
}

}  // namespace platform
