// Fonts, measuring and drawing of laid-out rich text on a device context.

#include "platform/richedit/dc_render.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/gdi/dib_header.h"
#include "platform/gdi/font.h"
#include "platform/gdi/metafile.h"
#include "platform/nls/nls.h"

namespace richedit {
namespace {

// The page transform's logical units per device pixel, across and down, with
// the sign of the y axis.
void PageScale(HDC dc, double& perPixelX, double& perPixelY, int& yDirection) {
  // Both extents start at one so that an axis has a usable ratio before the queries fill them in.
  SIZE window{1, 1}, viewport{1, 1};
  GetWindowExtEx(dc, &window);
  GetViewportExtEx(dc, &viewport);
  // A zero extent on either side of an axis resets both sides to one, so that axis counts as one
  // logical unit per pixel instead of dividing by zero.
  if (!window.cx || !viewport.cx) window.cx = viewport.cx = 1;
  if (!window.cy || !viewport.cy) window.cy = viewport.cy = 1;
  // For example, a window extent of 1000 over a viewport of 500 gives 2 logical units per pixel.
  // The absolute value keeps the scale positive, and the sign goes to yDirection.
  perPixelX = std::abs(static_cast<double>(window.cx) / viewport.cx);
  perPixelY = std::abs(static_cast<double>(window.cy) / viewport.cy);
  // -1 means logical y grows upward, so callers multiply downward distances by this value.
  yDirection = (static_cast<double>(window.cy) / viewport.cy) < 0 ? -1 : 1;
}

// Integer division truncates, so 250 twips becomes 166.
LONG ScaledHeight(const CharFormat& f) {
  // Superscript and subscript are drawn at two thirds of the size.
  return f.Has(CFE_SUPERSCRIPT) || f.Has(CFE_SUBSCRIPT) ? f.height * 2 / 3 : f.height;
}

}  // namespace

// perTwipX_ and perTwipY_ are logical units per twip (1/1440 inch). For example, 96 dpi with a
// one-to-one page and zoom 1 gives 96/1440 ≈ 0.0667, so a 240-twip (12 pt) font is 16 units high.
DcMeasurer::DcMeasurer(HDC dc, double zoom) : dc_(dc) {
  double perPixelX = 1, perPixelY = 1;
  PageScale(dc, perPixelX, perPixelY, yDirection_);
  const int dpiX = std::max(1, GetDeviceCaps(dc, LOGPIXELSX));
  const int dpiY = std::max(1, GetDeviceCaps(dc, LOGPIXELSY));
  // A zero or negative zoom becomes 1/64 here rather than collapsing all text.
  zoom = std::clamp(zoom, 1.0 / 64, 64.0);
  perTwipX_ = dpiX * perPixelX / 1440.0 * zoom;
  perTwipY_ = dpiY * perPixelY / 1440.0 * zoom;
  // The font selected before measuring is kept so the destructor can put it back, because Select
  // leaves its own fonts selected.
  oldFont_ = GetCurrentObject(dc, OBJ_FONT);
}

// The destructor body runs before the cached fonts are destroyed, so the device context no longer
// holds one of them by then.
DcMeasurer::~DcMeasurer() {
  if (oldFont_) SelectObject(dc_, oldFont_);
}

HFONT DcMeasurer::Select(const CharFormat& f) {
  // Only italic, underline and strikeout are part of the key, so runs that differ only in colour,
  // caps or hidden share one font. The scaled height lets a 240-twip superscript share the font of
  // a plain 160-twip run.
  const Key key{f.face, ScaledHeight(f), f.weight, f.effects & (CFE_ITALIC | CFE_UNDERLINE | CFE_STRIKEOUT),
                f.charset, f.pitchAndFamily};
  auto it = fonts_.find(key);
  if (it == fonts_.end()) {
    LOGFONTW lf{};
    // A negative lfHeight asks for the character height rather than the cell height. The minimum
    // of 1 stops tiny sizes from rounding to 0, which GDI takes as its default size. For example,
    // 160 twips × 0.0667 ≈ 10.67 rounds to 11, giving -11.
    lf.lfHeight = -std::max(1L, std::lround(ScaledHeight(f) * perTwipY_));
    lf.lfWeight = f.weight;
    lf.lfItalic = f.Has(CFE_ITALIC);
    lf.lfUnderline = f.Has(CFE_UNDERLINE);
    lf.lfStrikeOut = f.Has(CFE_STRIKEOUT);
    lf.lfCharSet = f.charset;
    lf.lfPitchAndFamily = f.pitchAndFamily;
    // The face name is cut to LF_FACESIZE-1 units, and because lf was zero-filled the name stays
    // terminated.
    std::copy_n(f.face.begin(), std::min<size_t>(f.face.size(), LF_FACESIZE - 1), lf.lfFaceName);
    it = fonts_.emplace(key, UniqueFont(CreateFontIndirectW(&lf))).first;
  }
  // The font is left selected on return, and Metrics and Advances rely on that.
  SelectObject(dc_, it->second.get());
  return it->second.get();
}

// Metrics are cached under the same key as fonts. A cache hit returns without selecting anything,
// so it leaves the device context's current font as it was.
FontMetrics DcMeasurer::Metrics(const CharFormat& f) {
  const Key key{f.face, ScaledHeight(f), f.weight, f.effects & (CFE_ITALIC | CFE_UNDERLINE | CFE_STRIKEOUT),
                f.charset, f.pitchAndFamily};
  if (auto it = metrics_.find(key); it != metrics_.end()) return it->second;
  Select(f);
  TEXTMETRICW tm{};
  GetTextMetricsW(dc_, &tm);
  const FontMetrics m{static_cast<int>(tm.tmAscent), static_cast<int>(tm.tmDescent)};
  metrics_.emplace(key, m);
  return m;
}

// For example, "abc" with cumulative extents 7, 14 and 20 gives advances of 7, 7 and 6.
void DcMeasurer::Advances(const CharFormat& f, std::u16string_view text, std::vector<int>& advances) {
  advances.assign(text.size(), 0);
  if (text.empty()) return;
  Select(f);
  // Cumulative extents of each prefix give each unit's advance.
  std::vector<INT> ends(text.size(), 0);
  SIZE size{};
  GetTextExtentExPointW(dc_, text.data(), static_cast<int>(text.size()), 0, nullptr, ends.data(), &size);
  int previous = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // If a cumulative extent goes backwards, that unit gets 0 and previous keeps the highest end.
    // For example, ends of 10, 9 and 15 give 10, 0 and 5.
    advances[i] = std::max(0, ends[i] - previous);
    previous = std::max(previous, static_cast<int>(ends[i]));
  }
}

void DrawPicture(HDC dc, const Picture& p, const RECT& dest) {
  bool drawn = false;
  switch (p.kind) {
    case RichPictureKind::Dib: {
      // A packed DIB: the header, its colours, then the rows.
      if (const std::optional<DibLayout> dib = ReadPackedDib(p.data)) {
        // The size is rounded up to whole words, so 10 bytes take 3 words. The pixel rows are
        // copied along with the header because StretchDIBits reads them from the same buffer.
        std::vector<uint32_t> copy((p.data.size() + 3) / 4);  // aligned for the header's fields
        std::memcpy(copy.data(), p.data.data(), p.data.size());
        const auto* bytes = reinterpret_cast<const BYTE*>(copy.data());
        // The whole DIB, from 0,0 at its full width and height, is stretched into dest.
        drawn = StretchDIBits(dc, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top, 0, 0,
                              dib->width, dib->height, bytes + dib->bitsAt, reinterpret_cast<const BITMAPINFO*>(bytes),
                              DIB_RGB_COLORS, SRCCOPY) != 0;
      }
      break;
    }
    case RichPictureKind::Emf:
    case RichPictureKind::Wmf: {
      // A mapping mode of 0 falls back to MM_ANISOTROPIC. A Windows metafile is converted into an
      // enhanced one, so both kinds play through PlayEnhMetaFile, which fits the picture to dest.
      METAFILEPICT mfp{p.metafileMapping ? p.metafileMapping : MM_ANISOTROPIC, p.width, p.height, nullptr};
      HENHMETAFILE emf = p.kind == RichPictureKind::Emf
                             ? SetEnhMetaFileBits(static_cast<UINT>(p.data.size()), p.data.data())
                             : SetWinMetaFileBits(static_cast<UINT>(p.data.size()), p.data.data(), nullptr, &mfp);
      if (emf) {
        drawn = PlayEnhMetaFile(dc, emf, &dest) != 0;
        // The metafile handle is made and freed on every draw, so nothing is kept between paints.
        DeleteEnhMetaFile(emf);
      }
      break;
    }
    default:
      // Any other kind is decoded elsewhere, and its result alone decides whether the frame is
      // drawn.
      drawn = DecodeRichPicture(p.kind, p.data.data(), p.data.size(), dc, &dest);
      break;
  }
  if (!drawn) {
    // A frame where the picture cannot be drawn, so the space shows.
    UniquePen pen(CreatePen(PS_SOLID, 0, RGB(128, 128, 128)));
    SelectScope penScope(dc, pen.get());
    // The null brush leaves the inside of the rectangle unfilled, so only the grey outline is
    // drawn.
    SelectScope brushScope(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, dest.left, dest.top, dest.right, dest.bottom);
  }
}

// The background mode, text alignment and colour are restored at the end, but the font is not: the
// last font from m.Select stays selected until the DcMeasurer is destroyed.
void DrawLayout(DcMeasurer& m, const TextDocument& doc, const Layout& layout, POINT origin, const DrawOptions& o) {
  const HDC dc = m.dc();
  const int dir = m.YDirection();
  // Transparent mode stops ExtTextOutW from painting cell backgrounds, because backgrounds are
  // filled separately below.
  const int savedMode = SetBkMode(dc, TRANSPARENT);
  // Baseline alignment lets runs of different sizes on one line share a single y.
  const UINT savedAlign = SetTextAlign(dc, TA_BASELINE | TA_LEFT | TA_NOUPDATECP);
  const COLORREF savedColour = GetTextColor(dc);
  const std::u16string& text = doc.text();
  std::u16string piece;
  std::vector<INT> dx;
  for (const auto& line : layout.lines) {
    // Line offsets grow downward. For example, with origin.y 0, top 100, baseline 12 and dir -1,
    // the baseline is at -112.
    const int baseline = origin.y + dir * (line.top + line.baseline);
    for (const auto& p : line.pieces) {
      if (!p.format || p.format->Has(CFE_HIDDEN)) continue;
      const CharFormat& f = *p.format;
      const int x = origin.x + p.x;
      const int width = p.Width();
      // A piece counts as selected if it overlaps [selectionStart, selectionEnd), and an empty
      // selection marks nothing. For example, a selection of 5–8 and a piece at 7 of length 3
      // gives 7<8 and 10>5, so it is selected.
      const bool selected = p.start < o.selectionEnd && p.start + p.length > o.selectionStart &&
                            o.selectionStart < o.selectionEnd;
      if (p.picture) {
        // The picture's height comes from its shown size in twips, and its width from the laid-out
        // piece. The rectangle rests on the baseline and rises by h.
        const int h = static_cast<int>(std::lround(p.picture->ShownSize().cy * m.UnitsPerTwipY()));
        DrawPicture(dc, *p.picture, RECT{x, baseline - dir * h, x + width, baseline});
        continue;
      }
      // Automatic background is left as painted beforehand; a fill is drawn only for an explicit
      // colour or a selection.
      if (!f.Has(CFE_AUTOBACKCOLOR) || selected) {
        UniqueBrush back(CreateSolidBrush(selected ? o.selectionBack : f.backColour));
        RECT box{x, origin.y + dir * line.top, x + width, origin.y + dir * (line.top + line.height)};
        // With dir -1 the box comes out upside down, so it is normalised before FillRect uses it.
        if (box.top > box.bottom) std::swap(box.top, box.bottom);
        FillRect(dc, &box, back.get());
      }
      m.Select(f);
      SetTextColor(dc, selected ? o.selectionText : f.Has(CFE_AUTOCOLOR) ? o.autoColour : f.colour);
      piece.assign(text, p.start, p.length);
      for (auto& c : piece) {
        // Tabs and breaks are drawn as spaces so no glyph box appears, while their laid-out
        // advances still space the text.
        if (c == u'\t' || c == kLineBreak || c == kParagraphMark) c = u' ';
      }
      // Caps change only the drawn copy, not the document. dx comes from the layout, so each unit
      // lands where the layout placed it.
      if (f.Has(CFE_ALLCAPS)) CharUpperBuffW(piece.data(), static_cast<DWORD>(piece.size()));
      dx.assign(p.advances.begin(), p.advances.end());
      // For example, with a 240-twip height at 0.0667 (16 units), a superscript rises 16/3 = 5 and
      // a subscript drops 16/6 = 2, on top of any offset.
      int lift = static_cast<int>(std::lround(f.offset * m.UnitsPerTwipY()));
      if (f.Has(CFE_SUPERSCRIPT)) lift += static_cast<int>(std::lround(f.height * m.UnitsPerTwipY())) / 3;
      if (f.Has(CFE_SUBSCRIPT)) lift -= static_cast<int>(std::lround(f.height * m.UnitsPerTwipY())) / 6;
      // The dx array must hold one advance for each UTF-16 unit of piece.
      ExtTextOutW(dc, x, baseline - dir * lift, 0, nullptr, piece.data(), static_cast<UINT>(piece.size()), dx.data());
    }
  }
  // Restored in reverse order of saving.
  SetTextColor(dc, savedColour);
  SetTextAlign(dc, savedAlign);
  SetBkMode(dc, savedMode);
}

}  // namespace richedit
