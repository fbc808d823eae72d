// The classic style painter: every bevel, frame, caption, scroll bar and
// frame control of the layer is drawn here, from the one table of system
// colours and metrics (metrics.cpp). Controls draw through it too.
#include <algorithm>

#include "platform/user/window_internal.h"

namespace user {
namespace style {
namespace {

// Fills the half-open box left..right by top..bottom with a system colour, so a one-pixel line
// needs right = left + 1. Dots and strokes throughout the file are drawn this way.
void Line(HDC dc, int left, int top, int right, int bottom, int colour) {
  const RECT r{left, top, right, bottom};
  FillSys(dc, r, colour);
}

// The two colours (top-left, bottom-right) of one bevel ring.
struct Ring {
  // System colour index for the left and top sides.
  int topLeft;
  int bottomRight;
};
// A raised outer ring is light at the top-left and dark shadow at the bottom-right. Without
// BDR_RAISEDOUTER the sunken pair is used, but Edge only asks for this ring when a BDR_OUTER bit
// is set.
Ring OuterRing(UINT edge) {
  if (edge & BDR_RAISEDOUTER) return {COLOR_3DLIGHT, COLOR_3DDKSHADOW};
  return {COLOR_3DSHADOW, COLOR_3DHIGHLIGHT};
}
Ring InnerRing(UINT edge) {
  if (edge & BDR_RAISEDINNER) return {COLOR_3DHIGHLIGHT, COLOR_3DSHADOW};
  return {COLOR_3DDKSHADOW, COLOR_3DLIGHT};
}

// Draws one ring, one pixel wide, on the sides named in `flags`, then shrinks `r` by one on each
// of those sides, so the next ring lands inside it. The right and bottom lines are drawn last, so
// the top-right and bottom-left corners take the bottom-right colour. An empty rectangle draws
// nothing and leaves `r` as it was.
void DrawRing(HDC dc, RECT& r, Ring ring, UINT flags) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  if (flags & BF_LEFT) Line(dc, r.left, r.top, r.left + 1, r.bottom, ring.topLeft);
  if (flags & BF_TOP) Line(dc, r.left, r.top, r.right, r.top + 1, ring.topLeft);
  if (flags & BF_RIGHT) Line(dc, r.right - 1, r.top, r.right, r.bottom, ring.bottomRight);
  if (flags & BF_BOTTOM) Line(dc, r.left, r.bottom - 1, r.right, r.bottom, ring.bottomRight);
  if (flags & BF_LEFT) ++r.left;
  if (flags & BF_TOP) ++r.top;
  if (flags & BF_RIGHT) --r.right;
  if (flags & BF_BOTTOM) --r.bottom;
}

// Solid triangles for arrows: `direction` as DFCS_SCROLLUP..RIGHT.
void Triangle(HDC dc, const RECT& r, UINT direction, int colour) {
  const int w = r.right - r.left, h = r.bottom - r.top;
  // The arrow's depth is a quarter of the smaller side plus one, and never less than 2. For a
  // 16x14 box that is 14/4 + 1 = 4 rows, centred on cx, cy.
  const int size = std::max(2, std::min(w, h) / 4 + 1);
  const int cx = r.left + w / 2, cy = r.top + h / 2;
  for (int i = 0; i < size; ++i) {
    switch (direction) {
      // Pointing up, row i runs from cx - i to cx + i, so the rows widen by two pixels each from
      // the apex at cy - size/2. Down and the combo-box arrow draw the same rows in reverse.
      case DFCS_SCROLLUP: Line(dc, cx - i, cy - size / 2 + i, cx + i + 1, cy - size / 2 + i + 1, colour); break;
      case DFCS_SCROLLDOWN:
      case DFCS_SCROLLCOMBOBOX:
        Line(dc, cx - (size - 1 - i), cy - size / 2 + i, cx + (size - 1 - i) + 1, cy - size / 2 + i + 1, colour);
        break;
      case DFCS_SCROLLLEFT: Line(dc, cx - size / 2 + i, cy - i, cx - size / 2 + i + 1, cy + i + 1, colour); break;
      // Any direction not listed above, including DFCS_SCROLLRIGHT, gets the right-pointing arrow:
      // columns that shrink toward cx + size/2.
      default:
        Line(dc, cx - size / 2 + i, cy - (size - 1 - i), cx - size / 2 + i + 1, cy + (size - 1 - i) + 1, colour);
        break;
    }
  }
}

// Built once, on the first call, from the colours current at that moment, and shared by every
// scroll bar afterwards. Marking the record stock in the gdi layer sets it apart from brushes made
// by callers.
HBRUSH ShaftBrush() {
  // The classic scroll-bar shaft: a checker of button face and highlight.
  static HBRUSH brush = [] {
    DWORD bits[8 * 8];
    const COLORREF a = SysColour(COLOR_3DHIGHLIGHT), b = SysColour(COLOR_SCROLLBAR);
    // Packs a COLORREF as 0x00RRGGBB for the 32-bit pattern bitmap.
    auto pixel = [](COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); };
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) bits[y * 8 + x] = static_cast<DWORD>(((x + y) & 1) ? pixel(a) : pixel(b));
    UniqueBitmap bitmap(CreateBitmap(8, 8, 1, 32, bits));
    HBRUSH made = CreatePatternBrush(bitmap.get());  // the brush keeps a copy of the pattern
    if (auto found = gdi::FindBrush(made)) found->stock = true;
    return made;
  }();
  return brush;
}

HFONT CaptionFont() {
  static HFONT font = [] {
    LOGFONTW lf{};
    // A negative height asks for an 11-pixel character height rather than cell height.
    lf.lfHeight = -11;
    lf.lfWeight = FW_BOLD;
    lf.lfCharSet = DEFAULT_CHARSET;
    const char16_t face[] = u"Tahoma";
    // std::end of the array includes its terminating zero, so the face name is terminated.
    std::copy(std::begin(face), std::end(face), lf.lfFaceName);
    HFONT made = CreateFontIndirectW(&lf);
    if (auto found = gdi::FindFont(made)) found->stock = true;
    return made;
  }();
  return font;
}

// The glyph fills the middle half of `r`. For 16x14 that is x0 = left + 4, x1 = right - 4, y0 =
// top + 3, y1 = bottom - 3, an 8x8 box. Only the low four bits of `kind` choose the glyph.
void CaptionGlyph(HDC dc, const RECT& r, UINT kind, int colour) {
  const int w = r.right - r.left, h = r.bottom - r.top;
  const int x0 = r.left + w / 4, x1 = r.right - w / 4, y0 = r.top + h / 4, y1 = r.bottom - h / 4;
  switch (kind & 0xF) {
    case DFCS_CAPTIONCLOSE:
      for (int i = 0; i < x1 - x0; ++i) {
        // Scales the row to the column so the cross spans a box that need not be square. std::max
        // guards the division when the box is under one pixel wide.
        const int y = y0 + i * (y1 - y0) / std::max(1, x1 - x0);
        Line(dc, x0 + i, y, x0 + i + 2, y + 1, colour);
        // The mirrored stroke of the X. Each step is two pixels wide, like the first stroke, for a
        // bolder cross.
        Line(dc, x1 - 1 - i - 1, y, x1 - i, y + 1, colour);
      }
      break;
    case DFCS_CAPTIONMIN: Line(dc, x0, y1 - 2, x1, y1, colour); break;
    // A window outline whose top edge is two pixels thick, like a title bar.
    case DFCS_CAPTIONMAX:
      Line(dc, x0, y0, x1, y0 + 2, colour);
      Line(dc, x0, y0, x0 + 1, y1, colour);
      Line(dc, x1 - 1, y0, x1, y1, colour);
      Line(dc, x0, y1 - 1, x1, y1, colour);
      break;
    // Two overlapping windows. The back one sits two or three pixels up and right, and the front
    // one starts three rows lower.
    case DFCS_CAPTIONRESTORE:
      Line(dc, x0 + 2, y0, x1, y0 + 2, colour);
      Line(dc, x1 - 1, y0, x1, y1 - 3, colour);
      Line(dc, x0, y0 + 3, x1 - 2, y0 + 5, colour);
      Line(dc, x0, y0 + 3, x0 + 1, y1, colour);
      Line(dc, x1 - 3, y0 + 3, x1 - 2, y1, colour);
      Line(dc, x0, y1 - 1, x1 - 2, y1, colour);
      break;
    // Any other caption kind gets a two-pixel vertical bar at the centre.
    default: Line(dc, x0 + (x1 - x0) / 2 - 1, y0, x0 + (x1 - x0) / 2 + 1, y1, colour); break;
  }
}

}  // namespace

void FillSys(HDC dc, const RECT& rect, int colour) { FillRect(dc, &rect, GetSysColorBrush(colour)); }

// Works on a copy, so the caller's rectangle changes only with BF_ADJUST. BF_MONO wins over
// BF_FLAT and draws one frame-coloured ring whatever `edge` holds. Outer rings are drawn before
// inner ones because DrawRing shrinks `r`. For example, EDGE_RAISED with BF_RECT on 20x20 leaves a
// 16x16 middle.
void Edge(HDC dc, RECT& rect, UINT edge, UINT flags) {
  RECT r = rect;
  if (flags & BF_MONO) {
    DrawRing(dc, r, Ring{COLOR_WINDOWFRAME, COLOR_WINDOWFRAME}, flags);
  } else if (flags & BF_FLAT) {
    if (edge & BDR_OUTER) DrawRing(dc, r, Ring{COLOR_3DSHADOW, COLOR_3DSHADOW}, flags);
    if (edge & BDR_INNER) DrawRing(dc, r, Ring{COLOR_3DFACE, COLOR_3DFACE}, flags);
  } else {
    if (edge & BDR_OUTER) DrawRing(dc, r, OuterRing(edge), flags);
    if (edge & BDR_INNER) DrawRing(dc, r, InnerRing(edge), flags);
  }
  // The middle is filled only if the rings left room.
  if ((flags & BF_MIDDLE) && r.right > r.left && r.bottom > r.top)
    FillSys(dc, r, (flags & BF_FLAT) || (flags & BF_MONO) ? COLOR_WINDOW : COLOR_3DFACE);
  if (flags & BF_ADJUST) rect = r;
}

// Pressed, the arrow sits in a single flat sunken ring and the glyph moves one pixel down-right.
// Disabled, a highlight copy offset by one pixel sits under a grey one, giving the etched look.
void Arrow(HDC dc, const RECT& rect, UINT direction, bool enabled, bool pushed) {
  RECT r = rect;
  if (pushed) {
    Edge(dc, r, BDR_SUNKENOUTER, BF_RECT | BF_FLAT | BF_MIDDLE | BF_ADJUST);
    OffsetRect(&r, 1, 1);
  } else {
    Edge(dc, r, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST);
  }
  if (!enabled) {
    RECT shadow = r;
    OffsetRect(&shadow, 1, 1);
    Triangle(dc, shadow, direction, COLOR_3DHIGHLIGHT);
  }
  Triangle(dc, r, direction, enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
}

ThumbGeometry Thumb(int length, int breadth, const ScrollBarState& s) {
  ThumbGeometry g{};
  // Arrow buttons are `breadth` long, but take half the bar each when the bar is shorter than two
  // of them.
  g.arrow = std::min(breadth, length / 2);
  const int track = length - 2 * g.arrow;
  // Computed in 64 bits so that a range spanning all of int cannot overflow.
  const long long range = static_cast<long long>(s.max) - s.min + 1;
  // No thumb (size 0) when the bar has no track, when max <= min, or when one page covers the
  // whole range.
  if (range <= 0 || track <= 0 || s.max <= s.min || (s.page && static_cast<long long>(s.page) >= range)) return g;
  // However long the range, the thumb stays square (as long as the bar is
  // broad) so that it can be seen and grabbed; a track too short for that
  // keeps the old half-breadth minimum.
  const int minThumb = track >= 2 * breadth ? breadth : std::max(breadth / 2, 8);
  // Proportional to page/range, or `breadth` without a page. Example: length 100, breadth 16 gives
  // arrow 16 and track 68. With min 0, max 99 and page 10, the size is 68*10/100 = 6, raised to
  // minThumb 16.
  int size = s.page ? static_cast<int>(track * static_cast<long long>(s.page) / range) : breadth;
  size = std::max(size, minThumb);
  // A track too short even for the minimum thumb shows none.
  if (size > track) return g;
  // With a page, the last reachable position is max - page + 1: 90 in the example above.
  const long long maxPos = s.page ? s.max - static_cast<long long>(s.page) + 1 : s.max;
  // While the thumb is dragged it follows trackPos, not pos.
  const int pos = s.tracking ? s.trackPos : s.pos;
  // At least 1, so the division below cannot be by zero when the page leaves no room to move.
  const long long span = std::max<long long>(maxPos - s.min, 1);
  const long long clamped = std::clamp<long long>(pos, s.min, std::max<long long>(maxPos, s.min));
  g.size = size;
  // Example: pos 45 gives 16 + (68 - 16) * 45 / 90 = 42 pixels from the bar's start.
  g.start = g.arrow + static_cast<int>((track - size) * (clamped - s.min) / span);
  return g;
}

void ScrollBar(HDC dc, const RECT& rect, bool vertical, const ScrollBarState& s, bool enabled) {
  const int length = vertical ? rect.bottom - rect.top : rect.right - rect.left;
  const int breadth = vertical ? rect.right - rect.left : rect.bottom - rect.top;
  const ThumbGeometry g = Thumb(length, breadth, s);
  // Maps an offset along the bar to a rectangle across its full breadth, on either axis.
  auto span = [&](int from, int to) {
    return vertical ? RECT{rect.left, rect.top + from, rect.right, rect.top + to}
                    : RECT{rect.left + from, rect.top, rect.left + to, rect.bottom};
  };
  // A bar with nothing to scroll draws both arrows disabled and no thumb, even when enabled.
  const bool live = enabled && g.size > 0;
  Arrow(dc, span(0, g.arrow), vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT,
        live && !(s.disabledArrows & ESB_DISABLE_LTUP), s.pushedArrow == 1);
  Arrow(dc, span(length - g.arrow, length), vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT,
        live && !(s.disabledArrows & ESB_DISABLE_RTDN), s.pushedArrow == 2);
  const RECT shaft = span(g.arrow, length - g.arrow);
  // The shaft is painted before the thumb, which is drawn over it.
  if (shaft.right > shaft.left && shaft.bottom > shaft.top) FillRect(dc, &shaft, ShaftBrush());
  if (live) {
    RECT thumb = span(g.start, g.start + g.size);
    Edge(dc, thumb, EDGE_RAISED, BF_RECT | BF_MIDDLE);
  }
}

// A thick or dialog frame is a two-pixel raised bevel, with the rest of the metric's width filled
// by one-pixel rings. Thick frames take the active or inactive border colour, and dialog frames
// the face colour. A plain WS_BORDER gets one frame-coloured line, and other styles get no frame.
void Frame(HDC dc, const RECT& windowRect, DWORD style, DWORD exStyle, bool active) {
  RECT r = windowRect;
  const bool thick = (style & WS_THICKFRAME) != 0;
  const bool dialog = (style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME);
  if (thick || dialog) {
    Edge(dc, r, EDGE_RAISED, BF_RECT | BF_ADJUST);
    // Minus the two pixels the bevel already took; a metric of 2 or less adds no rings.
    const int width = (thick ? Metric(SM_CXFRAME) : Metric(SM_CXDLGFRAME)) - 2;
    for (int i = 0; i < width; ++i) {
      FrameRect(dc, &r, GetSysColorBrush(thick ? (active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER) : COLOR_3DFACE));
      InflateRect(&r, -1, -1);
    }
  } else if (style & WS_BORDER) {
    FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
  }
}

RECT CaptionIconRect(const RECT& caption) {
  // The small-icon size, but no taller than the caption less two pixels. For an 18-pixel caption
  // and a 16-pixel icon, the icon sits one pixel below the top.
  const int size = std::min<int>(Metric(SM_CXSMICON), caption.bottom - caption.top - 2);
  const int top = caption.top + (caption.bottom - caption.top - size) / 2;
  return RECT{caption.left + 2, top, caption.left + 2 + size, top + size};
}

void Caption(HDC dc, const RECT& rect, std::u16string_view text, DWORD style, bool active, HICON icon,
             LRESULT pushed) {
  // Only the button matching `pushed` is drawn pressed.
  auto look = [pushed](LRESULT part) -> UINT { return pushed == part ? DFCS_PUSHED : 0; };
  FillSys(dc, rect, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
  const int button = rect.bottom - rect.top - 4;
  // The close button: height - 4 tall and two pixels wider, two pixels in from the caption's right
  // and top.
  RECT b{rect.right - 2 - button - 2, rect.top + 2, rect.right - 2, rect.bottom - 2};
  int textRight = rect.right;
  if (style & WS_SYSMENU) {
    DrawFrameControl(dc, &b, DFC_CAPTION, DFCS_CAPTIONCLOSE | look(HTCLOSE));
    textRight = b.left;
    // Maximize and minimize appear only beside a window menu. Maximize sits two pixels left of
    // close, and minimize touches maximize. A box missing from the style is drawn inactive rather
    // than left out.
    if (style & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX)) {
      OffsetRect(&b, -(b.right - b.left) - 2, 0);
      DrawFrameControl(dc, &b, DFC_CAPTION,
                       ((style & WS_MAXIMIZE) ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMAX) |
                           ((style & WS_MAXIMIZEBOX) ? look(HTMAXBUTTON) : DFCS_INACTIVE));
      OffsetRect(&b, -(b.right - b.left), 0);
      DrawFrameControl(dc, &b, DFC_CAPTION,
                       DFCS_CAPTIONMIN | ((style & WS_MINIMIZEBOX) ? look(HTMINBUTTON) : DFCS_INACTIVE));
      // Text stops before the leftmost button drawn.
      textRight = b.left;
    }
  }
  RECT t{rect.left + 4, rect.top, textRight - 2, rect.bottom};
  if (icon) {
    const RECT at = CaptionIconRect(rect);
    DrawIconEx(dc, at.left, at.top, icon, at.right - at.left, at.bottom - at.top, 0, nullptr, DI_NORMAL);
    // With an icon, the text starts two pixels after it instead of four pixels in.
    t.left = at.right + 2;
  }
  SelectScope font(dc, CaptionFont());
  // Transparent mode keeps the caption fill behind the text. Mode and colour are put back after
  // drawing.
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const COLORREF oldColour = SetTextColor(dc, SysColour(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
  DrawTextW(dc, text.data(), static_cast<int>(text.size()), &t, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX |
                                                                   DT_END_ELLIPSIS);
  SetTextColor(dc, oldColour);
  SetBkMode(dc, oldMode);
}

}  // namespace style
}  // namespace user

using namespace user;

BOOL DrawEdge(HDC dc, LPRECT rect, UINT edge, UINT flags) {
  // Fails with ERROR_INVALID_PARAMETER for a null rectangle or a DC the gdi layer does not know.
  // Otherwise the rectangle is written back only under BF_ADJUST.
  if (!rect || !gdi::FindDC(dc)) return Fail(ERROR_INVALID_PARAMETER);
  style::Edge(dc, *rect, edge, flags);
  return TRUE;
}

BOOL DrawFrameControl(HDC dc, LPRECT rect, UINT kind, UINT state) {
  if (!rect || !gdi::FindDC(dc)) return Fail(ERROR_INVALID_PARAMETER);
  const bool inactive = (state & DFCS_INACTIVE) != 0, pushed = (state & DFCS_PUSHED) != 0;
  // Works on a copy; the caller's rectangle is never changed.
  RECT r = *rect;
  switch (kind) {
    case DFC_SCROLL:
      // The low four bits choose the arrow direction.
      style::Arrow(dc, r, state & 0xF, !inactive, pushed);
      return TRUE;
    case DFC_CAPTION: {
      if (pushed) style::Edge(dc, r, EDGE_SUNKEN, BF_RECT | BF_MIDDLE | BF_ADJUST);
      else style::Edge(dc, r, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST);
      if (pushed) OffsetRect(&r, 1, 1);
      if (inactive) {
        RECT shadow = r;
        OffsetRect(&shadow, 1, 1);
        style::CaptionGlyph(dc, shadow, state, COLOR_3DHIGHLIGHT);
      }
      style::CaptionGlyph(dc, r, state, inactive ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
      return TRUE;
    }
    case DFC_BUTTON: {
      if (state & DFCS_BUTTONPUSH) {
        style::Edge(dc, r, pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST);
        return TRUE;
      }
      // Check and radio boxes are squares of the smaller side, at the left and centred vertically.
      // They are filled with face colour when pushed or inactive, otherwise window colour.
      const int size = std::min(r.right - r.left, r.bottom - r.top);
      RECT box{r.left, r.top + (r.bottom - r.top - size) / 2, r.left + size, r.top + (r.bottom - r.top - size) / 2 + size};
      const int fill = pushed || inactive ? COLOR_3DFACE : COLOR_WINDOW;
      if (state & DFCS_BUTTONRADIO) {
        UniquePen pen(CreatePen(PS_SOLID, 1, SysColour(COLOR_3DSHADOW)));
        SelectScope selectPen(dc, pen.get());
        {
          SelectScope brush(dc, GetSysColorBrush(fill));
          Ellipse(dc, box.left, box.top, box.right, box.bottom);
        }
        if (state & DFCS_CHECKED) {
          SelectScope dot(dc, GetSysColorBrush(inactive ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
          // A third of the box is left on each side. A 13-pixel box gives an inset of 4 and a
          // 5-pixel dot.
          const int inset = size / 3;
          Ellipse(dc, box.left + inset, box.top + inset, box.right - inset, box.bottom - inset);
        }
        return TRUE;
      }
      // A two-pixel sunken bevel, then the inside is filled. A third-state box shows the tick in
      // grey.
      style::Edge(dc, box, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
      style::FillSys(dc, box, fill);
      if (state & (DFCS_CHECKED | DFCS_BUTTON3STATE)) {
        const int colour = inactive || (state & DFCS_BUTTON3STATE) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT;
        const int w = box.right - box.left;
        // A tick: down from the left third, up to the right.
        for (int i = 0; i < w - 2; ++i) {
          const int x = box.left + 1 + i;
          // Each column is a three-pixel dot. For a 9-pixel interior the offsets below the top run
          // 3, 4, 5, 6, 5, 4, 3.
          const int y = i < w / 3 ? box.top + w / 2 - 1 + i : box.top + w / 2 - 1 + w / 3 - (i - w / 3);
          if (state & (DFCS_CHECKED | DFCS_BUTTON3STATE)) {
            RECT dot{x, y, x + 1, y + 3};
            style::FillSys(dc, dot, colour);
          }
        }
      }
      return TRUE;
    }
    case DFC_MENU: {
      const int colour = inactive ? COLOR_GRAYTEXT : COLOR_MENUTEXT;
      // Low four bits: a bullet centred in `r`, a right arrow, or otherwise a check mark.
      if ((state & 0xF) == DFCS_MENUBULLET) {
        SelectScope brush(dc, GetSysColorBrush(colour));
        SelectScope pen(dc, GetStockObject(NULL_PEN));
        const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
        Ellipse(dc, cx - 3, cy - 3, cx + 4, cy + 4);
      } else if ((state & 0xF) == DFCS_MENUARROW) {
        style::Triangle(dc, r, DFCS_SCROLLRIGHT, colour);
      } else {
        const int w = r.right - r.left, h = r.bottom - r.top;
        for (int i = 0; i < w / 2; ++i) {
          const int x = r.left + w / 4 + i;
          // Spans the middle half of the width, falling for w/6 columns and then rising, each
          // column a three-pixel dot.
          const int y = i < w / 6 ? r.top + h / 2 + i - 1 : r.top + h / 2 + w / 6 - (i - w / 6) - 1;
          RECT dot{x, y, x + 1, y + 3};
          style::FillSys(dc, dot, colour);
        }
      }
      return TRUE;
    }
    default: return Fail(ERROR_INVALID_PARAMETER);
  }
}

BOOL DrawFocusRect(HDC dc, const RECT* rect) {
  if (!rect || !gdi::FindDC(dc)) return Fail(ERROR_INVALID_PARAMETER);
  // A dotted frame drawn with XOR, so drawing it twice removes it.
  for (int x = rect->left; x < rect->right; ++x) {
    if (((x - rect->left) & 1) == 0) {
      PatBlt(dc, x, rect->top, 1, 1, DSTINVERT);
      if (rect->bottom - 1 > rect->top) PatBlt(dc, x, rect->bottom - 1, 1, 1, DSTINVERT);
    }
  }
  for (int y = rect->top + 1; y < rect->bottom - 1; ++y) {
    if (((y - rect->top) & 1) == 0) {
      PatBlt(dc, rect->left, y, 1, 1, DSTINVERT);
      if (rect->right - 1 > rect->left) PatBlt(dc, rect->right - 1, y, 1, 1, DSTINVERT);
    }
  }
  return TRUE;
}
