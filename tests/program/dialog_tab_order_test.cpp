// Every dialog and property page of the designer from the keyboard: each
// dialog template compiled into the program is shown in the running
// designer with the skin all its dialogs have (a page inside a property
// sheet, as the designer shows its pages; the platform's common dialogs
// with a plain procedure), in English and in Chinese, and from its first
// control Tab visits every enabled, shown tab stop (a page's together with
// the sheet's own) once and comes back round; Shift+Tab likewise the other
// way. The keys go through the dialog's own filters and the dialog manager,
// as the modal loop hands them on. The controls are as the template makes
// them (a dialog's own set-up, which may hide or disable some, is not run).
// Pictures: pictures/program/tab_order_<language>_<template>.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "designer_fixture.h"
#include "platform/resource/dialog_template.h"
#include "platform/testing/ui.h"
#include "ui/my_prop_sheet.h"
#include "ui/skin_dialog.h"
#include "ui/skin_property_page.h"

namespace {

namespace fs = std::filesystem;
using programtest::ShownDialog;

struct Template {
  HMODULE module;  // null: the program's own; else the platform's common dialogs
  int id;
  bool page;  // a child dialog: shown inside a sheet
};

// The names of the dialog templates of the program's resource scripts.
std::vector<std::string> TemplatesInScripts() {
  static const std::regex kTemplate(R"(^\s*(\w+)\s+(DIALOGEX|DIALOG)\b)");
  std::vector<std::string> names;
  for (const char* folder : {"ui", "platform/comdlg", "app", "document", "datasource", "dialogs", "print"})
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(TAV_SOURCE_DIR) / folder)) {
      if (entry.path().extension() != ".rc") continue;
      std::ifstream in(entry.path());
      std::smatch m;
      for (std::string line; std::getline(in, line);)
        if (std::regex_search(line, m, kTemplate)) names.push_back(m[1]);
    }
  return names;
}

// Every dialog template of the program's resources and of the platform's
// (its common dialogs).
std::vector<Template> DialogTemplates() {
  std::vector<Template> found;
  const HMODULE platform = ModuleFromAddress(reinterpret_cast<const void*>(&::DialogBoxParamW));
  for (const HMODULE module : {HMODULE{nullptr}, platform})
    for (int id = 1; id < 0x10000; ++id) {
      HRSRC r = ::FindResourceW(module, MAKEINTRESOURCEW(id), reinterpret_cast<LPCWSTR>(RT_DIALOG));
      if (!r || (module && ::FindResourceW(nullptr, MAKEINTRESOURCEW(id), reinterpret_cast<LPCWSTR>(RT_DIALOG))))
        continue;
      const auto* data = static_cast<const uint8_t*>(::LockResource(::LoadResource(module, r)));
      resource::DialogTemplate t;
      if (!data || !resource::ParseDialogTemplate({data, ::SizeofResource(module, r)}, t)) {
        ADD_FAILURE() << "template " << id << " does not read";
        continue;
      }
      found.push_back({module, id, (t.style & WS_CHILD) != 0});
    }
  return found;
}

INT_PTR PlainDialogProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

bool TakesTab(HWND w) {
  const LONG style = ::GetWindowLongW(w, GWL_STYLE);
  return (style & WS_TABSTOP) && ::IsWindowVisible(w) && ::IsWindowEnabled(w);
}

// A child dialog whose controls join the tab order of the one around it.
bool ControlParent(HWND w) {
  return (::GetWindowLongW(w, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) || (::GetWindowLongW(w, GWL_STYLE) & DS_CONTROL);
}

void CollectTabStops(HWND parent, std::set<HWND>* out) {
  for (HWND c = ::GetWindow(parent, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
    if (!::IsWindowVisible(c)) continue;
    if (ControlParent(c)) {
      if (::IsWindowEnabled(c)) CollectTabStops(c, out);
    } else if (TakesTab(c)) {
      out->insert(c);
    }
  }
}

// The tab stop the focus stands for: the control holding it (a combo box
// for its edit), or for a radio button its group's tab stop.
HWND StopOf(HWND focus, const std::set<HWND>& stops) {
  for (HWND w = focus; w; w = ::GetParent(w)) {
    if (stops.count(w)) return w;
    char name[32] = {};
    ::GetClassNameA(w, name, sizeof name);
    const LONG type = ::GetWindowLongW(w, GWL_STYLE) & 0x0F;
    if (std::string(name) == "Button" && (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON))
      for (HWND before = w; before; before = ::GetWindow(before, GW_HWNDPREV)) {
        if (stops.count(before)) return before;
        if (::GetWindowLongW(before, GWL_STYLE) & WS_GROUP) break;
      }
  }
  return focus;
}

// A key read as the modal loop reads it: the windows' filters, then the
// dialog manager, then the window.
void DialogKey(HWND dialog, int key, bool shift) {
  if (shift) uitest::KeyDown(VK_SHIFT);
  uitest::KeyDown(key);
  uitest::KeyUp(key);
  if (shift) uitest::KeyUp(VK_SHIFT);
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (CWinThread::FilterThroughWindows(&msg) || ::IsDialogMessageW(dialog, &msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

std::string Describe(HWND w) {
  char name[32] = {}, text[64] = {};
  ::GetClassNameA(w, name, sizeof name);
  ::GetWindowTextA(w, text, sizeof text);
  return std::string(name) + " " + std::to_string(::GetDlgCtrlID(w)) + " \"" + text + "\"";
}

// Tab (or Shift+Tab) from the first tab stop, once for each stop: what it
// missed and whether it came back; "" when all is well.
std::string TabRound(HWND dialog, bool shift) {
  std::set<HWND> stops;
  CollectTabStops(dialog, &stops);
  const HWND first = ::GetNextDlgTabItem(dialog, nullptr, FALSE);
  if (stops.empty()) return "";
  if (!first || !stops.count(StopOf(first, stops))) return "no first tab stop";
  ::SetFocus(first);
  uitest::RunUntilIdle();
  const HWND start = StopOf(::GetFocus(), stops);
  std::set<HWND> seen{start};
  std::string order;
  for (size_t i = 0; i < stops.size(); ++i) {
    DialogKey(dialog, VK_TAB, shift);
    const HWND now = StopOf(::GetFocus(), stops);
    seen.insert(now);
    order += " > " + Describe(now);
  }
  std::string fault;
  for (HWND s : stops)
    if (!seen.count(s)) fault += " missed " + Describe(s) + ";";
  if (StopOf(::GetFocus(), stops) != start) fault += " did not come back to " + Describe(start) + ";";
  return fault.empty() ? "" : fault + " went" + order;
}

struct Language {
  int profileValue;
  const char* name;
};

class DialogTabOrder : public programtest::DesignerTest, public ::testing::WithParamInterface<Language> {
 protected:
  void SetUp() override {
    WriteProfile("[Config]\nbFirstTimeRun=0\nAppLanguage=" + std::to_string(GetParam().profileValue) + "\n");
    ASSERT_TRUE(StartProgram({}));
  }
};

TEST_P(DialogTabOrder, TabAndShiftTabVisitEveryTabStopOfEveryTemplate) {
  const std::vector<Template> templates = DialogTemplates();
  EXPECT_EQ(templates.size(), TemplatesInScripts().size()) << "every template of the scripts is found";
  CWnd* main = CWnd::FromHandle(MainWindow());
  for (const Template& t : templates) {
    SCOPED_TRACE("template " + std::to_string(t.id));
    int seen = 0;
    picture = std::string("tab_order_") + GetParam().name + "_" + std::to_string(t.id) + ".png";
    act = [&](const ShownDialog& d) {
      ++seen;
      for (const bool shift : {false, true})
        EXPECT_EQ(TabRound(d.window, shift), "") << (shift ? "Shift+Tab" : "Tab") << " in \"" << d.caption << "\"";
      ::EndDialog(d.window, IDCANCEL);
    };
    if (t.module) {
      // The platform's common dialogs, with a plain procedure.
      ::DialogBoxParamW(t.module, MAKEINTRESOURCEW(t.id), MainWindow(), &PlainDialogProc, 0);
    } else if (t.page) {
      CSkinPropertyPage page(static_cast<UINT>(t.id));  // outlives the sheet, which lets go of it
      CMyPropSheet sheet(main);
      sheet.AddPage(&page);
      sheet.DoModal();
    } else {
      CSkinDialog dialog(static_cast<UINT>(t.id), main);
      dialog.DoModal();
    }
    Pump();
    EXPECT_EQ(seen, 1) << "the dialog was shown";
  }
  act = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Languages, DialogTabOrder,
                         ::testing::Values(Language{0, "English"}, Language{1, "Chinese"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
