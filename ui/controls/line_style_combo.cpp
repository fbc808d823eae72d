/*
 * Owner-draws a combo whose entry index is the line style. Each row is filled white and gets a
 * sample line through its vertical middle. A hollow rectangle marks the focused row.
 */
#include "ui/controls/line_style_combo.h"

#include "foundation/gdi_helpers/shapes.h"
#include "platform/gdi/gdi_owners.h"

void CLineStyleCombo::DrawItem(LPDRAWITEMSTRUCT dis) {
  // Draw requests that are not for a combo, or have an itemID of -1, are ignored.
  if (dis->CtlType != ODT_COMBOBOX || static_cast<int>(dis->itemID) < 0) return;
  HDC dc = dis->hDC;
  const RECT& r = dis->rcItem;
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  // The style passed to the stroke is the entry's index itself; item data is not used.
  const int style = static_cast<int>(dis->itemID);
  if (style < GetCount()) {
    const int middle = (r.top + r.bottom) / 2;
    fdn_app::StrokeLinePath(dc, r.left, middle, r.right, middle, style, 3, RGB(0, 0, 0), false);
  }
  if (dis->itemState & ODS_FOCUS) {
    // NULL_BRUSH makes Rectangle draw only the outline. The scope restores the old brush.
    SelectScope hollow(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
  }
}

// Every row gets the same fixed height.
void CLineStyleCombo::MeasureItem(LPMEASUREITEMSTRUCT mis) { mis->itemHeight = 19; }
