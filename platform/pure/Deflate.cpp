/*
 * Compresses bytes into a DEFLATE stream that looks for repeats at one distance, four bytes back,
 * which suits 32-bit pixels. Push turns the data into tokens: a value below 256 is a literal byte,
 * 256 plus a length is a repeat. Token gathers them, and Block writes each full batch with Huffman
 * codes made for it; Finish writes the rest and fills the last byte. History, tokens and
 * unfinished bits carry over between calls, so data must be pushed in stream order. Crc32 is
 * independent of all this.
 */
#include "platform/pure/Deflate.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>
#include <queue>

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
  // Table k gives the effect of a byte followed by k zero bytes, so eight lookups can be combined
  // by XOR.
  for (std::uint32_t n = 0; n < 256; ++n)
    for (int k = 1; k < 8; ++k) t[k][n] = (t[k - 1][n] >> 8) ^ t[0][t[k - 1][n] & 0xFF];
  return t;
}

const CrcTables& Tables() {
  static const CrcTables tables = MakeCrcTables();
  return tables;
}

constexpr int kMaxRepeat = 258;
constexpr int kLiteralCodes = 286;  // literals, the end of a block, lengths
constexpr int kEndOfBlock = 256;
constexpr int kDistanceCodes = 4;  // 0 to 3: only 3 (distance 4) is used
constexpr int kDistance4 = 3;
constexpr std::size_t kBlockTokens = 1 << 16;
// Entry k belongs to symbol 257 + k: the shortest length it covers and, below, how many extra bits
// pick the length within its range.
constexpr int kLengthBase[] = {3,  4,  5,  6,  7,  8,  9,  10, 11, 13,  15,  17,  19,  23,
                               27, 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227};
constexpr int kLengthExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2,
                                2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5};
// The order in which a block's header gives the code length code's lengths.
constexpr int kCodeLengthOrder[] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                    11, 4,  12, 3, 13, 2, 14, 1, 15};

// A repeat's length as its symbol (257 to 285) and its extra bits.
struct LengthCode {
  int symbol = 0;
  int extra_bits = 0;
  int extra = 0;
};

// Indexed by the length itself; entries 0 to 2 stay empty, as no repeat is that short. Length 20
// falls under base 19 (k = 12): symbol 269, two extra bits, value 1.
const std::array<LengthCode, kMaxRepeat + 1>& LengthCodes() {
  static const auto codes = [] {
    std::array<LengthCode, kMaxRepeat + 1> table{};
    for (int length = 3; length <= kMaxRepeat; ++length) {
      // The format gives 258 a symbol of its own, although 227 plus five extra bits would reach it
      // too.
      if (length == kMaxRepeat) {
        table[length] = {285, 0, 0};
        continue;
      }
      int k = 27;
      while (kLengthBase[k] > length) --k;
      table[length] = {257 + k, kLengthExtra[k], length - kLengthBase[k]};
    }
    return table;
  }();
  return codes;
}

// Code lengths of at most `limit` bits for symbols of the counts given: a
// Huffman code, its longest codes shortened where they pass the limit (the
// way JPEG's tables are), the shortest lengths to the most frequent symbols.
// At least two symbols get a code, so that the code is complete.
std::vector<int> CodeLengths(std::vector<std::uint32_t> counts, int limit) {
  const int n = static_cast<int>(counts.size());
  int used = 0;
  for (const auto c : counts) used += c > 0 ? 1 : 0;
  for (int s = 0; used < 2 && s < n; ++s) {
    if (counts[s] == 0) {
      counts[s] = 1;
      ++used;
    }
  }
  // The depth of every symbol in a Huffman tree.
  struct Node {
    std::uint64_t weight;
    int index;
  };
  const auto heavier = [](const Node& a, const Node& b) {
    // The queue puts its greatest element on top, so this reversed order yields the lightest node.
    // Ties go to the lower index, which keeps the output the same from run to run.
    return a.weight != b.weight ? a.weight > b.weight : a.index > b.index;
  };
  std::priority_queue<Node, std::vector<Node>, decltype(heavier)> queue(heavier);
  // Symbols are nodes 0 to n − 1 and joined nodes follow from n. A tree of n leaves has at most 2n
  // − 1 nodes, so the array suffices; the root keeps −1, which ends the walk for the depth.
  std::vector<int> parent(2 * n, -1);
  for (int s = 0; s < n; ++s)
    if (counts[s] > 0) queue.push({counts[s], s});
  int next = n;
  while (queue.size() > 1) {
    const Node a = queue.top();
    queue.pop();
    const Node b = queue.top();
    queue.pop();
    parent[a.index] = parent[b.index] = next;
    queue.push({a.weight + b.weight, next++});
  }
  std::vector<int> per_length(64, 0);
  for (int s = 0; s < n; ++s) {
    if (counts[s] == 0) continue;
    int depth = 0;
    for (int at = s; parent[at] >= 0; at = parent[at]) ++depth;
    ++per_length[std::min(depth, 63)];
  }
  // Two codes that are too long give way to one a bit shorter, and a code of length j is split in
  // two to place the other symbol. With limit 7, two codes of 8 and one of 6 become three of 7:
  // the number of symbols and the code space used stay the same.
  for (int length = 63; length > limit; --length) {
    while (per_length[length] > 0) {
      int j = length - 2;
      while (per_length[j] == 0) --j;
      per_length[length] -= 2;
      per_length[length - 1] += 1;
      per_length[j + 1] += 2;
      per_length[j] -= 1;
    }
  }
  std::vector<int> symbols;
  for (int s = 0; s < n; ++s)
    if (counts[s] > 0) symbols.push_back(s);
  // Stable, so equally frequent symbols keep their order; lengths are then dealt out from the
  // shortest.
  std::stable_sort(symbols.begin(), symbols.end(),
                   [&counts](int a, int b) { return counts[a] > counts[b]; });
  std::vector<int> lengths(n, 0);
  std::size_t k = 0;
  for (int length = 1; length <= limit; ++length)
    for (int i = 0; i < per_length[length]; ++i) lengths[symbols[k++]] = length;
  return lengths;
}

// Huffman codes go into the stream highest bit first, while Bits fills from the lowest: 110 must
// be handed over as 011.
std::uint32_t Reversed(std::uint32_t code, int length) {
  std::uint32_t r = 0;
  for (int k = 0; k < length; ++k) r |= ((code >> k) & 1u) << (length - 1 - k);
  return r;
}

// The canonical codes of the lengths, reversed for the stream's bit order.
std::vector<std::uint32_t> Codes(const std::vector<int>& lengths) {
  int longest = 0;
  for (const int l : lengths) longest = std::max(longest, l);
  std::vector<int> per_length(longest + 1, 0);
  for (const int l : lengths)
    if (l > 0) ++per_length[l];
  std::vector<std::uint32_t> next(longest + 2, 0);
  // Codes of one length are consecutive, in symbol order. Lengths 2, 1, 3, 3 give 10, 0, 110, 111
  // before the reversal.
  std::uint32_t code = 0;
  for (int l = 1; l <= longest; ++l) {
    code = (code + per_length[l - 1]) << 1;
    next[l] = code;
  }
  std::vector<std::uint32_t> codes(lengths.size(), 0);
  for (std::size_t s = 0; s < lengths.size(); ++s)
    if (lengths[s] > 0) codes[s] = Reversed(next[lengths[s]]++, lengths[s]);
  return codes;
}

// How many bytes from `at` on equal the byte four before them; at ≥ 4.
std::size_t RunFrom(const std::uint8_t* data, std::size_t at, std::size_t size) {
  std::size_t j = at;
  while (j + 8 <= size) {
    std::uint64_t now = 0, before = 0;
    std::memcpy(&now, data + j, 8);
    std::memcpy(&before, data + j - 4, 8);
    // A difference is certain within these eight bytes, so the search for it needs no check
    // against the size.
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
  // Inverted on the way in and out, so a result can be passed back in to continue over the next
  // piece; a new sum starts from 0.
  crc = ~crc;
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    // Assembled byte by byte, so the result does not depend on the machine's byte order. The first
    // of the eight bytes has seven behind it and so uses table 7.
    const std::uint32_t a = crc ^ (data[i] | data[i + 1] << 8 | data[i + 2] << 16 |
                                   static_cast<std::uint32_t>(data[i + 3]) << 24);
    crc = t[7][a & 0xFF] ^ t[6][(a >> 8) & 0xFF] ^ t[5][(a >> 16) & 0xFF] ^ t[4][a >> 24] ^
          t[3][data[i + 4]] ^ t[2][data[i + 5]] ^ t[1][data[i + 6]] ^ t[0][data[i + 7]];
  }
  for (; i < size; ++i) crc = t[0][(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

void RunDeflater::Bits(std::uint32_t value, int count, std::vector<std::uint8_t>& out) {
  // Fewer than 8 bits wait here between calls, so the 64-bit store has room. The value must have
  // no bits set above `count`: 1 in one bit, then 2 in two bits, make 101.
  bits_ |= static_cast<std::uint64_t>(value) << bit_count_;
  bit_count_ += count;
  while (bit_count_ >= 8) {
    out.push_back(static_cast<std::uint8_t>(bits_));
    bits_ >>= 8;
    bit_count_ -= 8;
  }
}

void RunDeflater::Token(std::uint16_t token, std::vector<std::uint8_t>& out) {
  tokens_.push_back(token);
  if (tokens_.size() >= kBlockTokens) Block(false, out);
}

void RunDeflater::Push(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& out) {
  if (size == 0) return;
  // The first bytes look back into the history; from the fifth on, into `data`.
  std::uint8_t joined[8];
  std::memcpy(joined, history_, history_size_);
  const std::size_t head = std::min<std::size_t>(size, 4);
  std::memcpy(joined + history_size_, data, head);
  std::size_t j = 0;
  while (j < size) {
    std::size_t run = 0;
    // From the fifth byte on, the comparison stays within `data`. Before that it runs in `joined`,
    // where a byte counts only if four precede it, and passes to RunFrom once the first four all
    // match.
    if (j >= 4) {
      run = RunFrom(data, j, size);
    } else {
      while (j + run < head && history_size_ + j + run >= 4 &&
             joined[history_size_ + j + run] == joined[history_size_ + j + run - 4])
        ++run;
      if (j + run == head && head == 4) run += RunFrom(data, 4, size);
    }
    // The format has no repeats shorter than 3, so the byte goes out as a literal.
    if (run < 3) {
      Token(data[j++], out);
      continue;
    }
    while (run >= 3) {
      std::size_t piece = std::min<std::size_t>(run, kMaxRepeat);
      // Leaves at least 3 for the last piece: a run of 260 splits into 257 and 3, not 258 and 2.
      if (run - piece > 0 && run - piece < 3) piece = run - 3;
      Token(static_cast<std::uint16_t>(kEndOfBlock + piece), out);
      run -= piece;
      j += piece;
    }
    while (run-- > 0) Token(data[j++], out);
  }
  // A short push keeps part of the old history: after a b c d, pushing e leaves b c d e. The
  // result is built in `last` because history_ is still being read.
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

// A block with codes made for its own tokens (RFC 1951, 3.2.7).
void RunDeflater::Block(bool last, std::vector<std::uint8_t>& out) {
  const auto& length_codes = LengthCodes();
  std::vector<std::uint32_t> counts(kLiteralCodes, 0);
  for (const std::uint16_t token : tokens_)
    ++counts[token < kEndOfBlock ? token : length_codes[token - kEndOfBlock].symbol];
  // Each block ends with this symbol once, so it needs a code even when there are no tokens.
  counts[kEndOfBlock] = 1;
  const std::vector<int> lengths = CodeLengths(counts, 15);
  const std::vector<std::uint32_t> codes = Codes(lengths);
  // The distances: 3 (four back) and 0, which no token uses, one bit each.
  const std::vector<int> distance_lengths{1, 0, 0, 1};
  const std::vector<std::uint32_t> distance_codes = Codes(distance_lengths);

  // Unused lengths at the end are left out, but never below 257, the least the header's field can
  // state.
  int literal_count = kLiteralCodes;
  while (literal_count > 257 && lengths[literal_count - 1] == 0) --literal_count;
  // Literal and distance lengths form one sequence, so a run of zeros may cross from one to the
  // other.
  std::vector<int> all(lengths.begin(), lengths.begin() + literal_count);
  all.insert(all.end(), distance_lengths.begin(), distance_lengths.end());
  // The lengths, runs of zeros as the symbols 17 and 18.
  struct Item {
    int symbol, extra_bits, extra;
  };
  std::vector<Item> items;
  // Symbol 17 stands for 3 to 10 zeros and 18 for 11 to 138: 20 zeros become 18 with extra value
  // 9. Other lengths are written singly.
  for (std::size_t i = 0; i < all.size();) {
    std::size_t run = 1;
    while (all[i] == 0 && i + run < all.size() && all[i + run] == 0 && run < 138) ++run;
    if (all[i] == 0 && run >= 11) {
      items.push_back({18, 7, static_cast<int>(run - 11)});
    } else if (all[i] == 0 && run >= 3) {
      items.push_back({17, 3, static_cast<int>(run - 3)});
    } else {
      run = 1;
      items.push_back({all[i], 0, 0});
    }
    i += run;
  }
  std::vector<std::uint32_t> length_counts(19, 0);
  for (const Item& item : items) ++length_counts[item.symbol];
  // At most 7 bits, since each of these lengths is itself written in three.
  const std::vector<int> length_lengths = CodeLengths(length_counts, 7);
  const std::vector<std::uint32_t> length_length_codes = Codes(length_lengths);
  int order_count = 19;
  while (order_count > 4 && length_lengths[kCodeLengthOrder[order_count - 1]] == 0) --order_count;

  // The header's fields must come in this order: last-block flag, block type, the three counts
  // less their minimum, then the lengths.
  Bits(last ? 1 : 0, 1, out);
  Bits(2, 2, out);  // codes of its own
  Bits(static_cast<std::uint32_t>(literal_count - 257), 5, out);
  Bits(kDistanceCodes - 1, 5, out);
  Bits(static_cast<std::uint32_t>(order_count - 4), 4, out);
  for (int k = 0; k < order_count; ++k)
    Bits(static_cast<std::uint32_t>(length_lengths[kCodeLengthOrder[k]]), 3, out);
  for (const Item& item : items) {
    Bits(length_length_codes[item.symbol], length_lengths[item.symbol], out);
    if (item.extra_bits > 0) Bits(static_cast<std::uint32_t>(item.extra), item.extra_bits, out);
  }
  for (const std::uint16_t token : tokens_) {
    if (token < kEndOfBlock) {
      Bits(codes[token], lengths[token], out);
      continue;
    }
    const LengthCode& code = length_codes[token - kEndOfBlock];
    Bits(codes[code.symbol], lengths[code.symbol], out);
    if (code.extra_bits > 0) Bits(static_cast<std::uint32_t>(code.extra), code.extra_bits, out);
    Bits(distance_codes[kDistance4], distance_lengths[kDistance4], out);
  }
  Bits(codes[kEndOfBlock], lengths[kEndOfBlock], out);
  // Bits still waiting stay for the next block, which follows without alignment to a byte.
  tokens_.clear();
}

// To be called once, after the last Push. Without tokens it still writes a valid block holding
// just the end symbol; with 3 bits waiting, 5 zeros complete the byte.
void RunDeflater::Finish(std::vector<std::uint8_t>& out) {
  Block(true, out);
  if (bit_count_ > 0) Bits(0, 8 - bit_count_, out);
}

}  // namespace platform
