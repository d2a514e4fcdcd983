#include "terminal/png_encoder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <functional>
#include <queue>
#include <utility>
#include <vector>

namespace drawbank {
namespace {

constexpr size_t kWindow = 32768, kShortest = 3, kLongest = 258;
constexpr int kEndOfBlock = 256, kLiteralCodes = 286, kDistanceCodes = 30, kLengthCodes = 19;

constexpr std::array<std::uint16_t, 29> kLengthBase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                       15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                       67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<std::uint8_t, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                       2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<std::uint16_t, 30> kDistanceBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<std::uint8_t, 30> kDistanceExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                         6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which the code lengths of the code length alphabet are sent.
constexpr std::array<std::uint8_t, kLengthCodes> kLengthOrder = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                                 11, 4,  12, 3, 13, 2, 14, 1, 15};

// The length code (0 for 257) of each match length.
constexpr std::array<std::uint8_t, kLongest + 1> kLengthCode = [] {
  std::array<std::uint8_t, kLongest + 1> codes{};
  for (size_t c = 0; c + 1 < kLengthBase.size(); ++c)
    for (size_t length = kLengthBase[c];
         length < kLengthBase[c] + (1u << kLengthExtra[c]) && length < kLongest; ++length)
      codes[length] = static_cast<std::uint8_t>(c);
  codes[kLongest] = static_cast<std::uint8_t>(kLengthBase.size() - 1);
  return codes;
}();

int distanceCode(size_t distance) {
  const auto x = static_cast<unsigned>(distance - 1);
  if (x < 4) return static_cast<int>(x);
  const int top = static_cast<int>(std::bit_width(x)) - 1;
  return 2 * top + static_cast<int>((x >> (top - 1)) & 1);
}

constexpr std::array<std::uint32_t, 256> kCrcTable = [] {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}();

std::uint32_t crc32(std::string_view bytes) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (const char b : bytes) c = kCrcTable[(c ^ static_cast<unsigned char>(b)) & 255] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

class BitWriter {
 public:
  explicit BitWriter(std::string& out) : out_(out) {}
  void put(std::uint32_t value, int count) {
    bits_ |= static_cast<std::uint64_t>(value) << used_;
    used_ += count;
    while (used_ >= 8) {
      out_ += static_cast<char>(bits_ & 255);
      bits_ >>= 8;
      used_ -= 8;
    }
  }
  void finish() {
    if (used_ > 0) out_ += static_cast<char>(bits_ & 255);
    bits_ = 0;
    used_ = 0;
  }

 private:
  std::string& out_;
  std::uint64_t bits_ = 0;
  int used_ = 0;
};

// Code lengths of at most `limit` bits for the symbols' counts: a Huffman code, its counts
// flattened until it fits. Always a complete code: a lone symbol gets a partner.
std::vector<std::uint8_t> codeLengths(const std::vector<std::uint32_t>& counts, int limit) {
  const size_t n = counts.size();
  std::vector<std::uint8_t> lengths(n, 0);
  std::vector<std::uint64_t> weight(counts.begin(), counts.end());
  size_t present = 0, lone = 0;
  for (size_t s = 0; s < n; ++s)
    if (weight[s] > 0) ++present, lone = s;
  if (present == 0) return lengths;
  if (present == 1) {
    lengths[lone] = 1;
    lengths[lone == 0 ? 1 : 0] = 1;
    return lengths;
  }
  using Node = std::pair<std::uint64_t, size_t>;
  std::vector<size_t> parent(2 * n);
  for (;;) {
    std::priority_queue<Node, std::vector<Node>, std::greater<>> queue;
    for (size_t s = 0; s < n; ++s)
      if (weight[s] > 0) queue.emplace(weight[s], s);
    size_t next = n;
    while (queue.size() > 1) {
      const Node a = queue.top();
      queue.pop();
      const Node b = queue.top();
      queue.pop();
      parent[a.second] = parent[b.second] = next;
      queue.emplace(a.first + b.first, next++);
    }
    // Every node but the root (the last made) lies below a later one.
    std::vector<int> depth(next, 0);
    for (size_t node = next - 1; node-- > 0;)
      if (node >= n || weight[node] > 0) depth[node] = depth[parent[node]] + 1;
    int longest = 0;
    for (size_t s = 0; s < n; ++s)
      if (weight[s] > 0) longest = std::max(longest, depth[s]);
    if (longest <= limit) {
      for (size_t s = 0; s < n; ++s)
        if (weight[s] > 0) lengths[s] = static_cast<std::uint8_t>(depth[s]);
      return lengths;
    }
    for (auto& w : weight)
      if (w > 0) w = (w >> 1) | 1;
  }
}

// The canonical codes of the lengths, bit-reversed for a writer that sends the lowest bit first.
std::vector<std::uint16_t> canonicalCodes(const std::vector<std::uint8_t>& lengths) {
  std::array<std::uint16_t, 16> perLength{}, next{};
  for (const std::uint8_t l : lengths) ++perLength[l];
  perLength[0] = 0;
  std::uint16_t code = 0;
  for (size_t bits = 1; bits < 16; ++bits) {
    code = static_cast<std::uint16_t>((code + perLength[bits - 1]) << 1);
    next[bits] = code;
  }
  std::vector<std::uint16_t> codes(lengths.size(), 0);
  for (size_t s = 0; s < lengths.size(); ++s) {
    const int l = lengths[s];
    if (l == 0) continue;
    const std::uint16_t c = next[static_cast<size_t>(l)]++;
    std::uint16_t reversed = 0;
    for (int k = 0; k < l; ++k)
      reversed = static_cast<std::uint16_t>(reversed | ((c >> k) & 1) << (l - 1 - k));
    codes[s] = reversed;
  }
  return codes;
}

// One parsed symbol: a literal byte, or a match of `length` bytes `distance` back.
struct Symbol {
  std::uint16_t length;  // 0: a literal
  std::uint16_t value;   // the byte, or the distance
};

// How many bytes from a and b agree, up to `most`.
size_t agreeing(const std::uint8_t* a, const std::uint8_t* b, size_t most) {
  size_t n = 0;
  for (std::uint64_t x = 0, y = 0; n + 8 <= most; n += 8) {
    std::memcpy(&x, a + n, 8);
    std::memcpy(&y, b + n, 8);
    if (x != y) return n + static_cast<size_t>(std::countr_zero(x ^ y) / 8);
  }
  while (n < most && a[n] == b[n]) ++n;
  return n;
}

// The matcher's tables and the parsed symbols, kept from one picture to the next: a chart's
// tables, freed and asked for again, would be new pages from the system every time.
struct Workspace {
  std::vector<std::int32_t> head;
  std::vector<std::uint16_t> previous;  // how far back the place before on the chain lies (0: none)
  std::vector<Symbol> symbols;
};

Workspace& workspace() {
  thread_local Workspace kept;
  return kept;
}

// Greedy matching with one step of lazy evaluation. The run of the byte before and the same
// place one stride back are tried first (a chart's black and its repeated rows); a short hash
// chain finds the rest (the letters of a text), within half the window: its table stays small.
const std::vector<Symbol>& parse(const std::uint8_t* data, size_t size, size_t stride) {
  constexpr size_t kHashBits = 12, kHashed = 4, kChain = 16, kChained = 16384;
  constexpr size_t kLazyBelow = kLongest, kInsertBelow = 32, kInsertTail = 8, kGood = 32;
  Workspace& kept = workspace();
  std::vector<std::int32_t>& head = kept.head;
  std::vector<std::uint16_t>& previous = kept.previous;
  head.assign(size_t{1} << kHashBits, -1);
  // Read only at places inserted since the heads were cleared: never cleared itself.
  previous.resize(kChained);
  // Four bytes hashed: three would chain every place of a chart's few colours together.
  auto hash = [data](size_t i) {
    std::uint32_t four = 0;
    std::memcpy(&four, data + i, kHashed);
    return static_cast<size_t>((four * 2654435761u) >> (32 - kHashBits));
  };
  auto insert = [&](size_t i) {
    if (i + kHashed > size) return;
    const size_t h = hash(i);
    const std::int32_t before = head[h];
    previous[i & (kChained - 1)] = before >= 0 && i - static_cast<size_t>(before) < kChained
                                       ? static_cast<std::uint16_t>(i - static_cast<size_t>(before))
                                       : 0;
    head[h] = static_cast<std::int32_t>(i);
  };
  struct Match {
    size_t length = 0, distance = 0;
  };
  auto find = [&](size_t i) {
    Match best;
    const size_t most = std::min(kLongest, size - i);
    if (most < kShortest) return best;
    auto tryDistance = [&](size_t distance) {
      if (distance == 0 || distance > i || distance > kWindow) return;
      const size_t n = agreeing(data + i, data + i - distance, most);
      if (n > best.length) best = {n, distance};
    };
    tryDistance(1);
    if (best.length < most && stride != 1) tryDistance(stride);
    // A run or a row's repeat of some length is kept: the chain rarely beats it by enough to pay.
    std::int32_t p = i + kHashed <= size && best.length < kGood ? head[hash(i)] : -1;
    for (size_t steps = 0; p >= 0 && steps < kChain && best.length < most; ++steps) {
      const auto at = static_cast<size_t>(p);
      if (at >= i || i - at > kChained) break;
      if (data[at + best.length] == data[i + best.length]) tryDistance(i - at);
      const std::uint16_t back = previous[at & (kChained - 1)];
      if (back == 0) break;
      p -= back;  // always further back: a slot written again since leads to another earlier place
    }
    if (best.length < kShortest) best = {};
    return best;
  };

  std::vector<Symbol>& symbols = kept.symbols;
  symbols.clear();
  Match next;
  bool nextKnown = false;
  for (size_t i = 0; i < size;) {
    const Match here = nextKnown ? next : find(i);
    nextKnown = false;
    insert(i);
    if (here.length >= kShortest && here.length < std::min(kLazyBelow, size - i) && i + 1 < size) {
      next = find(i + 1);
      nextKnown = true;
      if (next.length > here.length) {
        symbols.push_back({0, data[i]});
        ++i;
        continue;
      }
    }
    if (here.length >= kShortest) {
      symbols.push_back({static_cast<std::uint16_t>(here.length), static_cast<std::uint16_t>(here.distance)});
      // Within a long match only its last places: the hash chains stay short where the
      // picture repeats itself, and what follows it still finds them.
      for (size_t k = here.length < kInsertBelow ? 1 : here.length - kInsertTail; k < here.length; ++k)
        insert(i + k);
      i += here.length;
      nextKnown = false;
    } else {
      symbols.push_back({0, data[i]});
      ++i;
    }
  }
  return symbols;
}

void deflateBlock(const std::vector<Symbol>& symbols, std::string& out) {
  std::vector<std::uint32_t> literalCounts(kLiteralCodes, 0), distanceCounts(kDistanceCodes, 0);
  for (const Symbol& s : symbols) {
    if (s.length == 0) {
      ++literalCounts[s.value];
    } else {
      ++literalCounts[257 + static_cast<size_t>(kLengthCode[s.length])];
      ++distanceCounts[static_cast<size_t>(distanceCode(s.value))];
    }
  }
  literalCounts[kEndOfBlock] = 1;
  const std::vector<std::uint8_t> literalLengths = codeLengths(literalCounts, 15);
  std::vector<std::uint8_t> distanceLengths = codeLengths(distanceCounts, 15);
  if (std::all_of(distanceLengths.begin(), distanceLengths.end(), [](std::uint8_t l) { return l == 0; }))
    distanceLengths[0] = distanceLengths[1] = 1;  // no match at all: still a complete code
  const std::vector<std::uint16_t> literalCodes = canonicalCodes(literalLengths),
                                   distanceCodes = canonicalCodes(distanceLengths);

  size_t literals = kLiteralCodes, distances = kDistanceCodes;
  while (literals > 257 && literalLengths[literals - 1] == 0) --literals;
  while (distances > 1 && distanceLengths[distances - 1] == 0) --distances;
  std::vector<std::uint8_t> all(literalLengths.begin(), literalLengths.begin() + static_cast<long>(literals));
  all.insert(all.end(), distanceLengths.begin(), distanceLengths.begin() + static_cast<long>(distances));

  // The lengths run-length coded: 16 repeats the last length 3 to 6 times, 17 and 18 give 3 to
  // 10 and 11 to 138 zeros.
  struct LengthSymbol {
    std::uint8_t code, extra, bits;
  };
  std::vector<LengthSymbol> coded;
  for (size_t i = 0; i < all.size();) {
    const std::uint8_t l = all[i];
    size_t run = 1;
    while (i + run < all.size() && all[i + run] == l) ++run;
    i += run;
    if (l == 0) {
      for (; run >= 11; run -= std::min<size_t>(run, 138))
        coded.push_back({18, static_cast<std::uint8_t>(std::min<size_t>(run, 138) - 11), 7});
      if (run >= 3) {
        coded.push_back({17, static_cast<std::uint8_t>(run - 3), 3});
        run = 0;
      }
    } else {
      coded.push_back({l, 0, 0});
      --run;
      for (; run >= 3; run -= std::min<size_t>(run, 6))
        coded.push_back({16, static_cast<std::uint8_t>(std::min<size_t>(run, 6) - 3), 2});
    }
    for (; run > 0; --run) coded.push_back({l, 0, 0});
  }
  std::vector<std::uint32_t> lengthCounts(kLengthCodes, 0);
  for (const LengthSymbol& c : coded) ++lengthCounts[c.code];
  const std::vector<std::uint8_t> lengthLengths = codeLengths(lengthCounts, 7);
  const std::vector<std::uint16_t> lengthCodes = canonicalCodes(lengthLengths);
  size_t sent = kLengthCodes;
  while (sent > 4 && lengthLengths[kLengthOrder[sent - 1]] == 0) --sent;

  BitWriter bits(out);
  bits.put(1, 1);  // the last block
  bits.put(2, 2);  // dynamic codes
  bits.put(static_cast<std::uint32_t>(literals - 257), 5);
  bits.put(static_cast<std::uint32_t>(distances - 1), 5);
  bits.put(static_cast<std::uint32_t>(sent - 4), 4);
  for (size_t k = 0; k < sent; ++k) bits.put(lengthLengths[kLengthOrder[k]], 3);
  for (const LengthSymbol& c : coded) {
    bits.put(lengthCodes[c.code], lengthLengths[c.code]);
    if (c.bits > 0) bits.put(c.extra, c.bits);
  }
  for (const Symbol& s : symbols) {
    if (s.length == 0) {
      bits.put(literalCodes[s.value], literalLengths[s.value]);
      continue;
    }
    const size_t lc = kLengthCode[s.length], dc = static_cast<size_t>(distanceCode(s.value));
    bits.put(literalCodes[257 + lc], literalLengths[257 + lc]);
    if (kLengthExtra[lc] > 0)
      bits.put(static_cast<std::uint32_t>(s.length - kLengthBase[lc]), kLengthExtra[lc]);
    bits.put(distanceCodes[dc], distanceLengths[dc]);
    if (kDistanceExtra[dc] > 0)
      bits.put(static_cast<std::uint32_t>(s.value - kDistanceBase[dc]), kDistanceExtra[dc]);
  }
  bits.put(literalCodes[kEndOfBlock], literalLengths[kEndOfBlock]);
  bits.finish();
}

void putBigEndian(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 255);
}

void putChunk(std::string& png, std::string_view type, std::string_view body) {
  putBigEndian(png, static_cast<std::uint32_t>(body.size()));
  const size_t start = png.size();
  png.append(type);
  png.append(body);
  putBigEndian(png, crc32(std::string_view(png).substr(start)));
}

}  // namespace

std::uint32_t adler32(std::string_view bytes, std::uint32_t before) {
  // Over a run of n bytes the second sum grows by n times the first plus each byte times the
  // bytes from it to the end: two sums without a chain between the bytes, in which a zero
  // byte (most of a chart) adds nothing. 4096 bytes keep both within 32 bits.
  constexpr std::uint64_t kModulus = 65521;
  constexpr size_t kRun = 4096;
  std::uint64_t a = before & 0xFFFF, b = before >> 16;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  for (size_t at = 0; at < bytes.size(); at += kRun) {
    const size_t n = std::min(kRun, bytes.size() - at);
    const unsigned char* run = data + at;
    std::uint32_t sum = 0, weighted = 0;
    auto add = [&](size_t from, size_t to) {
      for (size_t k = from; k < to; ++k) {
        sum += run[k];
        weighted += static_cast<std::uint32_t>(n - k) * run[k];
      }
    };
    size_t k = 0;
    for (std::uint64_t word = 0; k + 8 <= n; k += 8) {
      std::memcpy(&word, run + k, 8);
      if (word == 0) continue;
      if constexpr (std::endian::native != std::endian::little) {
        add(k, k + 8);
        continue;
      }
      // The eight bytes as two words of four 16-bit lanes (the even and the odd bytes): a
      // multiplication sums a word's lanes, or weighs each by its place, in its top lane.
      constexpr std::uint64_t kLanes = 0x00FF00FF00FF00FFu, kOnes = 0x0001000100010001u,
                              kPlaces = 0x0000000100020003u;
      const std::uint64_t even = word & kLanes, odd = (word >> 8) & kLanes;
      const auto evenSum = static_cast<std::uint32_t>((even * kOnes) >> 48),
                 oddSum = static_cast<std::uint32_t>((odd * kOnes) >> 48);
      const auto places = static_cast<std::uint32_t>(((even * kPlaces) >> 48) + ((odd * kPlaces) >> 48));
      const std::uint32_t eight = evenSum + oddSum;
      sum += eight;
      // Byte j of the eight counts n - k - j times: (n - k) times all, less j times each.
      weighted += static_cast<std::uint32_t>(n - k) * eight - (2 * places + oddSum);
    }
    add(k, n);
    b = (b + n * a + weighted) % kModulus;
    a = (a + sum) % kModulus;
  }
  return static_cast<std::uint32_t>(b << 16 | a);
}

std::uint32_t adler32Combine(std::uint32_t first, std::uint32_t second, std::size_t secondLength) {
  // Each byte of the second piece counts the first piece's sum once more in the second sum.
  constexpr std::uint64_t kModulus = 65521;
  const std::uint64_t a1 = first & 0xFFFF, b1 = first >> 16, a2 = second & 0xFFFF, b2 = second >> 16;
  const std::uint64_t length = secondLength % kModulus;
  const std::uint64_t a = (a1 + a2 + kModulus - 1) % kModulus;
  const std::uint64_t b = (b1 + b2 + length * (a1 + kModulus - 1)) % kModulus;
  return static_cast<std::uint32_t>(b << 16 | a);
}

std::string zlibCompress(std::string_view data, std::size_t stride) {
  return zlibCompress(data, stride, adler32(data));
}

std::string zlibCompress(std::string_view data, std::size_t stride, std::uint32_t checksum) {
  std::string out = "\x78\xDA";  // deflate in a 32 KiB window; the check bits of the header
  deflateBlock(parse(reinterpret_cast<const std::uint8_t*>(data.data()), data.size(), stride), out);
  putBigEndian(out, checksum);
  return out;
}

std::string indexedPng(std::string_view scanlines, std::size_t rowBytes, int width, int height, int bitDepth,
                       const std::uint8_t* palette, int colours) {
  return indexedPng(scanlines, rowBytes, width, height, bitDepth, palette, colours, adler32(scanlines));
}

std::string indexedPng(std::string_view scanlines, std::size_t rowBytes, int width, int height, int bitDepth,
                       const std::uint8_t* palette, int colours, std::uint32_t checksum) {
  std::string png = "\x89PNG\r\n\x1A\n";
  std::string header;
  putBigEndian(header, static_cast<std::uint32_t>(width));
  putBigEndian(header, static_cast<std::uint32_t>(height));
  header += static_cast<char>(bitDepth);
  header += '\x03';        // indexed colour
  header.append(3, '\0');  // deflate, adaptive filters, no interlace
  putChunk(png, "IHDR", header);
  putChunk(png, "PLTE",
           std::string_view(reinterpret_cast<const char*>(palette), static_cast<size_t>(colours) * 3));
  putChunk(png, "IDAT", zlibCompress(scanlines, rowBytes + 1, checksum));
  putChunk(png, "IEND", {});
  return png;
}

}  // namespace drawbank
