/*
 * Wraps the ODBC installer library for the data source dialogs: lists the drivers of odbcinst.ini,
 * finds a driver's library and its usual keys, checks for and writes a data source in the user's
 * odbc.ini, and builds a connection string. Calls on odbc.ini run inside a UserConfigScope, which
 * switches the installer to the user's file and back. PWD and PASSWORD keys from the key list are
 * neither written nor put in a string; a password enters a connection string only as the separate
 * argument.
 */
#include "datasource/ui/select_source/odbc_ini.h"

#include <strings.h>

#include <algorithm>
#include <array>
#include <string>

#include "datasource/odbc_api.h"

// While odbcinst.h is read these four names become odbc_-prefixed ones, keeping its declarations
// apart from the program's; the macros, and any BOOL macro, are removed right after.
#define HWND odbc_HWND
#define LPWSTR odbc_LPWSTR
#define LPCWSTR odbc_LPCWSTR
#define WCHAR odbc_WCHAR
#include <odbcinst.h>
#undef HWND
#undef LPWSTR
#undef LPCWSTR
#undef WCHAR
#undef BOOL

namespace {

// The usual keys by the driver library's name.
struct DriverKeys {
  const char* library;  // a part of the library's file name
  std::array<const char*, 4> keys;
};
// The first row whose part occurs in the lowercased library path wins; nullptr fills unused key
// slots, so a library named libsqlite3odbc.so gives just Database.
constexpr DriverKeys kDriverKeys[] = {
    {"sqlite", {"Database", nullptr, nullptr, nullptr}},
    {"psqlodbc", {"Servername", "Port", "Database", "Username"}},
};

// Joins installer error records 1 to 8, one per line, stopping at the first call that doesn't
// return SQL_SUCCESS; with no record a fixed sentence is returned, so the text is never empty.
std::string InstallerError() {
  DWORD code = 0;
  char message[512] = {};
  WORD length = 0;
  std::string text;
  for (WORD i = 1; i <= 8; ++i) {
    if (SQLInstallerError(i, &code, message, sizeof message, &length) != SQL_SUCCESS) break;
    if (!text.empty()) text += '\n';
    text += message;
  }
  return text.empty() ? std::string("The ODBC installer gave no reason.") : text;
}

// The user's odbc.ini for the installer calls of a scope, the mode as it
// was afterwards.
class UserConfigScope {
 public:
  // Saves the current mode before switching to user scope; the destructor restores it on every way
  // out of the scope, early returns included.
  UserConfigScope() {
    SQLGetConfigMode(&old_);
    SQLSetConfigMode(ODBC_USER_DSN);
  }
  ~UserConfigScope() { SQLSetConfigMode(old_); }
  UserConfigScope(const UserConfigScope&) = delete;
  UserConfigScope& operator=(const UserConfigScope&) = delete;

 private:
  UWORD old_ = ODBC_BOTH_DSN;
};

// Leaves a value bare only when it is non-empty and has none of ; { } = or space; otherwise wraps
// it in braces and doubles each '}', so "a;b}" becomes "{a;b}}}" and an empty value "{}".
std::string Braced(const std::string& value) {
  if (!value.empty() && value.find_first_of(";{}= ") == std::string::npos) return value;
  std::string out = "{";
  for (const char c : value) out += c == '}' ? std::string("}}") : std::string(1, c);
  return out + "}";
}

}  // namespace

std::vector<std::string> InstalledOdbcDrivers() {
  std::vector<char> buffer(16384, '\0');
  WORD used = 0;
  std::vector<std::string> drivers;
  // The names come back each ending in a zero, the list ending in an empty name, where the walk
  // stops; a failed call gives an empty list.
  if (!SQLGetInstalledDrivers(buffer.data(), static_cast<WORD>(buffer.size()), &used)) return drivers;
  for (size_t i = 0; i < buffer.size() && buffer[i];) {
    const std::string name(buffer.data() + i);
    drivers.push_back(name);
    i += name.size() + 1;
  }
  return drivers;
}

std::string OdbcDriverLibrary(const std::string& driver) {
  char library[1024] = {};
  SQLGetPrivateProfileString(driver.c_str(), "Driver", "", library, sizeof library, "odbcinst.ini");
  return library;
}

std::vector<std::string> UsualOdbcKeys(const std::string& driver) {
  std::string library = OdbcDriverLibrary(driver);
  std::transform(library.begin(), library.end(), library.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const DriverKeys& row : kDriverKeys) {
    if (library.find(row.library) == std::string::npos) continue;
    std::vector<std::string> keys;
    for (const char* key : row.keys)
      if (key) keys.emplace_back(key);
    return keys;
  }
  return {};
}

bool IsPasswordKey(const std::string& key) {
  return strcasecmp(key.c_str(), "PWD") == 0 || strcasecmp(key.c_str(), "PASSWORD") == 0;
}

bool UserDataSourceExists(const std::string& name) {
  UserConfigScope user;
  // The sections of the user's odbc.ini, each ended by a zero.
  std::string sections(32768, '\0');
  // A null section and key ask for all section names; a negative length counts as none, and the
  // min below lets a last name without its zero still be compared.
  const int length = SQLGetPrivateProfileString(nullptr, nullptr, "", sections.data(), static_cast<int>(sections.size()),
                                                "odbc.ini");
  sections.resize(static_cast<size_t>(std::max(length, 0)));
  for (size_t at = 0; at < sections.size();) {
    const size_t end = std::min(sections.find('\0', at), sections.size());
    if (strcasecmp(sections.substr(at, end - at).c_str(), name.c_str()) == 0) return true;
    at = end + 1;
  }
  return false;
}

bool WriteUserDataSource(const std::string& name, const std::string& driver, const OdbcKeyValues& keys,
                         std::string* error) {
  UserConfigScope user;
  // The section is made with its driver first; a key that then fails stops the loop, leaving the
  // keys before it written.
  if (!SQLWriteDSNToIni(name.c_str(), driver.c_str())) {
    if (error) *error = InstallerError();
    return false;
  }
  for (const auto& [key, value] : keys) {
    if (key.empty() || IsPasswordKey(key)) continue;
    if (!SQLWritePrivateProfileString(name.c_str(), key.c_str(), value.c_str(), "odbc.ini")) {
      if (error) *error = InstallerError();
      return false;
    }
  }
  return true;
}

// Keys go in as given and only values are braced: driver SQLite3, Database "my db.sqlite" and
// password "x" give "DRIVER=SQLite3;Database={my db.sqlite};PWD=x".
std::string BuildOdbcConnectString(const std::string& driver, const OdbcKeyValues& keys, const std::string& password) {
  std::string text = "DRIVER=" + Braced(driver);
  for (const auto& [key, value] : keys) {
    if (key.empty() || IsPasswordKey(key)) continue;
    text += ";" + key + "=" + Braced(value);
  }
  if (!password.empty()) text += ";PWD=" + Braced(password);
  return text;
}
