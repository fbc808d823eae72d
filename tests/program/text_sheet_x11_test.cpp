// The text sheet in the real program on its own X server with a window
// manager, driven by xdotool as a person would: a counting text field of a
// layout (red, so the test finds it on the screen) double-clicked in the
// design view; the rollover button "..." beside the number base opens the
// Rollover dialog, which is ticked and filled from the keyboard; OK in both;
// the layout saved with Ctrl+S holds the rollover.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/file/layout_file.h"
#include "fields/measure/text_measure.h"
#include "fields/model/field_kinds.h"
#include "program_x11_fixture.h"
#include "screen_pixels.h"

namespace {

using apptest::BoxOf;
using apptest::WaitUntil;

constexpr uint32_t kRed = 0xFF0000;

class TextSheetX11 : public apptest::ProgramX11Test {};

// A layout of one large red text field that counts up by 1.
void WriteCountingTextLayout(const std::string& path) {
  CLabelSetup setup;
  setup.LoadDefaults();
  auto field = std::make_unique<CTextField>();
  field->name = "Text_1";
  field->data = "1000";
  field->offset = {400, 400};
  field->logFont.lfHeight = 48;
  field->foreColor = RGB(255, 0, 0);
  field->increment = 1;
  CFieldList fields;
  const SIZE size = MeasureTextField(*field, fields, setup, 0);
  field->width = size.cx;
  field->height = size.cy;
  fields.push_back(std::move(field));
  ASSERT_EQ(SaveLayoutFile(path.c_str(), setup, fields, SaveVersions::kFreshStore), 1);
}

TEST_F(TextSheetX11, TheRolloverButtonOpensTheRolloverDialog) {
  ASSERT_TRUE(server.Running());
  WriteProfile("[Config]\nbFirstTimeRun=0\n");
  const std::string file = temp / "counting.bcd";
  ASSERT_NO_FATAL_FAILURE(WriteCountingTextLayout(file));
  const pid_t designer = runner.Start({file});
  ASSERT_TRUE(WaitUntil(MainAnswers));
  ASSERT_TRUE(WaitForWindow("counting"));
  RECT text{};
  ASSERT_TRUE(WaitUntil([&] { return (text = BoxOf(server.Screenshot(), kRed, 100)).right > 0; }, 20))
      << "the red text is drawn";
  Picture("text_sheet_1_layout");

  std::vector<long> sheet;
  ASSERT_NO_FATAL_FAILURE(OpenWithDoubleClick((text.left + text.right) / 2, (text.top + text.bottom) / 2,
                                              "Text Setup", "text_sheet_2_opened", &sheet));
  ASSERT_GT(sheet[2], 300);

  // "...", at the right end of the counter's row above OK: 175 dots right
  // of OK's middle and 49 above it (the page's template).
  ClickAt(static_cast<int>(sheet[0] + sheet[2] - 247 + 175), static_cast<int>(sheet[1] + sheet[3] - 43 - 49));
  ASSERT_TRUE(WaitForWindow("Rollover")) << "the rollover button opens its dialog";
  // The check box has the focus: ticked with the space bar, then the limit
  // and (past the limit's tip button) the value it starts again at, and
  // Enter for OK.
  Xdo({"key", "space"});
  Xdo({"key", "Tab"});
  Xdo({"type", "--delay", "30", "1999"});
  Xdo({"key", "Tab"});
  Xdo({"key", "Tab"});
  Xdo({"type", "--delay", "30", "1000"});
  Picture("text_sheet_3_rollover");
  Xdo({"key", "Return"});
  ASSERT_TRUE(WaitUntil([&] { return WindowNamed("Rollover").empty(); }, 20)) << "the dialog closed with OK";
  ASSERT_FALSE(WindowNamed("Text Setup").empty()) << "the sheet stays open";
  ASSERT_NO_FATAL_FAILURE(PressSheetOk(sheet, "Text Setup"));

  ASSERT_NO_FATAL_FAILURE(SaveAndQuit("counting", file, designer));
  SavedLayout<CTextField> layout;
  ASSERT_NO_FATAL_FAILURE(LoadSavedField(file, &layout));
  EXPECT_EQ(layout.field->rollover, 1);
  EXPECT_STREQ(layout.field->rolloverLimit.GetData(), "1999");
  EXPECT_STREQ(layout.field->rolloverResetTo.GetData(), "1000");
  EXPECT_EQ(layout.field->increment, 1);
}

}  // namespace
