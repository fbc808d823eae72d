// Every dialog of the designer at 100 %, in English and in Chinese, as a new
// user meets it: every template compiled into the program shown with the
// skin its dialogs have (its texts translated), and the field sheets and
// shape dialogs run as the designer runs them (their own set-up, every page,
// the data-source panel each data page hosts, with each source it offers),
// the print dialog and the data-source dialogs with a user's contents.
// For every visible control: its text fits it as the control draws it, no
// two controls stand over one another (group boxes and the tab strip frame
// others), and Tab goes down the dialog, left to right along a row, a column
// at a time; every dialog is wide enough for its title bar's text.
// Pictures: pictures/program/dialog_fit/<template or sheet>_<language>.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/frame/frame_ids.h"
#include "cups_server.h"
#include "designer_fixture.h"
#include "dialog_fit.h"
#include "dialog_templates.h"
#include "dialogs/barcode/barcode_runner.h"
#include "dialogs/image/image_sheet.h"
#include "dialogs/paragraph/paragraph_sheet.h"
#include "dialogs/shapes/shape_runners.h"
#include "dialogs/text/text_sheet.h"
#include "datasource/ui/panel/panel_ids.h"
#include "datasource/ui/records/record_select_dlg.h"
#include "datasource/ui/select_source/odbc_ini.h"
#include "datasource/ui/select_source/password_prompt.h"
#include "datasource/ui/select_source/select_data_source_dlg.h"
#include "datasource/ui/select_source/select_source_ids.h"
#include "print/print_ids.h"
#include "tests/datasource/odbc_environment.h"
#include "tests/datasource/ui/db_field_setup.h"
#include "document/core/rvo_doc.h"
#include "fields/model/field_kinds.h"
#include "tests/dialogs/dialogs_test_support.h"
#include "tests/ui/control_overlaps.h"

namespace {

using namespace programtest;
using dialogstest::Choose;
using dialogstest::SetCheck;
using dialogstest::ShowPage;

// Templates whose controls the designer moves, hides or fills when it opens
// them: they are checked for overlaps and tab order as it runs them (below),
// and as templates only for their texts.
const std::map<std::string, std::string>& LaidOutWhenOpened() {
  static const std::map<std::string, std::string> kLaidOut = {
      {"112", "the message box places its buttons by the text it shows"},
      {"IDD_TEXT_FONT_PAGE", "text sheet"},
      {"IDD_TEXT_OPTIONS_PAGE", "text sheet"},
      {"IDD_PARA_FONT_PAGE", "paragraph sheet"},
      {"IDD_PARA_FORMAT_PAGE", "paragraph sheet"},
      {"IDD_PARA_OPTIONS_PAGE", "paragraph sheet"},
      {"IDD_BARCODE_DATA_PAGE", "barcode sheet"},
      {"IDD_HUMAN_READABLE_PAGE", "barcode sheet"},
      {"IDD_BARCODE_OPTIONS_PAGE", "barcode sheet"},
      {"IDD_IMAGE_PAGE", "image sheet"},
      {"IDD_IMAGE_OPTIONS_PAGE", "image sheet"},
      {"IDD_DATA_SOURCE_PANEL", "every data page hosts it and shows one source's controls"},
      {"IDD_ELLIPSE_DIALOG", "ellipse dialog"},
      {"IDD_BOX_DIALOG", "box dialog"},
      {"IDD_LINE_DIALOG", "line dialog"},
      {"IDD_BORDER_SETUP", "border dialog"},
  };
  return kLaidOut;
}

struct Language {
  int profileValue;
  const char* name;
};

class DialogFit : public DesignerTest, public ::testing::WithParamInterface<Language> {
 protected:
  void SetUp() override {
    WriteProfile("[Config]\nbFirstTimeRun=0\nAppLanguage=" + std::to_string(GetParam().profileValue) + "\n");
    ASSERT_TRUE(StartProgram({}));
  }

  // The three checks on a shown dialog (the text check alone on a template
  // the designer lays out when it opens it), and its picture.
  void Check(HWND window, const std::string& name, bool textsOnly = false) {
    SCOPED_TRACE(name);
    uitest::RunUntilIdle();
    ++dialogs_;
    EXPECT_EQ(ClippedTexts(window, &controls_), std::vector<std::string>{}) << "texts that do not fit";
    if (!(::GetWindowLongW(window, GWL_STYLE) & WS_CHILD)) EXPECT_EQ(ClippedCaption(window), "");
    if (textsOnly) return SavePicture(window, name);
    EXPECT_EQ(dialogstest::OverlappingControls(window), std::vector<std::string>{}) << "controls over one another";
    EXPECT_EQ(TabStepsBack(window), std::vector<std::string>{}) << "Tab steps against the layout";
    SavePicture(window, name);
  }

  void SavePicture(HWND window, const std::string& name) {
    const std::string folder = PicturePath("dialog_fit");
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(uitest::SaveWindowPng(window, folder + "/" + name + "_" + GetParam().name + ".png"));
  }

  void Report(const char* what) const {
    std::printf("%s, %s: %d dialogs, %d visible controls\n", what, GetParam().name, dialogs_, controls_);
  }

  int dialogs_ = 0;
  int controls_ = 0;
};

// Two suites, each a test entry of its own that runs beside the other.
class DialogFitTemplates : public DialogFit {};
class DialogFitAsRun : public DialogFit {};

TEST_P(DialogFitTemplates, EveryTemplateFitsItsTextsAndReadsDownwards) {
  const std::vector<DialogTemplateRef> templates = DialogTemplates();
  const std::map<int, std::string> names = TemplateNamesById();
  EXPECT_EQ(templates.size(), names.size()) << "every template has its name";
  for (const DialogTemplateRef& t : templates) {
    const std::string name = names.count(t.id) ? names.at(t.id) : std::to_string(t.id);
    int seen = 0;
    act = [&](const ShownDialog& d) {
      ++seen;
      Check(d.window, name, LaidOutWhenOpened().count(name) != 0);
      ::EndDialog(d.window, IDCANCEL);
    };
    ShowTemplate(t, MainWindow());
    Pump();
    EXPECT_EQ(seen, 1) << name << " was shown";
  }
  act = nullptr;
  Report("templates");
}

struct Opening {
  const char* name;
  std::function<std::unique_ptr<CField>()> make;
  std::function<int(CRvoDoc*, CField**)> run;
};

const std::vector<Opening>& Openings() {
  static const std::vector<Opening> openings = {
      {"text_sheet", [] { return std::unique_ptr<CField>(new CTextField); },
       [](CRvoDoc* d, CField** f) { return RunTextSetupSheet(&d->labelSetup, f, d->fieldList, nullptr); }},
      {"paragraph_sheet", [] { return std::unique_ptr<CField>(new CParagraphField); },
       [](CRvoDoc* d, CField** f) { return RunParagraphSetupSheet(&d->labelSetup, f, d->fieldList, nullptr); }},
      {"barcode_sheet",
       [] {
         auto field = std::make_unique<CBarcodeField>(300);
         field->symbology = 4;
         field->data = "ABC";
         return std::unique_ptr<CField>(std::move(field));
       },
       [](CRvoDoc* d, CField** f) { return RunBarcodeSetupSheet(&d->labelSetup, f, 0, d->fieldList, nullptr); }},
      {"image_sheet", [] { return std::unique_ptr<CField>(new CImageField); },
       [](CRvoDoc* d, CField** f) { return RunImageSetupSheet(&d->labelSetup, f, d->fieldList, nullptr); }},
      {"ellipse_dialog", [] { return std::unique_ptr<CField>(new CEllipseField); },
       [](CRvoDoc* d, CField** f) { return RunEllipseDialog(*f, d, nullptr); }},
      {"box_dialog", [] { return std::unique_ptr<CField>(new CBoxField); },
       [](CRvoDoc* d, CField** f) { return RunBoxDialog(*f, d, nullptr); }},
      {"line_dialog", [] { return std::unique_ptr<CField>(new CLineField); },
       [](CRvoDoc* d, CField** f) { return RunLineDialog(*f, d, nullptr); }},
      {"border_dialog", [] { return std::unique_ptr<CField>(); },
       [](CRvoDoc* d, CField**) { return RunBorderDialog(d->labelSetup); }},
  };
  return openings;
}

// The data-source panel a data page hosts, or null.
HWND PanelOf(HWND page) {
  for (HWND c = ::GetWindow(page, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
    if (fit::IsHostedDialog(c) && ::GetDlgItem(c, IDC_DS_TYPE)) return c;
  return nullptr;
}

TEST_P(DialogFitAsRun, TheSheetsAndShapeDialogsAsTheDesignerRunsThem) {
  CRvoDoc* doc = NewLayout();
  ASSERT_NE(doc, nullptr);
  for (const Opening& opening : Openings()) {
    std::unique_ptr<CField> field = opening.make();
    if (field) field->offset = {500, 400};
    int seen = 0;
    act = [&](const ShownDialog& d) {
      ++seen;
      const auto tabs = reinterpret_cast<HWND>(::SendMessageW(d.window, PSM_GETTABCONTROL, 0, 0));
      const int pages = tabs ? static_cast<int>(::SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0)) : 0;
      if (pages == 0) Check(d.window, opening.name);
      for (int page = 0; page < pages; ++page) {
        const std::string name = std::string(opening.name) + "_page" + std::to_string(page + 1);
        const HWND panel = PanelOf(ShowPage(d.window, page));
        if (!panel) {
          Check(d.window, name);
          continue;
        }
        // A data page: with each source it offers, and the database's
        // linked key ticked.
        const auto sources = static_cast<int>(::SendDlgItemMessageW(panel, IDC_DS_TYPE, CB_GETCOUNT, 0, 0));
        for (int source = 0; source < sources; ++source) {
          Choose(panel, IDC_DS_TYPE, source);
          const std::string sourceName = name + "_source" + std::to_string(source + 1);
          Check(d.window, sourceName);
          if (::SendDlgItemMessageW(panel, IDC_DS_TYPE, CB_GETITEMDATA, static_cast<WPARAM>(source), 0) ==
              static_cast<int>(DataSourceType::kDatabase)) {
            SetCheck(panel, IDC_DS_DB_LINKED_KEY, true);
            Check(d.window, sourceName + "_linked_key");
          }
        }
      }
      Press(d, IDCANCEL);
    };
    CField* edited = field.get();
    opening.run(doc, &edited);
    Pump();
    EXPECT_EQ(seen, 1) << opening.name << " was shown";
  }
  act = nullptr;
  Report("sheets and shape dialogs");
}

// The print dialogs and the data-source dialogs with the contents a user's
// layout, printers and sources give them: the layout's printer dialog and
// the list of the print server's printers; the print dialog with a row for
// each field asked for when printing (long prompts); Select Data Source
// listing the user's sources (one with a long name), Add Data Source on its
// first driver with that driver's keys, record select on a table whose
// columns have long names, and the password prompt with a refusal's reason.
// Each as the program makes it, its title bar's text included.
TEST_P(DialogFitAsRun, ThePrintAndDataSourceDialogsWithTheirContents) {
  // A layout for a printer of the tests' print server, whose queues the
  // printer list shows: Layout > "Set Target DPI or Printer...", then
  // "Select A Printer...".
  ASSERT_FALSE(cups_test::ServerFolder().empty());
  {
    CRvoDoc* printing = NewLayout();
    ASSERT_NE(printing, nullptr);
    printing->labelSetup.lastPrinter = "zpl";
    int shown = 0;
    act = [&](const ShownDialog& d) {
      switch (++shown) {
        case 1:
          Check(d.window, "target_dpi_printer");
          Press(d, IDC_DPI_SELECT_PRINTER);
          Press(d, IDCANCEL);
          return;
        case 2:
          Check(d.window, "choose_printer");
          Press(d, IDCANCEL);
          return;
        default:
          ADD_FAILURE() << d.caption;
          Press(d, IDCANCEL);
      }
    };
    ::SendMessageW(MainWindow(), WM_COMMAND, ID_SET_TARGET_DPI, 0);
    Pump();
    EXPECT_EQ(shown, 2) << "the printer's dialog, then the printer list";
  }
  // A user's data source with a long name.
  static constexpr const char* kSource = "Warehouse shipping labels 2nd fl";
  odbc_test::SetUpOdbcSources();
  CRvoDoc* doc = NewLayout();
  ASSERT_NE(doc, nullptr);
  doc->labelSetup.lastPrinter = "";
  for (const char* prompt : {"Serial number of the carton", "Batch, as printed on the delivery note"}) {
    auto text = std::make_unique<CTextField>();
    text->name = prompt;
    text->prompt = prompt;
    text->data = "0";
    text->dataSourceType = static_cast<int16_t>(DataSourceType::kPromptBeforePrint);
    text->offset = {200, static_cast<int>(300 + 400 * doc->fieldList.size())};
    text->width = 1500;
    text->height = 300;
    doc->fieldList.push_back(std::move(text));
  }
  int seen = 0;
  act = [&](const ShownDialog& d) {
    ++seen;
    Check(d.window, "print_dialog_prompts");
    Press(d, IDCANCEL);
  };
  ::SendMessageW(MainWindow(), WM_COMMAND, ID_FILE_PRINT, 0);
  Pump();
  EXPECT_EQ(seen, 1) << "the print dialog was shown";

  std::string error;
  ASSERT_TRUE(WriteUserDataSource(kSource, "TavSQLite3",
                                  {{"Database", odbc_test::SqliteFile()}}, &error))
      << error;
  seen = 0;
  act = [&](const ShownDialog& d) {
    switch (++seen) {
      case 1:
        Check(d.window, "select_data_source");
        Press(d, IDC_SOURCE_ADD);  // Add Data Source, over it
        Press(d, IDCANCEL);
        return;
      case 2:
        Check(d.window, "add_data_source");
        Press(d, IDCANCEL);
        return;
      default:
        ADD_FAILURE() << d.caption;
        Press(d, IDCANCEL);
    }
  };
  CSelectDataSourceDlg select(CWnd::FromHandle(MainWindow()));
  select.DoModal();
  EXPECT_EQ(seen, 2) << "Select Data Source, then Add Data Source";

  // Record select on a table whose columns have long names (in the tests'
  // SQLite source).
  odbc_test::Sqlite(
      "DROP TABLE IF EXISTS fit_shipments; CREATE TABLE fit_shipments (n INTEGER, "
      "delivery_note_reference_number VARCHAR(40), gtin VARCHAR(14)); INSERT INTO fit_shipments VALUES "
      "(1, 'DN-2026-000001-WAREHOUSE-NORTH', '04012345000010'), (2, 'DN-2026-000002-WAREHOUSE-SOUTH', "
      "'04012345000027');");
  dsui_test::DbFieldSetup bound(odbc_test::kSqliteDsn, "fit_shipments", "delivery_note_reference_number");
  seen = 0;
  act = [&](const ShownDialog& d) {
    ++seen;
    EXPECT_EQ(d.text, "") << "record select, not a message";
    Check(d.window, "record_select_long_columns");
    Press(d, IDCANCEL);
  };
  CDbRecordSelectDlg records(CWnd::FromHandle(MainWindow()));
  records.m_setup = &bound.setup;
  records.m_field = &bound.field;
  records.m_fields = {&bound.field};
  records.DoModal();
  EXPECT_EQ(seen, 1) << "record select was shown";

  seen = 0;
  act = [&](const ShownDialog& d) {
    ++seen;
    Check(d.window, "password_prompt_refused");
    Press(d, IDCANCEL);
  };
  CDataSourcePasswordDlg prompt(CWnd::FromHandle(MainWindow()), kSource,
                                "FATAL: password authentication failed for user \"tavuser\"");
  prompt.DoModal();
  EXPECT_EQ(seen, 1) << "the password prompt was shown";
  act = nullptr;
  Report("print and data-source dialogs");
}

// The checks find a fault made on purpose: a button narrowed below its
// text, a control moved onto another, two tab stops swapped round, the
// dialog narrowed below its caption.
TEST_P(DialogFitAsRun, TheChecksFindANarrowedButtonAControlMovedOverAnotherAndASwappedTabOrder) {
  const std::map<int, std::string> names = TemplateNamesById();
  int seen = 0;
  act = [&](const ShownDialog& d) {
    ++seen;
    const HWND cancel = ::GetDlgItem(d.window, IDCANCEL);
    const HWND ok = ::GetDlgItem(d.window, IDOK);
    ASSERT_TRUE(cancel && ok);
    EXPECT_EQ(ClippedTexts(d.window), std::vector<std::string>{});
    EXPECT_EQ(TabStepsBack(d.window), std::vector<std::string>{});
    const auto placeOf = [&](HWND w) {
      RECT r{};
      ::GetWindowRect(w, &r);
      ::MapWindowPoints(nullptr, d.window, reinterpret_cast<POINT*>(&r), 2);
      return r;
    };
    const RECT okPlace = placeOf(ok), cancelPlace = placeOf(cancel);
    ::SetWindowPos(cancel, nullptr, 0, 0, 12, cancelPlace.bottom - cancelPlace.top, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(ClippedTexts(d.window).size(), 1u) << "the narrowed Cancel";
    ::SetWindowPos(ok, nullptr, cancelPlace.left, cancelPlace.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(dialogstest::OverlappingControls(d.window).size(), 1u) << "OK moved onto Cancel";
    // OK back in its place, but after Cancel in the tab order.
    ::SetWindowPos(ok, cancel, okPlace.left, okPlace.top, 0, 0, SWP_NOSIZE);
    EXPECT_EQ(dialogstest::OverlappingControls(d.window), std::vector<std::string>{});
    const std::vector<std::string> back = TabStepsBack(d.window);
    ASSERT_EQ(back.size(), 3u) << "Cancel before OK, to its right; and round to the top";
    EXPECT_EQ(back[0], "Button 2 \"Cancel\" > Button 1 \"OK\"");
    // The dialog narrowed below its caption.
    EXPECT_EQ(ClippedCaption(d.window), "");
    RECT whole{};
    ::GetWindowRect(d.window, &whole);
    ::SetWindowPos(d.window, nullptr, 0, 0, 40, whole.bottom - whole.top, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_NE(ClippedCaption(d.window), "") << "the caption of a dialog 40 pixels wide";
    ::EndDialog(d.window, IDCANCEL);
  };
  // The quantity dialog: an edit, OK and Cancel.
  for (const DialogTemplateRef& t : DialogTemplates())
    if (names.count(t.id) && names.at(t.id) == "IDD_SET_QUANTITY") ShowTemplate(t, MainWindow());
  Pump();
  act = nullptr;
  EXPECT_EQ(seen, 1);
}

const auto kLanguages = ::testing::Values(Language{0, "English"}, Language{1, "Chinese"});
const auto kLanguageName = [](const auto& info) { return std::string(info.param.name); };
INSTANTIATE_TEST_SUITE_P(Languages, DialogFitTemplates, kLanguages, kLanguageName);
INSTANTIATE_TEST_SUITE_P(Languages, DialogFitAsRun, kLanguages, kLanguageName);

}  // namespace
