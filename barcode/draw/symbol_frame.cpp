/*
 * Turns an encoder's layout into the symbol's bitmap. ModuleWidth and ApplyTextRow settle
 * dimensions in the request, and LayOutTextRow also measures the row, possibly widening the
 * symbol. BarList collects the encoder's bars as rectangles in symbol dots. FinishSymbol then
 * sizes a bitmap whose width is a multiple of 8, paints the ground and bars (or module rows), lets
 * shapes paint over them, and draws the text row and placed texts last. The TextRow overload hands
 * the row's measuring context and font on, so the text is drawn in the font it was measured in.
 */
#include "barcode/draw/symbol_frame.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include "barcode/draw/bar_bands.h"
#include "barcode/draw/text_row.h"

namespace kalvo {

RECT ScaleRect(const RECT& r, bool sameScale, double factor) {
  if (sameScale) return r;
  // Each edge is rounded on its own, so a scaled width can differ by a dot: left 1 and right 4 at
  // 0.5 give 1 and 2, a width of 1, while 1.5 alone would round to 2.
  return RECT{RoundDots(r.left * factor), RoundDots(r.top * factor), RoundDots(r.right * factor),
              RoundDots(r.bottom * factor)};
}

int ModuleWidth(const CBCode& code) {
  if (code.deviceUnits != 0) return code.narrowWidth;
  // Otherwise narrowWidth is scaled by resolution/1000 and rounded: 10 at a resolution of 300
  // gives 3 dots; a negative resolution counts as 0.
  return RoundDots(code.narrowWidth * static_cast<double>(std::max(code.resolution, 0)) / 1000.0);
}

void ApplyTextRow(CBCode& code, bool shown) {
  // A hidden row keeps no room, so BarsTop and the height below see neither gap nor text.
  if (!shown) {
    code.textGap = 0;
    code.textHeight = 0;
  }
  // Heights come from the caller and may be anything: the sum saturates.
  const int64_t height = int64_t{code.barHeight} + (shown ? int64_t{code.textGap} + code.textHeight : 0);
  // Clamped rather than wrapped: barHeight near the int32 maximum plus any textHeight stays at the
  // maximum.
  code.height = static_cast<int32_t>(
      std::clamp<int64_t>(height, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

TextRow LayOutTextRow(CBCode& code) {
  TextRow row;
  row.shown = TextRowShown(code);
  // Room is settled before measuring, since measuring reads textHeight and may widen code.width.
  ApplyTextRow(code, row.shown);
  if (row.shown) MeasureTextRow(code, row);
  return row;
}

void BarList::Add(int left, int top, int width, int height) {
  // Empty or inverted bars are dropped, so Elements and module runs may pass zero widths.
  if (width <= 0 || height <= 0) return;
  rects_.push_back(RECT{left, top, left + width, top + height});
}

namespace {

// Each maximal run of dark modules among `count` becomes one bar.
template <class IsDark>
int AddModuleRuns(BarList& bars, size_t count, IsDark dark, int x, int top, int module, int height) {
  // Example: "0110" at x 10 with module 2 adds one bar at x 12, 4 wide, and returns 18.
  size_t i = 0;
  while (i < count) {
    if (!dark(i)) {
      ++i;
      continue;
    }
    size_t run = i;
    while (run < count && dark(run)) ++run;
    bars.Add(x + static_cast<int>(i) * module, top, static_cast<int>(run - i) * module, height);
    i = run;
  }
  return x + static_cast<int>(count) * module;
}

}  // namespace

int BarList::Modules(std::string_view pattern, int x, int top, int module, int height) {
  return AddModuleRuns(*this, pattern.size(), [&](size_t i) { return pattern[i] == '1'; }, x, top, module, height);
}

int BarList::Modules(std::span<const uint8_t> dark, int x, int top, int module, int height) {
  return AddModuleRuns(*this, dark.size(), [&](size_t i) { return dark[i] != 0; }, x, top, module, height);
}

int BarList::Elements(std::span<const int> widths, int x, int top, int height) {
  // Widths {3, 2, 4} from x 0 give bars at 0 (3 wide) and at 5 (4 wide) and return 9.
  bool bar = true;
  for (int w : widths) {
    if (bar) Add(x, top, w, height);
    x += w;
    bar = !bar;
  }
  return x;
}


namespace {

// Example: 101 becomes 104, 104 stays.
int RoundUpTo8(int value) { return (value + 7) / 8 * 8; }

struct Scale {
  bool same;
  double factor;
};

Scale ScaleOf(const CBCode& code) {
  // A targetResolution below 1 means the symbol's own resolution.
  int target = code.targetResolution >= 1 ? code.targetResolution : code.resolution;
  // A non-positive resolution is treated as the same scale, so the division below never divides by
  // it.
  if (target == code.resolution || code.resolution <= 0) return {true, 1.0};
  return {false, static_cast<double>(target) / code.resolution};
}

// One bar in bitmap pixels: shrunk on the right at the same scale, every
// edge scaled otherwise.
RECT BarInBitmap(RECT rect, const Scale& scale, const CBCode& code) {
  if (scale.same) {
    // barShrink is applied only at the same scale; a scaled bar keeps its full width.
    if (code.barShrink != 0) rect.right -= code.barShrink;
  } else {
    rect = ScaleRect(rect, false, scale.factor);
  }
  return rect;
}

// The rows the bars reach, the ground alone outside them.
PlainGround GroundAround(std::span<const RECT> bars, COLORREF ground) {
  // No bars: an empty ink range, so every row counts as plain ground.
  if (bars.empty()) return PlainGround{ground, 0, 0};
  int top = std::numeric_limits<int>::max(), bottom = std::numeric_limits<int>::min();
  for (const RECT& r : bars) {
    top = std::min<int>(top, r.top);
    bottom = std::max<int>(bottom, r.bottom);
  }
  return PlainGround{ground, top, bottom};
}

// Without a device context the bitmap is the screen's: no device context
// is needed for that, a null one stands for the screen.
HBITMAP CreateSymbolBitmap(int width, int height, HDC dc) { return CreateCompatibleBitmap(dc, width, height); }

}  // namespace

int FinishSymbol(CBCode& code, int measureOnly, DcOwner dc, const Artwork& art) {
  // Measuring alone leaves the dimensions already written into the request and touches no GDI
  // object.
  if (measureOnly != 0) return 0;

  const Scale scale = ScaleOf(code);
  int bitmapWidth = RoundUpTo8(code.width);
  int bitmapHeight = code.height;
  // Example: width 101 gives a 104-wide bitmap and padRight 3.
  code.padRight = bitmapWidth - code.width;
  if (scale.same) {
    code.padRightTarget = code.padRight;
  } else {
    // At factor 2, width 101 scales to 202, the bitmap is 208 wide and padRightTarget 6.
    int scaledWidth = RoundDots(code.width * scale.factor);
    bitmapHeight = RoundDots(code.height * scale.factor);
    bitmapWidth = RoundUpTo8(scaledWidth);
    code.padRightTarget = bitmapWidth - scaledWidth;
  }
  if (bitmapWidth <= 0 || bitmapHeight <= 0) return 0;

  // The text row's measuring context, with its font still selected, is reused when passed.
  if (!dc) dc.reset(CreateCompatibleDC(nullptr));
  if (!dc) return 0;
  // A null context makes the bitmap compatible with the screen, not with the new memory context.
  HBITMAP bitmap = CreateSymbolBitmap(bitmapWidth, bitmapHeight, nullptr);
  if (bitmap == nullptr) return 0;
  HGDIOBJ oldBitmap = SelectObject(dc.get(), bitmap);
  const COLORREF ground = art.ground == Ground::White ? COLORREF{0xFFFFFF} : code.backColor;
  std::vector<RECT> bars;
  // What the text row is drawn over.
  std::optional<PlainGround> plain;
  const int rowHeight = art.moduleHeight > 0 ? art.moduleHeight : art.moduleSize;
  // Module rows are painted directly only without scaling or shrinking; otherwise they become bars
  // below.
  if (art.modules != nullptr && scale.same && code.barShrink == 0) {
    PaintModuleRows(dc.get(), bitmapWidth, bitmapHeight, *art.modules, art.moduleSize, rowHeight, ground,
                    code.barColor);
    // Computed in 64 bits so many rows times a large height cannot overflow before the clamp.
    const int64_t moduleRows = int64_t{art.modules->rows} * std::max(rowHeight, 0);
    plain = PlainGround{ground, 0, static_cast<int>(std::min<int64_t>(moduleRows, bitmapHeight))};
  } else {
    BarList moduleBars;
    if (art.modules != nullptr)
      for (int y = 0; y < art.modules->rows; ++y)
        moduleBars.Modules(art.modules->Row(y), 0, y * rowHeight, art.moduleSize, rowHeight);
    const BarList& list = art.modules != nullptr ? moduleBars : art.bars;
    // Bars already in bitmap pixels are painted as they stand.
    const bool asTheyStand = scale.same && code.barShrink == 0;
    if (!asTheyStand) {
      bars.reserve(list.Rects().size());
      for (const RECT& rect : list.Rects()) bars.push_back(BarInBitmap(rect, scale, code));
    }
    const std::span<const RECT> painted = asTheyStand ? std::span<const RECT>(list.Rects()) : bars;
    // Shapes that paint their own ground over a symbol without bars need no ground first.
    if (!(art.shapes && art.shapesPaintGround && painted.empty())) {
      plain = GroundAround(painted, ground);
      // The text row fills the rows below the bars as it draws its first
      // glyphs: they are written once.
      int paintedHeight = bitmapHeight;
      // Only when the row will be drawn over a plain RGB ground (top byte 0) that no shape will
      // repaint.
      if (art.drawTextRow && code.textSpaceOnly == 0 && code.hrText != nullptr && !art.shapes && (ground >> 24) == 0) {
        // Example: bars ending at row 80 in a 100-high bitmap paint rows 0 to 80; rows 80 to 100
        // are left for the text row to fill.
        paintedHeight = std::clamp(plain->inkBottom, 0, bitmapHeight);
        plain->unpainted = RECT{0, paintedHeight, bitmapWidth, bitmapHeight};
      }
      PaintBarBands(dc.get(), bitmapWidth, paintedHeight, painted, ground, code.barColor);
    }
  }
  // Shapes may paint anywhere.
  if (art.shapes) {
    // After shapes no row is known to hold only the ground, so the text row takes its plain path.
    plain.reset();
    const UniqueBrush barBrush(CreateSolidBrush(code.barColor));
    art.shapes(dc.get(), barBrush.get(), ground);
  }

  if (art.drawTextRow && code.textSpaceOnly == 0)
    DrawTextRow(dc.get(), code, scale.same, scale.factor, plain ? &*plain : nullptr, art.row);
  if (!art.texts.empty()) DrawPlacedTexts(dc.get(), code, art.texts, art.fonts, scale.same, scale.factor);

  // The bitmap is deselected before it is handed out; the context is deleted when `dc` goes out of
  // scope, the bitmap is not.
  SelectObject(dc.get(), oldBitmap);
  code.bitmap = bitmap;
  return 0;
}

int FinishSymbol(CBCode& code, int measureOnly, TextRow row, Artwork& art) {
  art.drawTextRow = row.shown;
  // `row` is this call's parameter, so the pointer is cleared before it goes out of scope.
  art.row = &row;
  // The context is destroyed inside this call, before `row` and its font, so the selected font is
  // never deleted while selected.
  const int result = FinishSymbol(code, measureOnly, std::move(row.dc), art);
  art.row = nullptr;
  return result;
}

}  // namespace kalvo
