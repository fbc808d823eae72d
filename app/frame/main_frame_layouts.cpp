// The main frame's work on the open layouts: the list of them, commands sent
// to the active one's view, the workspace at exit and start, the reload of
// files changed outside, and files handed over by a second instance.
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "app/frame/activation_hook.h"
#include "app/frame/frame_host.h"
#include "app/frame/frame_ids.h"
#include "app/frame/layout_windows.h"
#include "app/frame/main_frame.h"
#include "ui/message_pane.h"
#include "ui/msg_box.h"
#include "ui/ui_language.h"

namespace {

// The program's message box, its text translated line by line unless it
// already is; Yes is the default of a question.
int AskYesNo(CWnd* owner, const AString& text) { return ShowMsgBoxDlg(owner, text, kMsgBoxYesNo, 0, IDYES); }

// Offers OK only.
void Report(CWnd* owner, const char* text) { ShowMsgBoxDlg(owner, AString(text), kMsgBoxOk, 0, IDOK); }

AString LoadText(UINT id) {
  CString text;
  text.LoadString(id);
  return AString(text.GetString());
}

// An empty path is unreadable without asking the system; access checks with the real user id.
bool Readable(const std::string& path) { return !path.empty() && ::access(path.c_str(), R_OK) == 0; }

// A null document gives an empty path.
CString DocumentPath(CDocument* document) { return document ? document->GetPathName() : CString(); }

}  // namespace

CMDIChildWnd* CMainFrame::ActiveLayoutChild() const {
  CMDIChildWnd* child = MDIGetActive();
  // Null when no child is active or the active one is not a layout window.
  return child && LayoutWindows().IsLayoutChild(child) ? child : nullptr;
}

// Rebuilt from the MDI client's children in window order. Children that are not layout windows,
// have no view, or hold a never-saved document are skipped, and entries hold raw handles and
// pointers valid only until windows change.
void CMainFrame::CollectOpenDocuments() {
  m_openLayouts.clear();
  if (!m_hWndMDIClient) return;
  for (HWND h = ::GetWindow(m_hWndMDIClient, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
    // FromHandlePermanent gives only windows that have a framework object.
    auto* child = dynamic_cast<CMDIChildWnd*>(CWnd::FromHandlePermanent(h));
    if (!child || !LayoutWindows().IsLayoutChild(child)) continue;
    CDocument* document = child->GetActiveDocument();
    CView* view = child->GetActiveView();
    const CString path = DocumentPath(document);
    if (path.IsEmpty() || !view) continue;
    m_openLayouts.push_back(OpenLayoutEntry{h, path.GetString(), document, view});
  }
}

LRESULT CMainFrame::SendToActiveView(UINT command) {
  CMDIChildWnd* child = ActiveLayoutChild();
  CView* view = child ? child->GetActiveView() : nullptr;
  // Returns 0 when there is no layout view to send to.
  return view ? view->SendMessage(WM_COMMAND, command, 0) : 0;
}

void CMainFrame::OnUndo() { SendToActiveView(ID_EDIT_UNDO_LAYOUT); }
void CMainFrame::OnRedo() { SendToActiveView(ID_EDIT_REDO_LAYOUT); }

// Reached only when the active layout's view keeps no state of its own for
// the command (or no layout is active): nothing to send it to then.
void CMainFrame::OnUpdateUndoRedo(CCmdUI* ui) { ui->Enable(ActiveLayoutChild() != nullptr); }

void CMainFrame::RefreshAllLayouts() {
  CollectOpenDocuments();
  for (const OpenLayoutEntry& e : m_openLayouts) {
    LayoutWindows().RefreshFromSettings(e.activeView);
    if (CWnd* child = CWnd::FromHandlePermanent(e.child)) child->RedrawWindow();
  }
}

CDocument* CMainFrame::OpenLayoutFile(const char* path, bool readOnly) {
  CWinApp* app = AfxGetApp();
  CDocument* document = app ? app->OpenDocumentFile(path) : nullptr;
  // A read-only opening locks the document, maximises the child just made active and shows the
  // read-only pane.
  if (document && readOnly) {
    LayoutWindows().SetLocked(document, true);
    if (CMDIChildWnd* child = MDIGetActive()) child->MDIMaximize();
    SetReadOnlyPane(true);
  }
  return document;
}

void CMainFrame::RestoreLayoutScroll(WorkspaceRecord& record, CView* view) {
  // The scroll position is clamped against the label size and this adjusted rectangle, so a
  // restored position cannot point past the label.
  record.rect = WorkspaceWindowRect(record.rect);
  if (!view) return;
  LayoutWindows().RefreshFromSettings(view);
  const SIZE label = LayoutWindows().LabelSizePixels(view);
  const POINT at = ClampWorkspaceScroll(POINT{record.scrollX, record.scrollY}, label, record.rect);
  LayoutWindows().ScrollTo(view, at);
}

int CMainFrame::ReopenWorkspaceLayouts() {
  bool notAllOpened = false;
  CWinApp* app = AfxGetApp();
  for (size_t i = 0; i < m_workspace.m_records.size(); ++i) {
    WorkspaceRecord& record = m_workspace.m_records[i];
    // Unreadable files are not opened at all; they only make the final report appear.
    CDocument* document = Readable(record.path) && app ? app->OpenDocumentFile(record.path.c_str()) : nullptr;
    if (!document) {
      notAllOpened = true;
      continue;
    }
    // The lock follows the file's status now, not when the workspace was saved; no status counts
    // as the default.
    LayoutWindows().SetLocked(document, IsReadOnly(FileStatusNow(record.path).value_or(LayoutFileStatus{})));
    CMDIChildWnd* child = MDIGetActive();
    if (!child) continue;
    RestoreLayoutScroll(record, child->GetActiveView());
    // Only the last record gets focus and may be maximised; every other child is moved to its
    // recorded rectangle.
    const bool last = i + 1 == m_workspace.m_records.size();
    if (last) child->SetFocus();
    if (last && m_workspace.m_layoutMaximised == 1) {
      child->MDIMaximize();
    } else {
      const CRect r(record.rect);
      child->MoveWindow(r.left, r.top, r.Width(), r.Height(), TRUE);
    }
    child->Invalidate();
    child->UpdateWindow();
  }
  // Records are cleared so they are used once.
  m_workspace.m_records.clear();
  if (notAllOpened) Report(this, "Not all files can be opened.");
  if (!m_workspace.m_currentFolder.empty() && ::chdir(m_workspace.m_currentFolder.c_str()) != 0) {
    // A folder gone since the last run leaves the current folder as it is.
  }
  // Always returns 1.
  return 1;
}

// Records follow the MDI children's window order. The maximised flag is set when any layout child
// is zoomed.
void CMainFrame::CollectWorkspace() {
  m_workspace.m_records.clear();
  m_workspace.m_layoutMaximised = 0;
  if (!m_hWndMDIClient) return;
  for (HWND h = ::GetWindow(m_hWndMDIClient, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
    auto* child = dynamic_cast<CMDIChildWnd*>(CWnd::FromHandlePermanent(h));
    if (!child || !LayoutWindows().IsLayoutChild(child)) continue;
    CDocument* document = child->GetActiveDocument();
    CView* view = child->GetActiveView();
    if (!document || !view) continue;
    WorkspaceRecord record;
    const POINT scroll = LayoutWindows().ScrollOrigin(view);
    record.scrollX = scroll.x;
    record.scrollY = scroll.y;
    record.path = DocumentPath(document).GetString();
    CRect r;
    child->GetWindowRect(&r);
    ::ScreenToClient(m_hWndMDIClient, reinterpret_cast<POINT*>(&r.left));
    ::ScreenToClient(m_hWndMDIClient, reinterpret_cast<POINT*>(&r.right));
    record.rect = r;
    if (::IsZoomed(h)) m_workspace.m_layoutMaximised = 1;
    // Paths too long for the file's field are not recorded.
    if (!record.path.empty() && record.path.size() < CWorkspace::kPathBytes) m_workspace.m_records.push_back(record);
  }
}

void CMainFrame::OnClose() {
  if (CMDIChildWnd* child = ActiveLayoutChild()) {
    if (CDocument* document = child->GetActiveDocument()) LayoutWindows().SaveLastPrinter(document);
  }
  CollectWorkspace();
  // The buffer matches the path limit of a record; a getcwd failure leaves the folder empty.
  char folder[CWorkspace::kPathBytes] = {};
  m_workspace.m_currentFolder = ::getcwd(folder, sizeof folder) ? folder : "";
  // In no-save mode the workspace is collected but not written.
  if (!NoSaveMode()) m_workspace.Write();
  // Cleared before the base class closes the windows and deletes their views.
  m_pViewActive = nullptr;
  CMDIFrameWnd::OnClose();
}

// The remembered view may have been deleted with its window, so it is only
// compared, never read: it stays while an open document still has it.
void CMainFrame::CheckRememberedView() {
  if (!m_pViewActive) return;
  if (CWinApp* app = AfxGetApp()) {
    for (POSITION t = app->GetFirstDocTemplatePosition(); t;) {
      CDocTemplate* docTemplate = app->GetNextDocTemplate(t);
      for (POSITION d = docTemplate ? docTemplate->GetFirstDocPosition() : nullptr; d;) {
        CDocument* document = docTemplate->GetNextDoc(d);
        // Each template, document and view is compared by pointer only, never dereferenced through
        // m_pViewActive.
        for (POSITION v = document->GetFirstViewPosition(); v;)
          if (document->GetNextView(v) == m_pViewActive) return;
      }
    }
  }
  m_pViewActive = nullptr;
}

void CMainFrame::OnEnable(BOOL enable) {
  // When the frame is disabled, the remembered view is checked first.
  if (!enable) CheckRememberedView();
  Default();
}

void CMainFrame::OnActivateApp(BOOL active, DWORD threadId) {
  Default();
  (void)threadId;
  // No check while the program starts up.
  if (active && !StartingUp()) CheckOutsideChanges();
  // The tip beside the pointer belongs to the program's own windows.
  if (!active) HideMessagePane();
  // The hook is skipped while the program exits and gets the same active flag.
  if (const ProgramActivationHook hook = GetProgramActivationHook(); hook && !FrameHost().IsExiting()) hook(active);
}

int CMainFrame::CheckOutsideChanges() {
  // A nested call while the first is still asking (its message boxes run while it waits) returns 0
  // at once.
  if (m_checkingOutsideChanges) return 0;
  m_checkingOutsideChanges = true;
  CollectOpenDocuments();
  // watches owns the wrappers and layouts lends their raw pointers to the check; both live until
  // this function returns.
  std::vector<std::unique_ptr<CLayoutFileWatch>> watches;
  std::vector<CLayoutFileWatch*> layouts;
  for (const OpenLayoutEntry& e : m_openLayouts) {
    auto* child = dynamic_cast<CMDIChildWnd*>(CWnd::FromHandlePermanent(e.child));
    if (auto watch = child ? LayoutWindows().Watch(child) : nullptr) {
      layouts.push_back(watch.get());
      watches.push_back(std::move(watch));
    }
  }
  const int asked = ::CheckOutsideChanges(layouts, [this](const CLayoutFileWatch& layout, bool modified) {
    AString suffix;
    // The suffix is added only when the document has unsaved changes, warning that a reload loses
    // them.
    if (modified) {
      suffix = " (";
      suffix += TranslateUiString("and lose changes");
      suffix += ")";
    }
    // Translated as a format whose arguments are typed and checked.
    return UiMessageBoxText(this, "File %s has been modified outside. Do you want to reload it%s?", kMsgBoxYesNo,
                            false, layout.Path(), suffix);
  });
  // The read-only pane is set again from the active layout file's current status.
  if (CMDIChildWnd* child = ActiveLayoutChild()) {
    for (const auto& watch : watches) {
      if (watch->Path() == DocumentPath(child->GetActiveDocument()).GetString())
        SetReadOnlyPane(IsReadOnly(FileStatusNow(watch->Path()).value_or(LayoutFileStatus{})));
    }
  }
  m_checkingOutsideChanges = false;
  return asked;
}

void CMainFrame::ReloadLayout(CMDIChildWnd* child, const LayoutFileStatus& now) {
  CDocument* document = child ? child->GetActiveDocument() : nullptr;
  if (!document) return;
  const CString path = DocumentPath(document);
  // Cleared so that the close below does not ask to save.
  document->SetModifiedFlag(FALSE);
  WorkspaceRecord place;
  if (CView* view = child->GetActiveView()) {
    const POINT scroll = LayoutWindows().ScrollOrigin(view);
    place.scrollX = scroll.x;
    place.scrollY = scroll.y;
  }
  CRect r;
  child->GetWindowRect(&r);
  ::ScreenToClient(m_hWndMDIClient, reinterpret_cast<POINT*>(&r.left));
  ::ScreenToClient(m_hWndMDIClient, reinterpret_cast<POINT*>(&r.right));
  // The rectangle is kept only for clamping the scroll position; the reopened window is not moved
  // to it.
  place.rect = r;
  // Checked before the close, which may delete the remembered view.
  CheckRememberedView();
  child->SendMessage(WM_CLOSE);
  CWinApp* app = AfxGetApp();
  CDocument* again = app ? app->OpenDocumentFile(path) : nullptr;
  if (!again) return;
  // The active child after the open is taken as the reopened layout.
  if (auto watchChild = MDIGetActive()) {
    // Keeping now as the known status stops the same outside change from being reported again.
    if (auto watch = LayoutWindows().Watch(watchChild)) watch->SetKeptStatus(now);
    if (CView* view = watchChild->GetActiveView()) {
      m_pViewActive = view;
      RestoreLayoutScroll(place, view);
      view->Invalidate();
    }
  }
}

LRESULT CMainFrame::OnOpenMessage(WPARAM, LPARAM lParam) {
  char path[257] = {};
  // The path comes from a global atom; a failed lookup or an empty name returns 0.
  if (::GlobalGetAtomNameA(static_cast<ATOM>(lParam), path, sizeof path) == 0 || path[0] == '\0') return 0;
  CWinApp* app = AfxGetApp();
  CDocument* document = app ? app->OpenDocumentFile(path) : nullptr;
  // Returns 1 only when the opened document's path matches the request, case ignored.
  return document && DocumentPath(document).CompareNoCase(path) == 0 ? 1 : 0;
}

void CMainFrame::OnReloadActiveFile() {
  CMDIChildWnd* child = ActiveLayoutChild();
  if (!child) return;
  CRect was;
  child->GetWindowRect(&was);
  ::ScreenToClient(m_hWndMDIClient, reinterpret_cast<POINT*>(&was.left));
  ::ScreenToClient(m_hWndMDIClient, reinterpret_cast<POINT*>(&was.right));
  CRect shrunk(m_defaultChildRect);
  shrunk.DeflateRect(4, 4);
  // The child is shrunk to the default rectangle less 4 pixels on each side while asking, and put
  // back only if declined.
  child->MoveWindow(shrunk.left, shrunk.top, shrunk.Width(), shrunk.Height(), TRUE);
  CDocument* document = child->GetActiveDocument();
  const bool modified = document && document->IsModified();
  if (AskYesNo(this, LoadText(modified ? IDS_RELOAD_MODIFIED : IDS_RELOAD_UNMODIFIED)) != IDYES) {
    child->MoveWindow(was.left, was.top, was.Width(), was.Height(), TRUE);
    return;
  }
  const CString path = DocumentPath(document);
  if (path.IsEmpty()) {
    ::MessageBeep(static_cast<UINT>(-1));
    return;
  }
  if (!Readable(path.GetString())) {
    Report(this, LoadText(IDS_CANNOT_OPEN_FILE).GetData());
    return;
  }
  // Cleared so that the close does not ask to save.
  document->SetModifiedFlag(FALSE);
  child->SendMessage(WM_CLOSE);
  // The reopen's result is not checked.
  if (CWinApp* app = AfxGetApp()) app->OpenDocumentFile(path);
}

void CMainFrame::OnHelpButton() {
  // The Help menu: the last popup of the menu bar from its fifth position on.
  CMenu* bar = GetMenu();
  if (!bar) return;
  CMenu* popup = nullptr;
  // The last submenu at index 4 or later is taken; with none nothing is shown.
  for (int i = 4; i < bar->GetMenuItemCount(); ++i)
    if (CMenu* sub = bar->GetSubMenu(i)) popup = sub;
  if (!popup) return;
  POINT at{};
  ::GetCursorPos(&at);
  // The popup appears 13 pixels below the pointer.
  popup->TrackPopupMenu(0, at.x, at.y + 13, this);
}

void CMainFrame::OnHelpContent() {
  const CString help = FrameHost().HelpFilePath();
  // ShellExecute's result of 32 or less means failure; that, a missing path or an unreadable file
  // all give the same report.
  if (help.IsEmpty() || !Readable(help.GetString()) ||
      reinterpret_cast<INT_PTR>(::ShellExecuteA(m_hWnd, "open", help, nullptr, nullptr, SW_SHOWNORMAL)) <= 32)
    Report(this, LoadText(IDS_CANNOT_OPEN_FILE).GetData());
}
