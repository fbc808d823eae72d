// The font engine's glyph cache is bounded by bytes: text of any height and
// any number of distinct characters leaves it within its bound, and text too
// large for it is drawn all the same, from only the parts of its glyphs that
// show.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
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

// Text whose glyphs the cache does not keep is drawn glyph by glyph, from
// the parts of them within the page, and comes out as the same text drawn
// from kept glyphs under a larger bound: cut by the page's edges on every
// side or whole, grey or black and white, upright or turned.
struct PlacedText {
  const char* what;
  int x, y;
  int escapement;  // tenths of a degree
  BYTE quality;
};

TEST_F(GlyphCache, TextTooLargeToKeepIsDrawnTheSame) {
  const std::u16string text = u"Wag 8";
  constexpr int kHeight = -700;  // glyphs of about 500 x 500 pixels
  const PlacedText cases[] = {
      {"cut at the left and top", -150, -80, 0, DEFAULT_QUALITY},
      {"cut at the right and bottom", 200, 250, 0, DEFAULT_QUALITY},
      {"whole", 20, 10, 0, DEFAULT_QUALITY},
      {"black and white, cut", -150, -80, 0, NONANTIALIASED_QUALITY},
      {"black and white, cut at the right and bottom", 200, 250, 0, NONANTIALIASED_QUALITY},
      {"turned, cut", 100, 500, 300, DEFAULT_QUALITY},
      {"turned, black and white", 100, 500, 300, NONANTIALIASED_QUALITY},
  };
  for (const PlacedText& c : cases) {
    SCOPED_TRACE(c.what);
    Canvas unkept(1200, 600), kept(1200, 600);
    LOGFONTW lf{};
    lf.lfHeight = kHeight;
    lf.lfEscapement = lf.lfOrientation = c.escapement;
    lf.lfQuality = c.quality;
    const std::u16string face = u"Arial";
    std::copy(face.begin(), face.end(), lf.lfFaceName);
    for (Canvas* canvas : {&unkept, &kept}) {
      tav::font::SetGlyphCacheLimit(canvas == &kept ? size_t{256} << 20 : tav::font::kGlyphCacheDefaultLimit);
      Selected font(canvas->dc(), CreateFontIndirectW(&lf));
      ExtTextOutW(canvas->dc(), c.x, c.y, 0, nullptr, reinterpret_cast<LPCWSTR>(text.c_str()),
                  static_cast<UINT>(text.size()), nullptr);
    }
    EXPECT_GT(kept.CountNot(gditest::kWhite), 20000);
    EXPECT_EQ(unkept.Picture(gditest::kBlack), kept.Picture(gditest::kBlack));
    EXPECT_TRUE(unkept.Snapshot() == kept.Snapshot()) << "grey pixels differ";
  }
}

// The part of a glyph within a box, as the font engine renders it for text
// too large to keep, is that part of the whole glyph: the same coverage in
// every pixel of the box, for boxes cutting the glyph on each side, holding
// it whole or missing it, grey and black and white, upright and turned.
struct GlyphPart {
  const char* what;
  double left, top, right, bottom;  // of the whole glyph's box: 0 its left or top, 1 its right or bottom
};

TEST_F(GlyphCache, PartOfAGlyphIsThatPartOfTheWholeGlyph) {
  using tav::font::RealizedFont;
  const GlyphPart parts[] = {
      {"left half", 0, 0, 0.5, 1},          {"right third", 0.67, 0, 1, 1},   {"top strip", 0, 0, 1, 0.1},
      {"bottom half", 0, 0.5, 1, 1},        {"middle", 0.3, 0.4, 0.6, 0.7},   {"one pixel", 0.5, 0.5, 0.5, 0.5},
      {"more than whole", -0.5, -0.5, 1.5, 1.5}, {"beside it", 1.1, 0, 1.6, 1}, {"above it", 0, -0.8, 1, -0.1},
  };
  for (const bool antialias : {true, false}) {
    for (const int escapement : {0, 300}) {
      tav::font::FontRequest request;
      request.face = u"Arial";
      request.height = -300;
      request.escapement = escapement;
      const auto font = RealizedFont::Get(request, {}, antialias);
      ASSERT_TRUE(font);
      for (const char32_t ch : std::u32string_view(U"Qg8W")) {
        const auto whole = font->Glyph(ch);
        ASSERT_GT(whole->width, 10);
        const auto wholeAt = [&](int x, int y) -> int {
          x -= whole->left, y -= whole->top;
          if (x < 0 || y < 0 || x >= whole->width || y >= whole->height) return 0;
          return whole->coverage[static_cast<size_t>(y) * whole->width + x];
        };
        for (const GlyphPart& p : parts) {
          SCOPED_TRACE(testing::Message() << p.what << ", " << static_cast<char>(ch) << ", escapement " << escapement
                                          << (antialias ? ", grey" : ", black and white"));
          const auto at = [](int start, int length, double fraction) {
            return start + static_cast<int>(std::floor(length * fraction));
          };
          tav::font::PixelBox box{at(whole->left, whole->width, p.left), at(whole->top, whole->height, p.top),
                                  at(whole->left, whole->width, p.right), at(whole->top, whole->height, p.bottom)};
          if (box.right == box.left) ++box.right, ++box.bottom;
          const auto part = font->GlyphWithin(ch, box);
          if (part->width > 0) {
            EXPECT_GE(part->left, box.left);
            EXPECT_GE(part->top, box.top);
            EXPECT_LE(part->left + part->width, box.right);
            EXPECT_LE(part->top + part->height, box.bottom);
          }
          int differing = 0, inked = 0;
          for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x) {
              const int px = x - part->left, py = y - part->top;
              const int got = px >= 0 && py >= 0 && px < part->width && py < part->height
                                  ? part->coverage[static_cast<size_t>(py) * part->width + px]
                                  : 0;
              differing += got != wholeAt(x, y);
              inked += wholeAt(x, y) != 0;
            }
          EXPECT_EQ(differing, 0) << "of " << inked << " inked pixels";
        }
      }
    }
  }
}

// A glyph too large to keep is rendered only where it shows: the 188
// characters at a height of 10^9 on a 4 x 2 inch page at 300 dpi render at
// most a page of coverage for each glyph that can meet the page (as many as
// stand side by side on it at the narrowest advance, and one cut at either
// end), not their em squares of thousands of pixels.
TEST_F(GlyphCache, TextTooLargeToKeepRendersOnlyWhatShows) {
  constexpr int kWidth = 1200, kHeight = 600;
  Canvas canvas(kWidth, kHeight);
  const std::u16string text = DistinctCharacters();
  LOGFONTW lf{};
  lf.lfHeight = -1000000000;
  const std::u16string face = u"Arial";
  std::copy(face.begin(), face.end(), lf.lfFaceName);
  Selected font(canvas.dc(), CreateFontIndirectW(&lf));
  int narrowest = INT32_MAX;
  for (const char16_t c : text) {
    INT width = 0;
    ASSERT_TRUE(GetCharWidth32W(canvas.dc(), c, c, &width));
    narrowest = std::min(narrowest, static_cast<int>(width));
  }
  ASSERT_GT(narrowest, 100);
  const uint64_t before = tav::font::GlyphCoverageRendered();
  // Low enough for the first characters' tops to show.
  ExtTextOutW(canvas.dc(), 0, -1000, 0, nullptr, reinterpret_cast<LPCWSTR>(text.c_str()),
              static_cast<UINT>(text.size()), nullptr);
  const uint64_t rendered = tav::font::GlyphCoverageRendered() - before;
  const uint64_t meeting = kWidth / narrowest + 2;
  EXPECT_LE(rendered, meeting * kWidth * kHeight) << "narrowest advance " << narrowest;
  EXPECT_GT(canvas.Inked(), 10000);
  const std::string folder = std::string(TAV_BUILD_DIR) + "/pictures/platform";
  std::filesystem::create_directories(folder);
  canvas.SavePng(folder + "/glyph_bomb_page.png");
}

}  // namespace
