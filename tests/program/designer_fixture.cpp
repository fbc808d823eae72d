/*
 * Runs the designer in this process for a test and routes every modal dialog it opens through the
 * test's script. The constructor installs Hook with the fixture as its context. Hook records each
 * dialog in shown, saves its picture when one is asked for, then hands it to act or ends it with
 * IDOK. StartProgram and StopProgram bracket one designer run, and StopProgram also resets the
 * settings so the next start begins from defaults.
 */
#include "designer_fixture.h"

#include <filesystem>

#include "ui/msg_box.h"
#include "document/core/rvo_doc.h"
#include "platform/testing/ui.h"

namespace programtest {

std::string PicturePath(const std::string& name) {
  const std::string folder = std::string(TAV_BUILD_DIR) + "/pictures/program/";
  // Creating the folder on each call means a picture can always be written there; the call does
  // nothing when the folder already exists.
  std::filesystem::create_directories(folder);
  return folder + name;
}

void Press(const ShownDialog& dialog, int button) {
  ::SendMessageA(::GetDlgItem(dialog.window, button), BM_CLICK, 0, 0);
}

DesignerTest::DesignerTest() { user::SetModalDialogHook(&DesignerTest::Hook, this); }

DesignerTest::~DesignerTest() {
  // The designer goes while the script still answers what its exit asks.
  StopProgram();
  user::SetModalDialogHook(nullptr, nullptr);
}

bool DesignerTest::StartProgram(const std::vector<std::string>& arguments) {
  // Stopping first makes a second start replace the running designer, so only one application
  // object is ever held.
  StopProgram();
  designer = StartDesigner(arguments);
  if (designer.running) Pump();
  return designer.running;
}

void DesignerTest::StopProgram() {
  // Without an application object (never started, or already stopped) this returns at once, so
  // calling it twice does nothing more.
  if (!designer.app) return;
  if (HWND main = MainWindow()) {
    ::SendMessageA(main, WM_CLOSE, 0, 0);
    // The close, and any dialog it raises through Hook, runs to completion before the application
    // exits.
    Pump();
  }
  designer.app->ExitInstance();
  designer.app.reset();
  // Drops MFC's temporary window wrappers left from this run; then the settings go back to
  // defaults so the next start does not see this run's values.
  CWnd::DeleteTempMap();
  AppSettings() = CAppSettings{};
}

void DesignerTest::Pump() { uitest::RunUntilIdle(); }

CRvoDoc* DesignerTest::NewLayout() {
  ::SendMessageA(MainWindow(), WM_COMMAND, ID_FILE_NEW, 0);
  Pump();
  return dynamic_cast<CRvoDoc*>(App().GetActiveLayoutDoc());
}

HWND DesignerTest::MainWindow() const {
  if (!designer.app || !designer.app->m_pMainWnd) return nullptr;
  const HWND main = designer.app->m_pMainWnd->m_hWnd;
  return ::IsWindow(main) ? main : nullptr;
}

void DesignerTest::Hook(HWND dialog, void* context) {
  auto* self = static_cast<DesignerTest*>(context);
  user::SetModalDialogHook(&DesignerTest::Hook, self);  // stay for the next one
  // Lets the dialog's pending messages run first, so its caption, text and buttons are in place
  // when they are read.
  uitest::RunUntilIdle(2000);
  ShownDialog seen;
  seen.window = dialog;
  char caption[256] = {};
  ::GetWindowTextA(dialog, caption, sizeof caption);
  seen.caption = caption;
  // Only the program's message box fills text; for any other dialog it stays empty.
  if (auto* box = dynamic_cast<CMsgBoxDlg*>(CWnd::FromHandlePermanent(dialog))) seen.text = box->m_text.GetData();
  for (const int id : {IDOK, IDYES, IDNO, IDCANCEL}) {
    const HWND button = ::GetDlgItem(dialog, id);
    if (button && (::GetWindowLongA(button, GWL_STYLE) & WS_VISIBLE)) seen.buttons.push_back(id);
  }
  self->shown.push_back(seen);
  // The name is cleared after one use, so only the first dialog after picture is set gets saved.
  if (!self->picture.empty()) {
    uitest::SaveWindowPng(dialog, PicturePath(self->picture));
    self->picture.clear();
  }
  if (self->act) {
    self->act(seen);
  } else {
    ::EndDialog(dialog, IDOK);
  }
}

}  // namespace programtest
