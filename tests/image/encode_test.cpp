// Encoders: file layouts checked byte by byte, and every format read back by
// independent tools (ImageMagick's convert and netpbm) to the same pixels.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>

#include <sys/resource.h>
#include <zlib.h>

#include "image/bitmap/pltextexception.h"
#include "image/encode/plbmpencoder.h"
#include "image/encode/pljpegencoder.h"
#include "image/encode/plpngencoder.h"
#include "image/encode/pltiffencoder.h"
#include "image/io/plmemsink.h"
#include "tests/image/bitmap_test_util.h"
#include "tests/image/decode_test_util.h"

using imgtest::Px;

namespace {

uint32_t LE32(const std::vector<PLBYTE>& d, size_t at) {
  return uint32_t(d[at]) | uint32_t(d[at + 1]) << 8 | uint32_t(d[at + 2]) << 16 | uint32_t(d[at + 3]) << 24;
}
uint32_t BE32(const std::vector<PLBYTE>& d, size_t at) {
  return uint32_t(d[at]) << 24 | uint32_t(d[at + 1]) << 16 | uint32_t(d[at + 2]) << 8 | uint32_t(d[at + 3]);
}

// Opens a memory sink with initial size 0, so it must grow to hold the whole file. The result is
// only EXPECTed, so the bytes come back even when SaveBmp reports a failure, and the caller's own
// checks then fail on them.
std::vector<PLBYTE> Encode(PLPicEncoder& encoder, PLBmp* bmp) {
  PLMemSink sink;
  sink.Open("mem", 0);
  EXPECT_EQ(encoder.SaveBmp(bmp, &sink), 1);
  return sink.TakeData();
}

// Only convert and pngtopnm are probed. identify, ppmtoppm and the other netpbm converters are
// taken to come with them. std::system returns 0 only when both lookups succeed.
bool ToolsAvailable() {
  return std::system("command -v convert >/dev/null 2>&1 && command -v pngtopnm >/dev/null 2>&1") == 0;
}

using dectest::RunCommand;

// Pixels of a decoded picture as red, green, blue, alpha.
struct Decoded {
  int width = 0, height = 0;
  std::vector<PLPixel32> pixels;
};

// ImageMagick: the file as raw 8-bit RGBA, with its size from identify.
Decoded ReadWithImageMagick(const std::string& path) {
  Decoded d;
  // identify prints "w h". If it fails, the parse below fails and both sizes stay 0, which the
  // callers' size checks catch.
  std::vector<PLBYTE> size = RunCommand("identify -format '%w %h' '" + path + "' 2>/dev/null");
  std::istringstream(std::string(size.begin(), size.end())) >> d.width >> d.height;
  // rgba:- writes four bytes per pixel, rows top to bottom. The loop below drops a trailing
  // partial pixel.
  std::vector<PLBYTE> raw = RunCommand("convert '" + path + "' -depth 8 rgba:- 2>/dev/null");
  for (size_t i = 0; i + 3 < raw.size(); i += 4) d.pixels.push_back(Px(raw[i], raw[i + 1], raw[i + 2], raw[i + 3]));
  return d;
}

// netpbm: the format's converter to PNM, then ppmtoppm for a binary PPM.
Decoded ReadWithNetpbm(const std::string& path, const std::string& tool) {
  Decoded d;
  // ppmtoppm turns whatever PNM the converter wrote (a PBM for 1-bit files, for instance) into one
  // PPM form, so a single parser serves every format.
  std::vector<PLBYTE> ppm = RunCommand(tool + " '" + path + "' 2>/dev/null | ppmtoppm 2>/dev/null");
  std::string text(ppm.begin(), ppm.end());
  std::istringstream in(text);
  std::string magic;
  int maxval = 0;
  in >> magic >> d.width >> d.height >> maxval;
  // Only a binary PPM with maxval 255 is read. Anything else returns no pixels, and the pixel
  // comparison then fails.
  if (magic != "P6" || maxval != 255) return d;
  // After maxval is read, tellg points at the single whitespace byte that ends the header, so the
  // samples start one byte later.
  size_t at = size_t(in.tellg()) + 1;
  // Stops at width × height pixels or when fewer than three bytes remain, whichever comes first.
  for (size_t i = at; i + 2 < ppm.size() + 0 && d.pixels.size() < size_t(d.width * d.height); i += 3)
    d.pixels.push_back(Px(ppm[i], ppm[i + 1], ppm[i + 2], 255));
  return d;
}

// The colour every pixel of a bitmap stands for.
std::vector<PLPixel32> Expected(const PLBmp& bmp) {
  // Widening to 32 bits resolves palette indices to colours, so every depth is compared as RGBA.
  PLAnyBmp wide;
  wide.CreateCopy(bmp, 32);
  std::vector<PLPixel32> out;
  for (int y = 0; y < wide.GetHeight(); ++y)
    for (int x = 0; x < wide.GetWidth(); ++x) {
      PLPixel32 p = wide.GetLineArray32()[y][x];
      // Without an alpha channel, both decoders report 255, so the copy's alpha byte is overridden
      // rather than trusted.
      if (!bmp.HasAlpha()) p.a = 255;
      out.push_back(p);
    }
  return out;
}

// 7 x 5 test pictures at every depth.
std::unique_ptr<PLAnyBmp> Picture32(bool alpha = false) {
  // Red is x·36 (0..216), green is y·60 (0..240), and blue is (x·y·23) mod 256; for x=6, y=4 that
  // is 552 mod 256 = 40. Alpha is 10..170 by row when asked for.
  std::vector<PLPixel32> p;
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) p.push_back(Px(x * 36, y * 60, (x * y * 23) % 256, alpha ? 40 * y + 10 : 255));
  return imgtest::Make32(7, 5, p, alpha);
}

std::unique_ptr<PLAnyBmp> Picture24() {
  auto src = Picture32();
  auto bmp = std::make_unique<PLAnyBmp>();
  bmp->CreateCopy(*src, 24);
  return bmp;
}

std::unique_ptr<PLAnyBmp> Picture8() {
  // The 35 indices (i·53) mod 256 run up to 34·53 = 1802 → 10. The palette is filled for all 256
  // entries, so any index has a defined colour.
  std::vector<int> idx;
  for (int i = 0; i < 35; ++i) idx.push_back((i * 53) % 256);
  auto bmp = imgtest::Make8(7, 5, idx, false);
  // Entry i is red i, green 255−i, blue i·7 cut to a byte. Entry 3 is therefore (3, 252, 21),
  // which PaletteDepthsAndPadding reads back.
  for (int i = 0; i < 256; ++i) bmp->SetPaletteEntry(PLBYTE(i), PLBYTE(i), PLBYTE(255 - i), PLBYTE(i * 7), 255);
  return bmp;
}

// A 1-bit picture with the given two colours.
std::unique_ptr<PLAnyBmp> Picture1(PLPixel32 zero, PLPixel32 one) {
  std::vector<int> bits;
  // A fixed irregular bit pattern, so both palette entries occur and no byte of a row is uniform.
  for (int i = 0; i < 35; ++i) bits.push_back((i * i + i / 3) % 3 == 0);
  auto bmp = imgtest::Make1(7, 5, bits);
  bmp->SetPaletteEntry(0, zero.r, zero.g, zero.b, 255);
  bmp->SetPaletteEntry(1, one.r, one.g, one.b, 255);
  return bmp;
}

struct PictureCase {
  const char* name;
  std::function<std::unique_ptr<PLAnyBmp>()> make;
};
const PictureCase kPictures[] = {
    {"1-bit black-white", [] { return Picture1(Px(0, 0, 0), Px(255, 255, 255)); }},
    {"1-bit white-black", [] { return Picture1(Px(255, 255, 255), Px(0, 0, 0)); }},
    {"1-bit red-blue", [] { return Picture1(Px(200, 0, 0), Px(0, 0, 150)); }},
    {"8-bit palette", [] { return Picture8(); }},
    {"24-bit", [] { return Picture24(); }},
    {"32-bit", [] { return Picture32(); }},
};

// A PNG encoder at zlib level 2 whose every row has the given filter.
std::unique_ptr<PLPicEncoder> PngWithRowFilter(PLPNGEncoder::RowFilter filter) {
  auto png = std::make_unique<PLPNGEncoder>();
  png->SetCompressionLevel(2);
  png->SetRowFilter(filter);
  return png;
}

struct FormatCase {
  const char* name;
  const char* extension;
  const char* netpbmTool;
  std::function<std::unique_ptr<PLPicEncoder>()> make;
};
// The failure tests below reuse only the first three entries (BMP and two PNGs). netpbmTool names
// the per-format converter that ReadWithNetpbm pipes through.
const FormatCase kLosslessFormats[] = {
    {"BMP", "bmp", "bmptopnm", [] { return std::unique_ptr<PLPicEncoder>(new PLBmpEncoder); }},
    {"PNG", "png", "pngtopnm", [] { return std::unique_ptr<PLPicEncoder>(new PLPNGEncoder); }},
    {"PNG, rows unfiltered", "png", "pngtopnm", [] { return PngWithRowFilter(PLPNGEncoder::RowFilter::kNone); }},
    {"PNG, rows by the left", "png", "pngtopnm", [] { return PngWithRowFilter(PLPNGEncoder::RowFilter::kSub); }},
    {"PNG, rows by the row above", "png", "pngtopnm", [] { return PngWithRowFilter(PLPNGEncoder::RowFilter::kUp); }},
    {"TIFF", "tif", "tifftopnm", [] { return std::unique_ptr<PLPicEncoder>(new PLTIFFEncoder); }},
};

TEST(EncodeRoundTripTest, LosslessFormatsReadBackExactly) {
  if (!ToolsAvailable()) GTEST_SKIP() << "ImageMagick or netpbm missing (scripts/install-deps.sh)";
  imgtest::TempFolder dir;
  // Every format is paired with every picture. The one file per extension in the temporary folder
  // is overwritten by each pair.
  for (const FormatCase& format : kLosslessFormats)
    for (const PictureCase& picture : kPictures) {
      SCOPED_TRACE(std::string(format.name) + " " + picture.name);
      auto bmp = picture.make();
      std::string path = dir.File(std::string("pic.") + format.extension);
      // ASSERT ends the whole test at the first encoder that reports failure, since the decoders
      // would read a stale or absent file.
      ASSERT_EQ(format.make()->MakeFileFromBmp(path.c_str(), bmp.get()), 1);
      std::vector<PLPixel32> expected = Expected(*bmp);
      Decoded magick = ReadWithImageMagick(path);
      EXPECT_EQ(magick.width, 7);
      EXPECT_EQ(magick.height, 5);
      EXPECT_EQ(magick.pixels, expected);
      Decoded netpbm = ReadWithNetpbm(path, format.netpbmTool);
      EXPECT_EQ(netpbm.width, 7);
      EXPECT_EQ(netpbm.height, 5);
      EXPECT_EQ(netpbm.pixels, expected);
    }
}

// Each row of the image data starts with its filter's number: the one asked
// for on every row (the data inflated by zlib, apart from libpng).
TEST(PngLayoutTest, EveryRowHasTheFilterAskedFor) {
  struct Case {
    PLPNGEncoder::RowFilter filter;
    int number;
  };
  const Case cases[] = {{PLPNGEncoder::RowFilter::kNone, 0},
                        {PLPNGEncoder::RowFilter::kSub, 1},
                        {PLPNGEncoder::RowFilter::kUp, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    auto bmp = Picture32();
    auto encoder = PngWithRowFilter(c.filter);
    std::vector<PLBYTE> f = Encode(*encoder, bmp.get());
    // The IDAT chunks' data, joined.
    std::vector<PLBYTE> packed;
    // The walk skips the 8-byte signature. Each chunk is length (4), type (4), data and CRC (4),
    // hence the step of 12 + length. It stops when fewer than 12 bytes remain.
    for (size_t at = 8; at + 12 <= f.size();) {
      const uint32_t length = BE32(f, at);
      if (std::string(f.begin() + static_cast<ptrdiff_t>(at) + 4, f.begin() + static_cast<ptrdiff_t>(at) + 8) == "IDAT")
        packed.insert(packed.end(), f.begin() + static_cast<ptrdiff_t>(at) + 8,
                      f.begin() + static_cast<ptrdiff_t>(at + 8 + length));
      at += 12 + length;
    }
    // One filter byte plus 7 pixels of 3 bytes. This holds because a 32-bit picture without alpha
    // is written as RGB (colour type 2, checked in ColourTypesAndResolution), giving 22 × 5 = 110
    // bytes.
    const size_t rowBytes = 1 + 7 * 3;
    std::vector<PLBYTE> rows(rowBytes * 5);
    uLongf size = static_cast<uLongf>(rows.size());
    // uncompress fails if the data inflates to more than the buffer; the size check below catches
    // less.
    ASSERT_EQ(uncompress(rows.data(), &size, packed.data(), static_cast<uLong>(packed.size())), Z_OK);
    ASSERT_EQ(size, rows.size());
    for (size_t y = 0; y < 5; ++y) EXPECT_EQ(rows[y * rowBytes], c.number) << "row " << y;
  }
}

// ImageMagick only, because the netpbm path drops alpha and sets it to 255.
TEST(EncodeRoundTripTest, PngKeepsAlpha) {
  if (!ToolsAvailable()) GTEST_SKIP() << "ImageMagick missing";
  imgtest::TempFolder dir;
  auto bmp = Picture32(true);
  std::string path = dir.File("alpha.png");
  ASSERT_EQ(PLPNGEncoder().MakeFileFromBmp(path.c_str(), bmp.get()), 1);
  EXPECT_EQ(ReadWithImageMagick(path).pixels, Expected(*bmp));
}

// A smooth 48 x 32 picture: JPEG at quality 95 comes back within 5 levels
// of every channel and 0.62 on average, held to 6 and 1.
TEST(EncodeRoundTripTest, JpegWithinTolerance) {
  if (!ToolsAvailable()) GTEST_SKIP() << "ImageMagick or netpbm missing";
  imgtest::TempFolder dir;
  std::vector<PLPixel32> p;
  // Red 40..181, green 60..184 and blue 200 down to 123 change by a few levels per pixel, which
  // keeps JPEG error small.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 48; ++x) p.push_back(Px(40 + x * 3, 60 + y * 4, 200 - x - y));
  auto bmp32 = imgtest::Make32(48, 32, p);
  PLAnyBmp bmp24;
  bmp24.CreateCopy(*bmp32, 24);
  // Both depths go to the same file name, each run overwriting the last.
  PLBmp* inputs[] = {bmp32.get(), &bmp24};
  for (PLBmp* bmp : inputs) {
    SCOPED_TRACE(bmp->GetBitsPerPixel());
    std::string path = dir.File("smooth.jpg");
    PLJPEGEncoder encoder;
    encoder.SetQuality(95);
    ASSERT_EQ(encoder.MakeFileFromBmp(path.c_str(), bmp), 1);
    std::vector<PLPixel32> expected = Expected(*bmp);
    for (const Decoded& got : {ReadWithImageMagick(path), ReadWithNetpbm(path, "jpegtopnm")}) {
      ASSERT_EQ(got.width, 48);
      ASSERT_EQ(got.height, 32);
      ASSERT_EQ(got.pixels.size(), expected.size());
      int worst = 0;
      long total = 0;
      for (size_t i = 0; i < expected.size(); ++i) {
        // Only the colour channels are compared; JPEG carries no alpha.
        int d[3] = {std::abs(got.pixels[i].r - expected[i].r), std::abs(got.pixels[i].g - expected[i].g),
                    std::abs(got.pixels[i].b - expected[i].b)};
        for (int v : d) {
          worst = std::max(worst, v);
          total += v;
        }
      }
      EXPECT_LE(worst, 6);
      // Mean absolute error over all three channels of every pixel.
      EXPECT_LE(double(total) / (3.0 * double(expected.size())), 1.0);
    }
  }
}

TEST(EncodeRoundTripTest, JpegOfOneBitPicture) {
  if (!ToolsAvailable()) GTEST_SKIP() << "ImageMagick missing";
  imgtest::TempFolder dir;
  auto bmp = imgtest::Make1(16, 16, std::vector<int>(256, 1));  // all white
  std::string path = dir.File("white.jpg");
  ASSERT_EQ(PLJPEGEncoder().MakeFileFromBmp(path.c_str(), bmp.get()), 1);
  // Each channel must average at least 250, i.e. 3·250 summed, allowing for slight JPEG error.
  for (const PLPixel32& px : ReadWithImageMagick(path).pixels) ASSERT_GE(px.r + px.g + px.b, 3 * 250);
}

TEST(BmpLayoutTest, ThirtyTwoBitRowsAsTwentyFour) {
  auto bmp = imgtest::Make32(3, 2, {Px(1, 2, 3), Px(4, 5, 6), Px(7, 8, 9), Px(10, 11, 12), Px(13, 14, 15), Px(16, 17, 18)});
  bmp->SetResolution(PLPoint{300, 96});
  PLBmpEncoder encoder;
  std::vector<PLBYTE> f = Encode(encoder, bmp.get());
  // 14-byte file header + 40-byte info header + 2 rows of 3·3 = 9 bytes padded to 12 gives 78. No
  // palette, so the pixels start at 54.
  ASSERT_EQ(f.size(), 78u);
  EXPECT_EQ(f[0], 'B');
  EXPECT_EQ(f[1], 'M');
  EXPECT_EQ(LE32(f, 2), 78u);
  EXPECT_EQ(LE32(f, 10), 54u);
  EXPECT_EQ(LE32(f, 14), 40u);
  // Width 3 and a positive height 2, so rows are stored bottom up. Then 1 plane at 26 and 24 bits
  // at 28, even though the source is 32-bit.
  EXPECT_EQ(LE32(f, 18), 3u);
  EXPECT_EQ(LE32(f, 22), 2u);
  EXPECT_EQ(f[26] | f[27] << 8, 1);
  EXPECT_EQ(f[28] | f[29] << 8, 24);
  // Resolution is stored in pixels per metre, rounded.
  EXPECT_EQ(LE32(f, 38), 11811u);  // 300 x 39.37 + 0.5
  EXPECT_EQ(LE32(f, 42), 3780u);   // 96 x 39.37 + 0.5
  // Bottom row first: blue, green, red, then the pad bytes 0x20 0 0.
  std::vector<PLBYTE> firstRow(f.begin() + 54, f.begin() + 66);
  EXPECT_EQ(firstRow, (std::vector<PLBYTE>{12, 11, 10, 15, 14, 13, 18, 17, 16, 0x20, 0, 0}));
}

TEST(BmpLayoutTest, PaletteDepthsAndPadding) {
  auto bmp8 = Picture8();
  PLBmpEncoder encoder;
  std::vector<PLBYTE> f = Encode(encoder, bmp8.get());
  // Pixels start after 14 + 40 + 256 palette entries of 4 bytes = 1078. Each 7-byte row is padded
  // to 8, over 5 rows.
  EXPECT_EQ(LE32(f, 10), 1078u);
  EXPECT_EQ(f.size(), 1078u + 8 * 5);
  EXPECT_EQ(f[54 + 4 * 3 + 0], 21);  // entry 3: blue 21, green 252, red 3
  EXPECT_EQ(f[54 + 4 * 3 + 1], 252);
  EXPECT_EQ(f[54 + 4 * 3 + 2], 3);
  EXPECT_EQ(f[1078 + 7], 0);  // the row's pad byte
  auto bmp1 = imgtest::Make1(9, 2, std::vector<int>(18, 1));
  f = Encode(encoder, bmp1.get());
  // 54 + a two-entry palette of 8 bytes = 62. Nine 1-bit pixels need 2 bytes, padded to 4 per row.
  EXPECT_EQ(LE32(f, 10), 62u);
  EXPECT_EQ(f.size(), 62u + 4 * 2);
  // All ones: the first byte is full and the ninth pixel is the high bit of the second byte
  // (0x80), then padding.
  EXPECT_EQ((std::vector<PLBYTE>(f.begin() + 62, f.begin() + 66)), (std::vector<PLBYTE>{0xFF, 0x80, 0, 0}));
}

TEST(PngLayoutTest, ColourTypesAndResolution) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<PLAnyBmp>()> make;
    int depth, colourType;
  };
  const Case cases[] = {
      {"32-bit", [] { return Picture32(); }, 8, 2},
      {"32-bit alpha", [] { return Picture32(true); }, 8, 6},
      {"24-bit", [] { return Picture24(); }, 8, 2},
      {"8-bit", [] { return Picture8(); }, 8, 3},
      {"1-bit black-white", [] { return Picture1(Px(0, 0, 0), Px(255, 255, 255)); }, 1, 0},
      {"1-bit red-blue", [] { return Picture1(Px(200, 0, 0), Px(0, 0, 150)); }, 1, 3},
  };
  for (const Case& c : cases) {
    auto bmp = c.make();
    bmp->SetResolution(PLPoint{300, 300});
    PLPNGEncoder encoder;
    std::vector<PLBYTE> f = Encode(encoder, bmp.get());
    // 8 signature bytes + a 25-byte IHDR chunk = 33, so the bytes at 24 and 25 exist.
    ASSERT_GT(f.size(), 33u);
    EXPECT_EQ(std::string(f.begin() + 12, f.begin() + 16), "IHDR") << c.name;
    // IHDR data starts at 16; after width and height (4 bytes each) come bit depth at 24 and
    // colour type at 25. The expected colour types are 0 grey, 2 RGB, 3 palette and 6 RGBA. A
    // black-white palette is written as grey; other two-colour palettes stay paletted.
    EXPECT_EQ(f[24], c.depth) << c.name;
    EXPECT_EQ(f[25], c.colourType) << c.name;
    std::string text(f.begin(), f.end());
    size_t phys = text.find("pHYs");
    ASSERT_NE(phys, std::string::npos) << c.name;
    // phys points at the chunk type, so its data (x pixels per unit) starts 4 bytes later. The
    // unit byte is at phys + 12, where 1 means metre.
    EXPECT_EQ(BE32(f, phys + 4), 11810u) << c.name;  // 300 x 39.37, truncated
    EXPECT_EQ(f[phys + 12], 1) << c.name;
  }
}

TEST(TiffLayoutTest, OneBitPhotometricAndColourMap) {
  if (!ToolsAvailable()) GTEST_SKIP() << "ImageMagick missing";
  imgtest::TempFolder dir;
  struct Case {
    std::function<std::unique_ptr<PLAnyBmp>()> make;
    const char* photometric;
  };
  const Case cases[] = {
      {[] { return Picture1(Px(0, 0, 0), Px(255, 255, 255)); }, "min-is-black"},
      {[] { return Picture1(Px(255, 255, 255), Px(0, 0, 0)); }, "min-is-white"},
      {[] { return Picture1(Px(200, 0, 0), Px(0, 0, 150)); }, "palette"},
      {[] { return Picture8(); }, "palette"},
      {[] { return Picture32(); }, "RGB"},
  };
  for (const Case& c : cases) {
    std::string path = dir.File("p.tif");
    ASSERT_EQ(PLTIFFEncoder().MakeFileFromBmp(path.c_str(), c.make().get()), 1);
    std::vector<PLBYTE> out = RunCommand("identify -format '%[tiff:photometric]' '" + path + "' 2>/dev/null");
    EXPECT_EQ(std::string(out.begin(), out.end()), c.photometric);
  }
}

TEST(EncoderTest, InitialSinkSize) {
  // Overrides the reported memory use, so the sizing rule can be probed without allocating that
  // much.
  class Sized : public PLAnyBmp {
   public:
    explicit Sized(long used) : used_(used) {}
    long GetMemoryUsed() override { return used_; }

   private:
    long used_;
  };
  struct Case {
    long used;
    int size;
  };
  // 1.2 is a little below 1.2, so products that should be whole fall short.
  const Case cases[] = {{19999, 24095}, {20000, 23999}, {0, 4096}, {100000, 119999}, {20005, 24005}};
  for (const Case& c : cases) {
    Sized bmp(c.used);
    EXPECT_EQ(PLPicEncoder::InitialSinkSize(&bmp), c.size) << c.used;
  }
}

TEST(EncoderTest, FailuresAreReportedAndLeaveNoFile) {
  imgtest::TempFolder dir;
  auto bmp = Picture32();
  // The file's folder does not exist, so opening it fails before any byte is written.
  std::string missing = dir.File("no/folder/x.png");
  const FormatCase all[] = {
      kLosslessFormats[0], kLosslessFormats[1], kLosslessFormats[2],
      {"JPEG", "jpg", "", [] { return std::unique_ptr<PLPicEncoder>(new PLJPEGEncoder); }}};
  for (const FormatCase& f : all) EXPECT_EQ(f.make()->MakeFileFromBmp(missing.c_str(), bmp.get()), 0) << f.name;
  // An empty temporary folder shows no encoder created the missing folders or left a partial file.
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

// A file the file system stops taking (here: past the process's file size
// limit, in a child process) is reported as not written, in every format,
// and is not left behind.
TEST(EncoderDeathTest, RefusedWritesAreReportedAndLeaveNoFile) {
  // The threadsafe style re-runs the test binary for the child, so the limits set below never
  // reach the parent.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  imgtest::TempFolder dir;
  std::vector<PLPixel32> noise;
  // Noise keeps every format's output well above 1000 bytes, even compressed; raw RGB alone is
  // 64·64·3 = 12288 bytes.
  for (int i = 0; i < 64 * 64; ++i) noise.push_back(Px(i * 37 % 256, i * 91 % 256, i * 13 % 256));
  auto bmp = imgtest::Make32(64, 64, noise);
  const FormatCase all[] = {
      kLosslessFormats[0], kLosslessFormats[1], kLosslessFormats[2],
      {"JPEG", "jpg", "", [] { return std::unique_ptr<PLPicEncoder>(new PLJPEGEncoder); }}};
  for (const FormatCase& f : all) {
    SCOPED_TRACE(f.name);
    const std::string path = dir.File(std::string("big.") + f.extension);
    auto child = [&] {
      // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of killing the
      // child, so the encoder's own error path runs.
      std::signal(SIGXFSZ, SIG_IGN);
      rlimit limit{};
      limit.rlim_cur = limit.rlim_max = 1000;
      setrlimit(RLIMIT_FSIZE, &limit);
      const int written = f.make()->MakeFileFromBmp(path.c_str(), bmp.get());
      // The exit code is 0 only when the encoder reported 0 and no file remains at the path.
      dir.RemoveAndExit(written == 0 && !std::filesystem::exists(path) ? 0 : 1);
    };
    EXPECT_EXIT(child(), ::testing::ExitedWithCode(0), "");
  }
}

// A sink that takes only a few bytes: libpng and libjpeg end quietly (the
// failure comes back as 0, no exception crosses the C libraries), and the
// encoder object works again afterwards.
class TinySink : public PLDataSink {
 public:
  // The data sink is backed by a fixed 100-byte buffer, which every encoder's output for the 7 × 5
  // picture exceeds.
  TinySink() { InitSink("tiny", buffer_, sizeof buffer_); }

 private:
  PLBYTE buffer_[100];
};

TEST(EncoderTest, LibraryEncodersSurviveAFullSink) {
  auto bmp = Picture32();
  PLPNGEncoder png;
  PLJPEGEncoder jpeg;
  PLPicEncoder* encoders[] = {&png, &jpeg};
  for (PLPicEncoder* encoder : encoders) {
    TinySink tiny;
    // The same encoder object is then reused on a memory sink. More than 100 bytes there shows the
    // first output really did not fit.
    EXPECT_EQ(encoder->SaveBmp(bmp.get(), &tiny), 0);
    PLMemSink sink;
    sink.Open("mem", 0);
    EXPECT_EQ(encoder->SaveBmp(bmp.get(), &sink), 1);
    EXPECT_GT(sink.GetBytesWritten(), 100);
  }
  TinySink tiny;
  // The BMP encoder writes without a C library in between, so the sink's failure arrives as an
  // exception rather than a 0.
  EXPECT_THROW(PLBmpEncoder().SaveBmp(bmp.get(), &tiny), PLTextException);
}

}  // namespace
