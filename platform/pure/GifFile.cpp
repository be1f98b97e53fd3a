#include "platform/pure/GifFile.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "platform/pure/NewFile.h"

namespace platform {
namespace {

// The file's bytes, gathered in a buffer that goes to the file whenever it is full.
class Output {
 public:
  explicit Output(NewFile& file) : file_(file) { buffer_.reserve(kChunk); }
  void Byte(std::uint8_t b) {
    buffer_.push_back(b);
    if (buffer_.size() >= kChunk) Flush();
  }
  void U16(int v) {
    Byte(static_cast<std::uint8_t>(v & 0xFF));
    Byte(static_cast<std::uint8_t>((v >> 8) & 0xFF));
  }
  void Text(const char* text) {
    for (; *text; ++text) Byte(static_cast<std::uint8_t>(*text));
  }
  void Flush() {
    if (!buffer_.empty()) file_.Write(buffer_.data(), buffer_.size());
    buffer_.clear();
  }

 private:
  static constexpr std::size_t kChunk = 1 << 16;
  NewFile& file_;
  std::vector<std::uint8_t> buffer_;
};

// LZW codes, least significant bit first, in sub-blocks of up to 255 bytes.
class CodeWriter {
 public:
  explicit CodeWriter(Output& out) : out_(out) {}
  void Code(int code, int bits) {
    accumulator_ |= static_cast<std::uint32_t>(code) << filled_;
    filled_ += bits;
    while (filled_ >= 8) {
      Put(static_cast<std::uint8_t>(accumulator_ & 0xFF));
      accumulator_ >>= 8;
      filled_ -= 8;
    }
  }
  // The last bits, the last sub-block and the block terminator.
  void Finish() {
    if (filled_ > 0) Put(static_cast<std::uint8_t>(accumulator_ & 0xFF));
    accumulator_ = 0;
    filled_ = 0;
    EndBlock();
    out_.Byte(0);
  }

 private:
  void Put(std::uint8_t b) {
    block_[length_++] = b;
    if (length_ == 255) EndBlock();
  }
  void EndBlock() {
    if (length_ == 0) return;
    out_.Byte(static_cast<std::uint8_t>(length_));
    for (int i = 0; i < length_; ++i) out_.Byte(block_[i]);
    length_ = 0;
  }

  Output& out_;
  std::uint32_t accumulator_ = 0;
  int filled_ = 0;
  std::array<std::uint8_t, 255> block_{};
  int length_ = 0;
};

// LZW over the two symbols 0 and 1, with the minimum code size 2: the clear
// code 4, the end code 5, codes up to 12 bits, and a clear where the table
// is full. A string's code and the next symbol find the longer string's
// code in a table of two children per code, and the next two symbols the
// string two longer in a table of four.
class LzwEncoder {
 public:
  explicit LzwEncoder(Output& out) : codes_(out) {
    Reset();
    codes_.Code(kClear, bits_);
  }
  void Symbol(int symbol) { current_ = current_ < 0 ? symbol : Step(current_, symbol); }
  // The pixels `from` to `to` (past the last) of a row of one bit a pixel,
  // two at a time where the table holds the string two longer: the walk
  // down the table is the whole work, one dependent load a step.
  void Bits(const std::uint8_t* row, int from, int to) {
    int x = from;
    if (current_ < 0 && x < to) current_ = OneBitAt(row, x++);
    int current = current_;
    for (; x + 1 < to; x += 2) {
      const int first = OneBitAt(row, x);
      const int second = OneBitAt(row, x + 1);
      const int both = pairs_[current * 4 + first * 2 + second];
      if (both != 0) {
        current = both;
      } else {
        current = Step(current, first);
        current = Step(current, second);
      }
    }
    if (x < to) current = Step(current, OneBitAt(row, x));
    current_ = current;
  }
  void Finish() {
    if (current_ >= 0) Emit(current_);
    Emit(kEnd);
    codes_.Finish();
  }

 private:
  static constexpr int kClear = 4;
  static constexpr int kEnd = 5;
  static constexpr int kLargest = 4095;

  // The string that follows `current` with `symbol`: the longer one where
  // the table holds it; else `current`'s code goes out, the longer string
  // gets the next code (or the table starts anew), and `symbol` begins the next.
  int Step(int current, int symbol) {
    const int longer = children_[current * 2 + symbol];
    if (longer != 0) return longer;
    Emit(current);
    if (next_ >= kLargest) {
      Emit(kClear);
      Reset();
    } else {
      Add(current, symbol);
    }
    return symbol;
  }
  // The new code also makes the string two longer than `current`'s parent.
  void Add(int current, int symbol) {
    const int code = next_++;
    children_[current * 2 + symbol] = static_cast<std::int16_t>(code);
    if (current > kEnd) pairs_[pair_of_[current] + symbol] = static_cast<std::int16_t>(code);
    pair_of_[code] = static_cast<std::uint16_t>(current * 4 + symbol * 2);
  }
  void Reset() {
    std::fill(children_.begin(), children_.end(), std::int16_t{0});
    std::fill(pairs_.begin(), pairs_.end(), std::int16_t{0});
    next_ = kEnd + 1;
    bits_ = 3;
  }
  // A code that the next one cannot follow in as many bits widens them, as
  // the decoder will have widened its own by then.
  void Emit(int code) {
    codes_.Code(code, bits_);
    if (next_ >= (1 << bits_) && bits_ < 12) ++bits_;
  }

  CodeWriter codes_;
  // A string's code and the next symbol: the longer string's code, or 0.
  std::array<std::int16_t, 4096 * 2> children_{};
  // A string's code and the next two symbols: the string two longer, or 0.
  std::array<std::int16_t, 4096 * 4> pairs_{};
  // Where a code stands in pairs_ as the second of two: its parent's code × 4 + its symbol × 2.
  std::array<std::uint16_t, 4096> pair_of_{};
  int next_ = 0;
  int bits_ = 3;
  int current_ = -1;
};

struct Rectangle {
  int left, top, width, height;
};

// The palette index of any frame's pixel: in a one-bit frame its bit (the
// palette is kOneBitColours); in a frame of 32 bits, 1 for black and 0 for
// anything else (white: no painter draws another colour).
int BlackAt(const PixelBuffer& frame, int x, int y) {
  const std::uint8_t* row = frame.BitRow(y);
  if (row) return OneBitAt(row, x);
  return frame.PixelAt(x, y) == kBlackPixel ? 1 : 0;
}

bool RowsDiffer(const PixelBuffer& a, const PixelBuffer& b, int y) {
  const std::uint8_t* row_a = a.BitRow(y);
  const std::uint8_t* row_b = b.BitRow(y);
  if (row_a && row_b) return std::memcmp(row_a, row_b, a.BitStride()) != 0;
  for (int x = 0; x < a.Width(); ++x) {
    if (BlackAt(a, x, y) != BlackAt(b, x, y)) return true;
  }
  return false;
}

// The smallest rectangle that holds every pixel in which the frames differ;
// one pixel where they are the same (an image has at least one).
Rectangle Changed(const PixelBuffer& before, const PixelBuffer& now) {
  int top = 0, bottom = now.Height() - 1;
  while (top <= bottom && !RowsDiffer(before, now, top)) ++top;
  if (top > bottom) return {0, 0, 1, 1};
  while (!RowsDiffer(before, now, bottom)) --bottom;
  int left = now.Width(), right = -1;
  for (int y = top; y <= bottom; ++y) {
    for (int x = 0; x < left; ++x) {
      if (BlackAt(before, x, y) != BlackAt(now, x, y)) {
        left = x;
        break;
      }
    }
    for (int x = now.Width() - 1; x > right; --x) {
      if (BlackAt(before, x, y) != BlackAt(now, x, y)) {
        right = x;
        break;
      }
    }
  }
  return {left, top, right - left + 1, bottom - top + 1};
}

void Header(Output& out, int width, int height) {
  out.Text("GIF89a");
  out.U16(width);   // logical screen width
  out.U16(height);  // logical screen height
  out.Byte(0x80);   // a global colour table of 2^(0 + 1) entries, colour resolution 1 bit
  out.Byte(0);      // background colour: white
  out.Byte(0);      // pixel aspect ratio: none given
  for (const Pixel colour : kOneBitColours) {  // white, black: a one-bit frame's bits
    out.Byte(static_cast<std::uint8_t>(colour >> 16));
    out.Byte(static_cast<std::uint8_t>(colour >> 8));
    out.Byte(static_cast<std::uint8_t>(colour));
  }
  // The application extension that makes players loop for ever.
  out.Byte(0x21);
  out.Byte(0xFF);
  out.Byte(11);
  out.Text("NETSCAPE2.0");
  out.Byte(3);
  out.Byte(1);
  out.U16(0);  // loop count: for ever
  out.Byte(0);
}

void ImageHeader(Output& out, const Rectangle& area, int delay) {
  out.Byte(0x21);  // graphic control extension
  out.Byte(0xF9);
  out.Byte(4);
  out.Byte(1 << 2);  // disposal: leave in place; no transparency
  out.U16(delay);    // hundredths of a second
  out.Byte(0);       // transparent colour index, unused
  out.Byte(0);
  out.Byte(0x2C);  // image descriptor
  out.U16(area.left);
  out.U16(area.top);
  out.U16(area.width);
  out.U16(area.height);
  out.Byte(0);  // no local colour table, not interlaced
  out.Byte(2);  // LZW minimum code size
}

void ImageRow(LzwEncoder& lzw, const PixelBuffer& frame, const Rectangle& area, int y) {
  const std::uint8_t* row = frame.BitRow(y);
  if (row) return lzw.Bits(row, area.left, area.left + area.width);
  for (int x = area.left; x < area.left + area.width; ++x) lzw.Symbol(BlackAt(frame, x, y));
}

}  // namespace

std::vector<int> GifDelays(int delay_ms, int count) {
  std::vector<int> delays;
  long long before = 0;
  for (long long k = 1; k <= count; ++k) {
    const long long total = delay_ms < kFastestGifDelayMs ? 2 * k : (k * delay_ms + 5) / 10;
    delays.push_back(static_cast<int>(total - before));
    before = total;
  }
  return delays;
}

struct GifWriter::Impl {
  explicit Impl(const std::string& file_name) : file(file_name), out(file) {}
  NewFile file;
  Output out;
  const PixelBuffer* before = nullptr;
  // The frame being written: its rectangle, its codes and the next row.
  Rectangle area{};
  std::unique_ptr<LzwEncoder> lzw;
  int next_row = 0;
};

GifWriter::GifWriter(const std::string& file_name, int width, int height)
    : impl_(std::make_unique<Impl>(file_name)) {
  Header(impl_->out, width, height);
}

GifWriter::~GifWriter() = default;

void GifWriter::Add(const PixelBuffer& frame, int delay) {
  while (!AddSome(frame, delay)) {
  }
}

bool GifWriter::AddSome(const PixelBuffer& frame, int delay) {
  constexpr long kPixelsAPiece = 1 << 20;
  Impl& w = *impl_;
  if (!w.lzw) {
    const Rectangle whole{0, 0, frame.Width(), frame.Height()};
    w.area = w.before ? Changed(*w.before, frame) : whole;
    ImageHeader(w.out, w.area, delay);
    w.lzw = std::make_unique<LzwEncoder>(w.out);
    w.next_row = w.area.top;
  }
  const int end = w.area.top + w.area.height;
  const long rows = std::max<long>(1, kPixelsAPiece / std::max(1, w.area.width));
  for (long k = 0; k < rows && w.next_row < end; ++k) ImageRow(*w.lzw, frame, w.area, w.next_row++);
  if (w.next_row < end) return false;
  w.lzw->Finish();
  w.lzw.reset();
  w.before = &frame;
  return true;
}

void GifWriter::Finish() {
  impl_->out.Byte(0x3B);  // trailer
  impl_->out.Flush();
  impl_->file.Commit();
}

void WriteGifFile(const std::string& file_name, const std::vector<const PixelBuffer*>& frames,
                  const std::vector<int>& delays) {
  const PixelBuffer* first = frames.empty() ? nullptr : frames.front();
  GifWriter writer(file_name, first ? first->Width() : 0, first ? first->Height() : 0);
  for (std::size_t i = 0; i < frames.size(); ++i) writer.Add(*frames[i], delays[i]);
  writer.Finish();
}

}  // namespace platform
