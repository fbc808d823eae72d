/*
 * Defines a user ODBC data source. The user picks an installed driver and fills key/value rows,
 * which are prefilled with that driver's usual keys. The user can test a connection, and on OK the
 * name is checked, replacing an existing source is confirmed, and the source is written. Keys()
 * and Password() read the controls on every call, so Test and OK always use what is on screen. The
 * password is never among the written keys, and local copies of it are zeroed after use.
 */
#include "datasource/ui/select_source/add_data_source_dlg.h"

#include <algorithm>
#include <vector>

#include "ui/msg_box.h"
#include "ui/ui_language.h"
#include "datasource/db_source_lists.h"
#include "datasource/odbc_connection.h"
#include "datasource/ui/select_source/select_source_ids.h"
#include "datasource/ui/select_source/window_text.h"

namespace {

// Characters a data source name may not hold (the driver manager's rule).
constexpr const char* kNameForbidden = "[]{}(),;?*=!@\\";

}  // namespace

BEGIN_MESSAGE_MAP(CAddDataSourceDlg, CSkinDialog)
  ON_CBN_SELCHANGE(IDC_ADD_DRIVER, OnDriverChange)
  ON_BN_CLICKED(IDC_ADD_TEST, OnTest)
END_MESSAGE_MAP()

CAddDataSourceDlg::CAddDataSourceDlg(CWnd* parent) : CSkinDialog(IDD_ADD_DATA_SOURCE, parent) {}

CAddDataSourceDlg::~CAddDataSourceDlg() = default;

// The combo lists drivers in the order InstalledOdbcDrivers gives, and the first one is selected.
// OnDriverChange then fills the rows for it.
BOOL CAddDataSourceDlg::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  HWND drivers = ::GetDlgItem(m_hWnd, IDC_ADD_DRIVER);
  for (const std::string& driver : InstalledOdbcDrivers())
    ::SendMessageA(drivers, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(driver.c_str()));
  ::SendMessageA(drivers, CB_SETCURSEL, 0, 0);
  OnDriverChange();
  return TRUE;
}

std::string CAddDataSourceDlg::ItemUtf8(int id) const { return WindowTextUtf8(::GetDlgItem(m_hWnd, id)); }

// Returns an empty name when nothing is selected. OnOK treats that as no driver installed.
std::string CAddDataSourceDlg::Driver() const {
  HWND drivers = ::GetDlgItem(m_hWnd, IDC_ADD_DRIVER);
  const auto selection = static_cast<int>(::SendMessageA(drivers, CB_GETCURSEL, 0, 0));
  if (selection < 0) return {};
  char name[512] = {};
  ::SendMessageA(drivers, CB_GETLBTEXT, static_cast<WPARAM>(selection), reinterpret_cast<LPARAM>(name));
  return name;
}

// Rows whose key is blank after trimming spaces are skipped along with their value. " Server "
// becomes "Server", but values keep their blanks.
OdbcKeyValues CAddDataSourceDlg::Keys() const {
  OdbcKeyValues keys;
  for (int row = 0; row < ADD_DATA_SOURCE_ROWS; ++row) {
    std::string key = ItemUtf8(IDC_ADD_KEY_FIRST + row);
    key.erase(0, key.find_first_not_of(' '));
    key.erase(key.find_last_not_of(' ') + 1);
    if (!key.empty()) keys.emplace_back(key, ItemUtf8(IDC_ADD_VALUE_FIRST + row));
  }
  return keys;
}

std::string CAddDataSourceDlg::Password() const { return ItemUtf8(IDC_ADD_PASSWORD); }

void CAddDataSourceDlg::OnDriverChange() {
  // The driver's usual keys fill the first rows; values typed for a key
  // that stays are kept.
  const OdbcKeyValues typed = Keys();
  const std::vector<std::string> usual = UsualOdbcKeys(Driver());
  for (int row = 0; row < ADD_DATA_SOURCE_ROWS; ++row) {
    const bool hasKey = row < static_cast<int>(usual.size());
    const std::string key = hasKey ? usual[static_cast<size_t>(row)] : std::string();
    std::string value;
    // When a key was typed in two rows, the later row's value wins. Rows past the driver's usual
    // keys get an empty key and value, because Keys() never yields an empty key.
    for (const auto& [k, v] : typed)
      if (k == key) value = v;
    ::SetDlgItemTextA(m_hWnd, IDC_ADD_KEY_FIRST + row, key.c_str());
    ::SetDlgItemTextA(m_hWnd, IDC_ADD_VALUE_FIRST + row, value.c_str());
  }
}

void CAddDataSourceDlg::Tell(const AString& text, bool translate) {
  // The title is always translated. Text is translated only when it is a fixed message rather than
  // driver or system output.
  ShowMsgBoxDlg(this, translate ? TranslateUiString(text.GetData()) : text, kMsgBoxOk, 1, -1,
                TranslateUiString("Add Data Source"));
}

void CAddDataSourceDlg::OnTest() {
  std::string password = Password();
  const std::string text = BuildOdbcConnectString(Driver(), Keys(), password);
  // Only this local copy is zeroed.
  std::fill(password.begin(), password.end(), '\0');
  COdbcConnection connection;
  if (connection.DriverConnect(text.c_str())) {
    Tell(AString("The connection succeeded"), true);
    return;
  }
  // The driver's own diagnostic, as it gave it.
  Tell(connection.GetErrorText(), false);
}

void CAddDataSourceDlg::OnOK() {
  const std::string name = ItemUtf8(IDC_ADD_NAME);
  // A leading blank is refused but a trailing one is not. "Sales (EU)" fails on its parentheses.
  if (name.empty() || name.find_first_of(kNameForbidden) != std::string::npos || name.front() == ' ') {
    Tell(AString("The name of a data source must not be empty nor hold brackets, braces, parentheses, commas, semicolons, question marks, asterisks, equals signs, exclamation marks, at signs or backslashes"), true);
    GotoDlgCtrl(GetDlgItem(IDC_ADD_NAME));
    return;
  }
  if (Driver().empty()) {
    Tell(AString("No ODBC driver is installed"), true);
    return;
  }
  // Writing over a data source keeps only its driver and the keys given
  // here: the user says whether the old one may go.
  if (UserDataSourceExists(name) &&
      UiMessageBoxText(this, "A data source named %s exists already. Replace it?", kMsgBoxYesNo, false, name.c_str()) !=
          IDYES) {
    GotoDlgCtrl(GetDlgItem(IDC_ADD_NAME));
    return;
  }
  std::string error;
  // The write's own error text is shown untranslated and the dialog stays open.
  if (!WriteUserDataSource(name, Driver(), Keys(), &error)) {
    Tell(AString(error.c_str()), false);
    return;
  }
  // m_name is set only once the source has been written.
  m_name = AString(name.c_str());
  // A password typed here serves this run's connections; no file keeps it.
  std::string password = Password();
  if (!password.empty()) {
    COdbcConnection connection;
    ConnectDataSourceWithPassword(m_name, password.c_str(), &connection);
    std::fill(password.begin(), password.end(), '\0');
  }
  CSkinDialog::OnOK();
}
