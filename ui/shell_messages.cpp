// MB_* types onto the designer's message box.
#include "ui/shell_messages.h"

#include "ui/msg_box.h"

// Only the button group and the default-button bit are read; icon and modality bits are ignored.
// MB_DEFBUTTON3 or higher counts as the first button.
MsgBoxStyle MsgBoxStyleOf(UINT type) {
  const UINT buttons = type & MB_TYPEMASK;
  const bool second = (type & MB_DEFMASK) == MB_DEFBUTTON2;
  switch (buttons) {
    case MB_YESNO:
      return {kMsgBoxYesNo, second ? IDNO : IDYES};
    case MB_YESNOCANCEL:
      return {kMsgBoxYesNoCancel, second ? IDNO : IDYES};
    case MB_OKCANCEL:
    case MB_RETRYCANCEL:
      return {kMsgBoxOkCancel, second ? IDCANCEL : IDOK};
    default:
      // MB_OK and any other group, such as MB_ABORTRETRYIGNORE, become a single OK box with -1 as
      // the default choice.
      return {kMsgBoxOk, -1};
  }
}

int ShowUiMessageText(const char* text, UINT type) {
  const MsgBoxStyle style = MsgBoxStyleOf(type);
  // A null text shows an empty box.
  return ShowMsgBoxDlg(nullptr, AString(text ? text : ""), style.buttons, 0, style.defaultChoice);
}

int ShowUiMessageNumber(int number, UINT type) {
  const MsgBoxStyle style = MsgBoxStyleOf(type);
  return UiMessageBoxEx(nullptr, number, style.buttons, 0, style.defaultChoice);
}
