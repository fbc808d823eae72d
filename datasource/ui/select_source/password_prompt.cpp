/*
 * Asks for a data source's password and retries with it: ConnectDataSourceAsking first connects as
 * the source stands, and while the connection reports a missing password it shows
 * CDataSourcePasswordDlg with the last refusal, tries the typed password on a separate connection
 * and, when that works, reconnects the caller's connection by name. The dialog zero-fills the
 * typed password when it is destroyed.
 */
#include "datasource/ui/select_source/password_prompt.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "ui/ui_language.h"
#include "datasource/db_source_lists.h"
#include "datasource/ui/select_source/select_source_ids.h"
#include "datasource/ui/select_source/window_text.h"

CDataSourcePasswordDlg::CDataSourcePasswordDlg(CWnd* parent, const AString& source, const AString& reason)
    : CSkinDialog(IDD_DATA_SOURCE_PASSWORD, parent), source_(source), reason_(reason) {}

CDataSourcePasswordDlg::~CDataSourcePasswordDlg() { std::fill(password_.begin(), password_.end(), '\0'); }

BOOL CDataSourcePasswordDlg::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  // A connection string shows without any password it holds.
  const bool connectString = GetDbSourceKind(source_, false) == DbSourceKind::kConnectString;
  const AString shown = connectString ? RemoveConnectStringPassword(source_.GetData()) : source_;
  Skin().SetDlgItemText(IDC_PASSWORD_SOURCE, shown.GetData());
  // The driver's own words, after the error number and SQL state lines.
  const std::string_view reason(reason_.GetData(), static_cast<size_t>(reason_.GetLength()));
  // Drops the first two lines: "1\n28000\nbad password" shows "bad password", and with fewer than
  // two line breaks the whole text is shown.
  const size_t state = reason.find('\n');
  const size_t from = state == std::string_view::npos ? state : reason.find('\n', state + 1);
  const std::string words(from == std::string_view::npos ? reason : reason.substr(from + 1));
  if (!words.empty()) Skin().SetDlgItemText(IDC_PASSWORD_REASON, words.c_str());
  GotoDlgCtrl(GetDlgItem(IDC_PASSWORD_VALUE));
  // FALSE keeps the focus just put on the password box.
  return FALSE;
}

void CDataSourcePasswordDlg::OnOK() {
  // Read before the base OnOK ends the dialog, so Password() still has it afterwards.
  password_ = WindowTextUtf8(::GetDlgItem(m_hWnd, IDC_PASSWORD_VALUE));
  CSkinDialog::OnOK();
}

int ConnectDataSourceAsking(CWnd* owner, const AString& name, bool isFileDsn, COdbcConnection* connection) {
  if (ConnectDataSource(name, isFileDsn, connection)) return 1;
  AString refused;  // the driver's answer to the last password typed
  while (NeedsDataSourcePassword(name, *connection)) {
    CDataSourcePasswordDlg ask(owner, name, refused);
    if (ask.DoModal() != IDOK) return 0;
    COdbcConnection given;
    if (ConnectDataSourceWithPassword(name, ask.Password().c_str(), &given)) {
      // The run's cache now holds the completed string: connect through it.
      connection->Disconnect();
      return ConnectDataSource(name, isFileDsn, connection);
    }
    // The refusal goes both to the caller's connection, for when the user then cancels, and to the
    // next prompt.
    connection->SetErrorText(given.GetErrorText());
    refused = given.GetErrorText();
  }
  return 0;
}
