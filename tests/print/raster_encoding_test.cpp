// The printer's CUPS raster document encodes its lines itself: each page
// must be the bytes libcups' own writer makes of the same header and lines,
// and libcups' reader must give back the pixels drawn. Pages chosen for the
// encoding's limits: runs of more than 128 pixels alike and unlike, more than
// 256 lines alike, lines of one and two pixels, a line's last pixel alone.
#include <gtest/gtest.h>

#include <cups/raster.h>
#include <sys/types.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "platform/gdi/print_document.h"
#include "platform/spool/page_writers.h"
#include "tests/print/printed_output.h"

namespace {

namespace fs = std::filesystem;

// A page's grey levels by dot (0 black, 255 white), as the test means them.
using Dots = std::function<uint8_t(int x, int y)>;

struct EncodingCase {
  const char* name;
  int width, height;
  bool blackAndWhite;  // only 0 and 255 dots: the 1-bit encoding
  Dots dots;
};

// Levels that change from dot to dot with no pattern, one line's worth for
// each seed.
uint8_t Noise(int x, int seed, bool blackAndWhite) {
  std::minstd_rand random(static_cast<unsigned>(seed * 7919 + x * 104729 + 1));
  const auto level = static_cast<uint8_t>(random() % 256);
  return blackAndWhite ? (level < 128 ? 0 : 255) : level;
}

void PrintTo(const EncodingCase& c, std::ostream* os) { *os << c.name; }

const std::vector<EncodingCase>& Cases() {
  static const std::vector<EncodingCase> cases = {
      // 300 lines alike (more than one line's 256 repeats), then lines whose
      // every dot differs from the next (runs as they stand, over 128).
      {"grey, long runs unlike and lines alike", 300, 600, false,
       [](int x, int y) { return Noise(x, y < 300 ? 0 : y, false); }},
      // Dots in pairs, runs of 3, 200 dots alike; the last dot alone.
      {"grey, short runs", 301, 40, false,
       [](int x, int y) {
         if (x == 300) return static_cast<uint8_t>(y * 5);
         if (x >= 100) return static_cast<uint8_t>(x < 300 ? 17 : 0);
         return static_cast<uint8_t>((y % 2 == 0 ? x / 2 : x / 3) * 9);
       }},
      {"grey, one dot a line", 1, 270, false, [](int, int y) { return static_cast<uint8_t>(y / 3); }},
      {"grey, two dots a line", 2, 20, false, [](int x, int y) { return static_cast<uint8_t>(x == 0 ? y : 0); }},
      // 1 bit: bytes of noise, white lines 520 alike, bars.
      {"black and white", 2048, 900, true,
       [](int x, int y) {
         if (y < 520) return static_cast<uint8_t>(255);
         if (y < 700) return Noise(x, y, true);
         return static_cast<uint8_t>((x / 24) % 3 == 0 ? 0 : 255);
       }},
  };
  return cases;
}

class RasterEncoding : public testing::TestWithParam<EncodingCase> {};

TEST_P(RasterEncoding, IsLibcupsOwnEncodingAndReadsBack) {
  const EncodingCase& c = GetParam();
  const auto w = static_cast<size_t>(c.width);
  std::vector<uint32_t> pixels(w * static_cast<size_t>(c.height));
  const size_t bitStride = (w + 7) / 8;
  std::vector<uint8_t> bits(bitStride * static_cast<size_t>(c.height), 0);
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x) {
      const uint8_t level = c.dots(x, y);
      pixels[static_cast<size_t>(y) * w + static_cast<size_t>(x)] = level * 0x010101u;
      if (level == 0) bits[static_cast<size_t>(y) * bitStride + static_cast<size_t>(x) / 8] |= 0x80 >> (x % 8);
    }
  gdi::PrintedPage page;
  page.pixels = pixels.data();
  page.width = c.width;
  page.height = c.height;
  page.stride = w;
  page.physical = SIZE{c.width, c.height};
  page.dpiX = page.dpiY = 300;
  page.blackAndWhite = c.blackAndWhite;
  if (c.blackAndWhite) {
    page.blackBits = bits.data();
    page.blackBitsStride = bitStride;
  }

  // Two pages: the second follows the first's last line.
  std::vector<uint8_t> ours;
  auto writer = spool::MakePageWriter(spool::DocumentFormat::CupsRaster, [&](std::span<const uint8_t> bytes) {
    ours.insert(ours.end(), bytes.begin(), bytes.end());
    return true;
  });
  ASSERT_TRUE(writer->AddPage(page));
  ASSERT_TRUE(writer->AddPage(page));
  ASSERT_TRUE(writer->Finish());

  // libcups' reader: the header, and the dots as drawn.
  const fs::path file = fs::temp_directory_path() / ("tav_raster_encoding_" + std::to_string(::getpid()) + ".ras");
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(ours.data()),
                                              static_cast<std::streamsize>(ours.size()));
  std::vector<cups_page_header2_t> headers;
  const std::vector<print_test::GreyPage> read = print_test::ReadRasterPages(file.string(), &headers);
  fs::remove(file);
  ASSERT_EQ(read.size(), 2u);
  for (const print_test::GreyPage& p : read) {
    ASSERT_EQ(p.width, c.width);
    ASSERT_EQ(p.height, c.height);
    int wrong = 0;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) wrong += p.At(x, y) != c.dots(x, y);
    EXPECT_EQ(wrong, 0) << "dots read back unlike those drawn";
  }

  // libcups' writer given the same header and the lines the test drew.
  std::vector<uint8_t> theirs;
  cups_raster_t* raster = cupsRasterOpenIO(
      [](void* to, unsigned char* bytes, size_t length) -> ssize_t {
        auto* out = static_cast<std::vector<uint8_t>*>(to);
        out->insert(out->end(), bytes, bytes + length);
        return static_cast<ssize_t>(length);
      },
      &theirs, CUPS_RASTER_WRITE_COMPRESSED);
  ASSERT_NE(raster, nullptr);
  for (cups_page_header2_t& header : headers) {
    ASSERT_TRUE(cupsRasterWriteHeader2(raster, &header));
    std::vector<uint8_t> line(header.cupsBytesPerLine);
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        if (c.blackAndWhite) {
          if (x % 8 == 0) line[static_cast<size_t>(x) / 8] = 0;
          if (c.dots(x, y) == 0) line[static_cast<size_t>(x) / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        } else {
          line[static_cast<size_t>(x)] = c.dots(x, y);
        }
      }
      ASSERT_EQ(cupsRasterWritePixels(raster, line.data(), header.cupsBytesPerLine), header.cupsBytesPerLine);
    }
  }
  cupsRasterClose(raster);
  ASSERT_EQ(ours.size(), theirs.size());
  size_t firstDiffering = 0;
  while (firstDiffering < ours.size() && ours[firstDiffering] == theirs[firstDiffering]) ++firstDiffering;
  EXPECT_EQ(firstDiffering, ours.size()) << "the files differ from this byte on";
}

INSTANTIATE_TEST_SUITE_P(Pages, RasterEncoding, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<EncodingCase>& info) {
                           std::string name;
                           for (const char* s = info.param.name; *s; ++s)
                             if (std::isalnum(static_cast<unsigned char>(*s))) name += *s;
                           return name;
                         });

}  // namespace
