// Page pixels packed into bits for the printers' documents: one bit a pixel,
// set for black.
#pragma once

#include <array>
#include <cstdint>

namespace gdi {

namespace detail {
// Each byte with its bits in the opposite order.
inline constexpr std::array<uint8_t, 256> kReversedBits = [] {
  std::array<uint8_t, 256> table{};
  for (unsigned b = 0; b < 256; ++b) {
    unsigned r = 0;
    for (int k = 0; k < 8; ++k) r |= ((b >> k) & 1u) << (7 - k);
    table[b] = static_cast<uint8_t>(r);
  }
  return table;
}();
}  // namespace detail

// The bits of eight pixels, 1 for black (0x000000; the fourth byte is
// ignored), the first pixel's lowest. Written so that the compiler makes it
// one vector compare and a mask move.
inline unsigned BlackLowFirst(const uint32_t* eight) {
  unsigned byte = 0;
  for (int k = 0; k < 8; ++k) byte |= static_cast<unsigned>((eight[k] & 0xFFFFFFu) == 0) << k;
  return byte;
}

// The same, the first pixel's bit the highest (as the printers' documents
// store them).
inline uint8_t BlackHighFirst(const uint32_t* eight) { return detail::kReversedBits[BlackLowFirst(eight)]; }

// Sets a bit in `bits` for every black pixel (0x000000; the fourth byte is
// ignored) of a row of `count` pixels, the first pixel's bit being bit
// `first` of the row; within a byte bits run from the most significant when
// `highFirst`, else from the least. Other bits stay as they are. Without a
// branch a pixel: bars make black and white alternate unpredictably.
inline void MarkBlackPixels(const uint32_t* pixels, int count, uint8_t* bits, int first, bool highFirst) {
  int i = 0;
  if ((first & 7) == 0) {
    // Whole bytes of eight pixels.
    uint8_t* out = bits + (first >> 3);
    for (; i + 8 <= count; i += 8)
      out[i >> 3] |= highFirst ? BlackHighFirst(pixels + i) : static_cast<uint8_t>(BlackLowFirst(pixels + i));
  }
  for (; i < count; ++i) {
    const int bit = first + i;
    const uint32_t black = (pixels[i] & 0xFFFFFFu) == 0;
    bits[bit >> 3] |= static_cast<uint8_t>(black << (highFirst ? 7 - (bit & 7) : bit & 7));
  }
}

}  // namespace gdi
