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

#include <set>
#include <string>
#include <vector>

#include "designer_fixture.h"
#include "dialog_templates.h"

namespace {

using namespace programtest;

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
    order += " > " + DescribeControl(now);
  }
  std::string fault;
  for (HWND s : stops)
    if (!seen.count(s)) fault += " missed " + DescribeControl(s) + ";";
  if (StopOf(::GetFocus(), stops) != start) fault += " did not come back to " + DescribeControl(start) + ";";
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
  const std::vector<DialogTemplateRef> templates = DialogTemplates();
  EXPECT_EQ(templates.size(), TemplatesInScripts().size()) << "every template of the scripts is found";
  for (const DialogTemplateRef& t : templates) {
    SCOPED_TRACE("template " + std::to_string(t.id));
    int seen = 0;
    picture = std::string("tab_order_") + GetParam().name + "_" + std::to_string(t.id) + ".png";
    act = [&](const ShownDialog& d) {
      ++seen;
      for (const bool shift : {false, true})
        EXPECT_EQ(TabRound(d.window, shift), "") << (shift ? "Shift+Tab" : "Tab") << " in \"" << d.caption << "\"";
      ::EndDialog(d.window, IDCANCEL);
    };
    ShowTemplate(t, MainWindow());
    Pump();
    EXPECT_EQ(seen, 1) << "the dialog was shown";
  }
  act = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Languages, DialogTabOrder,
                         ::testing::Values(Language{0, "English"}, Language{1, "Chinese"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
