// The image sheet driven as a person would: a picture chosen through the
// file dialog (made by ImageMagick, read by the image library's codecs),
// the field's size after OK as a table, rotation and resize options on an
// existing picture, the Options page's adjustments and their bounds, the
// one-bit and prompted cases, the design view's commands, an untouched OK
// leaving random image fields' records unchanged, and pictures of both
// pages in English and Chinese.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "datasource/ui/panel/panel_ids.h"
#include "dialogs/image/image_ids.h"
#include "dialogs/image/image_sheet.h"
#include "dialogs/setup/field_sheet_run.h"
#include "document/core/rvo_doc.h"
#include "document/view/field_sheets.h"
#include "fields/geometry/field_geometry.h"
#include "fields/model/field_kinds.h"
#include "platform/comdlg/comdlg_ids.rh"
#include "tests/ui/dialog_script.h"
#include "tests/dialogs/dialogs_test_support.h"
#include "tests/dialogs/image_sheet_support.h"
#include "tests/document/view_session.h"

namespace {

using apptest::DialogScript;
using apptest::LanguageScope;
using namespace dialogstest;
using namespace imagesheettest;

// Data source type codes as SetDataSourceType takes them and dataSourceType holds them; the round
// trip also uses 0 for a picture kept with the layout.
constexpr int kLinkFile = 1, kPrompt = 2, kExpression = 7;

// The data source panel is found as the child one id past IDC_IMG_PANEL_PLACE; the tests reach its
// type box, path box and Browse button through it.
HWND Panel(HWND page) { return ::GetDlgItem(page, IDC_IMG_PANEL_PLACE + 1); }

// Returns the item data of the selected combo entry, not its index, or -1 when nothing is selected
// (CB_GETCURSEL then gives a negative value), so a test can compare the entry with a data source
// code.
int ChosenData(HWND dialog, int id) {
  const LRESULT index = ::SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0);
  return index < 0 ? -1 : static_cast<int>(::SendDlgItemMessageA(dialog, id, CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}

// What ImageMagick's identify says of a picture file.
std::string Identify(const char* format, const std::string& path) {
  // The format goes to identify as is, so "%z" prints only the depth with no newline, and the
  // result can be compared whole, for example with "8".
  const std::string command = std::string("identify -format '") + format + "' '" + path + "'";
  std::string out;
  // If the pipe cannot be opened the result stays empty, so the expectation fails rather than the
  // test stopping.
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    ::pclose(pipe);
  }
  return out;
}

// True only when the control exists and is enabled; a missing control reads as disabled.
bool Enabled(HWND dialog, int id) { return ::IsWindowEnabled(::GetDlgItem(dialog, id)) != FALSE; }

// Each test starts with a new shell app, an empty message recorder and a document whose label is
// 4000 x 2500 mils at 200 dpi, so one picture pixel is 5 mils: 300 x 100 pixels make 1500 x 500.
class ImageSheet : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps the pictures of parallel test runs apart; TearDown removes the folder.
    folder_ = std::filesystem::temp_directory_path() / ("tav-image-sheet-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    doc.labelSetup.dpiX = doc.labelSetup.dpiY = 200;
    doc.labelSetup.labelWidth = 4000;
    doc.labelSetup.labelHeight = 2500;
  }
  void TearDown() override {
    // Frees the temporary window wrappers made while the sheet ran, so none outlive the test.
    CWnd::DeleteTempMap();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  // A picture made by ImageMagick: a colour gradient with a white box, or
  // (bilevel) black and white halves in a one-bit BMP.
  std::string Picture(const std::string& name, int w, int h, bool bilevel = false) {
    const std::string path = (folder_ / name).string();
    // Right and bottom ends of the black rectangle: for 64 x 40 it reaches 32,40, so the left half
    // is black.
    const std::string half = std::to_string(w / 2) + "," + std::to_string(h);
    // The white box runs from an eighth to a third of each side; for 300 x 100 that is 37,12 to
    // 100,33.
    const std::string box = std::to_string(w / 8) + "," + std::to_string(h / 8) + " " + std::to_string(w / 3) + "," +
                            std::to_string(h / 3);
    if (bilevel) DrawPicture(path, w, h, "xc:white -fill black -draw 'rectangle 0,0 " + half + "' -type bilevel");
    else DrawPicture(path, w, h, "gradient:'#e03020'-'#2040e0' -fill white -draw 'rectangle " + box + "' -depth 8");
    return path;
  }
  // Adds a linked-file field named Image_4 at 500,400 with the given size; the document owns it
  // and the returned pointer stays valid until the field is popped from the list.
  CImageField* Existing(const std::string& path, SIZE size) {
    auto f = std::make_unique<CImageField>();
    f->name = "Image_4";
    f->SetDataSourceType(kLinkFile, 0);
    f->useFolder = 0;
    f->fileName = path.c_str();
    f->offset = {500, 400};
    f->width = size.cx;
    f->height = size.cy;
    CImageField* raw = f.get();
    doc.fieldList.push_back(std::move(f));
    return raw;
  }
  // The sheet edits the field in place; tests that make a new field call RunImageSetupSheet
  // themselves with a null pointer and take ownership of what it returns.
  int Run(CField* field) {
    CField* edited = field;
    return RunImageSetupSheet(&doc.labelSetup, &edited, doc.fieldList, nullptr);
  }
  // Browse..., the file dialog given the path, OK.
  static void PickFile(DialogScript& script, HWND page, const std::string& path) {
    // The step for the file dialog is queued before Browse is pressed, since that dialog runs as
    // soon as Browse is pressed.
    script.Then([path](HWND files) {
      ::SetDlgItemTextA(files, edt1, path.c_str());
      Press(files, IDOK);
    });
    Press(Panel(page), IDC_DS_BROWSE);
    // Lets the panel finish handling the chosen file before the caller reads the picture's
    // information.
    uitest::RunUntilIdle();
  }

  // The recorder collects any message box the sheet shows; most tests end by expecting it to be
  // empty.
  viewtest::ShellApp app;
  MessageRecorder messages;
  CRvoDoc doc;
  std::filesystem::path folder_;
};

TEST_F(ImageSheet, ANewPictureTakesItsSizeOrFitsTheLabel) {
  struct Case {
    const char* why;
    int pixelsW, pixelsH;
    SIZE expected;  // mils at 200 dpi on a 4000 x 2500 label
  };
  // At 5 mils a pixel: 300 x 100 gives 1500 x 500 and fits; 1200 x 600 would be 6000 x 3000, so
  // width 4000 and height 4000 * 600 / 1200 = 2000; 250 x 1000 would be 1250 x 5000, so height
  // 2500 and width 2500 * 250 / 1000 = 625.
  const Case cases[] = {
      {"smaller than the label: its own size", 300, 100, {1500, 500}},
      {"wider than the label: as wide as the label, its shape kept", 1200, 600, {4000, 2000}},
      {"taller than the label: as tall as the label", 250, 1000, {625, 2500}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Each case writes over the same file, so the sheet always reads the current case's picture.
    const std::string path = Picture("new.png", c.pixelsW, c.pixelsH);
    std::string info;
    int type = -1;
    DialogScript script;
    script.Then([&](HWND sheet) {
      HWND page = CurrentPage(sheet);
      // Read before the file is chosen: the type a new field starts with.
      type = ChosenData(Panel(page), IDC_DS_TYPE);
      PickFile(script, page, path);
      info = Text(page, IDC_IMG_INFO);
      Press(sheet, IDOK);
    });
    // A null field asks the sheet to make one; it is returned through the same pointer.
    CField* made = nullptr;
    ASSERT_EQ(RunImageSetupSheet(&doc.labelSetup, &made, doc.fieldList, nullptr), 1);
    std::unique_ptr<CField> owned(made);
    EXPECT_EQ(script.captions.at(0), "Image Setup");
    EXPECT_EQ(type, kLinkFile) << "a new picture is a linked file";
    auto* image = dynamic_cast<CImageField*>(made);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(std::string(image->fileName.GetData()), path);
    EXPECT_EQ(image->dataSourceType, kLinkFile);
    EXPECT_EQ(image->width, c.expected.cx);
    EXPECT_EQ(image->height, c.expected.cy);
    // The document holds no fields here, so the new one is numbered 1.
    EXPECT_STREQ(image->name.GetData(), "Image_1");
    const std::string pixels = " " + std::to_string(c.pixelsW) + " x " + std::to_string(c.pixelsH) + " pixel";
    // rfind at position 0 checks that the note begins with the pixel size, leading space included.
    EXPECT_EQ(info.rfind(pixels, 0), 0u) << info;
    // A PNG states the depth of one sample (8 here, as ImageMagick tells);
    // the size is the file's.
    EXPECT_EQ(Identify("%z", path), "8");
    EXPECT_NE(info.find(" 256 colors(8 bit)"), std::string::npos) << info;
    char size[64];
    // The size is shown in kilobytes of 1024 bytes with two decimals, so a 2048-byte file gives "
    // File size: 2.00 kb".
    std::snprintf(size, sizeof size, " File size: %.2f kb", std::filesystem::file_size(path) / 1024.0);
    EXPECT_NE(info.find(size), std::string::npos) << info;
  }
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ImageSheet, APromptedPictureIs750By520AndShowsNoPreview) {
  DialogScript script;
  bool previewShown = true, brightnessEnabled = true;
  script.Then([&](HWND sheet) {
    HWND page = CurrentPage(sheet);
    ChooseItem(Panel(page), IDC_DS_TYPE, kPrompt);
    previewShown = Shown(page, IDC_IMG_PREVIEW);
    HWND options = ShowPage(sheet, 1);
    // Either an enabled brightness box or a shown preview on the Options page makes this true;
    // both must be off.
    brightnessEnabled = Enabled(options, IDC_IMG_BRIGHTNESS) || Shown(options, IDC_IMG_PREVIEW);
    Press(sheet, IDOK);
  });
  CField* made = nullptr;
  ASSERT_EQ(RunImageSetupSheet(&doc.labelSetup, &made, doc.fieldList, nullptr), 1);
  std::unique_ptr<CField> owned(made);
  EXPECT_FALSE(previewShown);
  EXPECT_FALSE(brightnessEnabled) << "the colour controls are off for a prompted picture";
  EXPECT_EQ(made->dataSourceType, kPrompt);
  // A prompted field has no picture to measure, yet OK is taken and it gets this fixed size.
  EXPECT_EQ(made->width, 750);
  EXPECT_EQ(made->height, 520);
}

TEST_F(ImageSheet, ATypedPathShowsThePictureAndIsTaken) {
  const std::string path = Picture("typed.png", 200, 100);
  std::string info;
  DialogScript script;
  script.Then([&](HWND sheet) {
    HWND panel = Panel(CurrentPage(sheet));
    HWND combo = ::GetDlgItem(panel, IDC_DS_PATH);
    ::SetWindowTextA(combo, path.c_str());
    ::SendMessageA(panel, WM_COMMAND, MAKEWPARAM(IDC_DS_PATH, CBN_EDITCHANGE), reinterpret_cast<LPARAM>(combo));
    // The information is read after the hand-sent notification, so it shows the typed file.
    info = Text(CurrentPage(sheet), IDC_IMG_INFO);
    Press(sheet, IDOK);
    // If OK was refused the sheet is cancelled so the run returns, and the assertion below reports
    // it.
    if (::IsWindowVisible(sheet)) Press(sheet, IDCANCEL);
  });
  CField* made = nullptr;
  ASSERT_EQ(RunImageSetupSheet(&doc.labelSetup, &made, doc.fieldList, nullptr), 1);
  std::unique_ptr<CField> owned(made);
  EXPECT_EQ(info.rfind(" 200 x 100 pixel", 0), 0u) << info;
  EXPECT_EQ(std::string(static_cast<CImageField*>(made)->fileName.GetData()), path);
  // 200 pixels at 5 mils each.
  EXPECT_EQ(made->width, 1000);
}

// The path box holds the field's file as a list entry, selected. Typing a
// path over it, or choosing the entry again after typing: the preview and
// the stored name follow whatever the user did last.
TEST_F(ImageSheet, TheLastTypedOrChosenPathWins) {
  const std::string listed = Picture("listed.png", 120, 60);
  // The space in the name makes the typed path carry a space.
  const std::string typed = Picture("typed over.png", 90, 150);
  struct Case {
    const char* why;
    bool chooseListedAfterwards;
    // Refers to listed or typed, which outlive the cases.
    const std::string& expected;
    const char* info;
  };
  const Case cases[] = {
      {"typed over the selected entry", false, typed, " 90 x 150 pixel"},
      {"typed, then the entry chosen again", true, listed, " 120 x 60 pixel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Every case adds another field; earlier ones stay in the document.
    CImageField* field = Existing(listed, {1200, 600});
    std::string info;
    DialogScript script;
    script.Then([&](HWND sheet) {
      HWND panel = Panel(CurrentPage(sheet));
      HWND combo = ::GetDlgItem(panel, IDC_DS_PATH);
      // An assertion failing inside the step ends only the step; OK is then never pressed.
      ASSERT_GE(::SendMessageA(combo, CB_GETCURSEL, 0, 0), 0) << "the field's file is the selected entry";
      HWND edit = ::GetWindow(combo, GW_CHILD);
      ASSERT_NE(edit, nullptr);
      // The path is replaced by real clicks and keystrokes in the combo's edit child, so the panel
      // sees user edits rather than a set text.
      uitest::Click(edit);
      uitest::Key(VK_HOME);
      uitest::Key(VK_END, true);
      uitest::TypeText(std::string_view(typed));
      // Entry 0 is the field's own file, listed before any typing.
      if (c.chooseListedAfterwards) Choose(panel, IDC_DS_PATH, 0);
      info = Text(CurrentPage(sheet), IDC_IMG_INFO);
      Press(sheet, IDOK);
      if (::IsWindowVisible(sheet)) Press(sheet, IDCANCEL);
    });
    ASSERT_EQ(Run(field), 1);
    EXPECT_EQ(info.rfind(c.info, 0), 0u) << info;
    EXPECT_EQ(std::string(field->fileName.GetData()), c.expected);
  }
}

// With no picture OK does nothing visible; the test cancels, so the run returns 0 and no field is
// made.
TEST_F(ImageSheet, OkWithoutAPictureKeepsTheSheetOpen) {
  bool stillOpen = false;
  DialogScript script;
  script.Then([&](HWND sheet) {
    Press(sheet, IDOK);
    stillOpen = ::IsWindow(sheet) && ::IsWindowVisible(sheet);
    if (stillOpen) Press(sheet, IDCANCEL);
  });
  CField* made = nullptr;
  EXPECT_EQ(RunImageSetupSheet(&doc.labelSetup, &made, doc.fieldList, nullptr), 0);
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(made, nullptr) << "Cancel leaves no field";
  EXPECT_TRUE(messages.shown.empty()) << "the page refuses without a message";
}

TEST_F(ImageSheet, RotationKeepsTheCornerAndWholeDegrees) {
  const std::string path = Picture("turn.png", 300, 100);
  struct Case {
    const char* why;
    int item;           // rotation item chosen, or -1
    const char* typed;  // else this is typed
    int32_t stored;
  };
  const Case cases[] = {
      {"the item 90 with its hyphens", 6, nullptr, 90000},
      {"a typed 12.7 is cut to 12 degrees", -1, "12.7", 12000},
      {"a typed 37.9 is cut to 37", -1, "37.9", 37000},
      {"a typed 90", -1, "90", 90000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    CImageField* field = Existing(path, {1500, 500});
    // The anchor before the turn; after OK it must be the same point.
    const POINT corner = FieldAnchor(*field);
    DialogScript script;
    script.Then([&](HWND sheet) {
      HWND page = CurrentPage(sheet);
      if (c.item >= 0) {
        Choose(page, IDC_IMG_ROTATION, c.item);
      } else {
        // The typed cases set the text and send CBN_EDITCHANGE themselves, as the path test does.
        HWND combo = ::GetDlgItem(page, IDC_IMG_ROTATION);
        ::SetWindowTextA(combo, c.typed);
        ::SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_IMG_ROTATION, CBN_EDITCHANGE), reinterpret_cast<LPARAM>(combo));
      }
      Press(sheet, IDOK);
    });
    ASSERT_EQ(Run(field), 1);
    EXPECT_EQ(field->rotation, c.stored);
    EXPECT_EQ(field->width, 1500) << "a turn alone keeps the size";
    const POINT after = FieldAnchor(*field);
    EXPECT_EQ(after.x, corner.x);
    EXPECT_EQ(after.y, corner.y);
  }
}

TEST_F(ImageSheet, ResizeOptionsOfAnExistingPicture) {
  // At 5 mils a pixel; the field is given 1000 x 1000 so each mode shows a different size.
  const std::string path = Picture("resize.png", 300, 150);  // 1500 x 750 mils
  struct Case {
    const char* why;
    uint8_t from, to;
    SIZE expected;
  };
  // Keep Aspect Ratio fits the 2:1 picture into 1000 x 1000: width 1000 and height 500.
  const Case cases[] = {
      {"Original Size: the picture's own size", kPictureKeepAspect, kPictureOriginalSize, {1500, 750}},
      {"Any Aspect Ratio keeps the field's size", kPictureKeepAspect, kPictureAnyAspect, {1000, 1000}},
      {"Keep Aspect Ratio fits the picture's shape into the old size", kPictureAnyAspect, kPictureKeepAspect,
       {1000, 500}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    CImageField* field = Existing(path, {1000, 1000});
    // The mode before the sheet opens; the case then switches from it to c.to.
    field->pictureMode = c.from;
    DialogScript script;
    script.Then([&](HWND sheet) {
      ChooseItem(CurrentPage(sheet), IDC_IMG_RESIZE, c.to);
      Press(sheet, IDOK);
    });
    ASSERT_EQ(Run(field), 1);
    EXPECT_EQ(field->pictureMode, c.to);
    EXPECT_EQ(field->width, c.expected.cx);
    EXPECT_EQ(field->height, c.expected.cy);
  }
}

TEST_F(ImageSheet, BrightnessAndContrastStayInTheirBounds) {
  const std::string path = Picture("bounds.png", 120, 80);
  struct Case {
    const char* why;
    const char* brightness;
    const char* contrast;
    std::string brightnessShown, contrastShown;
  };
  // Brightness is kept between -100 and 100, contrast between -100 and 800; the boxes show the
  // bounded value and the field stores the same number.
  const Case cases[] = {
      {"150 and 900 are cut to the upper bounds", "150", "900", "100", "800"},
      {"-500 is cut to -100 in both", "-500", "-500", "-100", "-100"},
      {"values inside are kept as typed", "-35", "420", "-35", "420"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    CImageField* field = Existing(path, {600, 400});
    std::string brightness, contrast;
    DialogScript script;
    script.Then([&](HWND sheet) {
      HWND options = ShowPage(sheet, 1);
      Type(options, IDC_IMG_BRIGHTNESS, c.brightness);
      Type(options, IDC_IMG_CONTRAST, c.contrast);
      brightness = Text(options, IDC_IMG_BRIGHTNESS);
      contrast = Text(options, IDC_IMG_CONTRAST);
      Press(sheet, IDOK);
    });
    ASSERT_EQ(Run(field), 1);
    EXPECT_EQ(brightness, c.brightnessShown);
    EXPECT_EQ(contrast, c.contrastShown);
    EXPECT_EQ(field->picture.lightness, std::stoi(c.brightnessShown));
    EXPECT_EQ(field->picture.contrast, std::stoi(c.contrastShown));
  }
}

TEST_F(ImageSheet, TheSpinnersStepWithinTheBounds) {
  CImageField* field = Existing(Picture("spin.png", 60, 40), {300, 200});
  // One step below the upper bound, so three steps up must stop at 100, not reach 102; contrast
  // likewise goes from -99 to -100.
  field->picture.lightness = 99;
  field->picture.contrast = -99;
  DialogScript script;
  script.Then([&](HWND sheet) {
    HWND options = ShowPage(sheet, 1);
    for (int i = 0; i < 3; ++i) Spin(options, IDC_IMG_BRIGHTNESS_SPIN, true);
    for (int i = 0; i < 3; ++i) Spin(options, IDC_IMG_CONTRAST_SPIN, false);
    Press(sheet, IDOK);
  });
  ASSERT_EQ(Run(field), 1);
  EXPECT_EQ(field->picture.lightness, 100);
  EXPECT_EQ(field->picture.contrast, -100);
}

TEST_F(ImageSheet, ColourModesDitheringNegativeAndFlags) {
  CImageField* field = Existing(Picture("modes.png", 90, 60), {450, 300});
  // Each flag starts at the value the test expects not to see, so a step that never ran fails.
  bool ditherShownWithBlackWhite = false, ditherShownWithGrey = true, blackWhiteAfterGrey = true;
  DialogScript script;
  script.Then([&](HWND sheet) {
    HWND options = ShowPage(sheet, 1);
    SetCheck(options, IDC_IMG_BLACK_WHITE, true);
    ditherShownWithBlackWhite = Shown(options, IDC_IMG_DITHER);
    // The dither is chosen while black and white is on; it is kept after grayscale hides the box.
    ChooseItem(options, IDC_IMG_DITHER, 3);
    SetCheck(options, IDC_IMG_GRAYSCALE, true);
    blackWhiteAfterGrey = Checked(options, IDC_IMG_BLACK_WHITE);
    ditherShownWithGrey = Shown(options, IDC_IMG_DITHER);
    SetCheck(options, IDC_IMG_NEGATIVE, true);
    SetCheck(options, IDC_IMG_NO_OUTPUT, true);
    SetCheck(options, IDC_IMG_LOCK, true);
    // Mirror is on the first page; ShowPage switches back before choosing item 3.
    ChooseItem(ShowPage(sheet, 0), IDC_IMG_MIRROR, 3);
    Press(sheet, IDOK);
  });
  ASSERT_EQ(Run(field), 1);
  EXPECT_TRUE(ditherShownWithBlackWhite);
  EXPECT_FALSE(blackWhiteAfterGrey) << "grayscale clears black and white";
  EXPECT_FALSE(ditherShownWithGrey);
  // Grayscale was checked last and is stored as 2; the dither chosen before stays 3 though its box
  // is hidden.
  EXPECT_EQ(field->picture.pictureOption, 2);
  EXPECT_EQ(field->picture.ditherMethod, 3);
  EXPECT_EQ(field->picture.invert, 1);
  EXPECT_EQ(field->picture.mirror, 3);
  EXPECT_EQ(field->doNotPrint, 1);
  EXPECT_EQ(field->lockPosition, 1);
}

TEST_F(ImageSheet, AOneBitPictureTakesNoColourAdjustments) {
  // A one-bit BMP, with a stored brightness that the disabled controls cannot change.
  CImageField* field = Existing(Picture("mono.bmp", 64, 40, true), {320, 200});
  field->picture.lightness = 20;
  std::string info;
  bool grey = true, brightness = true, contrast = true;
  DialogScript script;
  script.Then([&](HWND sheet) {
    HWND options = ShowPage(sheet, 1);
    info = Text(options, IDC_IMG_INFO);
    grey = Enabled(options, IDC_IMG_GRAYSCALE);
    brightness = Enabled(options, IDC_IMG_BRIGHTNESS);
    contrast = Enabled(options, IDC_IMG_CONTRAST_SPIN);
    Press(sheet, IDOK);
  });
  ASSERT_EQ(Run(field), 1);
  // A one-bit picture is described as two colours.
  EXPECT_NE(info.find("2 colors(1 bit)"), std::string::npos) << info;
  EXPECT_FALSE(grey);
  EXPECT_FALSE(brightness);
  EXPECT_FALSE(contrast);
  EXPECT_EQ(field->picture.lightness, 20) << "kept as stored";
}

TEST_F(ImageSheet, AnEmptyNameGivesBackTheOldOne) {
  CImageField* field = Existing(Picture("name.png", 60, 40), {300, 200});
  DialogScript script;
  script.Then([](HWND sheet) {
    // An empty name typed on the Options page, then OK from the first page; the field keeps
    // Image_4.
    Type(ShowPage(sheet, 1), IDC_IMG_NAME, "");
    ShowPage(sheet, 0);
    Press(sheet, IDOK);
  });
  ASSERT_EQ(Run(field), 1);
  EXPECT_STREQ(field->name.GetData(), "Image_4");
  DialogScript rename;
  rename.Then([](HWND sheet) {
    Type(ShowPage(sheet, 1), IDC_IMG_NAME, "Logo");
    Press(sheet, IDOK);
  });
  ASSERT_EQ(Run(field), 1);
  EXPECT_STREQ(field->name.GetData(), "Logo");
}

// Runs the round trip once for each unit set that TAV_ROUND_TRIP_UNITS provides as parameter.
class ImageSheetRoundTrip : public ImageSheet, public ::testing::WithParamInterface<RoundTripUnit> {};

TEST_P(ImageSheetRoundTrip, AnUntouchedOkLeavesRandomImagesAsTheyWere) {
  const std::string pictures[] = {Picture("a.png", 80, 50), Picture("b.bmp", 40, 40, true), Picture("c.jpg", 50, 90)};
  // The seed depends on the unit, so each run draws its own fields, reproducibly.
  std::mt19937 rng(4711 + GetParam());
  // Inclusive bounds: any(0, 2) picks one of the three pictures.
  auto any = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  // The label's default units follow the parameter, so the sheet shows its numbers in that unit.
  doc.labelSetup.DefaultUnits = static_cast<uint8_t>(GetParam());
  for (int i = 0; i < kRoundTripFields; ++i) {
    // Sizes stay within the 4000 x 2500 label.
    CImageField* field = Existing(pictures[any(0, 2)], {any(50, 3999), any(50, 2499)});
    // Kept with the layout (0), linked, prompted, an expression.
    const int types[] = {0, kLinkFile, kPrompt, kExpression};
    field->SetDataSourceType(static_cast<int16_t>(types[any(0, 3)]), 0);
    if (field->dataSourceType == kPrompt) {
      // As the sheet stores a prompt: UTF-16.
      field->prompt = "Which picture?";
      // The prompt is widened and marked code page 1200, UTF-16, so the stored record already
      // matches what the sheet writes.
      field->prompt.ConvertToWide();
      field->prompt.SetCodePage(1200);
    }
    if (field->dataSourceType == kExpression) field->fileName = "Logo + \".png\"";
    field->offset = {any(0, 3000), any(0, 2000)};
    // Any angle below 360 degrees in thousandths.
    field->SetRotation(any(0, 359999));
    field->pictureMode = static_cast<uint8_t>(any(0, 2));
    field->picture.mirror = static_cast<uint8_t>(any(0, 3));
    field->picture.pictureOption = static_cast<uint8_t>(any(0, 2));
    field->picture.ditherMethod = static_cast<uint8_t>(any(0, 3));
    field->picture.invert = static_cast<uint8_t>(any(0, 1));
    field->picture.lightness = any(-100, 100);
    field->picture.contrast = any(-100, 800);
    field->doNotPrint = static_cast<uint8_t>(any(0, 1));
    field->lockPosition = static_cast<uint8_t>(any(0, 1));
    // Turned about its position, a picture can lie wholly off the label: the
    // designer keeps every field at least partly on it.
    KeepFieldInsideLabel(*field, doc.labelSetup);
    // The whole stored record before the sheet runs; after an OK that changed nothing it must
    // match byte for byte.
    const std::vector<uint8_t> before = RecordBytes(*field);
    const auto offsetBefore = field->offset;
    const SIZE sizeBefore{field->width, field->height};
    DialogScript script;
    // Only both pages are visited before OK, so any change comes from the sheet itself.
    script.Then([](HWND sheet) {
      ShowPage(sheet, 1);
      ShowPage(sheet, 0);
      Press(sheet, IDOK);
    });
    ASSERT_EQ(Run(field), 1) << i;
    const std::vector<uint8_t> after = RecordBytes(*field);
    // Finds the first byte where the records differ, for the failure message.
    size_t at = 0;
    while (at < before.size() && at < after.size() && before[at] == after[at]) ++at;
    ASSERT_EQ(after, before) << "#" << i << " first differs at byte " << at << " of " << before.size() << " type "
                             << field->dataSourceType << ", at " << offsetBefore.x << "," << offsetBefore.y << " size "
                             << sizeBefore.cx << "x" << sizeBefore.cy << " turned " << field->rotation << " is now at "
                             << field->offset.x << "," << field->offset.y << " size " << field->width << "x" << field->height;
    // Each field is removed after its run, so the next is edited with no earlier fields in the
    // document.
    doc.fieldList.pop_back();
    // Temporary window wrappers are freed between runs, as in TearDown.
    CWnd::DeleteTempMap();
  }
  EXPECT_TRUE(messages.shown.empty());
}
TAV_ROUND_TRIP_UNITS(ImageSheetRoundTrip);

TEST_F(ImageSheet, PicturesInEnglishAndChinese) {
  const std::string path = Picture("shown.png", 300, 200);
  for (const dialogstest::PictureLanguage& shot : dialogstest::kPictureLanguages) {
    const int language = shot.language;
    const std::string suffix = shot.suffix;
    // The interface language holds until the scope ends with each pass of the loop.
    LanguageScope scope(language);
    CImageField* field = Existing(path, {1500, 1000});
    field->picture.pictureOption = 1;
    DialogScript script;
    script.Then([&](HWND sheet) {
      uitest::RunUntilIdle();
      EXPECT_TRUE(uitest::SaveWindowPng(sheet, PicturePath(std::string("image_settings_") + suffix + ".png")));
      // The picture's information in the interface's language: its pixels,
      // its colours (an 8-bit PNG) and its file's size.
      char size[32];
      std::snprintf(size, sizeof size, "%.2f", std::filesystem::file_size(path) / 1024.0);
      // The formatted size holds only ASCII digits and a point, so it widens character by
      // character.
      const std::u16string kb(size, size + std::strlen(size));
      // The note's lines end in CRLF; the English note ends in kb, the Chinese one in KB.
      const std::u16string expected =
          language == kUiEnglish
              ? u" 300 x 200 pixel\r\n 256 colors(8 bit)\r\n File size: " + kb + u" kb"
              : u" 300 x 200 \u50CF\u7D20\r\n 256 \u8272 (8 \u4F4D)\r\n \u6587\u4EF6\u5927\u5C0F: " + kb + u" KB";
      EXPECT_EQ(WideText(CurrentPage(sheet), IDC_IMG_INFO), expected);
      // The note's light background, below its last line.
      RECT note{};
      HWND info = ::GetDlgItem(CurrentPage(sheet), IDC_IMG_INFO);
      ::GetClientRect(info, &note);
      // A point 4 pixels from the right and 3 from the bottom of the note's client area, below its
      // last line of text.
      EXPECT_EQ(uitest::ClientPixel(info, note.right - 4, note.bottom - 3), static_cast<COLORREF>(0xFFE9E9));
      ShowPage(sheet, 1);
      EXPECT_TRUE(uitest::SaveWindowPng(sheet, PicturePath(std::string("image_options_") + suffix + ".png")));
      Press(sheet, IDCANCEL);
    });
    // The step cancels, so each run returns 0 and the field is left unchanged.
    EXPECT_EQ(Run(field), 0);
  }
}

// Add Image: the sheet makes the field, the next click places it; double
// click (with undo) and Properties open the sheet on it.
TEST_F(ImageSheet, TheDesignViewOpensTheSheet) {
  const std::string path = Picture("view.png", 200, 100);
  // Only the image sheet's runner is set; it is cleared once the session has ended.
  const FieldSheetRunners runners{.runImageSetupSheet = &RunImageSetupSheet};
  SetFieldSheetRunners(&runners);
  {
    // The session lives inside the braces, so it is gone before the runners are reset.
    viewtest::Session s(4000, 2500);
    s.doc->labelSetup.dpiX = s.doc->labelSetup.dpiY = 200;
    EXPECT_TRUE(CommandEnabled(s.view, viewcmd::kAddImage));
    DialogScript cancel;
    cancel.Then([](HWND sheet) { Press(sheet, IDCANCEL); });
    // A cancelled Add Image leaves the document without fields.
    s.Command(viewcmd::kAddImage);
    EXPECT_TRUE(s.doc->fieldList.empty());
    DialogScript ok;
    ok.Then([&](HWND sheet) {
      PickFile(ok, CurrentPage(sheet), path);
      Press(sheet, IDOK);
    });
    s.Command(viewcmd::kAddImage);
    // After OK the field exists only in the view: it goes into the document at the next click.
    EXPECT_EQ(s.view->EditMode(), kModePlaceImage);
    uitest::Click(s.hwnd(), s.Px(1000, 800));
    uitest::RunUntilIdle();
    ASSERT_EQ(s.doc->fieldList.size(), 1u);
    auto* placed = dynamic_cast<CImageField*>(s.doc->fieldList[0].get());
    ASSERT_NE(placed, nullptr);
    // 200 x 100 pixels at 5 mils each.
    EXPECT_EQ(placed->width, 1000);
    EXPECT_EQ(placed->height, 500);
    DialogScript edit;
    edit.Then([](HWND sheet) {
      ChooseItem(CurrentPage(sheet), IDC_IMG_MIRROR, 1);
      Press(sheet, IDOK);
    });
    // The double click opens the sheet on the placed field; its mirror change is then undone.
    uitest::DoubleClick(s.hwnd(), s.Body(placed));
    uitest::RunUntilIdle();
    EXPECT_EQ(placed->picture.mirror, 1);
    s.Command(viewcmd::kEditUndo);
    // After the undo the field is read from the list again, not through placed.
    auto* restored = static_cast<CImageField*>(s.doc->fieldList[0].get());
    EXPECT_EQ(restored->picture.mirror, 0);
    // Properties on the selected picture: the same sheet.
    uitest::Click(s.hwnd(), s.Body(restored));
    uitest::RunUntilIdle();
    EXPECT_TRUE(CommandEnabled(s.view, viewcmd::kProperties));
    DialogScript properties;
    properties.Then([](HWND sheet) {
      ChooseItem(CurrentPage(sheet), IDC_IMG_MIRROR, 2);
      Press(sheet, IDOK);
    });
    s.Command(viewcmd::kProperties);
    uitest::RunUntilIdle();
    // A single caption means the sheet opened once for Properties.
    EXPECT_EQ(properties.captions.size(), 1u);
    EXPECT_EQ(static_cast<CImageField*>(s.doc->fieldList[0].get())->picture.mirror, 2);
  }
  SetFieldSheetRunners(nullptr);
}

}  // namespace
