// Packing a row of page pixels into bits for the printers' documents: every
// black pixel (its fourth byte ignored) sets its bit, bits of other pixels
// and bits around the row stay as they were; for rows starting on a byte and
// inside one, of lengths around whole bytes, both bit orders.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/black_bits.h"

namespace {

// Black, white, grey and black with a fourth byte, in an uneven pattern.
uint32_t PixelAt(int i) {
  switch ((i * 7 + i / 3) % 5) {
    case 0: return 0x00000000u;
    case 1: return 0xFF000000u;
    case 2: return 0x00808080u;
    default: return 0x00FFFFFFu;
  }
}

TEST(MarkBlackPixels, SetsTheBitOfEveryBlackPixelAndNoOther) {
  for (const bool highFirst : {true, false})
    for (const int first : {0, 3, 8, 13})
      for (const int count : {0, 1, 7, 8, 9, 16, 61, 64}) {
        SCOPED_TRACE(std::string(highFirst ? "high first" : "low first") + ", first bit " + std::to_string(first) +
                     ", " + std::to_string(count) + " pixels");
        std::vector<uint32_t> pixels;
        for (int i = 0; i < count; ++i) pixels.push_back(PixelAt(i));
        // The bits start as an uneven pattern that must survive.
        std::vector<uint8_t> bits(12);
        for (size_t b = 0; b < bits.size(); ++b) bits[b] = static_cast<uint8_t>(0x21 * (b + 1));
        std::vector<uint8_t> expected = bits;
        for (int i = 0; i < count; ++i) {
          if ((pixels[static_cast<size_t>(i)] & 0xFFFFFFu) != 0) continue;
          const int bit = first + i;
          expected[static_cast<size_t>(bit / 8)] |= static_cast<uint8_t>(1u << (highFirst ? 7 - bit % 8 : bit % 8));
        }
        gdi::MarkBlackPixels(pixels.data(), count, bits.data(), first, highFirst);
        EXPECT_EQ(bits, expected);
      }
}

}  // namespace
