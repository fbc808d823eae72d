/*
 * Puts messages into the program's message box: a field message looked up by its id, or a system
 * text with its caption and an OK button.
 */
#include "app/shell/app_reports.h"

#include <vector>

#include "ui/msg_box.h"
#include "ui/shell_messages.h"

int ShowFieldMessageInBox(HWND owner, const UiMessage& message) {
  std::vector<UiArg> args;
  args.reserve(message.args.size());
  // The views point into message.args, which stays alive for the whole call.
  for (const std::string& a : message.args) args.emplace_back(std::string_view(a));
  const MsgBoxStyle style = MsgBoxStyleOf(message.style);
  return UiMessageBoxArgs(CWnd::FromHandle(owner), static_cast<int>(message.id), style.buttons, false, args.data(),
                          args.size());
}

void ShowSystemMessageInBox(const char* text, const char* caption) {
  ShowMsgBoxDlg(nullptr, AString(text ? text : ""), kMsgBoxOk, 0, -1, AString(caption ? caption : ""));
}
