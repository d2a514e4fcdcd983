#pragma once
// PNG files of indexed pixels written by the program itself: a chart is long runs of few
// colours and rows repeated from the row above, which this compressor looks for first, as fast
// as the bytes can be read and near what an optimiser reaches.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace drawbank {

// `data` as a zlib stream (RFC 1950, one dynamic deflate block of RFC 1951). `stride`: the
// distance at which the data tends to repeat (a picture's row), looked at beside every match.
std::string zlibCompress(std::string_view data, std::size_t stride);
// The same with the stream's checksum given: `checksum` is adler32(data), taken while the data
// was made and still in the cache.
std::string zlibCompress(std::string_view data, std::size_t stride, std::uint32_t checksum);

// The Adler-32 checksum of `bytes` following the checksum `before` of the bytes before them.
std::uint32_t adler32(std::string_view bytes, std::uint32_t before = 1);
// The Adler-32 of two pieces of data one after the other, from the checksum of each alone.
std::uint32_t adler32Combine(std::uint32_t first, std::uint32_t second, std::size_t secondLength);

// A palette PNG of `colours` RGB triples. `scanlines`: each of the `height` rows as a filter
// type byte (0: none) and `rowBytes` of indexed pixels packed at `bitDepth` (1, 2, 4 or 8),
// leftmost pixel in the highest bits.
std::string indexedPng(std::string_view scanlines, std::size_t rowBytes, int width, int height, int bitDepth,
                       const std::uint8_t* palette, int colours);
// The same with adler32(scanlines) given.
std::string indexedPng(std::string_view scanlines, std::size_t rowBytes, int width, int height, int bitDepth,
                       const std::uint8_t* palette, int colours, std::uint32_t checksum);

}  // namespace drawbank
