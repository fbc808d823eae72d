/*
 * Checks the font engine from request to pixels: a FontRequest is resolved to an installed family
 * and realised by RealizedFont::Get with a mapping matrix and an antialiasing flag. The tests then
 * read the realised font's metrics, advances and glyph images. Expected sizes are worked out from
 * Arial's published metrics, with the scale from font units to pixels traced beside each
 * assertion. Synthetic bold and italic, escapement, the CJK fallback, absurd heights and use from
 * several threads are checked against plain single-call results. The run calls Advances and Glyphs
 * are compared unit by unit with Advance and Glyph on the characters decoded from the UTF-16 text.
 */
#include <algorithm>
#include <map>
#include <memory>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gdi/font_engine.h"

namespace {

using tav::font::FontRequest;
using tav::font::Matrix;
using tav::font::RealizedFont;

// Heights follow the LOGFONT sign: a negative height is the em size, so -64 scales 2048 font units
// by 1/32, and a positive height is the whole cell, as PositiveHeightIsTheCellHeight expects.
FontRequest Face(std::u16string face, int height, uint8_t charset = tav::font::kDefaultCharset) {
  FontRequest r;
  r.face = std::move(face);
  r.height = height;
  r.charset = charset;
  return r;
}

// A requested face name and the family it is expected to resolve to.
struct StandInCase {
  std::u16string face;
  std::u16string family;
};

// Matching ignores case ("arial"), bitmap-era names map to DejaVu Sans, and an unknown name falls
// back to Liberation Sans rather than failing.
TEST(FontEngine, CommonFacesResolveToMetricCompatibleFamilies) {
  const std::vector<StandInCase> cases{
      {u"Arial", u"Liberation Sans"},
      {u"arial", u"Liberation Sans"},
      {u"Times New Roman", u"Liberation Serif"},
      {u"Courier New", u"Liberation Mono"},
      {u"MS Sans Serif", u"DejaVu Sans"},
      {u"No Such Face 123", u"Liberation Sans"},
  };
  for (const auto& c : cases) {
    auto src = tav::font::ResolveFace(Face(c.face, -12));
    // The narrowing copy makes the face printable in the failure message; it is only readable for
    // these ASCII names.
    EXPECT_EQ(src.family, c.family) << std::string(c.face.begin(), c.face.end());
    EXPECT_FALSE(src.file.empty());
  }
}

// Any one of these picks a WenQuanYi family: a Chinese charset even on a Latin face, a face named
// by the escaped ideographs, Big5 with no face at all, or a Japanese face name.
TEST(FontEngine, ChineseCharsetAndChineseFaceNamesPickACjkFamily) {
  for (const auto& req : {Face(u"Arial", -12, tav::font::kGb2312Charset), Face(u"\u5b8b\u4f53", -12),
                          Face(u"", -12, tav::font::kBig5Charset), Face(u"MS Gothic", -12)}) {
    auto font = RealizedFont::Get(req, {}, false);
    ASSERT_TRUE(font);
    EXPECT_NE(font->source().family.find(u"WenQuanYi"), std::u16string::npos);
  }
}

// Arial's published horizontal metrics (units of 2048 per em), which Liberation
// Sans keeps: 'W' 1933, 'i' 455, 'A' 1366, 'a' 1139, space 569, 'm' 1706;
// usWinAscent 1854, usWinDescent 434, xAvgCharWidth 904.
TEST(FontEngine, ArialAdvancesFollowArialMetrics) {
  auto font = RealizedFont::Get(Face(u"Arial", -64), {}, false);
  ASSERT_TRUE(font);
  EXPECT_EQ(font->faceName(), u"Arial");
  EXPECT_EQ(font->Advance(U'W'), 60);  // 1933 / 32 = 60.4
  EXPECT_EQ(font->Advance(U'i'), 14);  // 14.2
  EXPECT_EQ(font->Advance(U'A'), 43);  // 42.7
  EXPECT_EQ(font->Advance(U'a'), 36);  // 35.6
  EXPECT_EQ(font->Advance(U' '), 18);  // 17.8
  EXPECT_EQ(font->Advance(U'm'), 53);  // 53.3
  const auto& m = font->metrics();
  // Ascent is 1854 / 32 = 57.9, rounded to 58, and descent is 434 / 32 = 13.6, rounded to 14; the
  // cell height is their sum, 72.
  EXPECT_EQ(m.ascent, 58);  // 57.9
  EXPECT_EQ(m.descent, 14); // 13.6
  EXPECT_EQ(m.height, 72);
  // Internal leading is the cell less the em: 72 - 64 = 8.
  EXPECT_EQ(m.internalLeading, 8);
  EXPECT_EQ(m.aveCharWidth, 28);  // 28.25
}

TEST(FontEngine, PositiveHeightIsTheCellHeight) {
  for (int h : {10, 13, 16, 33, 100}) {
    auto font = RealizedFont::Get(Face(u"Arial", h), {}, false);
    ASSERT_TRUE(font);
    // A positive request is met exactly by the cell height, so the em is smaller and leaves a
    // positive internal leading.
    EXPECT_EQ(font->metrics().height, h);
    EXPECT_GT(font->metrics().internalLeading, 0);
  }
}

TEST(FontEngine, WidthSetsTheAverageCharacterWidth) {
  FontRequest narrow = Face(u"Arial", -64);
  // A width of 14 is half the natural average width of 28, so glyphs are squeezed horizontally
  // while the height stays 72.
  narrow.width = 14;
  auto font = RealizedFont::Get(narrow, {}, false);
  ASSERT_TRUE(font);
  EXPECT_EQ(font->metrics().aveCharWidth, 14);
  EXPECT_EQ(font->metrics().height, 72);
  EXPECT_EQ(font->Advance(U'W'), 30);  // half of the natural 60.4
}

TEST(FontEngine, MappingScaleSizesTheFontInDevicePixels) {
  // An em of 32 logical units under a uniform scale of 2 must give the same device sizes as -64
  // unscaled: 'W' is 60 and the cell is 72.
  auto font = RealizedFont::Get(Face(u"Arial", -32), Matrix{2, 0, 0, 2}, false);
  ASSERT_TRUE(font);
  EXPECT_DOUBLE_EQ(font->scale(), 2.0);
  EXPECT_EQ(font->Advance(U'W'), 60);
  EXPECT_EQ(font->metrics().height, 72);
}

TEST(FontEngine, SyntheticBoldWidensWhenTheFaceHasNoBold) {
  FontRequest regular = Face(u"WenQuanYi Micro Hei", -32);
  FontRequest bold = regular;
  bold.weight = 700;
  auto r = RealizedFont::Get(regular, {}, false);
  auto b = RealizedFont::Get(bold, {}, false);
  ASSERT_TRUE(r && b);
  // At -32 the synthetic bold of a face that has no bold file widens each advance by exactly one
  // pixel.
  EXPECT_EQ(b->Advance(U'H'), r->Advance(U'H') + 1);
  // Liberation Sans has a real bold face: no synthetic widening, its own metrics.
  FontRequest arialBold = Face(u"Arial", -32);
  arialBold.weight = 700;
  auto ab = RealizedFont::Get(arialBold, {}, false);
  EXPECT_EQ(ab->metrics().weight, 700);
  EXPECT_NE(ab->source().file.find("Bold"), std::string::npos);
}

// Counts the pixels with any coverage; the tests use it to tell a drawn glyph from an empty one.
int Inked(const tav::font::GlyphImage& g) {
  return static_cast<int>(std::count_if(g.coverage.begin(), g.coverage.end(), [](uint8_t v) { return v > 0; }));
}

TEST(FontEngine, MonochromeGlyphsHaveOnlyFullCoverage) {
  auto font = RealizedFont::Get(Face(u"Arial", -20), {}, false);
  auto g = font->Glyph(U'O');
  ASSERT_GT(Inked(*g), 10);
  // With antialiasing off, every coverage value must be either fully off or fully on.
  for (uint8_t v : g->coverage) EXPECT_TRUE(v == 0 || v == 255);
  auto grey = RealizedFont::Get(Face(u"Arial", -20), {}, true)->Glyph(U'O');
  // The same glyph with antialiasing on must have at least one partial value, so the flag really
  // changes rendering.
  EXPECT_TRUE(std::any_of(grey->coverage.begin(), grey->coverage.end(), [](uint8_t v) { return v > 0 && v < 255; }));
}

TEST(FontEngine, EscapementTurnsGlyphsAndBaseline) {
  FontRequest up = Face(u"Arial", -40);
  // Escapement is in tenths of a degree, so 900 turns the baseline by 90 degrees.
  up.escapement = 900;
  auto font = RealizedFont::Get(up, {}, false);
  EXPECT_NEAR(font->baseX(), 0.0, 1e-9);
  // A baseline of (0, -1) points up on a surface whose y grows downward.
  EXPECT_NEAR(font->baseY(), -1.0, 1e-9);
  auto flat = RealizedFont::Get(Face(u"Arial", -40), {}, false)->Glyph(U'-');
  auto turned = font->Glyph(U'-');
  EXPECT_GT(flat->width, flat->height);
  // A hyphen is wider than tall when flat, so after turning it must be taller than wide.
  EXPECT_GT(turned->height, turned->width);
}

TEST(FontEngine, MissingGlyphsComeFromTheCjkFallback) {
  auto font = RealizedFont::Get(Face(u"Arial", -24), {}, false);
  // The request resolves to Liberation Sans, yet HasGlyph reports the ideograph because it is
  // taken from the CJK fallback, with real ink and a full-width advance.
  EXPECT_TRUE(font->HasGlyph(U'\u4e2d'));
  EXPECT_GT(Inked(*font->Glyph(U'\u4e2d')), 20);
  EXPECT_GT(font->Advance(U'\u4e2d'), 20);
}

// Four threads realising and drawing the same fonts at once (sizes no other
// test here uses) agree with each other and with one thread afterwards on
// every advance and every glyph's pixels.
TEST(FontEngine, ConcurrentUseIsSafe) {
  using Key = std::tuple<int, bool, char32_t>;
  // Measures one key as the pair (advance, inked pixel count), realising the font afresh each time
  // so that concurrent lookups go through Get.
  auto measure = [](const Key& key) {
    auto font = RealizedFont::Get(Face(u"Arial", -std::get<0>(key)), {}, std::get<1>(key));
    return std::pair<int, int>(font->Advance(std::get<2>(key)), Inked(*font->Glyph(std::get<2>(key))));
  };
  // Each thread writes only its own map, so the comparison after join needs no locking in the
  // test.
  std::vector<std::map<Key, std::pair<int, int>>> seen(4);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t, &seen, &measure] {
      for (int i = 0; i < 50; ++i)
        for (char32_t c = U'a'; c <= U'z'; ++c) {
          // Sizes cycle through 31 to 37 and antialiasing alternates with i. Because 7 and 2 are
          // coprime, the pair is fixed by i mod 14, and 50 iterations reach all 14 pairs in every
          // thread.
          const Key key{31 + (i + t) % 7, (i & 1) != 0, c};
          seen[t][key] = measure(key);
        }
    });
  for (auto& th : threads) th.join();
  int compared = 0;
  for (const auto& results : seen)
    for (const auto& [key, value] : results) {
      // Each result recorded under contention must equal a single-threaded measurement taken after
      // all threads have finished.
      EXPECT_EQ(value, measure(key)) << std::get<0>(key) << " " << static_cast<char>(std::get<2>(key));
      ++compared;
    }
  // Each thread holds 7 sizes × 2 modes × 26 letters = 364 keys, and 4 threads give 1456.
  EXPECT_EQ(compared, 4 * 7 * 2 * 26);
  // Guards against the threads agreeing only because every glyph came out empty.
  EXPECT_GT(measure({34, false, U'm'}).second, 20);
}

}  // namespace

namespace {

TEST(FontEngine, AbsurdHeightsAreBounded) {
  auto huge = RealizedFont::Get(Face(u"Arial", -1000000), {}, false);
  ASSERT_TRUE(huge);
  // An em of a million pixels is clamped, leaving a cell between 4000 and 5000 pixels.
  EXPECT_LE(huge->metrics().height, 5000);
  EXPECT_GT(huge->metrics().height, 4000);
  auto tiny = RealizedFont::Get(Face(u"Arial", -1), {}, false);
  ASSERT_TRUE(tiny);
  // At a one-pixel em, advances must not go negative, and fetching a glyph must still return.
  EXPECT_GE(tiny->Advance(U'W'), 0);
  tiny->Glyph(U'W');
}

}  // namespace

namespace {

// Mean column of the inked pixels in the top and in the bottom quarter of a glyph.
std::pair<double, double> TopAndBottomCentre(const tav::font::GlyphImage& g) {
  // Coverage is row-major with a stride of width. For a height of 40, rows 0–9 form the top
  // quarter and rows 30–39 the bottom; an empty quarter yields 0.
  double top = 0, bottom = 0;
  int nTop = 0, nBottom = 0;
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x) {
      if (!g.coverage[static_cast<size_t>(y) * g.width + x]) continue;
      if (y < g.height / 4) top += x, ++nTop;
      if (y >= g.height * 3 / 4) bottom += x, ++nBottom;
    }
  return {nTop ? top / nTop : 0, nBottom ? bottom / nBottom : 0};
}

TEST(FontEngine, ItalicUsesTheItalicFileOrSlantsTheGlyphs) {
  FontRequest arial = Face(u"Arial", -40);
  arial.italic = true;
  auto real = RealizedFont::Get(arial, {}, false);
  // Liberation Sans has an italic file, so asking for italic loads it instead of slanting.
  EXPECT_NE(real->source().file.find("Italic"), std::string::npos);

  FontRequest upright = Face(u"WenQuanYi Micro Hei", -40);
  FontRequest slanted = upright;
  slanted.italic = true;
  auto u = RealizedFont::Get(upright, {}, false)->Glyph(U'l');
  auto s = RealizedFont::Get(slanted, {}, false)->Glyph(U'l');
  const auto [uTop, uBottom] = TopAndBottomCentre(*u);
  const auto [sTop, sBottom] = TopAndBottomCentre(*s);
  // WenQuanYi has no italic file here, so the upright 'l' must stand straight, with its top and
  // bottom centres within a pixel.
  EXPECT_NEAR(uTop - uBottom, 0.0, 1.0);
  // Adding left to both centres cancels out, so this compares the lean alone: more than 3 pixels
  // to the right at the top.
  EXPECT_GT((sTop + s->left) - (sBottom + s->left), 3.0);  // the top leans to the right
}

}  // namespace

namespace {

// A run's advances under one lock are each character's own advance, plus the
// extra; a surrogate pair's on its first unit; lone surrogates as they stand.
TEST(FontEngine, RunAdvancesAreEachCharactersAdvance) {
  struct Case {
    const char* name;
    std::u16string text;
  };
  const Case cases[] = {
      {"digits", u"9780306406157"},
      {"latin", u"Caf\u00e9 W\u00c6"},
      {"pair", u"a\U0001D400b"},
      {"pair at the end", u"x\U0001D400"},
      {"high surrogate at the end", u"ab\xD835"},
      {"low surrogate alone", u"a\xDC00z"},
      {"pair reversed", u"\xDC00\xD835z"},
      {"ideographs", u"\u4E2D\u6587"},
      {"empty", u""},
  };
  // The extras include a negative spacing, which Advances must add to each character as well.
  const double extras[] = {0.0, 1.5, -2.0};
  for (const auto& face : {u"Arial", u"Courier New"}) {
    auto font = RealizedFont::Get(Face(face, -23), {}, false);
    ASSERT_NE(font, nullptr);
    for (const Case& c : cases) {
      for (double extra : extras) {
        std::vector<double> expected(c.text.size(), 0.0);
        for (size_t i = 0; i < c.text.size(); ++i) {
          const char16_t u = c.text[i];
          // A high unit followed by a low unit is one supplementary character; a lone or reversed
          // surrogate fails this test and is advanced as its own unit.
          if (u >= 0xD800 && u < 0xDC00 && i + 1 < c.text.size() && c.text[i + 1] >= 0xDC00 && c.text[i + 1] < 0xE000) {
            // Decodes the pair: D835 DC00 gives 0x10000 + (0x35 << 10) + 0 = 0x1D400.
            expected[i] = font->Advance(0x10000 + ((u - 0xD800) << 10) + (c.text[i + 1] - 0xDC00)) + extra;
            // Skipping the second unit leaves its expected advance at 0.0, so the pair's whole
            // advance sits on the first unit.
            ++i;
          } else {
            expected[i] = font->Advance(u) + extra;
          }
        }
        // Filled with -99 so that any unit Advances leaves unwritten, including a pair's second
        // unit that must be set to 0, shows up in the comparison.
        std::vector<double> got(c.text.size(), -99.0);
        font->Advances(c.text, extra, got);
        EXPECT_EQ(got, expected) << c.name << " extra " << extra;
      }
    }
  }
}

// A run's glyphs fetched at once are each character's own glyph, decoded as
// the characters are: a pair on its first unit, an unpaired surrogate alone.
TEST(FontEngine, RunGlyphsAreEachCharactersGlyph) {
  struct Case {
    const char* name;
    std::u16string text;
    std::u32string characters;  // one per unit: 0 for a pair's second unit
  };
  const Case cases[] = {
      {"letters", u"Wag 8", U"Wag 8"},
      {"pair", u"a\U0001D400b", {U'a', 0x1D400, 0, U'b'}},
      {"pair at the end", u"x\U0001D400", {U'x', 0x1D400, 0}},
      {"high surrogate at the end", u"ab\xD835", {U'a', U'b', 0xD835}},
      {"low surrogate alone", u"a\xDC00z", {U'a', 0xDC00, U'z'}},
      {"pair reversed", u"\xDC00\xD835z", {0xDC00, 0xD835, U'z'}},
      {"ideographs", u"\u4E2D\u6587", U"\u4E2D\u6587"},
      {"empty", u"", U""},
  };
  for (bool antialias : {false, true}) {
    auto font = RealizedFont::Get(Face(u"Arial", -23), {}, antialias);
    ASSERT_NE(font, nullptr);
    for (const Case& c : cases) {
      ASSERT_EQ(c.characters.size(), c.text.size()) << c.name;
      // The run call fills one slot per UTF-16 unit, and the slot for a pair's second unit must be
      // left null.
      std::vector<std::shared_ptr<const tav::font::GlyphImage>> got(c.text.size());
      font->Glyphs(c.text, got);
      for (size_t i = 0; i < c.text.size(); ++i) {
        // Pointer equality requires each slot to hold the very glyph object that Glyph returns for
        // that character, not merely an equal copy.
        const tav::font::GlyphImage* want = c.characters[i] == 0 ? nullptr : font->Glyph(c.characters[i]).get();
        EXPECT_EQ(got[i].get(), want) << c.name << ", unit " << i;
      }
    }
  }
}

}  // namespace
