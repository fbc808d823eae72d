/*
 * Helpers shared by field sheet pages: a translated tab caption, a colour picker that updates both
 * the member and its button, and a spinner handler that keeps a tab-width edit between 1 and 100.
 */
#include "dialogs/setup/field_sheet_page.h"

#include "ui/controls/input_helpers.h"
#include "ui/ui_language.h"
#include "foundation/window_helpers/pickers.h"

void CFieldSheetPage::SetTabCaption(const char* english) { m_strCaption = TranslateUiString(english).GetData(); }

void CFieldSheetPage::ChooseColour(COLORREF& member, CColorButton& button) {
  member = button.m_colour = ChooseColorDlg(member);
  button.Invalidate();
}

void CFieldSheetPage::SpinTabWidth(WPARAM wParam, LPARAM lParam, int spinId, int editId) {
  const UINT code = LOWORD(wParam);
  // Only line-up and line-down presses from the named spinner step the edit; line-up passes
  // direction 0 and line-down passes 1.
  if (::GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) == spinId && (code == SB_LINEUP || code == SB_LINEDOWN))
    SpinIntEdit(code == SB_LINEUP ? 0 : 1, editId, 1, 100, this);
}
