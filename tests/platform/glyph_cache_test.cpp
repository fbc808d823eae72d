// The font engine's glyph cache is bounded by bytes: text of any height and
// any number of distinct characters leaves it within its bound, and text too
// large for it is drawn all the same.
#include <string>

#include <gtest/gtest.h>

#include "gdi_test_util.h"
#include "platform/gdi/font_engine.h"

namespace {

using gditest::Canvas;
using gditest::Selected;

// 188 distinct characters: printable ASCII and most of Latin-1's upper half.
std::u16string DistinctCharacters() {
  std::u16string text;
  for (char16_t c = 0x21; c <= 0x7E; ++c) text += c;
  for (char16_t c = 0xA2; c <= 0xFF; ++c) text += c;
  return text;
}

// Restores the cache's bound when a test ends.
class GlyphCache : public ::testing::Test {
 protected:
  void TearDown() override { tav::font::SetGlyphCacheLimit(tav::font::kGlyphCacheDefaultLimit); }

  static void Draw(const Canvas& canvas, int height, const std::u16string& text, int x = 0, int y = 0) {
    LOGFONTW lf{};
    lf.lfHeight = height;
    const std::u16string face = u"Arial";
    std::copy(face.begin(), face.end(), lf.lfFaceName);
    Selected font(canvas.dc(), CreateFontIndirectW(&lf));
    ExtTextOutW(canvas.dc(), x, y, 0, nullptr, reinterpret_cast<LPCWSTR>(text.c_str()), static_cast<UINT>(text.size()),
                nullptr);
  }
};

struct HeightCase {
  const char* what;
  int height;  // as a LOGFONT asks
};

// Every drawing of the 188 characters, at heights from small to absurd,
// leaves the cache's own count within its bound; small text is kept.
TEST_F(GlyphCache, DistinctCharactersOfAnyHeightStayWithinTheBound) {
  constexpr size_t kLimit = size_t{2} << 20;
  tav::font::SetGlyphCacheLimit(kLimit);
  ASSERT_EQ(tav::font::GlyphCacheLimit(), kLimit);
  const HeightCase cases[] = {
      {"10 pixels", -10},         {"40 pixels", -40},           {"120 pixels", -120},
      {"a cell of 2,000", 2000},  {"a billion", -1000000000},   {"a billion, cell", 1000000000},
      {"40 pixels again", -40},
  };
  Canvas canvas(1200, 600);  // 4 x 2 inches at 300 dpi
  const std::u16string text = DistinctCharacters();
  ASSERT_EQ(text.size(), 188u);
  size_t most = 0;
  for (const HeightCase& c : cases) {
    SCOPED_TRACE(c.what);
    Draw(canvas, c.height, text);
    const size_t bytes = tav::font::GlyphCacheBytes();
    EXPECT_LE(bytes, kLimit);
    most = std::max(most, bytes);
  }
  // The cache was used, up to near its bound (the 120-pixel glyphs alone
  // come to more than it holds).
  EXPECT_GT(most, kLimit / 2);
}

// A glyph too large for the cache is rendered for its caller and not kept;
// a small one is kept and shared.
TEST_F(GlyphCache, LargeGlyphsAreNotKept) {
  using tav::font::RealizedFont;
  tav::font::FontRequest small, huge;
  small.face = huge.face = u"Arial";
  small.height = -24;
  huge.height = -1000000000;
  const auto smallFont = RealizedFont::Get(small, {}, false);
  const auto hugeFont = RealizedFont::Get(huge, {}, false);
  ASSERT_TRUE(smallFont && hugeFont);
  EXPECT_TRUE(smallFont->KeepsLargestGlyph());
  EXPECT_FALSE(hugeFont->KeepsLargestGlyph());
  EXPECT_EQ(smallFont->Glyph(U'Q').get(), smallFont->Glyph(U'Q').get());
  const size_t before = tav::font::GlyphCacheBytes();
  const auto first = hugeFont->Glyph(U'Q');
  EXPECT_GT(first->width, 1000);
  EXPECT_NE(first.get(), hugeFont->Glyph(U'Q').get());
  EXPECT_EQ(tav::font::GlyphCacheBytes(), before);
}

// Text whose glyphs the cache does not keep is drawn glyph by glyph, and
// comes out as the same text drawn from kept glyphs under a larger bound.
TEST_F(GlyphCache, TextTooLargeToKeepIsDrawnTheSame) {
  const std::u16string text = u"Wag 8";
  constexpr int kHeight = -700;  // glyphs of about 500 x 500 pixels
  Canvas unkept(1200, 600), kept(1200, 600);
  Draw(unkept, kHeight, text, -150, -80);
  tav::font::SetGlyphCacheLimit(size_t{256} << 20);
  Draw(kept, kHeight, text, -150, -80);
  EXPECT_GT(kept.CountNot(gditest::kWhite), 50000);
  EXPECT_EQ(unkept.Picture(gditest::kBlack), kept.Picture(gditest::kBlack));
  EXPECT_EQ(unkept.CountNot(gditest::kWhite), kept.CountNot(gditest::kWhite));
}

}  // namespace
