/*
 * Reads and checks the number of labels for the chosen records. ParseRecordQuantity turns typed
 * text into 0..kMaxRecordQuantity or -1, OnSpin steps the edit box on arrow clicks, and OnOK
 * accepts the text through the same parser. m_quantity is read at open and written only when OK
 * passes.
 */
#include "datasource/ui/records/set_quantity_dlg.h"

#include <cctype>
#include <string>

#include "ui/controls/input_helpers.h"
#include "ui/msg_box.h"
#include "datasource/ui/records/records_ids.h"

int ParseRecordQuantity(const char* text) {
  std::string s = text ? text : "";
  s.erase(0, s.find_first_not_of(" \t"));
  s.erase(s.find_last_not_of(" \t") + 1);
  // Refusing more than five characters keeps stoi from overflowing. " 42 " trims to "42" and gives
  // 42, while "10001" passes this check but fails the limit below.
  if (s.empty() || s.size() > 5) return -1;
  // Signs fail here, so "+5" and "-1" are refused.
  for (const char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
  const int value = std::stoi(s);
  return value <= kMaxRecordQuantity ? value : -1;
}

BEGIN_MESSAGE_MAP(CSetQuantityDlg, CSkinDialog)
  ON_MESSAGE(WM_VSCROLL, OnSpin)
END_MESSAGE_MAP()

CSetQuantityDlg::CSetQuantityDlg(CWnd* parent) : CSkinDialog(IDD_SET_QUANTITY, parent) {}

LRESULT CSetQuantityDlg::OnSpin(WPARAM wParam, LPARAM lParam) {
  const UINT code = LOWORD(wParam);
  if (::GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) != IDC_QUANTITY_SPIN || (code != SB_LINEUP && code != SB_LINEDOWN))
    return 0;
  // The spin's range is passed as 0..kMaxRecordQuantity, the same limits OnOK enforces.
  SpinIntEdit(code == SB_LINEUP ? 0 : 1, IDC_QUANTITY_VALUE, 0, kMaxRecordQuantity, this);
  return 0;
}

BOOL CSetQuantityDlg::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  ::SetDlgItemInt(m_hWnd, IDC_QUANTITY_VALUE, static_cast<UINT>(m_quantity == 0 ? 1 : m_quantity), FALSE);
  GotoDlgCtrl(GetDlgItem(IDC_QUANTITY_VALUE));
  ::SendDlgItemMessageA(m_hWnd, IDC_QUANTITY_VALUE, EM_SETSEL, 0, -1);
  // FALSE keeps the focus GotoDlgCtrl gave the edit box.
  return FALSE;
}

void CSetQuantityDlg::OnOK() {
  char text[32] = {};
  ::GetDlgItemTextA(m_hWnd, IDC_QUANTITY_VALUE, text, sizeof text);
  const int quantity = ParseRecordQuantity(text);
  if (quantity < 0) {
    // The refused text goes into the message, m_quantity stays as it was, and the focus returns to
    // the box for a retry.
    UiMessageBox(this, 50051, kMsgBoxOk, false, text);
    GotoDlgCtrl(GetDlgItem(IDC_QUANTITY_VALUE));
    return;
  }
  m_quantity = quantity;
  CSkinDialog::OnOK();
}
