// The page's deflater, checked against zlib's inflate and CRC: whatever the
// bytes and however they are split into pushes, the stream inflates to them.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/pure/Deflate.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Inflated(const Bytes& deflated, std::size_t expected_size) {
  z_stream z{};
  EXPECT_EQ(inflateInit2(&z, -15), Z_OK);
  Bytes out(expected_size + 16);
  z.next_in = const_cast<Bytes::value_type*>(deflated.data());
  z.avail_in = static_cast<uInt>(deflated.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END);
  EXPECT_EQ(z.avail_in, 0u) << "bytes after the stream's end";
  out.resize(z.total_out);
  inflateEnd(&z);
  return out;
}

Bytes Deflated(const Bytes& data, std::size_t piece) {
  platform::RunDeflater deflater;
  Bytes out;
  for (std::size_t at = 0; at < data.size(); at += piece)
    deflater.Push(data.data() + at, std::min(piece, data.size() - at), out);
  deflater.Finish(out);
  return out;
}

// A frame of noise as a BMP holds it: white and black pixels of four bytes, a 54-byte header.
Bytes NoiseFrame(int width, int height, unsigned seed) {
  std::mt19937 random(seed);
  Bytes data(54, 0x42);
  for (int p = 0; p < width * height; ++p) {
    const std::uint8_t v = random() % 50 == 0 ? 0 : 0xFF;
    data.insert(data.end(), {v, v, v, 0});
  }
  return data;
}

Bytes RandomBytes(std::size_t size, unsigned seed, int values) {
  std::mt19937 random(seed);
  Bytes data(size);
  for (auto& b : data) b = static_cast<std::uint8_t>(random() % values);
  return data;
}

}  // namespace

TEST(Deflate, InflatesToTheBytesHoweverTheyArePushed) {
  const struct {
    const char* what;
    Bytes data;
  } cases[] = {
      {"nothing", {}},
      {"one byte", {7}},
      {"runs of every length around 258", Bytes(258 * 3 + 4, 0xFF)},
      {"a run of 259 after four", Bytes(263, 0)},
      {"random bytes, all values", RandomBytes(70000, 1, 256)},
      {"random bytes of two values", RandomBytes(70000, 2, 2)},
      {"more tokens than a block holds", RandomBytes(300000, 6, 256)},
      {"runs of every value",
       [] {
         Bytes runs;
         for (int v = 0; v < 256; ++v)
           runs.insert(runs.end(), 300 + v, static_cast<std::uint8_t>(v));
         return runs;
       }()},
      {"a frame of noise", NoiseFrame(320, 200, 3)},
  };
  for (const auto& c : cases) {
    for (const std::size_t piece : {1u, 3u, 5u, 4096u, 1u << 20}) {
      SCOPED_TRACE(testing::Message() << c.what << ", pushed " << piece << " at a time");
      EXPECT_EQ(Inflated(Deflated(c.data, piece), c.data.size()), c.data);
    }
  }
}

// Long runs cost a few bits each (a white 4K frame: 8.3 MB in 128 KB runs),
// and a block's codes follow what it holds: a frame of noise, whose bytes are
// nearly all runs and two values, ends far below what fixed codes would take.
TEST(Deflate, CodesFitTheFrame) {
  const Bytes white(3840 * 2160 * 4, 0xFF);
  EXPECT_LT(Deflated(white, 1 << 20).size(), white.size() / 258 * 3 / 8 + 1024);
  const Bytes noise = NoiseFrame(640, 480, 5);
  EXPECT_LT(Deflated(noise, 1 << 20).size(), noise.size() / 40);
}

TEST(Deflate, Crc32IsZipsOwnInPiecesOfAnySize) {
  const Bytes data = RandomBytes(100003, 4, 256);
  const auto expected =
      static_cast<std::uint32_t>(crc32(0, data.data(), static_cast<uInt>(data.size())));
  for (const std::size_t piece : {1u, 7u, 8u, 65536u}) {
    std::uint32_t crc = 0;
    for (std::size_t at = 0; at < data.size(); at += piece)
      crc = platform::Crc32(crc, data.data() + at, std::min(piece, data.size() - at));
    EXPECT_EQ(crc, expected) << piece;
  }
  EXPECT_EQ(platform::Crc32(0, nullptr, 0), 0u);
}
