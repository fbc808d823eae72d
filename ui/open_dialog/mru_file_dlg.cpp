/*
 * Extends the system file dialog with a recent-folder list, a file preview and a save-time check.
 * DoModal records the dialog as the active one, sets the title, the multi-select buffer and the
 * starting folder from profile entry Folder1, then runs the system dialog. The framework then
 * calls OnInitDone to fill the folder list, OnFileNameChange to refresh the preview, OnTypeChange
 * to swap the extension and OnFileNameOK to confirm and record the chosen folder. The recent
 * folders live in the profile section m_section, reached through ProfileOf. Choosing a folder in
 * the list moves the system dialog there by typing the folder into its name box.
 */
#include "ui/open_dialog/mru_file_dlg.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "ui/open_dialog/file_preview.h"
#include "ui/open_dialog/open_dialog_ids.h"
#include "ui/open_dialog/recent_folders.h"
#include "ui/msg_box.h"
#include "ui/ui_language.h"
#include "document/core/rvo_doc.h"
#include "document/file/layout_file.h"
#include "document/file/version_store.h"
#include "document/layout_shell.h"
#include "platform/comdlg/comdlg_ids.h"

namespace {

// Set only while DoModal runs, so ActiveFileDialog returns null outside a dialog.
CMRUFileDlg* g_active = nullptr;
// Characters in the buffer that receives a multiple selection: the folder and the file names,
// separated by zero bytes.
constexpr size_t kMultipleBuffer = 5000;

RecentFolderProfile ProfileOf(const AString& section) {
  const std::string name = section.GetData();
  // The section name is captured by value, so both functions keep working after the AString they
  // came from is gone.
  return {[name](const std::string& key) {
            return std::string(LayoutShell()->GetProfileString(name.c_str(), key.c_str(), "").GetData());
          },
          [name](const std::string& key, const std::string& value) {
            LayoutShell()->WriteProfileString(name.c_str(), key.c_str(), value.c_str());
          }};
}

std::string CurrentFolder() {
  char folder[4096] = {};
  // An empty string when the current folder can't be read.
  return ::getcwd(folder, sizeof folder) ? WithTrailingSeparator(folder) : std::string();
}

std::string FolderOfPath(const std::string& path) {
  const size_t slash = path.rfind('/');
  // The folder keeps its slash: "/a/b/c.lay" gives "/a/b/", and a name without a slash gives "".
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::u16string Utf16(const std::string& utf8) {
  // UTF-8 never needs more UTF-16 units than bytes, so size + 1 is enough. With length -1 the
  // count n includes the terminator, hence n - 1.
  std::u16string out(utf8.size() + 1, u'\0');
  const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, reinterpret_cast<LPWSTR>(out.data()),
                                      static_cast<int>(out.size()));
  out.resize(n > 0 ? static_cast<size_t>(n - 1) : 0);
  return out;
}

}  // namespace

CMRUFileDlg* ActiveFileDialog() { return g_active; }

BEGIN_MESSAGE_MAP(CMRUFileDlg, CFileDialog)
  ON_CBN_SELCHANGE(IDC_USED_FOLDERS, OnFolderChosen)
END_MESSAGE_MAP()

CMRUFileDlg::CMRUFileDlg(int open, const char* defaultExtension, const char* fileName, DWORD flags,
                         const char* filter, CWnd* parent, int typeComboWanted, UINT templateId)
    : CFileDialog(open > 0, defaultExtension, fileName, flags | OFN_EXPLORER, filter, parent),
      m_openMode(open > 0 ? 1 : 0),
      m_typeComboWanted(typeComboWanted),
      m_givenName(fileName ? fileName : "") {
  m_ofn.Flags |= OFN_ENABLETEMPLATE;
  m_ofn.hInstance = AfxGetResourceHandle();
  // A template id from the caller replaces the default open or save template.
  const UINT id = templateId ? templateId : (m_openMode ? IDD_MRU_OPEN : IDD_MRU_SAVE);
  m_ofn.lpTemplateName = MAKEINTRESOURCEA(static_cast<WORD>(id));
  // One extension per filter entry: the pattern from its first '.', cut
  // before a ';'.
  std::string text = filter ? filter : "";
  std::vector<std::string> parts;
  size_t start = 0;
  // The filter is split at every '|': "Layouts|*.lay;*.bak|All|*.*" gives four parts, from which
  // the extensions ".lay" and ".*" are taken.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '|') {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    // An empty name, as made by the closing "||" of a filter, ends the list.
    if (parts[i].empty()) break;
    m_typeNames.push_back(parts[i]);
    const std::string& pattern = parts[i + 1];
    const size_t dot = pattern.find('.');
    std::string ext = dot == std::string::npos ? std::string() : pattern.substr(dot);
    if (const size_t semi = ext.find(';'); semi != std::string::npos) ext.resize(semi);
    m_extensions.push_back(ext);
  }
}

CMRUFileDlg::~CMRUFileDlg() = default;

INT_PTR CMRUFileDlg::DoModal() {
  // Set before the system dialog runs, so its callbacks can already find this dialog.
  g_active = this;
  if (!m_ofn.lpstrTitle) {
    // m_title keeps the translated string alive as long as lpstrTitle points at it.
    m_title = TranslateUiString(m_openMode ? "Open" : "Save As");
    m_ofn.lpstrTitle = m_title.GetData();
  }
  if (m_ofn.Flags & OFN_ALLOWMULTISELECT) {
    m_multiple = 1;
    // m_files owns the name buffer that m_ofn.lpstrFile points into, so it must not be resized
    // while the dialog runs.
    m_files.assign(kMultipleBuffer, '\0');
    m_ofn.lpstrFile = m_files.data();
    m_ofn.nMaxFile = static_cast<DWORD>(m_files.size());
  }
  // A single file to save is asked about once, by OnFileNameOK: the system
  // dialog's own overwrite question would come a second time.
  if (!m_openMode && !m_multiple) m_ofn.Flags &= ~static_cast<DWORD>(OFN_OVERWRITEPROMPT);
  // Held in a member because lpstrInitialDir points into it during DoModal.
  m_firstRecentFolder = ProfileOf(m_section).read("Folder1").c_str();
  if (!m_firstRecentFolder.IsEmpty()) m_ofn.lpstrInitialDir = m_firstRecentFolder.GetData();
  const INT_PTR result = CFileDialog::DoModal();
  g_active = nullptr;
  return result;
}

std::vector<std::string> CMRUFileDlg::ShownFolders() const {
  std::vector<std::string> folders;
  // An empty list before OnInitDone has subclassed the combo box.
  if (!m_folderCombo.m_hWnd) return folders;
  for (int i = 0; i < m_folderCombo.GetCount(); ++i) {
    AString text;
    m_folderCombo.GetItemText(i, text);
    folders.emplace_back(text.GetData());
  }
  return folders;
}

void CMRUFileDlg::OnInitDone() {
  // The caption is a translated text in the interface's code page; the
  // system dialog reads a narrow title in the system's, which garbles any
  // other (a Chinese "Save As" came out as Latin-1 letters). It is set again
  // through UTF-16, as the skin sets every translated text.
  if (CWnd* system = GetParent(); system && m_ofn.lpstrTitle)
    ::SetWindowTextW(system->m_hWnd, reinterpret_cast<LPCWSTR>(UiTextToWide(m_ofn.lpstrTitle, -1).c_str()));
  // Once subclassed, the combo box's selection changes reach OnFolderChosen through the message
  // map.
  m_folderCombo.SubclassDlgItem(IDC_USED_FOLDERS, this);
  m_skinnedLabels.clear();
  for (const int id : {IDC_USED_FOLDERS_LABEL, IDC_SECOND_LABEL, IDC_PREVIEW_LABEL}) {
    CWnd* label = GetDlgItem(id);
    if (!label) continue;
    auto skinned = std::make_unique<CSkinCtrl>();
    skinned->SetNotifyWindow(this);
    // A label is kept only when its subclass succeeds, and the vector owns it until the next
    // OnInitDone or the dialog's end.
    if (skinned->SubclassControl(label->m_hWnd)) m_skinnedLabels.push_back(std::move(skinned));
  }
  // The picture control is wrapped only in open mode with previews on.
  if (m_openMode && m_previewKind >= 0 && GetDlgItem(IDC_PREVIEW_PICTURE))
    m_preview.SubclassDlgItem(IDC_PREVIEW_PICTURE, this);
  const std::vector<std::string> folders = ReadRecentFolders(ProfileOf(m_section));
  // A file name with its folder (Save As of a layout opened from a folder)
  // keeps the dialog where the system dialog opened it, in that folder with
  // that name, as the user expects; the list then shows that folder when it
  // holds it. Otherwise the list's folder is gone to.
  const std::string given = GivenFolder();
  int selection = 0;
  // With no recent folders the list gets one entry: the given folder, else m_startFolder, else the
  // current folder.
  if (folders.empty()) {
    m_folderCombo.AddListString(AString(!given.empty()              ? given.c_str()
                                        : m_startFolder.IsEmpty() ? CurrentFolder().c_str()
                                                                  : m_startFolder.GetData()));
  } else {
    for (const std::string& f : folders) m_folderCombo.AddListString(AString(f.c_str()));
    if (given.empty()) {
      selection = InitialRecentFolder(folders, CurrentFolder());
    } else {
      const auto at = std::find(folders.begin(), folders.end(), given);
      // A given folder not in the list leaves no entry selected.
      selection = at == folders.end() ? -1 : static_cast<int>(at - folders.begin());
    }
  }
  m_folderCombo.SetCurSel(selection);
  m_laying = 0;
  // With a given folder the system dialog is already there, so the list's folder is not gone to.
  if (given.empty()) OnFolderChosen();
}

std::string CMRUFileDlg::GivenFolder() const {
  const std::string folder = FolderOfPath(m_givenName);
  std::error_code ec;
  // A relative folder is made absolute and normalized, with a trailing slash so it matches the
  // stored entries; with current folder /w, "docs/a.lay" gives "/w/docs/".
  if (folder.empty() || !std::filesystem::is_directory(folder, ec)) return {};
  return WithTrailingSeparator(std::filesystem::absolute(folder, ec).lexically_normal().string());
}

void CMRUFileDlg::GoToFolder(const std::string& folder) {
  // The system dialog goes to a folder typed as the name and confirmed.
  CWnd* system = GetParent();
  if (!system || folder.empty()) return;
  system->SetDlgItemText(edt1, folder.c_str());
  system->SendMessage(WM_COMMAND, IDOK, 0);
  // The name box is emptied again so the folder doesn't stay behind as the file name.
  system->SetDlgItemText(edt1, "");
}

void CMRUFileDlg::OnFolderChosen() {
  const int selected = m_folderCombo.GetCurSel();
  if (selected < 0) return;
  AString folder;
  m_folderCombo.GetItemText(selected, folder);
  GoToFolder(folder.GetData());
}

void CMRUFileDlg::AddRecentFolder(const char* folder) {
  std::vector<std::string> shown = ShownFolders();
  ::AddRecentFolder(ProfileOf(m_section), shown, folder ? folder : "");
  // The top entry is selected without the list's items being read again.
  if (m_folderCombo.m_hWnd) m_folderCombo.SetCurSel(0);
}

void CMRUFileDlg::OnTypeChange() {
  if (m_openMode) return;
  // nFilterIndex counts from 1; 0 is taken as the first type.
  const int index = m_ofn.nFilterIndex > 0 ? static_cast<int>(m_ofn.nFilterIndex) - 1 : 0;
  CWnd* system = GetParent();
  if (!system || index >= static_cast<int>(m_extensions.size())) return;
  const std::string& ext = m_extensions[static_cast<size_t>(index)];
  CString name;
  system->GetDlgItemText(edt1, name);
  std::string title = name.GetString();
  // The name is left alone for the ".*" type, for an empty name and for a name ending in a
  // separator or drive colon.
  if (ext == ".*" || title.empty() || title.back() == '/' || title.back() == '\\' || title.back() == ':') return;
  // A dot counts only when no '/' follows it: with ".lay", "report.txt" becomes "report.lay" and
  // "v2.0/report" becomes "v2.0/report.lay".
  if (const size_t dot = title.rfind('.'); dot != std::string::npos && title.find('/', dot) == std::string::npos)
    title.resize(dot);
  system->SetDlgItemText(edt1, (title + ext).c_str());
}

BOOL CMRUFileDlg::OnFileNameOK() {
  const std::string path = GetPathName().GetString();
  if (!m_openMode && !m_multiple) {
    std::error_code ec;
    // Only a question: the caller's save replaces the file whole.
    if (std::filesystem::exists(path, ec) &&
        ShowMsgBoxDlg(this, AString("File already exists. Overwrite it?"), kMsgBoxYesNo, 0, IDYES) != IDYES)
      return TRUE;
    m_chosenFile = path.c_str();
  }
  // The chosen type's 1-based index.
  m_selectedType = static_cast<int>(m_ofn.nFilterIndex);
  AddRecentFolder(FolderOfPath(path).c_str());
  // FALSE accepts the name and lets the dialog close.
  return FALSE;
}

void CMRUFileDlg::OnFileNameChange() {
  if (!m_openMode || m_previewKind < 0) return;
  ShowPreview(GetPathName().GetString());
}

void CMRUFileDlg::SetPreviewText(const std::u16string& text) {
  if (CWnd* box = GetDlgItem(IDC_PREVIEW_TEXT)) ::SetWindowTextW(box->m_hWnd, reinterpret_cast<LPCWSTR>(text.c_str()));
}

void CMRUFileDlg::ClearPreview() {
  if (m_preview.m_hWnd) m_preview.SetImageFile(nullptr, 0, 0, 0, 0, 0, 0, 0);
  SetPreviewText(u"");
  if (CWnd* name = GetDlgItem(IDC_PREVIEW_NAME)) name->SetWindowText("");
}

void CMRUFileDlg::ShowPreview(const std::string& path) {
  std::error_code ec;
  // An empty selection, a folder or a missing path clears the preview.
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
    ClearPreview();
    return;
  }
  if (m_previewKind == 0) {
    // The stored picture goes to the work folder, not beside the user's file,
    // and is gone once shown.
    AString picture = LayoutShell()->WorkFolder();
    char name[64];
    // The process id keeps two running instances from sharing one picture file.
    std::snprintf(name, sizeof name, "preview-%d.bmp", static_cast<int>(::getpid()));
    picture += name;
    // Only a result of 1 counts as a written picture; otherwise the picture control is emptied.
    const bool extracted = ExtractVersionPreview(path.c_str(), nullptr, picture.GetData()) == 1;
    if (m_preview.m_hWnd) m_preview.SetImageFile(extracted ? picture.GetData() : nullptr, 0, 0, 0, 0, 0, 0, 0);
    std::filesystem::remove(picture.GetData(), ec);
    auto doc = std::make_unique<CRvoDoc>();
    CLabelSetup setup;
    CFieldList fields;
    // A layout that can't be loaded clears everything, including the picture just set.
    if (!LoadLayoutFile(path.c_str(), doc.get(), setup, fields, nullptr)) {
      ClearPreview();
      return;
    }
    if (CWnd* label = GetDlgItem(IDC_PREVIEW_NAME))
      label->SetWindowText(std::filesystem::path(path).stem().string().c_str());
    const AString& description = setup.description;
    std::u16string text;
    // A wide description's length is taken as bytes and halved to UTF-16 units.
    if (description.IsWide()) {
      text.assign(reinterpret_cast<const char16_t*>(description.GetData()),
                  static_cast<size_t>(description.GetLength()) / 2);
    } else {
      text = Utf16(description.GetData());
    }
    if (text.empty()) text = UiTextToWide(TranslateUiString("No description"));
    SetPreviewText(text);
    return;
  }
  if (m_previewKind == 1) {
    const std::optional<std::string> text = ImagePreviewText(path);
    if (!text) {
      ClearPreview();
      return;
    }
    if (m_preview.m_hWnd) m_preview.SetImageFile(path.c_str(), 0, 0, 0, 0, 0, 0, 0);
    SetPreviewText(Utf16(*text));
    return;
  }
  // Any kind from 2 up shows text, at most the default 16384 units.
  const std::optional<std::u16string> text = TextPreview(path);
  if (!text) {
    ClearPreview();
    return;
  }
  SetPreviewText(*text);
}
