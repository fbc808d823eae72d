// The one check of a DIB header: a table of headers with what each is and
// where its parts lie, packed DIBs cut short, and the calls that read packed
// DIBs placing their rows where the header says.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

#include "platform/gdi/dib_header.h"
#include "platform/testing/test_canvas.h"
#include "platform/win.h"

namespace {

BITMAPINFOHEADER Header(LONG width, LONG height, WORD bits, DWORD compression = BI_RGB, DWORD used = 0) {
  BITMAPINFOHEADER h{};
  h.biSize = sizeof h;
  h.biWidth = width;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = bits;
  h.biCompression = compression;
  h.biClrUsed = used;
  return h;
}

struct HeaderCase {
  const char* why;
  BITMAPINFOHEADER header;
  UINT usage;
  bool taken;
  size_t colourTableAt = 0, colourCount = 0, bitsAt = 0, stride = 0, height = 0;
};

BITMAPINFOHEADER With(BITMAPINFOHEADER h, void (*change)(BITMAPINFOHEADER&)) {
  change(h);
  return h;
}

TEST(DibHeader, HeadersTable) {
  const HeaderCase cases[] = {
      {"1 bit, both colours by default", Header(9, 2, 1), DIB_RGB_COLORS, true, 40, 2, 48, 4, 2},
      {"4 bits listing 3 colours", Header(3, 1, 4, BI_RGB, 3), DIB_RGB_COLORS, true, 40, 3, 52, 4, 1},
      {"8 bits as palette indexes of 2 bytes", Header(5, 1, 8), DIB_PAL_COLORS, true, 40, 256, 552, 8, 1},
      {"16 bits with masks after the header", Header(3, 1, 16, BI_BITFIELDS), DIB_RGB_COLORS, true, 52, 0, 52, 8, 1},
      {"24 bits with an optional table of 2", Header(2, -3, 24, BI_RGB, 2), DIB_RGB_COLORS, true, 40, 2, 48, 8, 3},
      {"32 bits, masks inside a V5 header", With(Header(1, 1, 32, BI_BITFIELDS), [](BITMAPINFOHEADER& h) {
         h.biSize = 124;
       }), DIB_RGB_COLORS, true, 124, 0, 124, 4, 1},
      {"a core header is too short", With(Header(1, 1, 1), [](BITMAPINFOHEADER& h) { h.biSize = 12; }),
       DIB_RGB_COLORS, false},
      {"a header longer than V5", With(Header(1, 1, 1), [](BITMAPINFOHEADER& h) { h.biSize = 125; }), DIB_RGB_COLORS,
       false},
      {"no width", Header(0, 1, 8), DIB_RGB_COLORS, false},
      {"a negative width", Header(-4, 1, 8), DIB_RGB_COLORS, false},
      {"no height", Header(4, 0, 8), DIB_RGB_COLORS, false},
      {"the most negative height", Header(4, INT32_MIN, 8), DIB_RGB_COLORS, false},
      {"past the pixel limit", Header(1 << 14, 1 << 13, 1), DIB_RGB_COLORS, false},
      {"at the pixel limit", Header(1 << 13, -(1 << 13), 32), DIB_RGB_COLORS, true, 40, 0, 40, 1 << 15, 1 << 13},
      {"two planes", With(Header(1, 1, 8), [](BITMAPINFOHEADER& h) { h.biPlanes = 2; }), DIB_RGB_COLORS, false},
      {"2 bits", Header(1, 1, 2), DIB_RGB_COLORS, false},
      {"masks at 8 bits", Header(1, 1, 8, BI_BITFIELDS), DIB_RGB_COLORS, false},
      {"run-length coded", Header(1, 1, 8, BI_RLE8), DIB_RGB_COLORS, false},
      {"more colours than 4 bits index", Header(1, 1, 4, BI_RGB, 17), DIB_RGB_COLORS, false},
      {"a table past 256 at 24 bits", Header(1, 1, 24, BI_RGB, 257), DIB_RGB_COLORS, false},
      {"neither colours nor palette indexes", Header(1, 1, 8), 2, false},
  };
  for (const HeaderCase& c : cases) {
    const std::optional<DibLayout> dib = CheckDibHeader(c.header, c.usage);
    ASSERT_EQ(dib.has_value(), c.taken) << c.why;
    if (!dib) continue;
    EXPECT_EQ(dib->colourTableAt, c.colourTableAt) << c.why;
    EXPECT_EQ(dib->colourCount, c.colourCount) << c.why;
    EXPECT_EQ(dib->bitsAt, c.bitsAt) << c.why;
    EXPECT_EQ(dib->stride, c.stride) << c.why;
    EXPECT_EQ(static_cast<size_t>(dib->height), c.height) << c.why;
    EXPECT_EQ(dib->imageSize, c.stride * c.height) << c.why;
    EXPECT_EQ(dib->bottomUp, c.header.biHeight > 0) << c.why;
  }
}

// A packed DIB of the header, then `tail` bytes.
std::vector<BYTE> Packed(const BITMAPINFOHEADER& h, size_t tail) {
  std::vector<BYTE> bytes(sizeof h + tail, 0);
  std::memcpy(bytes.data(), &h, sizeof h);
  return bytes;
}

TEST(DibHeader, APackedDibHoldsItsTableAndRows) {
  // 8 bits, 3 colours, 5 pixels wide and 2 rows: 40 + 12 + 2 * 8 bytes.
  const BITMAPINFOHEADER h = Header(5, 2, 8, BI_RGB, 3);
  EXPECT_TRUE(ReadPackedDib(Packed(h, 12 + 16)).has_value());
  EXPECT_TRUE(ReadPackedDib(Packed(h, 12 + 16 + 7)).has_value()) << "bytes after the rows are left alone";
  EXPECT_FALSE(ReadPackedDib(Packed(h, 12 + 15)).has_value()) << "the last row cut short";
  EXPECT_TRUE(ReadDibHeader(Packed(h, 12)).has_value()) << "the header alone holds its table";
  EXPECT_FALSE(ReadDibHeader(Packed(h, 11)).has_value()) << "the table cut short";
  EXPECT_FALSE(ReadPackedDib(std::vector<BYTE>(39, 0)).has_value()) << "shorter than a header";
  // The header is read field by field, little-endian, whatever the alignment.
  std::vector<BYTE> shifted(1 + sizeof h + 12 + 16, 0);
  std::memcpy(shifted.data() + 1, &h, sizeof h);
  const std::optional<DibLayout> dib = ReadPackedDib(std::span(shifted).subspan(1));
  ASSERT_TRUE(dib.has_value());
  EXPECT_EQ(dib->width, 5);
  EXPECT_EQ(dib->colourCount, 3u);
}

// A pattern brush made from a packed DIB paints the DIB's own pixels: the
// rows start after the masks of a 32-bit BI_BITFIELDS header and after the
// optional colour table of a 24-bit one.
TEST(DibHeader, PatternBrushesFindTheRowsWhereTheHeaderSays) {
  constexpr COLORREF kLeft = RGB(200, 10, 10), kRight = RGB(10, 10, 200);
  struct BrushCase {
    const char* why;
    BITMAPINFOHEADER header;
    std::vector<uint32_t> before;  // masks or colours between header and rows
  };
  const BrushCase cases[] = {
      {"32 bits with masks", Header(8, -8, 32, BI_BITFIELDS), {0xFF0000, 0x00FF00, 0x0000FF}},
      {"32 bits listing two colours", Header(8, -8, 32, BI_RGB, 2), {0x00FF00, 0x00FF00}},
      {"32 bits, nothing between", Header(8, -8, 32), {}},
  };
  for (const BrushCase& c : cases) {
    std::vector<uint32_t> packed(sizeof(BITMAPINFOHEADER) / 4);
    std::memcpy(packed.data(), &c.header, sizeof c.header);
    packed.insert(packed.end(), c.before.begin(), c.before.end());
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        const COLORREF colour = x < 4 ? kLeft : kRight;
        packed.push_back((uint32_t{GetRValue(colour)} << 16) | (GetGValue(colour) << 8) | GetBValue(colour));
      }
    HBRUSH brush = CreateDIBPatternBrushPt(packed.data(), DIB_RGB_COLORS);
    ASSERT_NE(brush, nullptr) << c.why;
    tavtest::TestCanvas canvas(16, 8);
    const RECT all{0, 0, 16, 8};
    FillRect(canvas.dc(), &all, brush);
    DeleteObject(brush);
    for (int x : {0, 3, 8, 11}) EXPECT_EQ(canvas.Device(x, 2), kLeft) << c.why << " at x " << x;
    for (int x : {4, 7, 12, 15}) EXPECT_EQ(canvas.Device(x, 2), kRight) << c.why << " at x " << x;
  }
}

}  // namespace
