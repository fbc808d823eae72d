/*
 * Fills the size combo for one face by enumerating that face on a screen or printer DC. On a
 * printer, or for a scalable face, the first report replaces the list with the standard sizes and
 * stops. Raster reports each add their own size, converted to twips and kept in ascending
 * item-data order. Sizes are read back by parsing the text and set by selecting formatted text.
 */
#include "ui/controls/font_size_combo.h"

#include <cstdio>
#include <cstdlib>

#include "platform/gdi/gdi_owners.h"

namespace {

struct SizeEnumeration {
  CFontSizeCombo* combo;
};

int SizeCallback(const LOGFONTA*, const TEXTMETRICA* tm, DWORD fontType, LPARAM param) {
  CFontSizeCombo* combo = reinterpret_cast<SizeEnumeration*>(param)->combo;
  // A face counts as scalable when it is TrueType or not raster.
  const bool scalable = (fontType & TRUETYPE_FONTTYPE) || !(fontType & RASTER_FONTTYPE);
  if (combo->m_onPrinter || scalable) {
    combo->FillStandardSizes();
    return 0;
  }
  // Character height in device pixels (tmHeight minus internal leading) becomes twips at 1440 per
  // inch. For example, 13 pixels at 96 per inch give 195.
  combo->AddRasterSize(MulDiv(tm->tmHeight - tm->tmInternalLeading, 1440, combo->m_logPixelsY));
  return 1;
}

}  // namespace

AString FontSizeText(int twips) {
  if (twips < 0) return AString();
  // Ten twips are a half point, so adding 5 rounds to the nearest half point. 195 gives 20 half
  // points, "10"; 210 gives 21, "10.5".
  const long halfPoints = (static_cast<long>(twips) + 5) / 10;
  char text[32];
  if (halfPoints % 2 != 0)
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(halfPoints) / 2);
  else
    std::snprintf(text, sizeof text, "%ld", halfPoints / 2);
  return AString(text);
}

void CFontSizeCombo::FillStandardSizes() {
  ResetContent();
  for (int points : kStandardPointSizes) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", points);
    // Each entry's data is its size in twips, 20 per point.
    SetItemData(AddString(text), static_cast<DWORD_PTR>(points * 20));
  }
  // Sizes below the first standard one, down to 2, go in at the top from 7 downward, so the list
  // reads 2, 3, ... 7, 8, 9 ...
  for (int points = kStandardPointSizes[0] - 1; points >= 2; --points) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", points);
    SetItemData(InsertString(0, text), static_cast<DWORD_PTR>(points * 20));
  }
}

void CFontSizeCombo::AddRasterSize(int twips) {
  const AString text = FontSizeText(twips);
  // A size whose text is already listed is skipped. Otherwise it goes before the first entry with
  // more twips, or at the end.
  if (FindStringExact(-1, text.GetData()) >= 0) return;
  int at = -1;
  const int count = GetCount();
  for (int i = 0; i < count && at < 0; ++i) {
    if (static_cast<int>(GetItemData(i)) > twips) at = i;
  }
  const int index = at >= 0 ? InsertString(at, text.GetData()) : AddString(text.GetData());
  if (index >= 0) SetItemData(index, static_cast<DWORD_PTR>(twips));
}

void CFontSizeCombo::FillSizes(const char* face, const char* printerDevice) {
  ResetContent();
  // An empty face leaves the list empty.
  if (!face || !*face) return;
  // A printer DC is made only when a device name is given; if that fails, the screen is used and
  // m_onPrinter stays 0.
  UniqueDc printer(printerDevice ? CreateDCA("WINSPOOL", printerDevice, nullptr, nullptr) : nullptr);
  WindowDc screen(nullptr);
  HDC dc = printer ? printer.get() : screen.get();
  m_onPrinter = printer != nullptr;
  m_logPixelsY = GetDeviceCaps(dc, LOGPIXELSY);
  // 96 stands in when the device reports no resolution, so the callback's MulDiv never divides by
  // zero.
  if (m_logPixelsY <= 0) m_logPixelsY = 96;
  LOGFONTA lf{};
  lf.lfCharSet = DEFAULT_CHARSET;
  std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", face);
  SizeEnumeration enumeration{this};
  EnumFontFamiliesExA(dc, &lf, SizeCallback, reinterpret_cast<LPARAM>(&enumeration), 0);
}

int CFontSizeCombo::GetTwipSize() const {
  AString text;
  GetText(text);
  const char* p = text.GetData();
  while (*p == ' ' || *p == '\t') ++p;
  if (*p == '\0') return -1;
  char* end = nullptr;
  const double points = std::strtod(p, &end);
  if (end == p) return -2;
  for (const char* rest = end; *rest; ++rest) {
    if (*rest != ' ' && *rest != '\t') return -2;
  }
  if (points < 0) return 0;
  const double twips = points * 20;
  // Large values clamp to the int maximum. Fractions of a twip are cut off, so "10.04" gives 200.
  return twips >= 2147483647.0 ? 2147483647 : static_cast<int>(twips);
}

void CFontSizeCombo::SetTwipSize(int twips) {
  // The selection changes only when the text's value differs. m_twips is always set, even for a
  // size that isn't listed, whose text then becomes the window text.
  if (twips != GetTwipSize()) SelectName(FontSizeText(twips).GetData(), true);
  m_twips = twips;
}
