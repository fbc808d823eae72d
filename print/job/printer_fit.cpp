/*
 * Decides how a layout's grid of labels meets a printer's page, with sizes kept in thousandths of
 * an inch. LabelsExtent gives the grid's size and is used by both public functions.
 * LabelSizedSettings adds the left and top offsets, converts the result to tenths of a millimetre
 * and looks for a paper of that size among the printer's media. LabelFitProblem instead measures
 * against the printable area of a device context, and SizeText formats the sizes its message
 * names.
 */
#include "print/job/printer_fit.h"

#include <algorithm>
#include <cstdlib>

#include "document/layout_shell.h"
#include "platform/gdi/gdi.h"
#include "print/printer/printer_offers.h"

namespace {

// The labels of a page side by side and row under row, without the sheet's
// margins, thousandths of an inch.
SIZE LabelsExtent(const CLabelSetup& setup) {
  long long w = setup.labelWidth, h = setup.labelHeight;
  // An odd rotation value swaps the label's width and height before the grid is built.
  if (setup.deflt_rotation % 2) std::swap(w, h);
  // Counts below 1 are taken as 1, and gaps fall only between labels: 3 across of 2000 with a gap
  // of 125 gives 3*2000 + 2*125 = 6250.
  const long long across = std::max<int>(1, setup.deflt_lblsPerRow), down = std::max<int>(1, setup.deflt_rowsPerPage);
  return SIZE{static_cast<LONG>(across * w + (across - 1) * setup.deflt_hGap),
              static_cast<LONG>(down * h + (down - 1) * setup.deflt_vGap)};
}

// "2.000 x 1.000 in" or "50.8 x 25.4 mm", as the layout measures.
AString SizeText(long long widthMils, long long heightMils, const CLabelSetup& setup) {
  AString text;
  // Units value 2 means millimetres, at 0.0254 mm per thousandth, so 2000 prints as 50.8; any
  // other value prints inches.
  if (setup.DefaultUnits == 2)
    text.Format("%.1f x %.1f mm", static_cast<double>(widthMils) * 0.0254, static_cast<double>(heightMils) * 0.0254);
  else
    text.Format("%.3f x %.3f in", static_cast<double>(widthMils) / 1000.0, static_cast<double>(heightMils) / 1000.0);
  return text;
}

}  // namespace

std::optional<DEVMODEA> LabelSizedSettings(const std::string& printer, const DEVMODEA* chosen, const CLabelSetup& setup) {
  // A paper already chosen by size or by dimensions is kept, so nothing is returned.
  if (chosen && (chosen->dmFields & (DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH))) return std::nullopt;
  PrinterOffers offers;
  if (!OffersOf(printer, &offers)) return std::nullopt;
  const SIZE extent = LabelsExtent(setup);
  // Thousandths of an inch times 254/1000 give tenths of a millimetre, truncated: 4000 wide with
  // no offset becomes 1016.
  const long long width = (extent.cx + static_cast<long long>(setup.deflt_leftOff)) * 254 / 1000;  // tenths of a millimetre
  const long long length = (extent.cy + static_cast<long long>(setup.deflt_topOff)) * 254 / 1000;
  for (const PrinterMedia& m : offers.media) {
    // Ten tenths is one millimetre either way; the first listed paper within that tolerance wins.
    if (std::llabs(m.widthTenthsMm - width) > 10 || std::llabs(m.lengthTenthsMm - length) > 10) continue;
    DEVMODEA mode{};
    // Only the public part of the chosen settings is copied, so dmDriverExtra is set to zero and
    // dmSize to the structure's own size.
    if (chosen) mode = *chosen;
    mode.dmSize = sizeof mode;
    mode.dmDriverExtra = 0;
    mode.dmSpecVersion = DM_SPECVERSION;
    mode.dmFields |= DM_PAPERWIDTH | DM_PAPERLENGTH;
    mode.dmPaperWidth = static_cast<short>(m.widthTenthsMm);
    mode.dmPaperLength = static_cast<short>(m.lengthTenthsMm);
    return mode;
  }
  return std::nullopt;
}

POINT UnprintableEdgeMils(HDC dc, int dpiX, int dpiY) {
  // The physical offset is in device dots; 1000 * dots / dpi turns it into thousandths, so 12 dots
  // at 300 dpi give 40. A dpi below 1 counts as 1.
  return POINT{static_cast<LONG>(1000LL * GetDeviceCaps(dc, PHYSICALOFFSETX) / std::max(1, dpiX)),
               static_cast<LONG>(1000LL * GetDeviceCaps(dc, PHYSICALOFFSETY) / std::max(1, dpiY))};
}

AString LabelFitProblem(HDC dc, int dpiX, int dpiY, const CLabelSetup& setup) {
  const POINT edge = UnprintableEdgeMils(dc, dpiX, dpiY);
  const SIZE extent = LabelsExtent(setup);
  // Where the labels end on the printable area, as the page output places them.
  const long long right = std::max(0LL, static_cast<long long>(setup.deflt_leftOff) - edge.x) + extent.cx;
  const long long bottom = std::max(0LL, static_cast<long long>(setup.deflt_topOff) - edge.y) + extent.cy;
  // HORZRES and VERTRES are the printable area in dots, converted here to thousandths like the
  // extent.
  const long long printableWidth = 1000LL * GetDeviceCaps(dc, HORZRES) / std::max(1, dpiX);
  const long long printableHeight = 1000LL * GetDeviceCaps(dc, VERTRES) / std::max(1, dpiY);
  // A dot of rounding either way is no reason to refuse.
  if (right <= printableWidth + 1000 / std::max(1, dpiX) && bottom <= printableHeight + 1000 / std::max(1, dpiY))
    return AString();
  // The message gives where the labels end, offsets included, rather than the bare label size.
  AString text;
  text.Format(LayoutShell()
                  ->TranslateUiString("The labels (%s) do not fit the printable area of %s (%s). Choose larger paper "
                                      "in Printer Preferences, or make the label, its margins or the labels across "
                                      "and down smaller.")
                  .GetData(),
              SizeText(right, bottom, setup).GetData(), setup.lastPrinter.GetData(),
              SizeText(printableWidth, printableHeight, setup).GetData());
  return text;
}
