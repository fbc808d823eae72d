/*
 * Runs the Rollover dialog. OnInitDialog shows the flag and the two texts, and enables the edits
 * only while the box is checked. A click on the box enables or disables them again. OnOK copies
 * the controls into the three public members before ending with IDOK. EditRollover copies the
 * caller's values in and out around DoModal, so a cancelled dialog leaves them untouched.
 */
#include "dialogs/setup/rollover_dlg.h"

#include "ui/controls/input_helpers.h"
#include "ui/msg_box.h"
#include "ui/ui_language.h"
#include "dialogs/setup/rollover_ids.h"

namespace {
constexpr int kMsgValueNeeded = 50064;
constexpr int kTipLimit = 35021;
constexpr int kTipResetTo = 35022;
}  // namespace

BEGIN_MESSAGE_MAP(CRolloverDlg, CSkinDialog)
ON_BN_CLICKED(IDC_RO_ROLLOVER, OnRolloverClicked)
END_MESSAGE_MAP()

CRolloverDlg::CRolloverDlg(CWnd* parent) : CSkinDialog(IDD_ROLLOVER, parent) {}

CRolloverDlg::~CRolloverDlg() = default;

void CRolloverDlg::DoDataExchange(CDataExchange* dx) {
  CSkinDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_RO_LIMIT_TIP, limitTip_);
  DDX_Control(dx, IDC_RO_RESET_TIP, resetTip_);
}

BOOL CRolloverDlg::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  CheckDlgButton(IDC_RO_ROLLOVER, m_rollover ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemText(IDC_RO_LIMIT, m_limit.GetData());
  SetDlgItemText(IDC_RO_RESET, m_resetTo.GetData());
  EnableValueEdits(m_rollover != 0);
  limitTip_.SetTipMessage(kTipLimit);
  resetTip_.SetTipMessage(kTipResetTo);
  return TRUE;
}

void CRolloverDlg::EnableValueEdits(bool enable) {
  for (int id : {IDC_RO_LIMIT, IDC_RO_RESET}) ::EnableWindow(::GetDlgItem(m_hWnd, id), enable);
}

void CRolloverDlg::OnRolloverClicked() { EnableValueEdits(IsDlgButtonChecked(IDC_RO_ROLLOVER) == BST_CHECKED); }

bool CRolloverDlg::TakeValue(int editId, const char* what, AString& out) {
  AString text;
  GetWindowString(::GetDlgItem(m_hWnd, editId), &text);
  // Empty text refuses OK. The English item name is translated for the message and focus goes back
  // to the edit. Returning false makes OnOK return before EndDialog, so the dialog stays open.
  if (text.IsEmpty()) {
    AString shown;
    TranslateUiString(shown, what);
    UiMessageBox(this, kMsgValueNeeded, kMsgBoxOk, false, shown);
    ::SetFocus(::GetDlgItem(m_hWnd, editId));
    return false;
  }
  out = text;
  return true;
}

void CRolloverDlg::OnOK() {
  // The box becomes 1 or 0. While it is on, both edits must hold text and are checked in order, so
  // an empty limit stops OK before the reset value is read.
  m_rollover = IsDlgButtonChecked(IDC_RO_ROLLOVER) == BST_CHECKED ? 1 : 0;
  if (m_rollover) {
    if (!TakeValue(IDC_RO_LIMIT, "Rollover Limit", m_limit)) return;
    if (!TakeValue(IDC_RO_RESET, "Reset to", m_resetTo)) return;
  } else {
    // Off: the texts are taken as the edits hold them, unchecked.
    GetWindowString(::GetDlgItem(m_hWnd, IDC_RO_LIMIT), &m_limit);
    GetWindowString(::GetDlgItem(m_hWnd, IDC_RO_RESET), &m_resetTo);
  }
  EndDialog(IDOK);
}

bool EditRollover(CWnd* parent, uint8_t& rollover, AString& limit, AString& resetTo) {
  CRolloverDlg dialog(parent);
  dialog.m_rollover = rollover;
  dialog.m_limit = limit;
  dialog.m_resetTo = resetTo;
  if (dialog.DoModal() != IDOK) return false;
  // OnOK always leaves m_rollover at 0 or 1, so narrowing it back to uint8_t loses nothing.
  rollover = static_cast<uint8_t>(dialog.m_rollover);
  limit = dialog.m_limit;
  resetTo = dialog.m_resetTo;
  return true;
}
