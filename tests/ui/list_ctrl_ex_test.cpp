// The extended list control: columns by fractions, rows in and out, unique
// names on renaming, deleting the selected row, selection commands, check
// boxes, and a picture.
#include <gtest/gtest.h>

#include "ui/controls/list_ctrl_ex.h"
#include "controls_test_util.h"
#include "platform/testing/png_writer.h"
#include "platform/testing/ui.h"

namespace {

// A key press as the framework's message loop hands it on: offered to the
// windows' PreTranslateMessage from the focus up, then dispatched.
void PressKey(HWND top, int key) {
  // Built as if posted to the window with the focus. When WalkPreTranslateTree reports it handled
  // the message, nothing is dispatched, as in the framework's loop.
  MSG msg{::GetFocus(), WM_KEYDOWN, static_cast<WPARAM>(key), 0, 0, {0, 0}};
  if (!CWnd::WalkPreTranslateTree(top, &msg)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
  // Lets messages the key press posted run before the test checks the list.
  uitest::RunUntilIdle();
}

// A 400x204 list inside a 440x260 parent, set to report style. Names reads column 0 of each row
// through GetRow with a single output.
struct ListFixture {
  ctltest::CRecordingParent parent{440, 260};
  CListCtrlEx list;
  ListFixture() {
    list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_EDITLABELS | LVS_SHOWSELALWAYS, CRect(10, 10, 410, 214),
                &parent, 1001);
    list.SetReportStyle();
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (int i = 0; i < list.GetItemCount(); ++i) {
      AString name;
      AString* outputs[] = {&name};
      list.GetRow(i, outputs, nullptr);
      out.emplace_back(name.GetData());
    }
    return out;
  }
};

TEST(ExtendedList, ColumnsByFractions) {
  ListFixture f;
  RECT client{};
  f.list.GetClientRect(&client);
  // Column widths below are checked against this 400-pixel client width.
  ASSERT_EQ(client.right, 400) << "a 400-pixel list";
  EXPECT_EQ(f.list.SetColumns({{"Name", 0.3}, {"Path", 0}}), 2);
  EXPECT_EQ(f.list.GetColumnCount(), 2);
  // The first column takes its fraction of the width: 0.3 × 400 = 120. The last, with fraction 0,
  // takes the rest.
  EXPECT_EQ(f.list.GetColumnWidth(0), 120);
  EXPECT_GE(f.list.GetColumnWidth(1), 280) << "the last column takes the rest";
  ListFixture g;
  // A single column with no title and fraction 0 spans the whole width.
  EXPECT_EQ(g.list.SetColumns({{nullptr, 0}}), 1);
  EXPECT_EQ(g.list.GetColumnWidth(0), 400);
}

TEST(ExtendedList, RowsInAndOut) {
  ListFixture f;
  // A list without columns gets one when the first row is added. Values beyond the column count
  // are ignored.
  EXPECT_EQ(f.list.AddRow({"Data", "/srv/data", "extra"}, true, 41), 0) << "a list without columns gets one";
  EXPECT_EQ(f.list.GetColumnCount(), 1);
  ListFixture g;
  g.list.SetColumns({{"Name", 0.3}, {"Path", 0}});
  EXPECT_EQ(g.list.AddRow({"Data", "/srv/data", "ignored"}, true, 41), 0);
  EXPECT_EQ(g.list.AddRow({"Images", "/srv/images"}, false, 42), 1);
  AString name("unchanged"), path("unchanged");
  LPARAM value = 7;
  AString* outputs[] = {&name, &path};
  // A row past the end returns 0 and leaves every output, and the value, untouched.
  EXPECT_EQ(g.list.GetRow(5, outputs, &value), 0) << "past the end";
  EXPECT_STREQ(name.GetData(), "unchanged");
  EXPECT_EQ(value, 7);
  // For an existing row, returns the number of columns filled and puts the row's value in the last
  // argument.
  EXPECT_EQ(g.list.GetRow(1, outputs, &value), 2);
  EXPECT_STREQ(name.GetData(), "Images");
  EXPECT_STREQ(path.GetData(), "/srv/images");
  EXPECT_EQ(value, 42);
  char first[512] = {}, second[512] = {};
  // Plain char buffers work too; the array ends with a null pointer.
  char* buffers[] = {first, second, nullptr};
  EXPECT_EQ(g.list.GetRow(0, buffers, &value), 2);
  EXPECT_STREQ(second, "/srv/data");
  // FindRow matches names without case. A start of -3 still finds row 1; a start of 2 finds
  // nothing in a two-row list.
  EXPECT_EQ(g.list.FindRow(-3, "IMAGES", &value), 1);
  EXPECT_EQ(g.list.FindRow(2, "Images", nullptr), -1);
}

TEST(ExtendedList, UniqueNamesTable) {
  struct Case {
    std::vector<const char*> rows;
    int edited;
    const char* typed;
    const char* result;
    const char* why;
  };
  // MakeUniqueName adds "(n)" with the first n from 2 not taken. Names compare without case. A
  // row's own name counts as taken, so renaming "Other" to "Other" gives "Other(2)".
  const Case cases[] = {
      {{"Data", "Data(2)", "Other"}, 2, "Data", "Data(3)", "Data and Data(2) exist"},
      {{"Data", "Other"}, 1, "Other", "Other(2)", "renaming a row to its own name"},
      {{"Data", "Other"}, 1, "data", "data(2)", "names compare without case"},
      {{"Data", "Other"}, 1, "Fresh", "Fresh", "a new name stays"},
  };
  for (const Case& c : cases) {
    ListFixture f;
    for (const char* row : c.rows) f.list.AddRow({row}, true, 0);
    AString text(c.typed);
    // The static call checks the name against the rows of the list it is given.
    EXPECT_EQ(CListCtrlEx::MakeUniqueName(&f.list, text), 1);
    EXPECT_STREQ(text.GetData(), c.result) << c.why;
    // The same through an in-place edit of the row.
    ::SetFocus(f.list.m_hWnd);
    // EditLabel opens the in-place edit. Typing and pressing Return must put the same unique name
    // into the row.
    HWND edit = f.list.EditLabel(c.edited);
    ASSERT_NE(edit, nullptr) << c.why;
    ::SetWindowTextA(edit, c.typed);
    ::SendMessageA(edit, WM_KEYDOWN, VK_RETURN, 0);
    uitest::RunUntilIdle();
    EXPECT_EQ(f.Names()[static_cast<size_t>(c.edited)], c.result) << c.why << " (edited in place)";
  }
}

TEST(ExtendedList, DeletingTheSelectedRow) {
  ListFixture f;
  // m_deleteKeyEnabled set to 1 lets the Delete key remove the selected row.
  f.list.m_deleteKeyEnabled = 1;
  for (const char* row : {"A", "B", "C"}) f.list.AddRow({row}, true, 0);
  // Index 9 is past the three rows and is held to the last row, 2.
  f.list.SelectItem(9);
  EXPECT_EQ(f.list.GetSelectedIndex(), 2) << "the index is clamped to the last row";
  ::SetFocus(f.list.m_hWnd);
  PressKey(f.parent.m_hWnd, VK_DELETE);
  EXPECT_EQ(f.Names(), (std::vector<std::string>{"A", "B"}));
  // Deleting the last row moves the selection to the new last row.
  EXPECT_EQ(f.list.GetSelectedIndex(), 1) << "the new last row";
  f.list.SelectItem(0);
  f.list.DeleteSelected();
  // Deleting row 0 selects the row that moves into index 0.
  EXPECT_EQ(f.list.GetSelectedIndex(), 0) << "the row that now has the index";
  f.list.DeleteSelected();
  EXPECT_EQ(f.list.GetItemCount(), 0);
  EXPECT_EQ(f.list.GetSelectedIndex(), -1) << "nothing left to select";
  f.list.m_deleteKeyEnabled = 0;
  f.list.AddRow({"D"}, true, 0);
  f.list.SelectItem(0);
  PressKey(f.parent.m_hWnd, VK_DELETE);
  // With m_deleteKeyEnabled 0, the same key press leaves the row.
  EXPECT_EQ(f.list.GetItemCount(), 1) << "the Delete key only when enabled";
}

TEST(ExtendedList, SelectionChangesAreCommandsToTheParent) {
  ListFixture f;
  for (const char* row : {"A", "B"}) f.list.AddRow({row}, true, 0);
  // Clears what adding rows sent, so only the selection's messages remain.
  f.parent.received.clear();
  f.list.SelectItem(1);
  f.list.SelectItem(1);
  const auto commands = f.parent.Of(WM_COMMAND);
  ASSERT_EQ(commands.size(), 1u) << "once, when the row becomes selected";
  // Control id 1001 in the low word and 1 in the high word; the list's HWND in lParam. Selecting
  // the same row twice sends it once.
  EXPECT_EQ(commands[0].wParam, MAKEWPARAM(1001, 1));
  EXPECT_EQ(commands[0].lParam, reinterpret_cast<LPARAM>(f.list.m_hWnd));
}

TEST(ExtendedList, CheckBoxesToggleOnAClick) {
  ListFixture f;
  f.list.SetCheckReportStyle();
  // Check boxes first, then two columns: 60% of the width for printers, the rest for ports.
  f.list.SetColumns({{"Printer", 0.6}, {"Port", 0}});
  for (const char* row : {"Office", "Warehouse"}) f.list.AddRow({row, "usb"}, true, 0);
  RECT box{};
  ASSERT_TRUE(f.list.GetItemRect(1, &box, LVIR_BOUNDS));
  UINT where = 0;
  POINT onCheck{box.left + 2, (box.top + box.bottom) / 2};
  // Scans the first 30 pixels of row 1 for a point the hit test places on the row's state image,
  // the check box.
  for (int x = box.left; x < box.left + 30; ++x) {
    onCheck.x = x;
    if (f.list.HitTest(onCheck, &where) == 1 && (where & LVHT_ONITEMSTATEICON)) break;
  }
  ASSERT_TRUE(where & LVHT_ONITEMSTATEICON);
  EXPECT_FALSE(f.list.GetCheck(1));
  // Each click on the check box toggles it: off, on, then off again.
  uitest::Click(f.list.m_hWnd, onCheck);
  EXPECT_TRUE(f.list.GetCheck(1));
  uitest::Click(f.list.m_hWnd, onCheck);
  EXPECT_FALSE(f.list.GetCheck(1));
  // Row 0 is checked and selected so the picture shows both states.
  f.list.SetCheck(0, TRUE);
  f.list.SelectItem(0);
  uitest::RunUntilIdle();
  EXPECT_TRUE(uitest::SaveWindowPng(f.parent.m_hWnd, tavtest::BuildFolderPng("app_extended_list")));
}

}  // namespace
