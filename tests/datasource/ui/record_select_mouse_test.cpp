// The record select dialog's grid used with the mouse and the keyboard as a
// person would: a click on a quantity cell picks a record and gives it a
// label, Space takes it away and gives it again, a Shift click widens the
// picked rows, a second click on a quantity cell types a quantity into it, the divider of a column dragged
// wider, the wheel scrolling the rows; the choice stored on OK prints the
// records' labels in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datasource/ui/records/records_ids.h"
#include "record_select_on_table.h"
#include "ui/ui_language.h"

namespace {

using apptest::Press;

POINT CellCentre(CGridCtrl& grid, int row, int col) {
  RECT rect{};
  EXPECT_TRUE(grid.GetCellRect(row, col, &rect)) << row << "," << col;
  return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

void ClickCell(CGridCtrl& grid, int row, int col, int modifier = 0) {
  if (modifier) uitest::KeyDown(modifier);
  uitest::Click(grid.m_hWnd, CellCentre(grid, row, col));
  if (modifier) uitest::KeyUp(modifier);
  uitest::RunUntilIdle();
}

class RecordSelectMouse : public dsui_test::RecordSelectOnTable {};
class RecordSelectKeys : public dsui_test::RecordSelectOnTable {};

TEST_F(RecordSelectMouse, RecordsPickedWithTheMouseAndKeysPrintInOrder) {
  Open("recsel_mouse");
  CDbRecordSelectDlg& dialog = Dialog();
  script_.Then([&](HWND window) {
    CGridCtrl& grid = dialog.Grid();
    uitest::RunUntilIdle();
    // A click on record 3's quantity cell picks its row and gives it one
    // label; Space takes it away and gives it again. (Its values are read
    // only: a click there does nothing.)
    ClickCell(grid, 3, 2);
    EXPECT_EQ(grid.GetSelectedCellRange().minRow, 1);
    ClickCell(grid, 3, 0);
    EXPECT_EQ(grid.GetSelectedCellRange().minRow, 3);
    EXPECT_EQ(dsui_test::ToUtf8(dsui_test::ItemText(window, IDC_RECORD_POSITION)), "3 / 250");
    EXPECT_EQ(dialog.Quantity(3), 1);
    // Space on a value cell (on the quantity cell it would be typed there).
    uitest::Key(VK_RIGHT);
    for (const int expected : {0, 1}) {
      uitest::Key(VK_SPACE);
      uitest::RunUntilIdle();
      EXPECT_EQ(dialog.Quantity(3), expected);
    }
    // Shift and a click on record 5 picks records 3 to 5 and gives record 5
    // a label, which Space takes away.
    ClickCell(grid, 5, 0, VK_SHIFT);
    for (int row = 3; row <= 5; ++row) EXPECT_TRUE(grid.IsCellSelected(row, 2)) << row;
    EXPECT_FALSE(grid.IsCellSelected(6, 2));
    EXPECT_EQ(dialog.Quantity(5), 1);
    uitest::Key(VK_RIGHT);
    uitest::Key(VK_SPACE);
    uitest::RunUntilIdle();
    EXPECT_EQ(dialog.Quantity(5), 0);
    // Record 7's quantity cell: the first click picks the row (one label),
    // the second edits the cell, where 2 is typed.
    ClickCell(grid, 7, 0);
    EXPECT_EQ(dialog.Quantity(7), 1);
    ClickCell(grid, 7, 0);
    uitest::Key('A', false, true);
    uitest::TypeText(std::string_view("2"));
    uitest::Key(VK_RETURN);
    uitest::RunUntilIdle();
    EXPECT_EQ(dialog.Quantity(7), 2);
    EXPECT_EQ(dsui_test::ToUtf8(dsui_test::ItemText(window, IDC_RECORD_SELECTED)), "2 records selected");
    // The divider right of the code heading dragged 40 pixels on.
    RECT heading{};
    ASSERT_TRUE(grid.GetCellRect(0, 2, &heading));
    const int width = grid.GetColumnWidth(2);
    const int y = (heading.top + heading.bottom) / 2;
    uitest::Drag(grid.m_hWnd, {heading.right, y}, {heading.right + 40, y});
    uitest::RunUntilIdle();
    EXPECT_NEAR(grid.GetColumnWidth(2), width + 40, 1);
    // The wheel scrolls the rows down and back.
    uitest::Wheel(grid.m_hWnd, -2);
    uitest::RunUntilIdle();
    EXPECT_GT(grid.GetTopleftNonFixedCell().row, 1);
    uitest::SaveWindowPng(window, dsui_test::PicturePath("record_select_mouse_en.png"));
    uitest::Wheel(grid.m_hWnd, 2);
    uitest::RunUntilIdle();
    EXPECT_EQ(grid.GetTopleftNonFixedCell().row, 1);
    Press(window, IDOK);
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(Bound().Chosen(), (std::vector<std::pair<int, int>>{{3, 1}, {7, 2}}));
  // The print walk gives records 3, 7 and 7.
  EXPECT_EQ(Bound().Printed(3), (std::vector<std::string>{"C000003", "C000007", "C000007"}));
}

// A quantity cell takes digits only: letters and signs typed into it are
// refused as they are typed, so "x-3" leaves 3 in the editor.
TEST_F(RecordSelectMouse, QuantityCellRefusesNonDigitsAsTyped) {
  Open("recsel_digits", 20);
  CDbRecordSelectDlg& dialog = Dialog();
  script_.Then([&](HWND window) {
    CGridCtrl& grid = dialog.Grid();
    uitest::RunUntilIdle();
    ClickCell(grid, 4, 0);  // picks the row
    ClickCell(grid, 4, 0);  // edits its quantity
    HWND editor = grid.GetEditorWindow();
    ASSERT_NE(editor, nullptr);
    uitest::Key('A', false, true);
    uitest::TypeText(std::string_view("x-3"));
    char typed[16]{};
    ::GetWindowTextA(editor, typed, sizeof typed);
    EXPECT_STREQ(typed, "3");
    uitest::SaveWindowPng(window, dsui_test::PicturePath("record_select_digits_typed.png"));
    uitest::Key(VK_RETURN);
    uitest::RunUntilIdle();
    EXPECT_EQ(dialog.Quantity(4), 3);
    Press(window, IDOK);
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(Bound().Chosen(), (std::vector<std::pair<int, int>>{{4, 3}}));
}

// After Set Qty... and Search the keys go to the grid, not to the button
// pressed: Ctrl+End picks the last record, Up the one before it, Space
// toggles that record (it does not press Clear All); F3 searches again.
TEST_F(RecordSelectKeys, FocusStaysWithTheGridAfterSetQtyAndSearch) {
  Open("recsel_keys");
  CDbRecordSelectDlg& dialog = Dialog();
  script_.Then([&](HWND window) {
    CGridCtrl& grid = dialog.Grid();
    dsui_test::RunAsModalLoop();
    EXPECT_EQ(::GetFocus(), grid.m_hWnd);
    // Record 1 gets 3 labels through Set Qty..., pressed with the mouse.
    script_.Then([&](HWND ask) {
      dsui_test::TypeInto(ask, IDC_QUANTITY_VALUE, "3");
      Press(ask, IDOK);
    });
    uitest::Click(::GetDlgItem(window, IDC_RECORD_SET_QTY), {5, 5});
    dsui_test::RunAsModalLoop();
    EXPECT_EQ(dialog.Quantity(1), 3);
    EXPECT_EQ(dsui_test::ToUtf8(dsui_test::ItemText(window, IDC_RECORD_SELECTED)), "1 record selected");
    EXPECT_EQ(::GetFocus(), grid.m_hWnd);
    dsui_test::QueueKey(VK_END, true);
    dsui_test::RunAsModalLoop();
    EXPECT_EQ(grid.GetSelectedCellRange().minRow, 250);
    dsui_test::QueueKey(VK_UP);
    dsui_test::RunAsModalLoop();
    EXPECT_EQ(grid.GetSelectedCellRange().minRow, 249);
    dsui_test::QueueKey(VK_SPACE);
    dsui_test::RunAsModalLoop();
    EXPECT_EQ(dialog.Quantity(1), 3);  // not cleared
    EXPECT_EQ(dialog.Quantity(249), 1);
    // Search by the mouse, then F3 from the grid finds the next match.
    ASSERT_TRUE(dsui_test::ChooseByText(window, IDC_RECORD_FIND_COLUMN, "code"));
    dsui_test::TypeInto(window, IDC_RECORD_FIND_TEXT, "C0001");
    uitest::Click(::GetDlgItem(window, IDC_RECORD_SEARCH), {5, 5});
    dsui_test::RunAsModalLoop();
    EXPECT_EQ(grid.GetSelectedCellRange().minRow, 100);  // from record 249, round the end
    EXPECT_EQ(::GetFocus(), grid.m_hWnd);
    dsui_test::QueueKey(VK_F3);
    dsui_test::RunAsModalLoop();
    EXPECT_EQ(grid.GetSelectedCellRange().minRow, 101);
    dsui_test::QueueKey(VK_HOME, true);
    dsui_test::RunAsModalLoop();
    EXPECT_EQ(grid.GetSelectedCellRange().minRow, 1);
    uitest::SaveWindowPng(window, dsui_test::PicturePath("record_select_keys_en.png"));
    Press(window, IDOK);
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(Bound().Chosen(), (std::vector<std::pair<int, int>>{{1, 3}, {249, 1}}));
}

// Set Qty...'s arrows step the quantity by one, clicked with the mouse:
// not below 0, not above 10000; the stepped quantity is the record's on OK.
class RecordSelectSetQuantity : public dsui_test::RecordSelectOnTable {};

void ClickArrow(HWND ask, bool up) {
  HWND arrows = ::GetDlgItem(ask, IDC_QUANTITY_SPIN);
  RECT box{};
  ::GetClientRect(arrows, &box);
  uitest::Click(arrows, {box.right / 2, up ? 2 : box.bottom - 3});
  uitest::RunUntilIdle();
}

TEST_F(RecordSelectSetQuantity, ArrowsStepTheQuantityWithinItsBounds) {
  Open("recsel_spin", 20);
  CDbRecordSelectDlg& dialog = Dialog();
  struct Arrow {
    const char* typed;  // typed first, when not null
    bool up;
    int presses;
    const char* shown;
  };
  const Arrow arrows[] = {
      {nullptr, true, 2, "3"}, {nullptr, false, 5, "0"}, {"9999", true, 3, "10000"}, {nullptr, false, 1, "9999"}};
  script_.Then([&](HWND window) {
    uitest::RunUntilIdle();
    dialog.Grid().SetSelectedRange(4, 0, 4, dialog.Grid().GetColumnCount() - 1);
    script_.Then([&](HWND ask) {
      EXPECT_EQ(dsui_test::ToUtf8(dsui_test::ItemText(ask, IDC_QUANTITY_VALUE)), "1");
      for (const Arrow& a : arrows) {
        if (a.typed) dsui_test::TypeInto(ask, IDC_QUANTITY_VALUE, a.typed);
        for (int i = 0; i < a.presses; ++i) ClickArrow(ask, a.up);
        EXPECT_EQ(dsui_test::ToUtf8(dsui_test::ItemText(ask, IDC_QUANTITY_VALUE)), a.shown);
      }
      uitest::SaveWindowPng(ask, dsui_test::PicturePath("set_quantity_en.png"));
      Press(ask, IDOK);
    });
    Press(window, IDC_RECORD_SET_QTY);
    uitest::RunUntilIdle();
    EXPECT_EQ(dialog.Quantity(4), 9999);
    Press(window, IDOK);
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(Bound().Chosen(), (std::vector<std::pair<int, int>>{{4, 9999}}));
}

// The same dialog in Chinese, for its picture.
TEST_F(RecordSelectSetQuantity, ChinesePicture) {
  Open("recsel_spin_zh", 20);
  apptest::LanguageScope chinese(kUiChineseSimplified);
  script_.Then([&](HWND window) {
    uitest::RunUntilIdle();
    script_.Then([&](HWND ask) {
      ClickArrow(ask, true);
      EXPECT_EQ(dsui_test::ToUtf8(dsui_test::ItemText(ask, IDC_QUANTITY_VALUE)), "2");
      uitest::SaveWindowPng(ask, dsui_test::PicturePath("set_quantity_zh.png"));
      Press(ask, IDCANCEL);
    });
    Press(window, IDC_RECORD_SET_QTY);
    uitest::RunUntilIdle();
    Press(window, IDCANCEL);
  });
  EXPECT_EQ(Dialog().DoModal(), IDCANCEL);
}

}  // namespace
