/*
 * Measures and draws the human-readable text of a symbol. MeasureTextRow fits the request's font
 * to the row height, measures the text on a new memory context and widens the symbol when the text
 * overhangs, leaving the context and font in the TextRow. DrawTextRow later reuses that font when
 * the drawing font's bytes match, else makes one at the scaled height. DrawFramedText lays each
 * byte out in a CellWidths cell, centred on the "M" height, trying DrawFramedRuns over a known
 * plain ground before drawing byte by byte. DrawPlacedTexts draws fixed texts in fonts from
 * HeightFonts.
 */
#include "barcode/draw/text_row.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "barcode/draw/framed_runs.h"
#include "barcode/draw/height_fonts.h"
#include "platform/gdi/gdi_owners.h"

namespace kalvo {

LOGFONTA FontForHeight(const LOGFONTA& font, int height) {
  LOGFONTA scaled = font;
  // Example: height 20, width 8 rescaled to height 30 gives width 12; the product is taken in 64
  // bits.
  if (font.lfHeight != 0) scaled.lfWidth = static_cast<LONG>(static_cast<int64_t>(font.lfWidth) * height / font.lfHeight);
  scaled.lfHeight = height;
  return scaled;
}

namespace {

// A font made and selected for the lifetime of the object: deselected, then
// deleted.
struct SelectedFont {
  // Members are built in order and destroyed in reverse, so the font is deselected before it is
  // deleted.
  SelectedFont(HDC dc, const LOGFONTA& logFont) : font(CreateFontIndirectA(&logFont)), scope(dc, font.get()) {}
  FontOwner font;
  SelectScope scope;
};

// Sets text and background colours and restores them.
class TextColours {
 public:
  TextColours(HDC dc, const CBCode& code)
      : dc_(dc), oldText_(SetTextColor(dc, code.textColor)), oldBack_(SetBkColor(dc, code.textBackColor)) {}
  ~TextColours() {
    SetTextColor(dc_, oldText_);
    SetBkColor(dc_, oldBack_);
  }
  TextColours(const TextColours&) = delete;
  TextColours& operator=(const TextColours&) = delete;

 private:
  HDC dc_;
  COLORREF oldText_;
  COLORREF oldBack_;
};

LOGFONTA DrawingFont(const CBCode& code, bool sameScale, double f) {
  // Example: textHeight 15 at factor 2 gives a 30-dot font.
  return FontForHeight(code.font, sameScale ? code.textHeight : RoundDots(code.textHeight * f));
}

}  // namespace

int FramedTextWidth(HDC dc, std::string_view text) { return CellWidths(dc).Total(text); }

void MeasureTextRow(CBCode& code, TextRow& row) {
  DcOwner dc(CreateCompatibleDC(nullptr));
  // A font height of 0 has no proportion to scale the width by.
  code.font = FontForHeight(code.font, code.textHeight);
  if (!dc) return;
  // Left selected: the context is deleted before the font.
  row.fontAs = code.font;
  row.font.reset(CreateFontIndirectA(&row.fontAs));
  if (row.font) SelectObject(dc.get(), row.font.get());
  // A null text or negative length measures as empty.
  const int length = code.hrText != nullptr ? std::max(code.hrLength, 0) : 0;
  const int textWidth = FramedTextWidth(dc.get(), std::string_view(code.hrText ? code.hrText : "", length));
  // Example: text 120 wide over bars 100 wide, centred, gives textLeft 10, textRight 10 and width
  // 120; align below 0 puts all 20 on the right, above 0 on the left.
  if (textWidth > code.width) {
    const int d = textWidth - code.width;
    if (code.textAlign == 0) {
      code.textLeft = static_cast<uint16_t>(d / 2);
      code.textRight = static_cast<uint16_t>(d / 2);
    } else if (code.textAlign < 0) {
      code.textLeft = 0;
      code.textRight = static_cast<uint16_t>(d);
    } else {
      code.textLeft = static_cast<uint16_t>(d);
      code.textRight = 0;
    }
    code.width = textWidth;
  }
  // The context, with the font still selected, goes to the row for FinishSymbol to draw on.
  row.dc = std::move(dc);
}

namespace {

void FillUnpainted(HDC dc, const PlainGround& ground) {
  const RECT& r = ground.unpainted;
  if (r.left >= r.right || r.top >= r.bottom) return;
  const UniqueBrush brush(CreateSolidBrush(ground.colour));
  FillRect(dc, &r, brush.get());
}

}  // namespace

bool DrawFramedText(HDC dc, std::string_view text, const RECT& rect, int align, const PlainGround* ground) {
  // Black boxes are measured only for upright fonts, which DrawFramedRuns needs.
  const bool overGround = ground != nullptr && FontIsUpright(dc);
  CellWidths cells(dc, overGround);
  const SIZE m = cells.m();
  const int width = cells.Total(text);
  int x = rect.left;
  // Example: rect 0 to 100, text 60 wide: right-aligned starts at 40, centred at 20.
  if (align > 0) {
    x = rect.right - width;
  } else if (align == 0) {
    x = rect.left + (rect.right - rect.left - width) / 2;
  }
  const int y = rect.top + (rect.bottom - rect.top - m.cy) / 2;
  // When the runs drew the text nothing is left to do, the unpainted rows included.
  if (overGround && DrawFramedRuns(dc, text, x, y, cells, *ground)) return true;
  // The bands stopped above the text, so the rows below are filled before single bytes are drawn.
  if (ground) FillUnpainted(dc, *ground);
  ControlFrames frames(dc);
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 32)
      TextOutA(dc, x, y, &c, 1);
    else
      frames.Frame(x, y, m);
    // A control byte advances by the "M" width, the width its frame was drawn in.
    x += cells(c);
  }
  return false;
}

void DrawTextRow(HDC dc, const CBCode& code, bool sameScale, double factor, const PlainGround* ground,
                 const TextRow* measured) {
  if (code.hrText == nullptr) return;
  TextColours colours(dc, code);
  const LOGFONTA drawing = DrawingFont(code, sameScale, factor);
  // The measured font serves only when every byte of the LOGFONT matches, height and width
  // included.
  const bool again =
      measured != nullptr && measured->font && std::memcmp(&drawing, &measured->fontAs, sizeof drawing) == 0;
  std::optional<SelectedFont> made;
  if (!again) made.emplace(dc, drawing);
  SelectScope selected(dc, again ? measured->font.get() : nullptr);
  // Position 2 puts the row at textTopY above the bars; any other sits textGap below them.
  const int top = code.textPosition == 2 ? code.textTopY : code.barHeight + code.textGap;
  const RECT row = ScaleRect(RECT{0, top, code.width, top + code.textHeight}, sameScale, factor);
  DrawFramedText(dc, std::string_view(code.hrText, std::max(code.hrLength, 0)), row, code.textAlign, ground);
}

void DrawTextInRect(HDC dc, std::string_view text, RECT rect, UINT format, bool sameScale, double factor) {
  RECT scaled = ScaleRect(rect, sameScale, factor);
  DrawTextA(dc, text.data(), static_cast<int>(text.size()), &scaled, format);
}

void DrawPlacedTexts(HDC dc, const CBCode& code, const std::vector<PlacedText>& texts, HeightFonts* measured,
                     bool sameScale, double factor) {
  TextColours colours(dc, code);
  // The fonts the texts were measured in serve again when the request's font
  // is still theirs.
  std::optional<HeightFonts> own;
  // A font of its own is made only when the measured fonts were built from another request font.
  HeightFonts& fonts = measured != nullptr && measured->Of(code.font) ? *measured : own.emplace(code.font);
  HGDIOBJ old = nullptr;
  for (const PlacedText& t : texts) {
    const int height = t.fontHeight > 0 ? t.fontHeight : code.textHeight;
    // HeightFonts keeps one font per height, so texts of the same height share one.
    const HFONT font = fonts.At(sameScale ? height : RoundDots(height * factor));
    if (font != nullptr) {
      const HGDIOBJ previous = SelectObject(dc, font);
      // Only the first previous font is the context's own; it is restored once after all texts.
      if (old == nullptr) old = previous;
    }
    DrawTextInRect(dc, t.text, t.rect, t.format, sameScale, factor);
  }
  if (old != nullptr) SelectObject(dc, old);
}

}  // namespace kalvo
