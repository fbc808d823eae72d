#include "document/layout_shell.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fields/services/ui_messages.h"
#include "foundation/window_helpers/length_spin.h"
#include "platform/framework.h"

namespace {

std::atomic<CLayoutShell*> g_standIn{nullptr};

// The title of the layout code's message boxes: the running program's name.
const char* ProgramTitle() {
  CWinApp* app = AfxGetApp();
  // An empty title when there is no application or it has no name.
  return app && app->m_pszAppName ? app->m_pszAppName : "";
}

}  // namespace

int DefaultMessageAnswer(UINT type) {
  // Only the button bits decide the answer, so `MB_YESNO | MB_ICONQUESTION` gives IDYES.
  switch (type & MB_TYPEMASK) {
    case MB_YESNO:
    case MB_YESNOCANCEL:
      return IDYES;
    case MB_RETRYCANCEL:
      return IDRETRY;
    case MB_ABORTRETRYIGNORE:
      return IDABORT;
    default:
      return IDOK;
  }
}

namespace {

// The folder of a path, with its trailing '/'.
AString FolderOf(const std::string& path) {
  // Only '/' counts as a separator: "a/b/c.exe" gives "a/b/", and a bare name gives "./".
  const size_t slash = path.rfind('/');
  return AString(slash == std::string::npos ? std::string("./").c_str() : path.substr(0, slash + 1).c_str());
}

}  // namespace

AString CLayoutShell::GetProfileString(const char* section, const char* key, const char* defaultValue) {
  // Without an application the default is returned, with null turned into an empty string.
  if (CWinApp* app = AfxGetApp()) return AString(static_cast<const char*>(app->GetProfileString(section, key, defaultValue)));
  return AString(defaultValue ? defaultValue : "");
}

int CLayoutShell::GetProfileInt(const char* section, const char* key, int defaultValue) {
  if (CWinApp* app = AfxGetApp()) return static_cast<int>(app->GetProfileInt(section, key, defaultValue));
  return defaultValue;
}

bool CLayoutShell::WriteProfileString(const char* section, const char* key, const char* value) {
  CWinApp* app = AfxGetApp();
  // Reports failure when there is no application to write to.
  return app && app->WriteProfileString(section, key, value);
}

bool CLayoutShell::WriteProfileInt(const char* section, const char* key, int value) {
  CWinApp* app = AfxGetApp();
  return app && app->WriteProfileInt(section, key, value);
}

int CLayoutShell::UiMessageBox(const char* text, UINT type) {
  // Translated before being shown; null text shows as empty.
  const AString shown = TranslateUiString(text ? text : "");
  return ::MessageBoxA(::GetActiveWindow(), shown.GetData(), ProgramTitle(), type);
}

int CLayoutShell::ShowMsgBoxDlg(const char* text, UINT type) { return CLayoutShell::UiMessageBox(text, type); }

// The list is emptied first, so filling it again does not repeat entries.
int CLayoutShell::FillTranslatedList(HWND dialog, int id, const char* const* texts, int selection) {
  const HWND list = ::GetDlgItem(dialog, id);
  if (!list || !texts) return 0;
  ::SendMessageA(list, CB_RESETCONTENT, 0, 0);
  int count = 0;
  for (; texts[count] && *texts[count]; ++count) {
    ::SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(TranslateUiString(texts[count]).GetData()));
  }
  ::SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(selection), 0);
  return count;
}

void CLayoutShell::Beep() { ::MessageBeep(0xFFFFFFFF); }

int CLayoutShell::UiMessageNumber(int number, UINT type) {
  // Hands the number to the global numbered-message hook.
  return ::UiMessageBox(::GetActiveWindow(), static_cast<UINT>(number), type);
}

int CLayoutShell::SpinUnitEdit(int direction, int editId, double minimum, double maximum, int unit, HWND dialog,
                               int steps) {
  return ::SpinUnitEdit(direction, editId, minimum, maximum, unit, dialog, steps);
}

// Skips `self` and any document with `self`'s path, so only a different file name compared without
// case counts as a match.
bool CLayoutShell::IsOpenInOtherDocument(const char* path, const CDocument* self) {
  CWinApp* app = AfxGetApp();
  if (!app || !path) return false;
  for (POSITION t = app->GetFirstDocTemplatePosition(); t;) {
    CDocTemplate* tmpl = app->GetNextDocTemplate(t);
    for (POSITION d = tmpl->GetFirstDocPosition(); d;) {
      const CDocument* doc = tmpl->GetNextDoc(d);
      if (doc == self) continue;
      const CString& other = doc->GetPathName();
      if (self && other.CompareNoCase(self->GetPathName()) == 0) continue;
      if (other.CompareNoCase(path) == 0) return true;
    }
  }
  return false;
}

AString CLayoutShell::ProgramFolder() {
  char buffer[4096] = {};
  // A return equal to the buffer size means the path was truncated; both that and failure fall
  // back to "./".
  const DWORD n = GetModuleFileNameA(nullptr, buffer, sizeof buffer);
  if (n == 0 || n >= sizeof buffer) return AString("./");
  return FolderOf(buffer);
}

AString CLayoutShell::WorkFolder() {
  char buffer[4096] = {};
  // A return larger than the buffer is the size needed, so it is treated as failure; the folder is
  // then given a trailing '/'.
  const DWORD n = GetTempPathA(sizeof buffer, buffer);
  if (n == 0 || n >= sizeof buffer) return AString("/tmp/");
  std::string folder(buffer, n);
  if (folder.back() != '/') folder += '/';
  return AString(folder.c_str());
}

AString CLayoutShell::ClipboardHolderPath() {
  AString path = WorkFolder();
  path += "zclpbrdhldr.clp";
  return path;
}

// Registering the same name again returns the same format id, so calling this each time is
// harmless.
UINT CLayoutShell::LayoutClipboardFormat() { return ::RegisterClipboardFormatA("Nerrow Object"); }

CLayoutShell* LayoutShell() {
  if (auto* shell = dynamic_cast<CLayoutShell*>(AfxGetApp())) return shell;
  if (CLayoutShell* standIn = g_standIn.load()) return standIn;
  // A program that forgot its shell would otherwise answer nobody's
  // settings, drop its status panes and show no menus: a fault of how the
  // program is put together, stopped where it shows.
  std::fputs("the program installed no layout shell\n", stderr);
  std::abort();
}

bool LayoutShellInstalled() {
  return dynamic_cast<CLayoutShell*>(AfxGetApp()) != nullptr || g_standIn.load() != nullptr;
}

CLayoutShell* SetStandInLayoutShell(CLayoutShell* shell) { return g_standIn.exchange(shell); }
