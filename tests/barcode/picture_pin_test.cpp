// The library's pictures pinned pixel for pixel: a table of symbols and
// options, each bitmap's size and a 64-bit FNV-1a digest of its 32-bit pixels
// compared with data/picture_digests.txt, written from the pictures the library
// drew before its drawing was sped up. A speed-up never changes a picture; a
// deliberate change of a picture rewrites the file:
//   TAV_WRITE_PICTURE_DIGESTS=tests/barcode/data/picture_digests.txt test_barcode --gtest_filter='PicturePin.*'
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/barcode/kalvo_request.h"
#include "tests/barcode/dib_pixels.h"

namespace {

using kalvo::Symbology;
using kalvo_test::Request;

// One row of the picture table. `name` is the key the digest file is looked up by, and `Digest`
// copies every other field into the request. A field the loops below leave alone keeps the default
// written here.
struct Pin {
  std::string name;
  Symbology type;
  int subType;
  std::string data;
  // Options over the designer's defaults.
  int narrowWidth = 3;
  // `Digest` also sets `noText` from this field, so 0 both hides the text row and places it
  // nowhere.
  int textPosition = 0;  // 0 none, 1 below, 2 above
  int targetResolution = 0;
  int barShrink = 0;
  COLORREF barColor = 0, backColor = 0xFFFFFF;
  int moduleSize2D = 4;
  int qrLevel = 0;
  // These are copied into `symbolRows` and `symbolColumns`. Only the DataMatrix pins set them;
  // every other pin leaves them at 0.
  int rows = 0, columns = 0;
  int maxiMode = 0;
  // Only the MaxiCode pins change this, taking 200, 300 or 600.
  int resolution = 300;
  // The text row's font and layout; 0 / empty keeps the designer's default.
  std::string face = {};
  int fontWeight = 0;
  bool italic = false;
  int escapement = 0;
  // `Digest` applies `textGap` only when `textHeight` is above 0, so a gap with no height is
  // ignored.
  int textHeight = 0, textGap = 0;
  int textAlign = 0;
  COLORREF textColor = 0, textBackColor = 0xFFFFFF;
};

// Lower-case letters stepping by 7 modulo 26, so n = 4 gives "ahov". Since 7 and 26 share no
// factor, every 26 letters cover the whole alphabet once.
std::string Letters(size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += static_cast<char>('a' + (i * 7) % 26);
  return s;
}

// Bytes that only Base 256 holds, between plain text.
constexpr char kBinary[] = "\x80\x81\xfe\xff binary \x01\x02\x03 and 256";

// Builds the whole table in a fixed order; the text pins depend on that order because each is
// drawn after the one before. Names must be unique: the file is read into a map keyed by name, and
// the test compares that map's size with this table's size.
std::vector<Pin> Pins() {
  std::vector<Pin> pins;
  struct Linear {
    const char* name;
    Symbology type;
    int subType;
    const char* data;
  };
  const Linear linear[] = {
      {"Codabar", Symbology::Codabar, 0, "0123456789"},
      {"Code39", Symbology::Code39, 1, "CODE39 12345"},
      {"Code39FullAscii", Symbology::Code39FullAscii, 0, "Full ASCII 39"},
      {"Code93", Symbology::Code93, 0, "CODE93 12345"},
      {"Code128", Symbology::Code128, 0, "Tavrendel label 2026"},
      {"Ean8", Symbology::Ean8, 0, "9638507"},
      {"Ean13", Symbology::Ean13, 0, "978030640615"},
      {"Ean13Plus5", Symbology::Ean13, 2, "97803064061575995"},
      {"Ean128", Symbology::Ean128, 0, "0112345678901231"},
      {"I2of5", Symbology::Interleaved2of5, 1, "1234567890"},
      {"Itf14", Symbology::Itf14, 0, "1234567890123"},
      {"Plessey", Symbology::Plessey, 0, "1234567"},
      {"Ucc128", Symbology::Ucc128, 0, "1234567"},
      {"UpcA", Symbology::UpcA, 0, "03600029145"},
      {"UpcE", Symbology::UpcE, 1, "12345612"},
      {"Postnet", Symbology::Postnet, 0, "12345"},
      {"Msi", Symbology::Msi, 0, "1234567"},
  };
  // Each of the 17 linear symbologies gives five pins: no text, text below and text above, then a
  // scaled copy and a copy with shrunk bars and colours, 85 pins in all.
  for (const Linear& l : linear) {
    for (int text : {0, 1, 2}) {
      // Aggregate initialisation fills the first four members; the rest keep their defaults.
      Pin p{std::string(l.name) + "/text" + std::to_string(text), l.type, l.subType, l.data};
      p.textPosition = text;
      pins.push_back(p);
    }
    Pin scaled{std::string(l.name) + "/scaled", l.type, l.subType, l.data};
    scaled.textPosition = 1;
    scaled.targetResolution = 203;
    pins.push_back(scaled);
    Pin shrunk{std::string(l.name) + "/shrink-colours", l.type, l.subType, l.data};
    shrunk.narrowWidth = 4;
    shrunk.barShrink = 1;
    shrunk.barColor = RGB(20, 40, 160);
    shrunk.backColor = RGB(250, 240, 200);
    pins.push_back(shrunk);
  }
  // The texts in other fonts, heights, alignments and colours, each after
  // the one before on the same thread (fonts, sizes and measurements the
  // library may keep between symbols change from one to the next).
  struct TextFont {
    const char* name;
    const char* face;
    int weight;
    bool italic;
    int escapement;
    int height, gap;
    int align;
    COLORREF text, back;
  };
  const TextFont textFonts[] = {
      {"low", nullptr, 0, false, 0, 18, 6, 0, 0, 0xFFFFFF},
      {"tall", nullptr, 0, false, 0, 100, 10, 0, 0, 0xFFFFFF},
      {"mid-left", nullptr, 0, false, 0, 40, 8, -1, 0, 0xFFFFFF},
      {"right", nullptr, 0, false, 0, 0, 0, 1, 0, 0xFFFFFF},
      {"serif", "Liberation Serif", 600, false, 0, 0, 0, 0, 0, 0xFFFFFF},
      {"serif-italic", "Liberation Serif", 400, true, 0, 0, 0, 0, 0, 0xFFFFFF},
      {"serif-italic-low", "Liberation Serif", 400, true, 0, 30, 6, 0, 0, 0xFFFFFF},
      {"mono", "DejaVu Sans Mono", 700, false, 0, 60, 20, 0, 0, 0xFFFFFF},
      {"turned", nullptr, 0, false, 900, 0, 0, 0, 0, 0xFFFFFF},
      {"colours", nullptr, 0, false, 0, 50, 10, 0, RGB(200, 0, 0), RGB(220, 230, 255)},
      {"low-again", nullptr, 0, false, 0, 18, 6, 0, 0, 0xFFFFFF},
  };
  struct TextSymbol {
    const char* name;
    Symbology type;
    int subType;
    const char* data;
  };
  const TextSymbol textSymbols[] = {
      {"Code128", Symbology::Code128, 0, "Tavrendel label 2026"},
      {"Code128Controls", Symbology::Code128, 0, "Tab\there, 2 boxes\x01"},
      {"Ean13", Symbology::Ean13, 0, "978030640615"},
      {"Ean8", Symbology::Ean8, 0, "9638507"},
      {"UpcA", Symbology::UpcA, 0, "03600029145"},
      {"UpcE", Symbology::UpcE, 1, "12345612"},
      {"Code39", Symbology::Code39, 1, "CODE39 12345"},
  };
  // 7 symbols times 11 fonts times 2 scalings, less the turned font's scaled copy, gives 147 pins.
  for (const TextSymbol& t : textSymbols)
    for (const TextFont& f : textFonts)
      for (int scaled : {0, 1}) {
        // Only the "turned" font has a nonzero escapement (900), so it is drawn unscaled only.
        if (scaled && f.escapement != 0) continue;
        Pin p{std::string(t.name) + "/font-" + f.name + (scaled ? "-scaled" : ""), t.type, t.subType, t.data};
        // Only "mid-left" has height 40, so it alone puts the text above the bars; every other
        // font puts it below.
        p.textPosition = f.height == 40 ? 2 : 1;
        p.targetResolution = scaled ? 203 : 0;
        // A null face becomes the empty string, which `Digest` reads as keeping the default font.
        p.face = f.face ? f.face : "";
        p.fontWeight = f.weight;
        p.italic = f.italic;
        p.escapement = f.escapement;
        p.textHeight = f.height;
        p.textGap = f.gap;
        p.textAlign = f.align;
        p.textColor = f.text;
        p.textBackColor = f.back;
        pins.push_back(p);
      }
  // The 2D pins take subtype 0 and no text row.
  auto matrix = [&](const std::string& name, Symbology type, const std::string& data) {
    Pin p{name, type, 0, data};
    p.textPosition = 0;
    return p;
  };
  // Four levels times three lengths gives 12 QR pins, each with 3-pixel modules.
  for (int level : {0, 1, 2, 3})
    for (size_t n : {size_t{10}, size_t{120}, size_t{900}}) {
      Pin p = matrix("QR/level" + std::to_string(level) + "/" + std::to_string(n), Symbology::QrCode, Letters(n));
      p.qrLevel = level;
      p.moduleSize2D = 3;
      pins.push_back(p);
    }
  Pin qrColours = matrix("QR/colours-scaled", Symbology::QrCode, "HELLO WORLD 0123456789");
  qrColours.barColor = RGB(120, 0, 0);
  qrColours.backColor = RGB(230, 255, 230);
  // Against the default resolution of 300, this makes the library scale the picture.
  qrColours.targetResolution = 450;
  pins.push_back(qrColours);
  struct Dm {
    const char* name;
    std::string data;
    int rows, columns;
  };
  // A size of 0 x 0 leaves the choice of symbol size to the library; the other entries request a
  // fixed size.
  const Dm dms[] = {{"auto-digits", std::string(40, '7'), 0, 0},
                    {"32x32", std::string(124, '7'), 32, 32},
                    {"text", "Hello, World! mixed Case text 123 and more", 0, 0},
                    {"c40", "ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789 ABC", 0, 0},
                    {"x12", "ABC*123>XYZ\r0987654321*ABCDEF", 0, 0},
                    {"edifact", "ABC:DEF;GHI<JKL=MNO?PQR@STU[VWX]", 0, 0},
                    {"base256", std::string(kBinary, sizeof kBinary - 1), 0, 0},
                    {"rectangular", "RECT 12345", 8, 32},
                    {"144x144", Letters(1500), 144, 144}};
  // Texts that move between the encodation schemes: runs drawn from
  // character classes that favour each scheme in turn.
  std::mt19937 random(29);
  // Six classes of characters. The last holds bytes above 127 and a control byte, next to a class
  // of punctuation.
  static constexpr const char* kClasses[] = {"0123456789", "ABCDEFGHIJKLMNOPQRSTUVWXYZ ", "abcdefghijklmnopqrstuvwxyz ",
                                             "ABC*>\r0123 ", "!\"#$%&'()*+,-./:;<=>?@[\\]^_", "\x80\xa9\xe9\xff\x01"};
  // `mt19937` output is fixed by the standard, so seed 29 yields the same 24 texts on every run
  // and build. The digests rely on this.
  for (int i = 0; i < 24; ++i) {
    std::string text;
    // The first 20 texts are 1 to 120 characters long; the last 4 are 1 to 900.
    const size_t length = 1 + random() % (i < 20 ? 120 : 900);
    while (text.size() < length) {
      const std::string_view from = kClasses[random() % std::size(kClasses)];
      // Each run takes 1 to 12 characters from one class and stops early once the text reaches its
      // length.
      for (size_t run = 1 + random() % 12; run > 0 && text.size() < length; --run) text += from[random() % from.size()];
    }
    Pin p = matrix("DataMatrix/mixed" + std::to_string(i), Symbology::DataMatrix, text);
    p.moduleSize2D = 2;
    pins.push_back(p);
  }
  for (const Dm& d : dms) {
    Pin p = matrix(std::string("DataMatrix/") + d.name, Symbology::DataMatrix, d.data);
    p.rows = d.rows;
    p.columns = d.columns;
    p.moduleSize2D = 3;
    pins.push_back(p);
  }
  // Three resolutions times modes 4 and 5 gives 6 MaxiCode pins.
  for (int resolution : {200, 300, 600})
    for (int mode : {4, 5}) {
      Pin p = matrix("MaxiCode/mode" + std::to_string(mode) + "/" + std::to_string(resolution), Symbology::MaxiCode,
                     "MaxiCode pinned picture 0123456789 Mixed Case");
      p.maxiMode = mode;
      p.resolution = resolution;
      pins.push_back(p);
    }
  return pins;
}

// Draws the pin; returns "width height digest", or "none" when nothing was drawn.
std::string Digest(const Pin& pin) {
  // Copies the pin into a request, draws it and hashes the pixels. The same pin always yields the
  // same string, which the comparison depends on.
  Request r(pin.type, pin.subType, pin.data);
  CBCode& c = r.code;
  c.resolution = pin.resolution;
  c.narrowWidth = static_cast<uint16_t>(pin.narrowWidth);
  // Every pin uses the same bar height, so it never varies between pictures.
  c.barHeight = 120;
  c.textPosition = static_cast<uint8_t>(pin.textPosition);
  c.noText = pin.textPosition == 0 ? 1 : 0;
  c.targetResolution = pin.targetResolution;
  c.barShrink = static_cast<int16_t>(pin.barShrink);
  c.barColor = pin.barColor;
  c.backColor = pin.backColor;
  c.moduleSize2D = static_cast<uint16_t>(pin.moduleSize2D);
  c.qrLevel = static_cast<uint16_t>(pin.qrLevel);
  c.symbolRows = static_cast<int16_t>(pin.rows);
  c.symbolColumns = static_cast<int16_t>(pin.columns);
  c.maxiMode = static_cast<uint8_t>(pin.maxiMode);
  // `snprintf` bounded by `LF_FACESIZE` truncates a long face name and always terminates it.
  if (!pin.face.empty()) {
    std::snprintf(c.font.lfFaceName, LF_FACESIZE, "%s", pin.face.c_str());
    c.font.lfWeight = pin.fontWeight;
    c.font.lfItalic = pin.italic ? 1 : 0;
  }
  // Escapement and orientation both get the same angle, so the letters turn with the line of text.
  if (pin.escapement != 0) c.font.lfEscapement = c.font.lfOrientation = pin.escapement;
  if (pin.textHeight > 0) {
    c.textHeight = pin.textHeight;
    c.textGap = pin.textGap;
  }
  c.textAlign = pin.textAlign;
  c.textColor = pin.textColor;
  c.textBackColor = pin.textBackColor;
  // The return value is ignored; only a missing bitmap counts, and it is reported as "none".
  kvoBCode(0, &c, 0);
  if (c.bitmap == nullptr) return "none";
  BITMAP bm{};
  // Reads the bitmap's width and height, which the pixel read and the result string both use.
  GetObjectA(c.bitmap, sizeof bm, &bm);
  const std::vector<uint32_t> pixels = kalvotest::DibPixels(c.bitmap, bm.bmWidth, bm.bmHeight);
  // The handle is released here and the field cleared, so nothing later sees a deleted handle.
  DeleteObject(c.bitmap);
  c.bitmap = nullptr;
  // FNV-1a 64-bit offset basis; the multiplier below is the 64-bit FNV prime. Only the low three
  // bytes of each pixel are hashed, lowest first, so the top byte never changes a digest.
  uint64_t digest = 1469598103934665603ull;
  for (uint32_t p : pixels)
    for (int i = 0; i < 3; ++i) {
      digest ^= (p >> (8 * i)) & 0xFF;
      digest *= 1099511628211ull;
    }
  char text[64];
  // For example, a 300 x 200 picture gives "300 200 " followed by 16 zero-padded hex digits.
  std::snprintf(text, sizeof text, "%ld %ld %016llx", static_cast<long>(bm.bmWidth), static_cast<long>(bm.bmHeight),
                static_cast<unsigned long long>(digest));
  return text;
}

// Literal concatenation fixes the path when the tests are built.
const char* kDigestFile = TAV_TEST_DATA_DIR "/picture_digests.txt";

TEST(PicturePin, EveryPictureAsPinned) {
  const std::vector<Pin> pins = Pins();
  // With the variable set, every pin's line is written to that path and the comparison is skipped.
  if (const char* out = std::getenv("TAV_WRITE_PICTURE_DIGESTS")) {
    std::ofstream file(out);
    for (const Pin& p : pins) file << p.name << ' ' << Digest(p) << '\n';
    GTEST_SKIP() << "digests written to " << out;
  }
  std::ifstream file(kDigestFile);
  ASSERT_TRUE(file) << kDigestFile;
  std::map<std::string, std::string> pinned;
  // Each line splits at its first space into the name and "width height digest". A line with no
  // space is skipped, and a repeated name keeps its last line.
  for (std::string line; std::getline(file, line);) {
    const size_t space = line.find(' ');
    if (space != std::string::npos) pinned[line.substr(0, space)] = line.substr(space + 1);
  }
  // With unique names, equal sizes plus the per-name check below prove that the table and the file
  // list the same pictures.
  ASSERT_EQ(pinned.size(), pins.size()) << "the table and the file list different pictures";
  for (const Pin& p : pins) {
    ASSERT_TRUE(pinned.count(p.name)) << p.name;
    // A "none" in the file fails even if the drawing also gives "none".
    EXPECT_NE(pinned[p.name], "none") << p.name << " must draw";
    EXPECT_EQ(Digest(p), pinned[p.name]) << p.name;
  }
}

}  // namespace
