// Whether a shown dialog's texts fit their controls and its tab order reads
// the way its controls stand. Texts are measured as each control draws them:
// a skinned control (every dialog of the designer outside English) its
// translated caption in the interface font, at the place the skin draws it;
// any other control its window text in its own font with the margins of its
// kind. The controls of hosted dialogs (a page's data-source panel, a
// sheet's pages) count as the dialog's own.
#pragma once

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "dialog_templates.h"
#include "tests/ui/utf8_text.h"
#include "ui/caption_width.h"
#include "ui/skin_ctrl.h"
#include "ui/ui_language.h"
#include "ui/ui_text_draw.h"

namespace programtest {

namespace fit {

inline std::string ClassOf(HWND w) {
  char name[64] = {};
  ::GetClassNameA(w, name, sizeof name);
  return name;
}

inline bool IsHostedDialog(HWND w) { return ClassOf(w) == "#32770"; }

inline std::u16string WideText(HWND w) {
  std::u16string text(static_cast<size_t>(::GetWindowTextLengthW(w)) + 1, u'\0');
  text.resize(static_cast<size_t>(::GetWindowTextW(w, reinterpret_cast<LPWSTR>(text.data()), static_cast<int>(text.size()))));
  return text;
}

using testtext::ToUtf8;

// What a text needs and what its control gives it, in pixels.
struct Need {
  std::u16string text;
  SIZE needs{};
  SIZE has{};
};

inline HFONT FontOf(HWND w) {
  const auto font = reinterpret_cast<HFONT>(::SendMessageW(w, WM_GETFONT, 0, 0));
  return font ? font : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

// The extent DrawText gives a text in a font: one line, or broken into
// lines `width` wide.
inline SIZE TextExtent(HDC dc, HFONT font, const std::u16string& text, UINT format, int width) {
  const HGDIOBJ old = ::SelectObject(dc, font);
  RECT r{0, 0, std::max(width, 1), 0};
  ::DrawTextW(dc, reinterpret_cast<LPCWSTR>(text.c_str()), static_cast<int>(text.size()), &r, format | DT_CALCRECT);
  ::SelectObject(dc, old);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

inline int FontHeight(HDC dc, HFONT font) {
  const HGDIOBJ old = ::SelectObject(dc, font);
  TEXTMETRICW tm{};
  ::GetTextMetricsW(dc, &tm);
  ::SelectObject(dc, old);
  return tm.tmHeight;
}

// The side of a check box's or radio button's box as the skin draws it.
inline int SkinBoxSide(HDC dc) {
  return std::min(::GetDeviceCaps(dc, LOGPIXELSY) * 10 / 72, ::GetSystemMetrics(SM_CXMENUCHECK));
}

inline bool DefaultButton(HWND w) { return (::GetWindowLongW(w, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON; }

// Each text of a control against its room; none for a control without text
// of its own to fit (pictures, lists, hosted dialogs).
inline std::vector<Need> TextNeeds(HWND w, HDC dc, bool skinnedDialog) {
  RECT client{};
  ::GetClientRect(w, &client);
  const SIZE room{client.right, client.bottom};
  const std::string kind = ClassOf(w);
  const DWORD style = static_cast<DWORD>(::GetWindowLongW(w, GWL_STYLE));
  std::vector<Need> needs;
  if (auto* skinned = dynamic_cast<CSkinCtrl*>(CWnd::FromHandlePermanent(w))) {
    // The skin draws one line at a fixed place: a static from its left (or
    // its right), a box's caption after the box and half its width again,
    // a push button's centred within its frame (and the default button's
    // black line).
    const std::u16string caption = UiTextToWide(skinned->Caption());
    if (caption.empty()) return needs;
    UiTextScope scope(dc, UiFont());
    const SIZE e = MeasureUiText(dc, skinned->Caption());
    if (skinned->IsStatic()) {
      needs.push_back({caption, e, room});
    } else if (skinned->IsCheckOrRadio()) {
      const int box = SkinBoxSide(dc);
      needs.push_back({caption, SIZE{box + box / 2 + e.cx, e.cy}, room});
    } else {
      const int frame = 2 + (DefaultButton(w) ? 1 : 0);
      needs.push_back({caption, SIZE{e.cx + 2 * frame, e.cy + 2 * frame}, room});
    }
    return needs;
  }
  const HFONT font = FontOf(w);
  if (kind == "Static") {
    const DWORD type = style & SS_TYPEMASK;
    const std::u16string text = WideText(w);
    if (text.empty() || (type > SS_RIGHT && type != SS_SIMPLE && type != SS_LEFTNOWORDWRAP)) return needs;
    UINT format = DT_EXPANDTABS | ((style & SS_NOPREFIX) ? DT_NOPREFIX : 0);
    if (type == SS_SIMPLE || (style & SS_CENTERIMAGE)) format |= DT_SINGLELINE;
    else if (type != SS_LEFTNOWORDWRAP) format |= DT_WORDBREAK;
    needs.push_back({text, TextExtent(dc, font, text, format, room.cx), room});
  } else if (kind == "Button") {
    const DWORD type = style & BS_TYPEMASK;
    std::u16string text = WideText(w);
    if (type == BS_GROUPBOX && skinnedDialog) {
      // The skin draws the translated title 8 pixels in and breaks the frame
      // 4 pixels past it.
      const AString title = TranslateUiString(ToUtf8(text).c_str());
      if (title.IsEmpty()) return needs;
      UiTextScope scope(dc, UiFont());
      const SIZE e = MeasureUiText(dc, title);
      needs.push_back({UiTextToWide(title), SIZE{8 + e.cx + 4 + 2, e.cy}, room});
      return needs;
    }
    if (text.empty() || type == BS_OWNERDRAW || (style & (BS_BITMAP | BS_ICON))) return needs;
    const SIZE e = TextExtent(dc, font, text, DT_SINGLELINE, room.cx);
    if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) {
      const int frame = 2 + (type == BS_DEFPUSHBUTTON ? 1 : 0);
      needs.push_back({text, SIZE{e.cx + 2 * frame, e.cy + 2 * frame}, room});
    } else if (type == BS_GROUPBOX) {
      needs.push_back({text, SIZE{8 + e.cx + 8, e.cy}, room});
    } else {
      needs.push_back({text, SIZE{13 + 4 + e.cx, e.cy}, room});  // the box and the gap after it
    }
  } else if (kind == "Edit") {
    // The text line inside the border; a one-line text without sideways
    // scrolling must show whole, with the edit's margins of a pixel or two.
    const std::u16string text = WideText(w);
    const int height = FontHeight(dc, font);
    SIZE e{0, height};
    if (!text.empty() && !(style & (ES_AUTOHSCROLL | ES_MULTILINE))) e.cx = TextExtent(dc, font, text, DT_SINGLELINE, room.cx).cx + 4;
    needs.push_back({text.empty() ? u"(text line)" : text, e, room});
  } else if (kind == "ComboBox") {
    // The chosen text beside the drop arrow, within the border; each item
    // of the list within the list's width.
    if (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) return needs;
    RECT window{};
    ::GetWindowRect(w, &window);
    const int width = window.right - window.left;
    const int arrow = ::GetSystemMetrics(SM_CXVSCROLL);
    const std::u16string text = WideText(w);
    const int height = FontHeight(dc, font);
    if (!text.empty()) needs.push_back({text, SIZE{TextExtent(dc, font, text, DT_SINGLELINE, width).cx + arrow + 6, height}, SIZE{width, room.cy}});
    const auto listWidth = static_cast<int>(std::max<LRESULT>(width, ::SendMessageW(w, CB_GETDROPPEDWIDTH, 0, 0)));
    const auto count = ::SendMessageW(w, CB_GETCOUNT, 0, 0);
    const int scrollBar = count > 30 ? arrow : 0;
    for (LRESULT i = 0; i < count && i < 200; ++i) {
      std::u16string item(static_cast<size_t>(std::max<LRESULT>(0, ::SendMessageW(w, CB_GETLBTEXTLEN, i, 0))) + 1, u'\0');
      item.resize(static_cast<size_t>(std::max<LRESULT>(0, ::SendMessageW(w, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data())))));
      if (item.empty()) continue;
      needs.push_back({u"list item " + item, SIZE{TextExtent(dc, font, item, DT_SINGLELINE | DT_NOPREFIX, listWidth).cx + 4 + scrollBar, 0},
                       SIZE{listWidth, 0}});
    }
  }
  return needs;
}

inline void ForEachVisibleControl(HWND parent, const std::function<void(HWND)>& visit) {
  for (HWND c = ::GetWindow(parent, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
    if (!::IsWindowVisible(c)) continue;
    if (IsHostedDialog(c)) ForEachVisibleControl(c, visit);
    else visit(c);
  }
}

inline bool HasSkinnedControl(HWND parent) {
  for (HWND c = ::GetWindow(parent, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
    if (dynamic_cast<CSkinCtrl*>(CWnd::FromHandlePermanent(c))) return true;
  return false;
}

}  // namespace fit

// "id "text" needs WxH, has WxH" for each visible control whose text does
// not fit it; `controls` counts the visible controls looked at.
inline std::vector<std::string> ClippedTexts(HWND dialog, int* controls = nullptr) {
  std::vector<std::string> clipped;
  HDC dc = ::GetDC(dialog);
  fit::ForEachVisibleControl(dialog, [&](HWND w) {
    if (controls) ++*controls;
    const bool skinnedDialog = !IsEnglishUi() && fit::HasSkinnedControl(::GetParent(w));
    for (const fit::Need& n : fit::TextNeeds(w, dc, skinnedDialog))
      if (n.needs.cx > n.has.cx || n.needs.cy > n.has.cy)
        clipped.push_back(fit::ClassOf(w) + " " + std::to_string(::GetDlgCtrlID(w)) + " \"" + fit::ToUtf8(n.text) +
                          "\" needs " + std::to_string(n.needs.cx) + "x" + std::to_string(n.needs.cy) + ", has " +
                          std::to_string(n.has.cx) + "x" + std::to_string(n.has.cy));
  });
  ::ReleaseDC(dialog, dc);
  return clipped;
}

// "caption "text" needs W, has W" when a top-level window is narrower than
// its caption (the title bar's text) needs to be read whole; "" when it
// fits.
inline std::string ClippedCaption(HWND window) {
  const std::u16string caption = fit::WideText(window);
  RECT r{};
  ::GetWindowRect(window, &r);
  HDC dc = ::GetDC(window);
  const int needs = CaptionWidth(dc, caption);
  ::ReleaseDC(window, dc);
  if (needs <= r.right - r.left) return {};
  return "caption \"" + fit::ToUtf8(caption) + "\" needs " + std::to_string(needs) + ", has " +
         std::to_string(r.right - r.left);
}

// The tab stops of a dialog in the order Tab visits them, from its first.
inline std::vector<HWND> TabSequence(HWND dialog) {
  std::set<HWND> stops;
  CollectTabStops(dialog, &stops);
  std::vector<HWND> order;
  const HWND first = ::GetNextDlgTabItem(dialog, nullptr, FALSE);
  if (stops.empty() || !first) return order;
  ::SetFocus(first);
  uitest::RunUntilIdle();
  order.push_back(StopOf(::GetFocus(), stops));
  for (size_t i = 1; i < stops.size(); ++i) {
    DialogKey(dialog, VK_TAB, false);
    const HWND now = StopOf(::GetFocus(), stops);
    if (now == order.front()) break;
    order.push_back(now);
  }
  return order;
}

// Where Tab goes against the way the controls stand. Read round the cycle,
// each next stop is further down, or further right in the same row (each
// one's middle within the other's height), or heads a column wholly to the
// right of the one before (a column of buttons beside a form, a second group
// box beside the first); once only a step goes back up, from the bottom to
// the top (a sheet's tab strip, after the sheet's buttons, heads the round).
// Empty when so; else "a > b" for each step back, then the whole round.
inline std::vector<std::string> TabStepsBack(HWND dialog) {
  const std::vector<HWND> order = TabSequence(dialog);
  if (order.size() < 2) return {};
  const auto rectOf = [](HWND w) {
    RECT r{};
    ::GetWindowRect(w, &r);
    return r;
  };
  std::vector<std::string> back;
  for (size_t i = 0; i < order.size(); ++i) {
    const HWND from = order[i], to = order[(i + 1) % order.size()];
    const RECT a = rectOf(from), b = rectOf(to);
    const int middleA = (a.top + a.bottom) / 2, middleB = (b.top + b.bottom) / 2;
    const bool sameRow = middleA >= b.top && middleA < b.bottom && middleB >= a.top && middleB < a.bottom;
    const bool leftward = sameRow && b.left < a.left;
    const bool upward = b.bottom <= a.top && b.left < a.right;
    if (leftward || upward) back.push_back(DescribeControl(from) + " > " + DescribeControl(to));
  }
  if (back.size() <= 1) return {};
  std::string all = "the whole round:";
  for (HWND w : order) all += " > " + DescribeControl(w);
  back.push_back(all);
  return back;
}

}  // namespace programtest
