// The measurements the library keeps between symbols are those of the font
// and context at hand: fonts of other faces, heights and weights, on grey and
// on monochrome targets, measured in turn, again and again, and from many
// threads at once, each cell and width equal to what the context says of the
// byte or text alone; and no more are kept than the bound.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "barcode/draw/height_fonts.h"
#include "barcode/draw/kept_measures.h"
#include "barcode/draw/text_cells.h"
#include "platform/gdi/gdi_owners.h"

namespace {

struct FontSpec {
  const char* face;
  LONG height;
  LONG weight = FW_NORMAL;
  bool italic = false;
};

// Fonts that differ from the first in one thing each: height, face, weight,
// slant.
const FontSpec kFonts[] = {
    {"Arial", 70, 600},
    {"Arial", 18, 600},
    {"Liberation Serif", 70, 600},
    {"Arial", 70, FW_NORMAL},
    {"Arial", 70, 600, true},
    {"Liberation Serif", 70, FW_NORMAL, true},
    {"DejaVu Sans Mono", 70, FW_BOLD},
    {"Arial", 71, 600},
};

LOGFONTA LogFont(const FontSpec& f) {
  LOGFONTA lf{};
  lf.lfHeight = f.height;
  lf.lfWeight = f.weight;
  lf.lfItalic = f.italic ? 1 : 0;
  std::strncpy(lf.lfFaceName, f.face, LF_FACESIZE - 1);
  return lf;
}

// A memory context with `font` selected, over a 32-bit bitmap (grey glyphs)
// or its own monochrome one.
struct Context {
  Context(const LOGFONTA& lf, bool grey)
      : dc(CreateCompatibleDC(nullptr)),
        bitmap(grey ? CreateBitmap(8, 8, 1, 32, nullptr) : nullptr),
        font(CreateFontIndirectA(&lf)) {
    if (bitmap) oldBitmap = SelectObject(dc.get(), bitmap.get());
    oldFont = SelectObject(dc.get(), font.get());
  }
  ~Context() {
    SelectObject(dc.get(), oldFont);
    if (oldBitmap) SelectObject(dc.get(), oldBitmap);
  }
  UniqueDc dc;
  UniqueBitmap bitmap;
  UniqueFont font;
  HGDIOBJ oldBitmap = nullptr, oldFont = nullptr;
};

int ExtentOf(HDC dc, std::string_view text) {
  SIZE size{};
  GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
  return size.cx;
}

// What the context says of byte b alone: its advance and, with boxes, its
// black box from the glyph's metrics.
kalvo::Cell Alone(HDC dc, unsigned char b, bool boxes) {
  constexpr MAT2 kIdentity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
  GLYPHMETRICS gm{};
  if (boxes && GetGlyphOutlineA(dc, b, GGO_METRICS, &gm, 0, nullptr, &kIdentity) != GDI_ERROR) {
    const LONG left = gm.gmptGlyphOrigin.x, top = -gm.gmptGlyphOrigin.y;
    return kalvo::Cell{gm.gmCellIncX, true,
                       RECT{left, top, left + static_cast<LONG>(gm.gmBlackBoxX), top + static_cast<LONG>(gm.gmBlackBoxY)}};
  }
  const char c = static_cast<char>(b);
  return kalvo::Cell{ExtentOf(dc, std::string_view(&c, 1))};
}

std::string Describe(const kalvo::Cell& c) {
  char text[96];
  std::snprintf(text, sizeof text, "width %d box %d (%ld %ld %ld %ld)", c.width, c.boxKnown ? 1 : 0,
                static_cast<long>(c.ink.left), static_cast<long>(c.ink.top), static_cast<long>(c.ink.right),
                static_cast<long>(c.ink.bottom));
  return text;
}

// Every cell of `cells` against the context's own answer; the failures, or "".
std::string Compare(HDC dc, kalvo::CellWidths& cells, bool boxes, std::string_view bytes) {
  std::string failures;
  if (cells.m().cx != ExtentOf(dc, "M")) failures += "M cell; ";
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    const std::string got = Describe(cells.Of(c)), want = Describe(Alone(dc, b, boxes));
    if (got != want) failures += "byte " + std::to_string(b) + ": " + got + " for " + want + "; ";
  }
  return failures;
}

std::string Bytes(int from, int to) {
  std::string s;
  for (int b = from; b < to; ++b) s += static_cast<char>(b);
  return s;
}

TEST(KeptMeasures, FontsInTurnMeasureAsAlone) {
  // Each round measures every font again: the first from the contexts, the
  // later ones from what was kept (the text, then every byte, so that the
  // kept cells grow between rounds).
  const std::string text = "Tavrendel label 2026";
  for (int round = 0; round < 3; ++round)
    for (const FontSpec& f : kFonts)
      for (bool grey : {false, true})
        for (bool boxes : {false, true}) {
          Context context(LogFont(f), grey);
          kalvo::CellWidths cells(context.dc.get(), boxes);
          const std::string bytes = round == 0 ? text : Bytes(32, 256);
          if (!boxes) cells.Prepare(bytes);
          EXPECT_EQ(Compare(context.dc.get(), cells, boxes, bytes), "")
              << f.face << " " << f.height << (grey ? ", grey" : ", monochrome") << (boxes ? ", boxes" : "")
              << ", round " << round;
        }
}

TEST(KeptMeasures, FaceNamesTheCodePageCannotSpell) {
  // Two faces of six characters outside the code page: the Chinese name of
  // WenQuanYi Micro Hei, and one no font has (another face stands in).
  const char16_t* faces[] = {u"\u6587\u6cc9\u9a7f\u5fae\u7c73\u9ed1", u"\u4e00\u4e8c\u4e09\u56db\u4e94\u516d"};
  for (int round = 0; round < 2; ++round)
    for (const char16_t* face : faces) {
      LOGFONTW lf{};
      lf.lfHeight = 70;
      std::char_traits<char16_t>::copy(lf.lfFaceName, face, std::char_traits<char16_t>::length(face));
      UniqueDc dc(CreateCompatibleDC(nullptr));
      UniqueFont font(CreateFontIndirectW(&lf));
      const HGDIOBJ old = SelectObject(dc.get(), font.get());
      {
        kalvo::CellWidths cells(dc.get(), true);
        EXPECT_EQ(Compare(dc.get(), cells, true, Bytes(32, 128)), "") << "face " << (face == faces[0] ? 0 : 1)
                                                                       << ", round " << round;
      }
      SelectObject(dc.get(), old);
    }
}

TEST(KeptMeasures, HeightFontsWidthsInTurnAsMeasured) {
  const LOGFONTA base = LogFont(kFonts[0]);
  const std::string_view texts[] = {"978030", "640615", "9", "Tavrendel label 2026"};
  for (int round = 0; round < 3; ++round)
    for (int height : {70, 18, 71, 40, 70})
      for (std::string_view text : texts) {
        kalvo::HeightFonts fonts(base);
        Context context(kalvo::FontForHeight(base, height), false);
        EXPECT_EQ(fonts.Width(text, height), ExtentOf(context.dc.get(), text))
            << "\"" << text << "\" at " << height << ", round " << round;
      }
}

TEST(KeptMeasures, NoMoreKeptThanTheBound) {
  // More fonts than the bound, each measured once; then the first again.
  const auto measure = [](LONG height) {
    Context context(LogFont(FontSpec{"Arial", height}), true);
    kalvo::CellWidths cells(context.dc.get(), true);
    return Compare(context.dc.get(), cells, true, "Ag");
  };
  for (LONG height = 5; height < 5 + static_cast<LONG>(kalvo::kKeptMeasuresLimit) + 20; ++height) {
    ASSERT_EQ(measure(height), "") << height;
    ASSERT_LE(kalvo::KeptMeasures(), kalvo::kKeptMeasuresLimit) << "after height " << height;
  }
  EXPECT_EQ(measure(5), "");
  EXPECT_EQ(measure(5), "");
}

TEST(KeptMeasures, ConcurrentThreadsMeasureTheirFonts) {
  // What each font's cells must be, from the contexts on this thread first.
  struct Want {
    FontSpec font;
    std::vector<std::string> cells;
  };
  const std::string text = "Tavrendel label 2026";
  std::vector<Want> wants;
  for (const FontSpec& f : kFonts) {
    Context context(LogFont(f), true);
    Want w{f, {}};
    for (char c : text) w.cells.push_back(Describe(Alone(context.dc.get(), static_cast<unsigned char>(c), true)));
    wants.push_back(w);
  }
  std::vector<std::string> failures(8);
  std::vector<std::thread> threads;
  for (size_t t = 0; t < failures.size(); ++t)
    threads.emplace_back([&, t] {
      for (int round = 0; round < 20; ++round)
        for (size_t i = 0; i < wants.size(); ++i) {
          const Want& w = wants[(i + t + round) % wants.size()];
          Context context(LogFont(w.font), true);
          kalvo::CellWidths cells(context.dc.get(), true);
          for (size_t k = 0; k < text.size(); ++k)
            if (Describe(cells.Of(text[k])) != w.cells[k] && failures[t].empty())
              failures[t] = std::string(w.font.face) + " " + std::to_string(w.font.height) + ", byte " + text[k];
        }
    });
  for (std::thread& t : threads) t.join();
  for (size_t t = 0; t < failures.size(); ++t) EXPECT_EQ(failures[t], "") << "thread " << t;
}

}  // namespace
