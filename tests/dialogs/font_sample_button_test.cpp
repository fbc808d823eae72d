// The sample button: the labels of a sheet before the starting one
// highlighted and unnumbered, the others white, the cell under a point, a
// double click as OK; and the font sample on its own background. Pixels are
// read back from the painted window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "dialogs/setup/font_sample_button.h"
#include "fields/model/field_kinds.h"
#include "tests/ui/controls_test_util.h"
#include "tests/dialogs/dialogs_test_support.h"

namespace {

struct ButtonFixture {
  ctltest::CRecordingParent parent{420, 320};
  CFontSampleButton button;
  explicit ButtonFixture(CFontSampleButton::Mode mode) {
    button.m_mode = mode;
    button.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 410, 310), &parent, 3);
  }
};

TEST(FontSampleButton, LabelsBeforeTheStartAreHighlightedAndUnnumbered) {
  ButtonFixture f(CFontSampleButton::Mode::kLabelGrid);
  f.button.m_sheet = {.columns = 4, .rows = 3, .startColumn = 3, .startRow = 2, .width = 8000, .height = 6000,
                      .shape = CFontSampleButton::LabelShape::kRectangle, .gapX = 0, .gapY = 0};
  f.button.Invalidate();
  uitest::RunUntilIdle();
  EXPECT_TRUE(uitest::SaveWindowPng(f.parent.m_hWnd, dialogstest::PicturePath("sample_button_label_grid.png")));
  const SIZE cell = f.button.CellSize();
  const POINT origin = f.button.Origin();
  ASSERT_GT(cell.cx, 20);
  ASSERT_GT(cell.cy, 20);
  const COLORREF highlight = ::GetSysColor(COLOR_HIGHLIGHT);
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 4; ++column) {
      SCOPED_TRACE(testing::Message() << "row " << row << " column " << column);
      const bool before = row < 2 || (row == 2 && column < 3);
      EXPECT_EQ(f.button.IsBeforeStart(column, row), before);
      // Inside the cell, away from its outline and its number.
      const int x = origin.x + column * cell.cx + 4, y = origin.y + row * cell.cy + 4;
      EXPECT_EQ(uitest::ClientPixel(f.button.m_hWnd, x, y), before ? highlight : RGB(255, 255, 255));
      // The numbers' blue stands in the middle of the numbered cells only.
      bool blue = false;
      for (int dx = -cell.cx / 4; dx <= cell.cx / 4 && !blue; ++dx)
        for (int dy = -4; dy <= 4 && !blue; ++dy) {
          const COLORREF c = uitest::ClientPixel(f.button.m_hWnd, origin.x + column * cell.cx + cell.cx / 2 + dx,
                                                 origin.y + row * cell.cy + cell.cy / 2 + dy);
          blue = GetBValue(c) > 200 && GetRValue(c) < 120 && GetGValue(c) < 120;
        }
      EXPECT_EQ(blue, !before);
      const POINT middle{origin.x + column * cell.cx + cell.cx / 2, origin.y + row * cell.cy + cell.cy / 2};
      const POINT hit = f.button.HitTest(middle);
      EXPECT_EQ(hit.x, column);
      EXPECT_EQ(hit.y, row);
    }
  EXPECT_EQ(f.button.HitTest({origin.x - 2, origin.y}).x, -1);
  EXPECT_EQ(f.button.HitTest({origin.x + 4 * cell.cx + 1, origin.y + 1}).y, -1);
}

TEST(FontSampleButton, ADoubleClickInTheGridIsOk) {
  ButtonFixture f(CFontSampleButton::Mode::kLabelGrid);
  f.button.m_sheet = {.columns = 2, .rows = 2, .startColumn = 0, .startRow = 0, .width = 4000, .height = 3000,
                      .shape = CFontSampleButton::LabelShape::kEllipse, .gapX = 4, .gapY = 4};
  uitest::RunUntilIdle();
  uitest::DoubleClick(f.button.m_hWnd, {100, 100});
  uitest::RunUntilIdle();
  bool ok = false;
  for (const ctltest::Received& r : f.parent.Of(WM_COMMAND))
    if (LOWORD(r.wParam) == IDOK) ok = true;
  EXPECT_TRUE(ok);
}

TEST(FontSampleButton, TheFontSampleFillsItsBackground) {
  ButtonFixture f(CFontSampleButton::Mode::kFont);
  f.button.m_font.lfHeight = 10;
  std::snprintf(f.button.m_font.lfFaceName, sizeof f.button.m_font.lfFaceName, "Arial");
  f.button.m_hasFont = true;
  f.button.Invalidate();
  uitest::RunUntilIdle();
  EXPECT_TRUE(uitest::SaveWindowPng(f.parent.m_hWnd, dialogstest::PicturePath("sample_button_font.png")));
  EXPECT_EQ(uitest::ClientPixel(f.button.m_hWnd, 6, 6), static_cast<COLORREF>(0xFFE9E9));
  // The text is dark and as tall as four fifths of the inside.
  int top = -1, bottom = -1;
  for (int y = 3; y < 297; ++y)
    for (int x = 3; x < 397; ++x)
      if (GetRValue(uitest::ClientPixel(f.button.m_hWnd, x, y)) < 80) {
        if (top < 0) top = y;
        bottom = y;
        break;
      }
  ASSERT_GE(top, 0);
  EXPECT_GT(bottom - top, 294 * 4 / 5 / 2) << "letters of a font sized to the button";
}

// A rich-text field's sample: the field's shape (4 x 1) centred on its own
// background, framed in white one pixel outside it, its red text drawn at
// the scale of the field's width; without its text file only the shape.
TEST(FontSampleButton, ARichTextFieldShowsOnItsBackgroundInItsShape) {
  const std::string rtf = dialogstest::PicturePath("sample_button_rich_text.rtf");
  std::ofstream(rtf) << "{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}{\\colortbl;\\red255\\green0\\blue0;}"
                        "\\f0\\cf1\\fs48 Sample WWW}";
  const struct {
    const char* file;
    bool text;
  } cases[] = {{rtf.c_str(), true}, {"/nonexistent/sample.rtf", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    CRtfField field;
    field.rtfFile = c.file;
    field.useFolder = 0;
    field.width = 4000;
    field.height = 1000;
    field.backColor = RGB(0, 0, 160);
    ButtonFixture f(CFontSampleButton::Mode::kRichText);
    f.button.m_field = &field;
    f.button.Invalidate();
    uitest::RunUntilIdle();
    if (c.text)
      EXPECT_TRUE(uitest::SaveWindowPng(f.parent.m_hWnd, dialogstest::PicturePath("sample_button_rich_text.png")));
    // Inside 3 pixels of frame: 394 x 294, the shape 394 x 98 in the middle.
    const HWND b = f.button.m_hWnd;
    const int top = 3 + (294 - 394 / 4) / 2;
    EXPECT_EQ(uitest::ClientPixel(b, 200, 20), ::GetSysColor(COLOR_BTNFACE)) << "outside the shape";
    EXPECT_EQ(uitest::ClientPixel(b, 200, top - 1), RGB(255, 255, 255)) << "the white frame above it";
    EXPECT_EQ(uitest::ClientPixel(b, 6, top + 2), RGB(0, 0, 160)) << "the field's background";
    int red = 0;
    for (int y = top; y < top + 98; ++y)
      for (int x = 3; x < 397; ++x) {
        const COLORREF p = uitest::ClientPixel(b, x, y);
        if (GetRValue(p) > 180 && GetGValue(p) < 80) ++red;
      }
    EXPECT_EQ(red > 50, c.text) << red << " red pixels";
  }
}

}  // namespace
