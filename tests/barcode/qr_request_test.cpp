// QR Code and Data Matrix through kvoBCode: sizes written back, the library's
// bitmap decoded by zxing, and the refusals that leave no bitmap.
#include <gtest/gtest.h>

#include <zlib.h>

#include "platform/resource/resource.h"
#include "tests/barcode/kalvo_request.h"

namespace {

using S = kalvo::Symbology;

using kalvo_test::Request;

// Limits the zxing reader to the one format under test.
ZXing::DecodeHints Hints(ZXing::BarcodeFormat format) {
  ZXing::DecodeHints hints;
  hints.setFormats(format);
  return hints;
}

// Sets the module size and error-correction level on top of what `Request` sets.
struct QrRequest : Request {
  QrRequest(const std::string& data, int level, int module) : Request(S::QrCode, 0, data) {
    code.moduleSize2D = static_cast<uint16_t>(module);
    code.qrLevel = static_cast<uint16_t>(level);
  }
};

// 84 is a version 1 symbol, 21 modules wide, at 4 pixels per module. The bitmap is 88 wide, 84
// plus `padRight`, a multiple of 8.
TEST(QrThroughKvoBCode, NumericVersionOneSizesAndBitmap) {
  QrRequest r("01234567", 0, 4);
  ASSERT_EQ(kvoBCode(0, &r.code, 0), 0);
  EXPECT_EQ(r.code.width, 84);
  EXPECT_EQ(r.code.height, 84);
  EXPECT_EQ(r.code.barHeight, 84);
  EXPECT_EQ(r.code.quietZone, 8);
  EXPECT_EQ(r.code.rowHeight2D, 4);
  EXPECT_EQ(r.code.padRight, 4);
  ASSERT_NE(r.code.bitmap, nullptr);
  const kalvo_test::Grey grey = kalvo_test::TakeBitmap(r.code);
  EXPECT_EQ(grey.width, 88);
  EXPECT_EQ(grey.height, 84);
  const ZXing::Result result = kalvo_test::Decode(grey, 16, Hints(ZXing::BarcodeFormat::QRCode));
  ASSERT_TRUE(result.isValid());
  EXPECT_EQ(kalvo_test::BytesOf(result), "01234567");
}

// The last case passes level 7, outside 0 to 3, and still expects a symbol that reads back.
TEST(QrThroughKvoBCode, ContentsAndLevelsDecode) {
  struct Case { std::string data; int level; };
  for (const Case& c : std::vector<Case>{{"HELLO WORLD 50%", 1}, {"Hello, world", 2}, {"C:\\TEMP\\\xE9", 3},
                                         {std::string(500, '7'), 7}}) {
    QrRequest r(c.data, c.level, 3);
    ASSERT_EQ(kvoBCode(0, &r.code, 0), 0) << c.data;
    const ZXing::Result result =
        kalvo_test::Decode(kalvo_test::TakeBitmap(r.code), 12, Hints(ZXing::BarcodeFormat::QRCode));
    ASSERT_TRUE(result.isValid()) << c.data;
    EXPECT_EQ(kalvo_test::BytesOf(result), c.data);
  }
}

// The reported width of 63 is 21 modules of 3 pixels at 200 dpi. Doubling to 400 dpi gives 126
// pixels, and the bitmap width is padded from 126 to 128.
TEST(QrThroughKvoBCode, ScaledToTheTargetResolution) {
  QrRequest r("SCALED", 0, 3);
  r.code.resolution = 200;
  r.code.targetResolution = 400;
  ASSERT_EQ(kvoBCode(0, &r.code, 0), 0);
  EXPECT_EQ(r.code.width, 63);
  const kalvo_test::Grey grey = kalvo_test::TakeBitmap(r.code);
  EXPECT_EQ(grey.height, 126);
  EXPECT_EQ(grey.width, 128);
  EXPECT_TRUE(kalvo_test::Decode(grey, 16, Hints(ZXing::BarcodeFormat::QRCode)).isValid());
}

// A third argument of 1 only measures: the width is 21 modules of 2 pixels, and no bitmap is made.
TEST(QrThroughKvoBCode, MeasureOnlyDrawsNothing) {
  QrRequest r("01234567", 0, 2);
  ASSERT_EQ(kvoBCode(0, &r.code, 1), 0);
  EXPECT_EQ(r.code.width, 42);
  EXPECT_EQ(r.code.bitmap, nullptr);
}

// Measuring skips placing and masking the modules: every size it writes
// back is the drawn symbol's, at each level, from version 1 to 40 and past
// it (where both refuse the data alike).
TEST(QrThroughKvoBCode, MeasureOnlyWritesTheDrawnSymbolsSizes) {
  for (int level = 0; level <= 3; ++level) {
    // Each data string repeats one digit, the length's last, so 154 gives 154 '4's. The lengths
    // run far enough that the largest are refused by both calls.
    for (const size_t length : {1u, 17u, 33u, 60u, 154u, 500u, 1273u, 2953u, 2954u, 7090u}) {
      const std::string data(length, static_cast<char>('0' + length % 10));
      QrRequest measured(data, level, 3), drawn(data, level, 3);
      const int measure = kvoBCode(0, &measured.code, 1), draw = kvoBCode(0, &drawn.code, 0);
      EXPECT_EQ(measure, draw) << level << ' ' << length;
      EXPECT_EQ(measured.code.width, drawn.code.width) << level << ' ' << length;
      EXPECT_EQ(measured.code.height, drawn.code.height) << level << ' ' << length;
      EXPECT_EQ(measured.code.barHeight, drawn.code.barHeight) << level << ' ' << length;
      EXPECT_EQ(measured.code.quietZone, drawn.code.quietZone) << level << ' ' << length;
      EXPECT_EQ(measured.code.rowHeight2D, drawn.code.rowHeight2D) << level << ' ' << length;
      EXPECT_EQ(measured.code.bitmap, nullptr);
    }
  }
}

// Here a refusal returns -1 and leaves the width at 0.
TEST(QrThroughKvoBCode, TooLongForVersion40LeavesNoBitmap) {
  QrRequest r(std::string(2954, 'x'), 1, 1);
  EXPECT_EQ(kvoBCode(0, &r.code, 0), -1);
  EXPECT_EQ(r.code.bitmap, nullptr);
  EXPECT_EQ(r.code.width, 0);
}

// The QR Code tables are "TEXT" resources of the library: placement tables
// compressed, remainder tables raw.
TEST(QrThroughKvoBCode, TablesAreResourcesOfTheLibrary) {
  const HMODULE library = ModuleFromAddress(reinterpret_cast<const void*>(&kvoBCode));
  struct Case { int id; uLongf inflated; bool compressed; };
  // Version 1: 26 codewords, 208 bit positions; version 40: 3,706 codewords; one block per level
  // at version 1, 81 at 40-H.
  for (const Case& c : std::vector<Case>{{9001, 3 * 208 + 31 + 1, true},
                                         {9240, 3 * 29648 + 31 + 81, true},
                                         {8007, 256 * 7, false},
                                         {8030, 256 * 30, false},
                                         {8068, 256 * 68, false}}) {
    HRSRC resource = FindResourceA(library, MAKEINTRESOURCEA(static_cast<WORD>(c.id)), "TEXT");
    ASSERT_NE(resource, nullptr) << c.id;
    const auto* bytes = static_cast<const Bytef*>(LockResource(LoadResource(library, resource)));
    const DWORD size = SizeofResource(library, resource);
    if (!c.compressed) {
      EXPECT_EQ(size, c.inflated) << c.id;
      continue;
    }
    // 92,160 bytes is larger than the biggest expected table; `uncompress` writes the real length
    // back into `outSize`.
    std::vector<Bytef> out(92160);
    uLongf outSize = out.size();
    ASSERT_EQ(uncompress(out.data(), &outSize, bytes, size), Z_OK) << c.id;
    EXPECT_EQ(outSize, c.inflated) << c.id;
  }
  // No table may exist under this id.
  EXPECT_EQ(FindResourceA(library, MAKEINTRESOURCEA(9041), "TEXT"), nullptr);
}

struct DataMatrixRequest : Request {
  DataMatrixRequest(const std::string& data, int rows, int columns, int module) : Request(S::DataMatrix, 0, data) {
    code.moduleSize2D = static_cast<uint16_t>(module);
    code.symbolRows = static_cast<int16_t>(rows);
    code.symbolColumns = static_cast<int16_t>(columns);
  }
};

TEST(DataMatrixThroughKvoBCode, SizesAndBitmap) {
  struct Case { std::string data; int rows, columns; int outRows, outColumns; };
  // A size of 0 x 0 lets the library pick the size. The 13 x 13 request comes back as 12 x 12, and
  // the width and height are the module count times 4 pixels.
  for (const Case& c : std::vector<Case>{{"123456", 0, 0, 10, 10},
                                         {"ABCDEFGHIJ", 16, 16, 16, 16},
                                         {"!!!!!!!!!!", 0, 0, 16, 16},  // ten ASCII codewords
                                         {"ABCD", 8, 18, 8, 18},
                                         {"ABCD", 13, 13, 12, 12}}) {
    DataMatrixRequest r(c.data, c.rows, c.columns, 4);
    ASSERT_EQ(kvoBCode(0, &r.code, 0), 0) << c.data;
    EXPECT_EQ(r.code.symbolRows, c.outRows) << c.data;
    EXPECT_EQ(r.code.symbolColumns, c.outColumns) << c.data;
    EXPECT_EQ(r.code.width, 4 * c.outColumns);
    EXPECT_EQ(r.code.height, 4 * c.outRows);
    EXPECT_EQ(r.code.quietZone, 8);
    EXPECT_EQ(r.code.errorCode, 0);
    const ZXing::Result result =
        kalvo_test::Decode(kalvo_test::TakeBitmap(r.code), 8, Hints(ZXing::BarcodeFormat::DataMatrix));
    ASSERT_TRUE(result.isValid()) << c.data;
    EXPECT_EQ(kalvo_test::BytesOf(result), c.data);
  }
}

TEST(DataMatrixThroughKvoBCode, RefusalsLeaveNoBitmap) {
  struct Case { std::string data; int rows, columns; int result; };
  // The empty and 3001-character inputs return 102, and the other two return 0. All four leave no
  // bitmap and `errorCode` at 0.
  for (const Case& c : std::vector<Case>{{"", 0, 0, 102},                      // common validation
                                         {std::string(3001, 'A'), 0, 0, 102},
                                         {std::string(1600, '\x01'), 0, 0, 0},  // fits no symbol
                                         {"ABCDEFGHIJKLMNOP", 10, 10, 0}}) {   // not the requested one
    DataMatrixRequest r(c.data, c.rows, c.columns, 2);
    EXPECT_EQ(kvoBCode(0, &r.code, 0), c.result) << c.data.size();
    EXPECT_EQ(r.code.bitmap, nullptr);
    EXPECT_EQ(r.code.errorCode, 0);
  }
}

TEST(DataMatrixThroughKvoBCode, DimensionExports) {
  // In the sampled entries, square sizes run up to index 23 and rectangles follow from 24. Index
  // 30, one past the count, and -1 both give (0, 0).
  EXPECT_EQ(GetDatamatrixDimensionsCount(), 30);
  struct Case { int n; LONG x, y; };
  for (const Case& c : std::vector<Case>{{0, 10, 10}, {3, 16, 16}, {9, 32, 32}, {23, 144, 144}, {24, 18, 8},
                                         {25, 32, 8}, {29, 48, 16}, {30, 0, 0}, {-1, 0, 0}}) {
    const POINT p = GetDatamatrixNthDimension(c.n);
    EXPECT_EQ(p.x, c.x) << c.n;
    EXPECT_EQ(p.y, c.y) << c.n;
  }
}

}  // namespace
