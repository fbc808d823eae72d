/*
 * Implements the helpers the shape dialogs share. Each helper remembers what it showed so that OK
 * can tell an edit from an untouched control: ShowCheck fills shownChecks_, FillRotationCombo
 * fills shownRotation_, FillLineStyles sets shownStyle_, and m_lengths tracks the length edits.
 * The Read and Store helpers write a member only when its control differs. On a bad value they
 * show a message, put a corrected value in the member and the edit, and return false. SetUnit
 * hands the unit's factor to m_lengths, and the spinners scale their bounds by it too.
 */
#include "dialogs/shapes/shape_dialog.h"


#include "ui/ui_language.h"
#include "dialogs/setup/rotation_list.h"
#include "document/layout/unit_values.h"
#include "fields/model/field.h"
#include "fields/services/ui_messages.h"
#include "foundation/window_helpers/length_spin.h"
#include "foundation/window_helpers/pickers.h"

BEGIN_MESSAGE_MAP(CShapeDialog, CSkinDialog)
  ON_MESSAGE(WM_VSCROLL, OnSpin)
END_MESSAGE_MAP()

std::string ShapeItemName(const char* english) { return TranslateUiString(english).GetData(); }

void CShapeDialog::SetUnit(int unitCode) {
  m_unit = unitCode;
  m_factor = UnitFactor(unitCode);
  m_lengths.SetFactor(m_factor);
}

void CShapeDialog::ShowCheck(int id, bool on) {
  ::CheckDlgButton(m_hWnd, id, on ? BST_CHECKED : BST_UNCHECKED);
  shownChecks_[id] = on;
}

bool CShapeDialog::IsChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED; }

// A box never passed to ShowCheck counts as changed, so StoreCheck always writes it.
bool CShapeDialog::CheckChanged(int id) const {
  const auto it = shownChecks_.find(id);
  return it == shownChecks_.end() || it->second != IsChecked(id);
}

void CShapeDialog::FillRotationCombo(int id, int32_t rotation) {
  shownRotation_[id] = FillRotationList(::GetDlgItem(m_hWnd, id), rotation);
}

bool CShapeDialog::ReadRotation(int id, int32_t& rotation) {
  char text[129] = {};
  ::GetDlgItemTextA(m_hWnd, id, text, sizeof text);
  // A text equal to the one FillRotationCombo left passes and keeps rotation as it is. Only typed
  // text is parsed.
  const auto it = shownRotation_.find(id);
  if (it != shownRotation_.end() && it->second == text) return true;
  const std::optional<int32_t> typed = ParseRotationText(text);
  if (!typed) {
    Message(kMsgInvalidValue, text);
    ::SetDlgItemTextA(m_hWnd, id, "0");
    return false;
  }
  rotation = *typed;
  return true;
}

void CShapeDialog::FillLineStyles(CLineStyleCombo& combo, int32_t style) {
  if (combo.GetCount() == 0)
    for (int i = 0; i < kLineStyleCount; ++i) combo.AddString("--------");
  // A style outside 0 to kLineStyleCount - 1 shows no selection (-1).
  combo.SetCurSel(style >= 0 && style < kLineStyleCount ? style : -1);
  shownStyle_ = combo.GetCurSel();
}

void CShapeDialog::StoreLineStyle(CLineStyleCombo& combo, int32_t& style) const {
  const int selected = combo.GetCurSel();
  // shownStyle_ starts at -2, so before FillLineStyles any selection counts as a change. Only the
  // low byte of the index is stored.
  if (selected >= 0 && selected != shownStyle_) style = selected & 0xFF;
}

bool CShapeDialog::ReadPosition(int id, int32_t& value) {
  if (!m_lengths.Edited(m_hWnd, id)) return true;
  // An edited entry that reads as no value counts as 0 here, which passes and stores 0.
  const int mils = m_lengths.Read(m_hWnd, id).value_or(0);
  if (mils < 0) {
    Message(kMsgInvalidValue, CLengthEdits::Text(m_hWnd, id));
    value = 0;
    m_lengths.Correct(m_hWnd, id, 0);
    return false;
  }
  value = mils;
  return true;
}

bool CShapeDialog::ReadLength(int id, const char* itemName, int lower, std::optional<int> upper, int32_t& value) {
  if (!m_lengths.Edited(m_hWnd, id)) return true;
  const std::optional<int> mils = m_lengths.Read(m_hWnd, id);
  if (!mils) {
    Message(kMsgEnterValue, ShapeItemName(itemName));
    return false;
  }
  // Example: with lower set to kMinShapeLength, a typed 5 mils gives message 50082, sets value to
  // 10 and corrects the edit to 10.
  if (*mils < lower) {
    Message(kMsgBelowLimit, ShapeItemName(itemName));
    value = lower;
    m_lengths.Correct(m_hWnd, id, lower);
    return false;
  }
  if (upper && *mils > *upper) {
    Message(kMsgAboveLimit, ShapeItemName(itemName));
    value = *upper;
    m_lengths.Correct(m_hWnd, id, *upper);
    return false;
  }
  value = *mils;
  return true;
}

LRESULT CShapeDialog::OnSpin(WPARAM wParam, LPARAM lParam) {
  const UINT code = LOWORD(wParam);
  HWND bar = reinterpret_cast<HWND>(lParam);
  // Only a line step from a scroll bar is handled. Other scroll codes, and bars not among
  // Spinners(), do nothing.
  if (!bar || (code != SB_LINEUP && code != SB_LINEDOWN)) return 0;
  const int id = ::GetDlgCtrlID(bar);
  for (const ShapeSpinner& s : Spinners()) {
    if (s.scrollBar != id) continue;
    // The bounds are in mils and are scaled by m_factor; for example, 10 mils at the default
    // factor 0.001 gives 0.01. SB_LINEUP steps with direction 0 and SB_LINEDOWN with 1.
    SpinUnitEdit(code == SB_LINEUP ? 0 : 1, s.edit, s.lowerMils * m_factor, s.upperMils * m_factor, m_unit, m_hWnd,
                 1);
    break;
  }
  return 0;
}

bool CShapeDialog::ChooseButtonColour(CColorButton& button) {
  const COLORREF chosen = ChooseColorDlg(button.m_colour);
  // A colour equal to the button's own returns false without redrawing, so the caller learns
  // whether anything changed.
  if (chosen == button.m_colour) return false;
  button.m_colour = chosen;
  button.Invalidate();
  return true;
}

int CShapeDialog::Message(UINT id, const std::string& argument) { return UiMessageBox(m_hWnd, id, MB_OK, {argument}); }

void CShapeDialog::ShowControl(int id, bool shown) {
  if (HWND w = ::GetDlgItem(m_hWnd, id)) ::ShowWindow(w, shown ? SW_SHOW : SW_HIDE);
}
