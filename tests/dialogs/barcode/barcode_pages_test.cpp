// The barcode sheet's pages driven as a person would, case by case: what
// each symbology shows and stores, the rules of the human-readable text,
// the ITF-14 bearer bars, the rollover dialog, new and HIBC fields, turned
// fields, refused data and Cancel; and pictures of every page and the
// rollover dialog in English and Chinese.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/barcode/barcode_ids.h"
#include "dialogs/setup/font_data_ids.h"
#include "dialogs/setup/rollover_ids.h"
#include "tests/dialogs/barcode/barcode_sheet_support.h"

namespace {

using namespace barcode_sheet_test;

// Page indices as ShowPage takes them; the sheet's tabs are counted from the data page.
constexpr int kDataPage = 0;
constexpr int kHumanReadablePage = 1;
constexpr int kOptionsPage = 2;

// An existing field of the symbology with data it takes.
std::unique_ptr<CBarcodeField> FieldOf(int symbology, const char* data, int subType = 0) {
  // Each test starts from this same named, placed field, so only the symbology, subtype and data
  // it is given differ between cases.
  auto f = std::make_unique<CBarcodeField>(300);
  f->name = "Barcode_1";
  f->symbology = static_cast<int16_t>(symbology);
  f->subType = static_cast<int16_t>(subType);
  f->data = data;
  f->offset = {500, 500};
  return f;
}

// Runs the sheet on the field with the script; the result of the runner.
int Edit(CBarcodeField& field, std::function<void(HWND)> script, SheetRun* runOut = nullptr) {
  // A fresh setup for every run; a caller that passes no SheetRun gets a local one, so its
  // captions and nested callbacks are thrown away.
  CLabelSetup setup;
  SheetRun local;
  SheetRun& run = runOut ? *runOut : local;
  run.script = std::move(script);
  // RunSheet takes the field through a pointer to a pointer, the slot it fills with a new field
  // when it starts null; the tests read its result as 1 for OK and 0 for Cancel.
  CField* edited = &field;
  return RunSheet(setup, &edited, field.useHibc, run);
}

TEST(BarcodePages, QrCodeHasNoHumanReadableText) {
  auto f = FieldOf(33, "QR");
  // Text is switched on beforehand so that OK storing 0 proves the sheet turns it off rather than
  // keeping what it was given.
  f->showHr = 1;
  ASSERT_EQ(Edit(*f, [](HWND sheet) {
    HWND hr = ShowPage(sheet, kHumanReadablePage);
    EXPECT_FALSE(Checked(hr, IDC_HR_SHOW));
    EXPECT_FALSE(Enabled(hr, IDC_HR_SHOW));
    EXPECT_FALSE(Shown(hr, IDC_FONT_TRUETYPE_LIST)) << "no font without text";
    PressOk(sheet);
  }), 1);
  EXPECT_EQ(f->showHr, 0);
}

TEST(BarcodePages, TextTurnedOffStoresRightBelowAndTenMils) {
  auto f = FieldOf(4, "ABC");
  f->showHr = 1;
  // Every text setting is seeded away from what the sheet stores once text is off, so each
  // expectation below shows a reset, not a kept value.
  f->designerDrawsText = 1;
  f->textAlign = -1;
  f->hrAbove = 1;
  f->textGap = 50;
  ASSERT_EQ(Edit(*f, [](HWND sheet) {
    HWND hr = ShowPage(sheet, kHumanReadablePage);
    EXPECT_TRUE(Shown(hr, IDC_HR_JUSTIFY));
    EXPECT_TRUE(Shown(hr, IDC_FONT_TRUETYPE_LIST));
    SetCheck(hr, IDC_HR_SHOW, false);
    EXPECT_FALSE(Shown(hr, IDC_HR_JUSTIFY));
    EXPECT_FALSE(Shown(hr, IDC_HR_GAP));
    PressOk(sheet);
  }), 1);
  EXPECT_EQ(f->showHr, 0);
  EXPECT_EQ(f->textAlign, 1);
  EXPECT_EQ(f->hrAbove, 0);
  EXPECT_EQ(f->textGap, 10);
}

TEST(BarcodePages, HumanReadableRowsFollowTheSymbology) {
  // Each flag says whether that row of the human-readable page is shown for the symbology and
  // subtype.
  struct Row {
    const char* what;
    int symbology, subType;
    const char* data;
    bool justify, templateRow, stars, startStop, checkDigit, uccTemplate;
  };
  const Row rows[] = {
      {"UPC-A: no justification, no template", 21, 0, "03600029145", false, false, false, false, false, false},
      {"Code 39 with its check digit: stars and check digit", 1, 1, "ABC", true, true, true, false, true, false},
      {"Codabar: start and stop characters", 0, 0, "123", true, true, false, true, false, false},
      {"ITF-14: check digit", 11, 0, "1234567890123", true, true, false, false, true, false},
      {"UCC/EAN 128 Multi: the UCC/EAN template", 20, 0, "", true, true, false, false, false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    auto f = FieldOf(row.symbology, row.data, row.subType);
    f->showHr = 1;
    // A mask and one application identifier pair are filled in so that clearing the template is
    // visible after OK.
    f->useTextMask = 1;
    f->textMask = "##";
    f->aiCode[0] = "01";
    f->aiData[0] = "12345678901231";
    Edit(*f, [&](HWND sheet) {
      HWND hr = ShowPage(sheet, kHumanReadablePage);
      EXPECT_EQ(Shown(hr, IDC_HR_JUSTIFY), row.justify);
      EXPECT_EQ(Shown(hr, IDC_HR_TEMPLATE), row.templateRow);
      EXPECT_EQ(Shown(hr, IDC_HR_STARS), row.stars);
      EXPECT_EQ(Shown(hr, IDC_HR_START_STOP), row.startStop);
      EXPECT_EQ(Shown(hr, IDC_HR_CHECK_DIGIT), row.checkDigit);
      EXPECT_EQ(Shown(hr, IDC_HR_UCC_TEMPLATE), row.uccTemplate);
      PressOk(sheet);
    });
    // Where no template row is shown, OK must also turn the mask off, not leave a hidden one in
    // force.
    if (!row.templateRow) {
      EXPECT_EQ(f->useTextMask, 0) << "the template is cleared";
    }
    // 255 is what the sheet stores in the parentheses setting when the UCC/EAN template row stands
    // in for the text template.
    if (row.uccTemplate) {
      EXPECT_EQ(f->aiParentheses, 255) << "the text template stands for the UCC/EAN choice";
    }
  }
}

TEST(BarcodePages, CodabarWithoutStartStopHidesTheCodes) {
  auto f = FieldOf(0, "123");
  f->showHr = 1;
  f->textShowsStartStop = 1;
  // A start code of 2 is seeded so the list must open on it; the stop code is then chosen while
  // its list is hidden and must still be stored.
  f->codabarStart = 2;
  Edit(*f, [](HWND sheet) {
    HWND hr = ShowPage(sheet, kHumanReadablePage);
    EXPECT_TRUE(Shown(hr, IDC_HR_START));
    EXPECT_EQ(Selected(hr, IDC_HR_START), 2);
    SetCheck(hr, IDC_HR_START_STOP, false);
    EXPECT_FALSE(Shown(hr, IDC_HR_START));
    EXPECT_FALSE(Shown(hr, IDC_HR_STOP));
    Choose(hr, IDC_HR_STOP, 3);
    PressOk(sheet);
  });
  EXPECT_EQ(f->textShowsStartStop, 0);
  EXPECT_EQ(f->codabarStop, 3) << "Codabar's codes are stored with the text on or off";
}

TEST(BarcodePages, ItfBearerBarsAndTheirGroup) {
  auto f = FieldOf(11, "1234567890123");
  // A stored factor of 0 opens the width list on its first entry; after OK the field holds 1 even
  // though the symbology was changed away from ITF-14.
  f->itfBearerFactor = 0;
  ASSERT_EQ(Edit(*f, [](HWND sheet) {
    HWND options = ShowPage(sheet, kOptionsPage);
    EXPECT_TRUE(Shown(options, IDC_OPT_BEARER_TYPE));
    EXPECT_EQ(Selected(options, IDC_OPT_BEARER_WIDTH), 0) << "a stored 0 shows 1 X";
    HWND data = ShowPage(sheet, kDataPage);
    ASSERT_TRUE(ChooseData(data, IDC_BC_SYMBOLOGY, 4));
    Type(PanelOf(data), IDC_DS_DATA, "Code 128");
    options = ShowPage(sheet, kOptionsPage);
    EXPECT_FALSE(Shown(options, IDC_OPT_BEARER_TYPE)) << "only ITF-14 has bearer bars";
    PressOk(sheet);
  }), 1);
  EXPECT_EQ(f->itfBearerFactor, 1);
  EXPECT_EQ(f->symbology, 4);
}

TEST(BarcodePages, RatioChoices) {
  // The list index does not run in the order of the stored ratios: 0 stores 200, 1 stores 300 and
  // 2 stores 250.
  for (const auto& [index, stored] : {std::pair{2, 250}, std::pair{1, 300}, std::pair{0, 200}}) {
    auto f = FieldOf(1, "ABC");
    // The structured binding is copied into a named capture, since the lambda cannot capture it
    // directly.
    Edit(*f, [index = index](HWND sheet) {
      HWND data = ShowPage(sheet, kDataPage);
      Choose(data, IDC_BC_RATIO, index);
      PressOk(sheet);
    });
    EXPECT_EQ(f->ratio, stored) << index;
  }
}

TEST(BarcodePages, PosnetHasAFixedHeightAndItsWidestBar) {
  auto f = FieldOf(24, "12345678901");
  // The stored height is ignored: the height edit is locked at 0.125 and OK stores 125, whatever
  // was there.
  f->barHeight = 700;
  Edit(*f, [](HWND sheet) {
    HWND data = ShowPage(sheet, kDataPage);
    EXPECT_FALSE(Enabled(data, IDC_BC_NARROW));
    EXPECT_FALSE(Enabled(data, IDC_BC_HEIGHT));
    // 300 × 2.375 / 100 = 7.125, rounded to 7 entries; the last, index 6, is selected and stores a
    // narrow bar of 7.
    EXPECT_EQ(ItemData(data, IDC_BC_NARROW).size(), 7u) << "round(300 x 2.375 / 100)";
    EXPECT_EQ(Selected(data, IDC_BC_NARROW), 6);
    EXPECT_EQ(Text(data, IDC_BC_HEIGHT), "0.125");
    PressOk(sheet);
  });
  EXPECT_EQ(f->barHeight, 125);
  EXPECT_EQ(f->narrowBar, 7);
}

TEST(BarcodePages, ATurnTheListLacksIsKeptUntilOneIsChosen) {
  auto f = FieldOf(4, "ABC");
  // 45000 is no entry of the rotation list, so OK without touching the list must keep it; choosing
  // entry 1 stores 90000.
  f->SetRotation(45000);
  Edit(*f, [](HWND sheet) { PressOk(sheet); });
  EXPECT_EQ(f->rotation, 45000);
  Edit(*f, [](HWND sheet) {
    Choose(ShowPage(sheet, kDataPage), IDC_BC_ROTATION, 1);
    PressOk(sheet);
  });
  EXPECT_EQ(f->rotation, 90000);
}

TEST(BarcodePages, NewFieldsStartOnCode39AndTakeTheirSymbologysNarrowBar) {
  CLabelSetup setup;
  // A null field makes RunSheet create one; the test then owns it, and a cancelled run must leave
  // the pointer null.
  CField* made = nullptr;
  SheetRun run;
  run.script = [](HWND sheet) {
    HWND data = ShowPage(sheet, kDataPage);
    EXPECT_EQ(ItemData(data, IDC_BC_SYMBOLOGY).at(static_cast<size_t>(Selected(data, IDC_BC_SYMBOLOGY))), 1);
    ASSERT_TRUE(ChooseData(data, IDC_BC_SYMBOLOGY, 6));
    Type(PanelOf(data), IDC_DS_DATA, "590123412345");
    PressOk(sheet);
  };
  ASSERT_EQ(RunSheet(setup, &made, 0, run), 1);
  std::unique_ptr<CField> owned(made);
  auto& f = static_cast<CBarcodeField&>(*made);
  EXPECT_EQ(run.caption, "Barcode Setup");
  EXPECT_EQ(f.symbology, 6);
  // At 300 dpi, 300 / 100 + 1 gives 4 dots for EAN-13.
  EXPECT_EQ(f.narrowBar, 4) << "EAN-13 at 300 dpi: 300 / 100 + 1";
  EXPECT_EQ(f.name, AString("Barcode_1"));
  EXPECT_GT(f.width, 0);
}

TEST(BarcodePages, NewHibcFieldsOfferCode39AndCode128) {
  CLabelSetup setup;
  CField* made = nullptr;
  SheetRun run;
  run.script = [](HWND sheet) {
    HWND data = ShowPage(sheet, kDataPage);
    // With HIBC on, the symbology list holds only 1 and 4, and subtype 1 is selected before
    // anything is chosen.
    EXPECT_EQ(ItemData(data, IDC_BC_SYMBOLOGY), (std::vector<int>{1, 4}));
    EXPECT_EQ(Selected(data, IDC_BC_SUBTYPE), 1);
    ::SendMessageW(sheet, WM_COMMAND, IDCANCEL, 0);
  };
  EXPECT_EQ(RunSheet(setup, &made, 1, run), 0);
  EXPECT_EQ(made, nullptr) << "Cancel leaves no field";
  EXPECT_EQ(run.caption, "HIBC Barcode Setup");
}

TEST(BarcodePages, RefusedDataKeepsTheSheetOpen) {
  MessageRecorder messages;
  auto f = FieldOf(6, "590123412345");
  // The field's bytes before the run, compared after Cancel to show that the refused OK wrote
  // nothing into it.
  const std::vector<uint8_t> before = RecordBytes(*f);
  SheetRun run;
  EXPECT_EQ(Edit(*f, [](HWND sheet) {
    HWND data = ShowPage(sheet, kDataPage);
    Type(PanelOf(data), IDC_DS_DATA, "59012AB");
    PressOk(sheet);
    EXPECT_TRUE(::IsWindow(sheet)) << "the sheet stays";
    ::SendMessageW(sheet, WM_COMMAND, IDCANCEL, 0);
  }, &run), 0);
  // The refusal is recognised by the number of the last message the recorder saw.
  EXPECT_EQ(messages.Last(), 50051u);
  EXPECT_EQ(RecordBytes(*f), before) << "Cancel leaves the field as it was";
}

// The spinners: the counter's increment up, its duplicates kept at 1 or
// more, and the human-readable text's gap up.
TEST(BarcodePages, Spinners) {
  auto f = FieldOf(4, "1000");
  // An increment of 0 raised twice gives 2; duplicates already at 1 stay at 1 when spun down.
  f->increment = 0;
  f->duplicates = 1;
  SheetRun run;
  Edit(*f, [](HWND sheet) {
    HWND data = ShowPage(sheet, kDataPage);
    Spin(data, IDC_BC_INCREMENT_SPIN, true);
    Spin(data, IDC_BC_INCREMENT_SPIN, true);
    Spin(data, IDC_BC_DUPLICATES_SPIN, false);
    PressOk(sheet);
  }, &run);
  EXPECT_EQ(f->increment, 2);
  EXPECT_EQ(f->duplicates, 1);
  auto g = FieldOf(4, "ABC");
  g->showHr = 1;
  g->textGap = 50;
  ASSERT_EQ(Edit(*g, [](HWND sheet) {
    HWND hr = ShowPage(sheet, kHumanReadablePage);
    Spin(hr, IDC_HR_GAP_SPIN, true);
    PressOk(sheet);
  }), 1);
  EXPECT_GT(g->textGap, 50);
}

TEST(BarcodePages, RolloverDialog) {
  auto f = FieldOf(4, "1000");
  SheetRun run;
  int step = 0;
  // Nested dialogs arrive in order: step 1 is the rollover dialog, and step 2 is the error box
  // that its first OK raises, handled while that Press is still running.
  run.nested = [&](HWND window) {
    ++step;
    if (step == 1) {
      // Rollover on, a limit but no reset value: refused, naming "Reset to".
      SetCheck(window, IDC_RO_ROLLOVER, true);
      EXPECT_TRUE(Enabled(window, IDC_RO_RESET));
      Type(window, IDC_RO_LIMIT, "9999");
      // Limit without reset value: the box of step 2 is shown and closed inside this call, after
      // which the dialog must still be open for the reset value.
      Press(window, IDOK);
      EXPECT_TRUE(::IsWindow(window));
      Type(window, IDC_RO_RESET, "1000");
      Press(window, IDOK);
    } else if (step == 2) {
      EXPECT_EQ(run.nestedCaptions.back(), "Error-50064");
      ::EndDialog(window, IDOK);
    }
  };
  Edit(*f, [](HWND sheet) {
    Press(ShowPage(sheet, kDataPage), IDC_BC_ROLLOVER);
    uitest::RunUntilIdle();
    PressOk(sheet);
  }, &run);
  EXPECT_EQ(step, 2);
  EXPECT_EQ(f->rollover, 1);
  EXPECT_EQ(f->rolloverLimit, AString("9999"));
  EXPECT_EQ(f->rolloverResetTo, AString("1000"));

  // Off: OK at once with both edits empty.
  auto g = FieldOf(4, "1000");
  SheetRun second;
  // With rollover off, OK closes at once, so this is the only nested dialog and the field stores
  // rollover 0.
  second.nested = [](HWND window) {
    EXPECT_FALSE(Enabled(window, IDC_RO_LIMIT));
    Press(window, IDOK);
  };
  Edit(*g, [](HWND sheet) {
    Press(ShowPage(sheet, kDataPage), IDC_BC_ROLLOVER);
    PressOk(sheet);
  }, &second);
  EXPECT_EQ(second.nestedCaptions.size(), 1u);
  EXPECT_EQ(g->rollover, 0);
}

TEST(BarcodePages, PicturesInEnglishAndChinese) {
  struct Picture {
    const char* name;
    int symbology;
    const char* data;
    int page;
    // Zero in both width ids skips the unit check for pictures whose page shows no such width.
    int widthInDotsId;  // the list of the bar or module width in dots, 0 for none
    int widthInMilsId;  // the text that shows that width in mils
  };
  const Picture pictures[] = {
      {"barcode_data_linear", 4, "Code 128", kDataPage, IDC_BC_NARROW, IDC_BC_NARROW_MILS},
      {"barcode_data_pdf417", 27, "PDF 417", kDataPage, 0, 0},
      {"barcode_data_micropdf", 31, "MICRO", kDataPage, 0, 0},
      {"barcode_data_datamatrix", 29, "DM", kDataPage, IDC_BC_MODULE, IDC_BC_MODULE_MILS},
      {"barcode_human_readable", 0, "123456", kHumanReadablePage, 0, 0},
      {"barcode_options_itf14", 11, "1234567890123", kOptionsPage, 0, 0},
  };
  // The mils expected below are dots × 1000 / this dpi with one decimal, so 4 dots at 300 dpi
  // would read 13.3.
  const int dpi = CLabelSetup().dpiX;
  for (const int language : {kUiEnglish, kUiChineseSimplified}) {
    LanguageScope scope(language);
    const std::string suffix = language == kUiEnglish ? "_en.png" : "_zh.png";
    for (const Picture& p : pictures) {
      SCOPED_TRACE(p.name + suffix);
      auto f = FieldOf(p.symbology, p.data);
      // Text is turned on only for symbology 0, the human-readable picture, with start and stop
      // shown so that page's rows appear.
      f->showHr = p.symbology == 0 ? 1 : 0;
      f->textShowsStartStop = 1;
      Edit(*f, [&](HWND sheet) {
        HWND page = ShowPage(sheet, p.page);
        if (p.widthInMilsId != 0) {
          // The width chosen in dots, and in thousandths of an inch with one
          // decimal, each with its unit in the interface's language.
          const int dots = p.widthInMilsId == IDC_BC_NARROW_MILS ? f->narrowBar : f->moduleSize2D;
          const std::string count = std::to_string(dots);
          std::u16string chosen(count.begin(), count.end());
          chosen += language == kUiEnglish ? u" dots" : u" \u70B9";  // 点
          EXPECT_EQ(WideText(page, p.widthInDotsId), chosen);
          char number[32];
          std::snprintf(number, sizeof number, "%.1f", dots * 1000.0 / dpi);
          std::u16string expected(number, number + std::strlen(number));
          expected += language == kUiEnglish ? u" mils" : u" \u5BC6\u8033";  // 密耳
          EXPECT_EQ(WideText(page, p.widthInMilsId), expected);
        }
        EXPECT_TRUE(uitest::SaveWindowPng(sheet, PicturePath(std::string(p.name) + suffix)));
        ::SendMessageW(sheet, WM_COMMAND, IDCANCEL, 0);
      });
    }
    auto f = FieldOf(4, "1000");
    // Rollover is on so that the picture shows the dialog with its limit and reset edits enabled.
    f->rollover = 1;
    SheetRun run;
    run.nested = [&](HWND window) {
      EXPECT_TRUE(uitest::SaveWindowPng(window, PicturePath("barcode_rollover" + suffix)));
      ::EndDialog(window, IDCANCEL);
    };
    Edit(*f, [](HWND sheet) {
      Press(ShowPage(sheet, kDataPage), IDC_BC_ROLLOVER);
      ::SendMessageW(sheet, WM_COMMAND, IDCANCEL, 0);
    }, &run);
  }
}

}  // namespace
