/*
 * A one-line input box: the caller sets the prompt, the starting value and optionally a maximum
 * length; OK accepts only a non-empty value within the limit.
 */
#include "app/small_dialogs/prompt_input_dlg.h"

#include <string>

#include "app/small_dialogs/small_dialogs_ids.h"
#include "ui/msg_box.h"

CPromptInputDlg::CPromptInputDlg(CWnd* parent) : CSkinDialog(IDD_PROMPT_INPUT, parent) {}

BOOL CPromptInputDlg::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  Skin().SetDlgItemText(IDC_PROMPT_TEXT, m_prompt.GetData());
  HWND box = ::GetDlgItem(m_hWnd, IDC_PROMPT_VALUE);
  // A wide value holds UTF-16 bytes, so its byte length halved is its character count; for
  // example, 10 bytes give 5 characters.
  if (m_value.IsWide()) {
    std::u16string text(reinterpret_cast<const char16_t*>(m_value.GetData()),
                        static_cast<size_t>(m_value.GetLength()) / 2);
    ::SetWindowTextW(box, text.c_str());
  } else {
    ::SetWindowTextA(box, m_value.GetData());
  }
  if (m_maxLength >= 0) ::SendMessageA(box, EM_LIMITTEXT, static_cast<WPARAM>(m_maxLength), 0);
  ::SendMessageA(box, EM_SETSEL, 0, -1);
  ::SetFocus(box);
  // FALSE keeps the focus that was just put on the box by hand.
  return FALSE;
}

AString CPromptInputDlg::BoxText() const {
  HWND box = ::GetDlgItem(m_hWnd, IDC_PROMPT_VALUE);
  if (m_value.IsWide()) {
    // The buffer has one slot more than the text for the terminator. n, the count actually copied,
    // sets the result's length, which is two bytes per character when wide.
    std::u16string text(static_cast<size_t>(::GetWindowTextLengthW(box)) + 1, u'\0');
    const int n = ::GetWindowTextW(box, text.data(), static_cast<int>(text.size()));
    AString out(n * 2, reinterpret_cast<const char*>(text.data()));
    out.SetWide(true);
    return out;
  }
  std::string text(static_cast<size_t>(::GetWindowTextLengthA(box)) + 1, '\0');
  const int n = ::GetWindowTextA(box, text.data(), static_cast<int>(text.size()));
  return AString(n, text.data());
}

void CPromptInputDlg::OnOK() {
  AString value = BoxText();
  if (value.IsEmpty()) {
    UiMessageBox(this, MSG_VALUE_EMPTY, kMsgBoxOk, false, m_prompt);
    return;
  }
  if (m_maxLength >= 0 && m_maxLength < value.GetCharCount()) {
    UiMessageBox(this, MSG_VALUE_TOO_LONG, kMsgBoxOk, false, m_maxLength);
    return;
  }
  m_value = value;
  EndDialog(IDOK);
}
