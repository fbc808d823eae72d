// Every dialog template compiled into the designer and the way to show one
// as the designer shows its dialogs: with the skin all its dialogs have (a
// page inside a property sheet; the platform's common dialogs with a plain
// procedure). With the tab stops of a shown dialog, and Tab and Shift+Tab
// read as its modal loop reads them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/resource/dialog_template.h"
#include "platform/testing/ui.h"
#include "ui/my_prop_sheet.h"
#include "ui/skin_dialog.h"
#include "ui/skin_property_page.h"

namespace programtest {

struct DialogTemplateRef {
  HMODULE module;  // null: the program's own; else the platform's common dialogs
  int id;
  bool page;  // a child dialog: shown inside a sheet
};

// The folders whose resource scripts make the program's templates.
inline constexpr const char* kTemplateFolders[] = {"ui",         "platform/comdlg", "app",  "document",
                                                   "datasource", "dialogs",         "print"};

// The names of the dialog templates of the program's resource scripts.
inline std::vector<std::string> TemplatesInScripts() {
  static const std::regex kTemplate(R"(^\s*(\w+)\s+(DIALOGEX|DIALOG)\b)");
  std::vector<std::string> names;
  for (const char* folder : kTemplateFolders)
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::filesystem::path(TAV_SOURCE_DIR) / folder)) {
      if (entry.path().extension() != ".rc") continue;
      std::ifstream in(entry.path());
      std::smatch m;
      for (std::string line; std::getline(in, line);)
        if (std::regex_search(line, m, kTemplate)) names.push_back(m[1]);
    }
  return names;
}

// The template names of the scripts by their numbers, as the folders'
// headers define them (a template named by its number keeps it).
inline std::map<int, std::string> TemplateNamesById() {
  static const std::regex kDefine(R"(^\s*(?:#define\s+(\w+)\s+|inline constexpr int\s+(\w+)\s*=\s*)(\d+)\b)");
  std::map<std::string, int> numbers;
  for (const char* folder : kTemplateFolders)
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::filesystem::path(TAV_SOURCE_DIR) / folder)) {
      if (entry.path().extension() != ".h" && entry.path().extension() != ".rh") continue;
      std::ifstream in(entry.path());
      std::smatch m;
      for (std::string line; std::getline(in, line);)
        if (std::regex_search(line, m, kDefine)) numbers[m[1].matched ? m[1].str() : m[2].str()] = std::stoi(m[3]);
    }
  std::map<int, std::string> names;
  for (const std::string& name : TemplatesInScripts()) {
    if (std::isdigit(static_cast<unsigned char>(name[0]))) names[std::stoi(name)] = name;
    else if (numbers.count(name)) names[numbers[name]] = name;
  }
  return names;
}

// Every dialog template of the program's resources and of the platform's
// (its common dialogs).
inline std::vector<DialogTemplateRef> DialogTemplates() {
  std::vector<DialogTemplateRef> found;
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

inline INT_PTR PlainDialogProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// Shows the template modally, as the designer shows a dialog of its kind;
// the running test's dialog hook takes it from there.
inline void ShowTemplate(const DialogTemplateRef& t, HWND mainWindow) {
  CWnd* main = CWnd::FromHandle(mainWindow);
  if (t.module) {
    ::DialogBoxParamW(t.module, MAKEINTRESOURCEW(t.id), mainWindow, &PlainDialogProc, 0);
  } else if (t.page) {
    CSkinPropertyPage page(static_cast<UINT>(t.id));  // outlives the sheet, which lets go of it
    CMyPropSheet sheet(main);
    sheet.AddPage(&page);
    sheet.DoModal();
  } else {
    CSkinDialog dialog(static_cast<UINT>(t.id), main);
    dialog.DoModal();
  }
}

inline bool TakesTab(HWND w) {
  const LONG style = ::GetWindowLongW(w, GWL_STYLE);
  return (style & WS_TABSTOP) && ::IsWindowVisible(w) && ::IsWindowEnabled(w);
}

// A child dialog whose controls join the tab order of the one around it.
inline bool ControlParent(HWND w) {
  return (::GetWindowLongW(w, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) || (::GetWindowLongW(w, GWL_STYLE) & DS_CONTROL);
}

inline void CollectTabStops(HWND parent, std::set<HWND>* out) {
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
inline HWND StopOf(HWND focus, const std::set<HWND>& stops) {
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
inline void DialogKey(HWND dialog, int key, bool shift) {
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

inline std::string DescribeControl(HWND w) {
  char name[32] = {}, text[64] = {};
  ::GetClassNameA(w, name, sizeof name);
  ::GetWindowTextA(w, text, sizeof text);
  return std::string(name) + " " + std::to_string(::GetDlgCtrlID(w)) + " \"" + text + "\"";
}

}  // namespace programtest
