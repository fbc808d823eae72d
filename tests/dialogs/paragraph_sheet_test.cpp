// The paragraph sheet driven as a person would: the Format page's
// justification and indentation rules and its sample's line pitch as
// tables, lengths in inches and millimetres, a new paragraph half as wide as
// the label, the size and place kept unless the layout changed, the Options
// page keeping the old name for an empty one, an untouched OK leaving random
// paragraphs' stored records unchanged, and pictures in English and Chinese.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "datasource/ui/panel/panel_ids.h"
#include "dialogs/paragraph/paragraph_ids.h"
#include "dialogs/paragraph/paragraph_pages.h"
#include "dialogs/paragraph/paragraph_sheet.h"
#include "dialogs/setup/font_data_ids.h"
#include "document/core/rvo_doc.h"
#include "fields/geometry/field_outline.h"
#include "fields/measure/text_measure.h"
#include "fields/model/field_kinds.h"
#include "tests/ui/dialog_script.h"
#include "tests/dialogs/dialogs_test_support.h"
#include "tests/document/view_session.h"

namespace {

using apptest::DialogScript;
using apptest::LanguageScope;
using namespace dialogstest;

// Returns the combo box's selected index through CB_GETCURSEL, which gives -1 when nothing is
// selected; the LRESULT is narrowed to int.
int Selection(HWND dialog, int id) { return static_cast<int>(::SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0)); }

// Each test gets its own document; fields made by Existing live in its field list, so the pointers
// handed out stay valid until the fixture is destroyed.
class ParagraphSheet : public ::testing::Test {
 protected:
  // Clears MFC's temporary CWnd wrappers that FromHandle made during the scripted steps, so none
  // of them outlives the test's windows.
  void TearDown() override { CWnd::DeleteTempMap(); }
  // Builds a paragraph field with UTF-16 text (code page 1200) and sizes it by measuring that text
  // with the document's label setup. Ownership goes to the document's field list, and the returned
  // raw pointer is only borrowed.
  CParagraphField* Existing() {
    auto f = std::make_unique<CParagraphField>();
    f->name = "Paragraph_3";
    f->data = "One two three four five six seven";
    f->data.ConvertToWide();
    f->data.SetCodePage(1200);
    f->offset = {400, 300};
    // Measuring here gives the size the sheet would compute, so a later check can tell a
    // remeasurement from a kept size.
    const SIZE size = MeasureTextField(*f, doc.fieldList, doc.labelSetup, 0);
    f->width = size.cx;
    f->height = size.cy;
    CParagraphField* raw = f.get();
    doc.fieldList.push_back(std::move(f));
    return raw;
  }
  // Opens the sheet on an existing field through a copy of the pointer, because the sheet takes a
  // pointer to a pointer and the tests read the field itself afterwards. In these tests the result
  // is 1 after OK and 0 after Cancel.
  int Run(CField* field) {
    CField* edited = field;
    return RunParagraphSetupSheet(&doc.labelSetup, &edited, doc.fieldList, nullptr);
  }
  viewtest::ShellApp app;
  MessageRecorder messages;
  CRvoDoc doc;
};

TEST_F(ParagraphSheet, JustificationAndIndentationOnTheFormatPage) {
  struct Case {
    const char* why;
    int unit;
    int justification;  // item chosen
    int indentKind;     // item chosen (when enabled)
    bool indentEnabled;
    std::string amountShown;
    int16_t storedJustification;
    int32_t storedIndent;
  };
  // Unit 1 is inches and unit 2 millimetres, and the indent is stored in thousandths of an inch.
  // The proposed 250 therefore shows as 0.250 inch or as 250 × 0.0254 = 6.350 mm, and Hanging
  // stores -250. Justification items 0 to 3 are stored as -1 to 2.
  const Case cases[] = {
      {"Left with a first-line indent proposes a quarter inch", 1, 0, 1, true, "0.250", -1, 250},
      {"in millimetres the proposal shows 6.350", 2, 0, 1, true, "6.350", -1, 250},
      {"Hanging stores the negative amount", 1, 0, 2, true, "0.250", -1, -250},
      {"Center forces no indentation and disables it", 1, 1, 1, false, "", 0, 0},
      {"Right as well", 1, 2, 2, false, "", 1, 0},
      {"Full as well", 1, 3, 1, false, "", 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    doc.labelSetup.DefaultUnits = static_cast<uint8_t>(c.unit);
    // Each row gets a fresh field, because the previous row's OK changed its own field's
    // justification and indent.
    CParagraphField* field = Existing();
    bool enabled = false;
    std::string amount;
    int kindAfter = -1;
    DialogScript script;
    script.Then([&](HWND sheet) {
      HWND page = ShowPage(sheet, 1);
      Choose(page, IDC_PARA_JUSTIFY, c.justification);
      // This is read before an indent kind is chosen, since Center, Right and Full disable that
      // combo; the kind is only chosen when the combo is enabled.
      enabled = ::IsWindowEnabled(::GetDlgItem(page, IDC_PARA_INDENT_KIND)) != FALSE;
      if (enabled) Choose(page, IDC_PARA_INDENT_KIND, c.indentKind);
      kindAfter = Selection(page, IDC_PARA_INDENT_KIND);
      // A hidden amount box leaves the text empty, which is what the rows with indentation
      // disabled expect.
      if (Shown(page, IDC_PARA_INDENT)) amount = Text(page, IDC_PARA_INDENT);
      Press(sheet, IDOK);
    });
    ASSERT_EQ(Run(field), 1);
    EXPECT_EQ(enabled, c.indentEnabled);
    EXPECT_EQ(amount, c.amountShown);
    if (!c.indentEnabled) {
      // With indentation disabled, the kind combo is expected to fall back to its first item.
      EXPECT_EQ(kindAfter, 0);
    }
    EXPECT_EQ(field->anchor, c.storedJustification);
    EXPECT_EQ(field->indent, c.storedIndent);
  }
}

TEST_F(ParagraphSheet, LineSpacingMovesTheSampleLinesApart) {
  // 0, 50 and 100 percent give pitches of one, one and a half, and two line heights.
  for (const int percent : {0, 50, 100}) {
    CParagraphField* field = Existing();
    std::vector<int> tops;
    DialogScript script;
    script.Then([&](HWND sheet) {
      HWND page = ShowPage(sheet, 1);
      // Typing the percentage is expected to repaint the sample. UpdateWindow and RunUntilIdle let
      // that paint run, so lineTops holds the new positions.
      Type(page, IDC_PARA_SPACING, std::to_string(percent));
      ::UpdateWindow(::GetDlgItem(page, IDC_PARA_SAMPLE));
      uitest::RunUntilIdle();
      // FromHandlePermanent only finds a window that MFC has subclassed. A null here leaves tops
      // empty, and the size check below then fails.
      auto* sample = dynamic_cast<CParaSample*>(CWnd::FromHandlePermanent(::GetDlgItem(page, IDC_PARA_SAMPLE)));
      if (sample) tops = sample->lineTops;
      if (percent == 50) {
        EXPECT_TRUE(uitest::SaveWindowPng(sheet, PicturePath("paragraph_format_spacing50_en.png")));
      }
      Press(sheet, IDOK);
    });
    ASSERT_EQ(Run(field), 1);
    // The field stores the percentage as a fraction, so 50 becomes 0.5.
    EXPECT_DOUBLE_EQ(field->lineSpacing, percent / 100.0);
    ASSERT_GE(tops.size(), 2u) << percent;
    // The pitch is the height of a line of the sample's font (bold Arial of
    // 14 pixels, measured here on its own) widened by the percentage.
    LOGFONTA lf{};
    lf.lfHeight = 14;
    lf.lfWeight = FW_BOLD;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "Arial");
    HDC screen = ::GetDC(nullptr);
    HFONT font = ::CreateFontIndirectA(&lf);
    HGDIOBJ old = ::SelectObject(screen, font);
    TEXTMETRICA tm{};
    ::GetTextMetricsA(screen, &tm);
    ::SelectObject(screen, old);
    ::DeleteObject(font);
    ::ReleaseDC(nullptr, screen);
    ASSERT_GT(tm.tmHeight, 0);
    // For example, if the 14-pixel font reports a tmHeight of 16, then at 50 percent the second
    // line must sit 24 pixels below the first, within one pixel for rounding.
    EXPECT_NEAR(tops[1] - tops[0], tm.tmHeight * (1 + percent / 100.0), 1.0) << percent;
  }
}

TEST_F(ParagraphSheet, ANewParagraphIsHalfAsWideAsTheLabel) {
  // 3000 thousandths is a three-inch label, so half of it is 1500, shown as 1.500.
  doc.labelSetup.labelWidth = 3000;
  std::string shown;
  DialogScript script;
  script.Then([&](HWND sheet) {
    // The Font / Data page's data panel is the child whose id follows IDC_PARA_PANEL_PLACE; typing
    // into its data box supplies the new paragraph's text.
    HWND data = ::GetDlgItem(CurrentPage(sheet), IDC_PARA_PANEL_PLACE + 1);
    Type(data, IDC_DS_DATA, "A new paragraph");
    shown = Text(ShowPage(sheet, 1), IDC_PARA_WIDTH);
    Press(sheet, IDOK);
    // If OK left the sheet open, Cancel closes it so the run can return and the assertions can
    // report the failure.
    if (::IsWindowVisible(sheet)) Press(sheet, IDCANCEL);
  });
  // A null field asks the sheet to create one. The sheet writes the new field into made, and the
  // test takes ownership of it.
  CField* made = nullptr;
  ASSERT_EQ(RunParagraphSetupSheet(&doc.labelSetup, &made, doc.fieldList, nullptr), 1);
  std::unique_ptr<CField> owned(made);
  EXPECT_EQ(script.captions.at(0), "Paragragh Setup");
  EXPECT_EQ(shown, "1.500");
  auto* p = dynamic_cast<CParagraphField*>(made);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->wrapWidth, 1500);
  // The document's list is empty in this test, so the new field takes the first number.
  EXPECT_STREQ(p->name.GetData(), "Paragraph_1");
}

TEST_F(ParagraphSheet, SizeAndPlaceAreKeptUnlessTheLayoutChanged) {
  // A colour alone: size and corner kept.
  CParagraphField* field = Existing();
  // Widening by 37 makes any remeasurement visible; a colour change alone must keep this width.
  field->width += 37;  // not what a measurement would give
  const SIZE size{field->width, field->height};
  const RECT before = GetFieldBoundingRect(*field, 0, 0, 0, 0);
  DialogScript colour;
  colour.Then([](HWND sheet) {
    HWND page = ShowPage(sheet, 2);
    // The colour button opens a further modal dialog, which the script's next step handles before
    // this step presses the sheet's OK.
    Press(page, IDC_PARA_FORE_COLOUR);
    Press(sheet, IDOK);
  });
  colour.Then([](HWND dialog) {
    Type(dialog, 706, "200");  // red
    Press(dialog, IDOK);
  });
  ASSERT_EQ(Run(field), 1);
  EXPECT_EQ(field->foreColor, RGB(200, 0, 0));
  EXPECT_EQ(field->width, size.cx);
  EXPECT_EQ(field->height, size.cy);
  // The left edge of the bounding rectangle is compared instead of the offset, so the check holds
  // whichever corner the offset names.
  EXPECT_EQ(GetFieldBoundingRect(*field, 0, 0, 0, 0).left, before.left);
  // A bigger font: measured again.
  DialogScript font;
  font.Then([](HWND sheet) {
    // The Font / Data page is current when the sheet opens, so the size box is on it.
    Type(CurrentPage(sheet), IDC_FONT_SIZE, "20");
    Press(sheet, IDOK);
  });
  ASSERT_EQ(Run(field), 1);
  EXPECT_EQ(field->logFont.lfHeight, 20);
  // A bigger font makes the measured text taller than the size recorded earlier, which shows that
  // the field was measured again.
  EXPECT_GT(field->height, size.cy);
  // The Options page: an empty name keeps the old one.
  DialogScript name;
  name.Then([](HWND sheet) {
    // Clears the name box; OK must then keep Paragraph_3 rather than store an empty name.
    Type(ShowPage(sheet, 2), IDC_PARA_NAME, "");
    Press(sheet, IDOK);
  });
  ASSERT_EQ(Run(field), 1);
  EXPECT_STREQ(field->name.GetData(), "Paragraph_3");
}

// The round trip runs once for each unit that TAV_ROUND_TRIP_UNITS supplies.
class ParagraphSheetRoundTrip : public ParagraphSheet, public ::testing::WithParamInterface<RoundTripUnit> {};

TEST_P(ParagraphSheetRoundTrip, AnUntouchedOkLeavesRandomParagraphsAsTheyWere) {
  // Seeding per unit keeps each unit's run repeatable while giving the units different fields.
  std::mt19937 rng(123 + GetParam());
  auto any = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  doc.labelSetup.DefaultUnits = static_cast<uint8_t>(GetParam());
  for (int i = 0; i < kRoundTripFields; ++i) {
    CParagraphField* field = Existing();
    // Dividing by 137 gives fractions that are not whole percents, so a sheet that rounded the
    // spacing to its percent box would change the bytes.
    field->lineSpacing = any(0, 300) / 137.0;  // not a whole percent
    field->wrapWidth = any(100, 3999);
    field->indent = any(-400, 400);
    // A non-zero indent is only paired with left justification (-1), matching the Format page,
    // which clears the indent for every other justification.
    field->anchor = static_cast<int16_t>(field->indent ? -1 : any(-1, 2));
    field->wordWrap = static_cast<uint8_t>(any(0, 1));
    field->fitFont = static_cast<uint8_t>(any(0, 1));
    field->logFont.lfHeight = any(6, 30);
    field->SetRotation(any(0, 359999));
    field->tabSpaces = static_cast<int16_t>(any(1, 9));
    const std::vector<uint8_t> before = RecordBytes(*field);
    DialogScript script;
    script.Then([](HWND sheet) {
      // A property sheet creates a page when it is first shown. Visiting every page means all of
      // their controls take part in the OK, even though nothing is typed.
      ShowPage(sheet, 1);
      ShowPage(sheet, 2);
      ShowPage(sheet, 0);
      Press(sheet, IDOK);
    });
    ASSERT_EQ(Run(field), 1) << i;
    // RecordBytes is compared byte for byte, so any rounding or default the sheet applied to an
    // untouched value fails this check.
    ASSERT_EQ(RecordBytes(*field), before) << "#" << i;
  }
  // An untouched OK must raise no message box for any of the fields.
  EXPECT_TRUE(messages.shown.empty());
}
TAV_ROUND_TRIP_UNITS(ParagraphSheetRoundTrip);

TEST_F(ParagraphSheet, PicturesInEnglishAndChinese) {
  for (const dialogstest::PictureLanguage& shot : dialogstest::kPictureLanguages) {
    const int language = shot.language;
    const std::string suffix = shot.suffix;
        // LanguageScope switches the interface language for the rest of this iteration.
        LanguageScope scope(language);
    CParagraphField* field = Existing();
    DialogScript script;
    script.Then([&](HWND sheet) {
      uitest::RunUntilIdle();
      const char* const names[] = {"paragraph_font_data_", "paragraph_format_", "paragraph_options_"};
      // Pages 0, 1 and 2 are Font / Data, Format and Options, in the same order as the picture
      // names.
      for (int page = 0; page < 3; ++page) {
        HWND shown = ShowPage(sheet, page);
        EXPECT_TRUE(uitest::SaveWindowPng(sheet, PicturePath(std::string(names[page]) + suffix + ".png")));
        if (page != 1) continue;
        auto* sample = dynamic_cast<CParaSample*>(CWnd::FromHandlePermanent(::GetDlgItem(shown, IDC_PARA_SAMPLE)));
        // The format's sample reads in the interface's language: three
        // phrases a line, two on the last.
        ASSERT_NE(sample, nullptr);
        const std::u16string phrase = language == kUiEnglish ? u"Sample format." : u"\u793A\u4F8B\u683C\u5F0F\u3002";
        // The Chinese phrase carries its own punctuation, so no space separates the phrases.
        const std::u16string gap = language == kUiEnglish ? u" " : u"";
        const std::u16string full = phrase + gap + phrase + gap + phrase;
        // That is eleven phrases in all: three lines of three and a last line of two.
        EXPECT_EQ(sample->lineTexts, (std::vector<std::u16string>{full, full, full, phrase + gap + phrase}));
      }
      Press(sheet, IDCANCEL);
    });
    // The script pressed Cancel, so the sheet returns 0.
    EXPECT_EQ(Run(field), 0);
  }
}

}  // namespace
