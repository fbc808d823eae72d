// The data-source panel as each data page hosts it (text, paragraph, barcode
// and image): for every source the page offers, and for the Database source
// with "Use Linked Key Value" clear and ticked, no two visible controls of the
// page stand over one another, in English and in Chinese. Pictures of the
// linked-key state of each page.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "datasource/db_source_lists.h"
#include "datasource/ui/panel/panel_ids.h"
#include "dialogs/barcode/barcode_ids.h"
#include "dialogs/barcode/barcode_runner.h"
#include "dialogs/image/image_ids.h"
#include "dialogs/image/image_sheet.h"
#include "dialogs/paragraph/paragraph_ids.h"
#include "dialogs/paragraph/paragraph_sheet.h"
#include "dialogs/text/text_ids.h"
#include "dialogs/text/text_sheet.h"
#include "document/core/rvo_doc.h"
#include "fields/model/field_kinds.h"
#include "tests/ui/dialog_script.h"
#include "tests/ui/control_overlaps.h"
#include "tests/dialogs/dialogs_test_support.h"
#include "tests/document/view_session.h"

namespace {

using apptest::DialogScript;
using apptest::LanguageScope;
using namespace dialogstest;

// Source kinds as ints, so they compare directly with the item data that ItemData reads from the
// source combo.
constexpr int kDatabase = static_cast<int>(DataSourceType::kDatabase);
constexpr int kLinkExpression = static_cast<int>(DataSourceType::kLinkExpression);

// One data page that hosts the panel: `make` builds a fresh field for it, and `run` opens that
// page's sheet on the field and returns the sheet's result.
struct HostingPage {
  const char* name;
  int placeholder;  // the panel takes this control's place, with the next id
  std::function<std::unique_ptr<CField>()> make;
  std::function<int(CLabelSetup*, CField**, CFieldList&)> run;
};

const std::vector<HostingPage>& HostingPages() {
  // Built once, on first use, and shared by every test run: the text, paragraph, barcode and image
  // pages, in that order.
  static const std::vector<HostingPage> pages = {
      {"text", IDC_TEXT_PANEL_PLACE, [] { return std::unique_ptr<CField>(new CTextField); },
       [](CLabelSetup* s, CField** f, CFieldList& l) { return RunTextSetupSheet(s, f, l, nullptr); }},
      {"paragraph", IDC_PARA_PANEL_PLACE, [] { return std::unique_ptr<CField>(new CParagraphField); },
       [](CLabelSetup* s, CField** f, CFieldList& l) { return RunParagraphSetupSheet(s, f, l, nullptr); }},
      {"barcode", IDC_BC_SOURCE_PANEL_AREA,
       [] {
         // The barcode field is the only one given values before the run (300 dpi, symbology 4,
         // data "ABC"); the other pages get default-constructed fields.
         auto field = std::make_unique<CBarcodeField>(300);
         field->symbology = 4;
         field->data = "ABC";
         return std::unique_ptr<CField>(std::move(field));
       },
       [](CLabelSetup* s, CField** f, CFieldList& l) { return RunBarcodeSetupSheet(s, f, 0, l, nullptr); }},
      {"image", IDC_IMG_PANEL_PLACE, [] { return std::unique_ptr<CField>(new CImageField); },
       [](CLabelSetup* s, CField** f, CFieldList& l) { return RunImageSetupSheet(s, f, l, nullptr); }},
  };
  return pages;
}

// Reads each combo entry's item data, in list order; an empty combo gives an empty vector.
std::vector<int> ItemData(HWND dialog, int id) {
  std::vector<int> data;
  const LRESULT count = ::SendDlgItemMessageW(dialog, id, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i)
    data.push_back(static_cast<int>(::SendDlgItemMessageW(dialog, id, CB_GETITEMDATA, static_cast<WPARAM>(i), 0)));
  return data;
}

class DataPanelLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    // No source known: choosing Database connects nowhere.
    remembered_ = LikelyUsedDbSources();
    // The saved list comes back in TearDown, so clearing it here affects this test only.
    LikelyUsedDbSources().clear();
  }
  void TearDown() override {
    LikelyUsedDbSources() = remembered_;
    // Releases the temporary CWnd wrappers that window lookups made during the test.
    CWnd::DeleteTempMap();
  }
  viewtest::ShellApp app;
  // Catches any numbered message a source choice raises, so no message box waits for a click
  // mid-script.
  MessageRecorder messages;
  // Supplies the label setup and field list that each page's sheet is run with.
  CRvoDoc doc;

 private:
  std::vector<NamedValue> remembered_;
};

TEST_F(DataPanelLayout, NoControlsStandOverOneAnotherOnAnyPageOrSource) {
  for (const PictureLanguage& shot : kPictureLanguages) {
    LanguageScope scope(shot.language);
    for (const HostingPage& host : HostingPages()) {
      SCOPED_TRACE(std::string(host.name) + " page, " + shot.suffix);
      std::unique_ptr<CField> field = host.make();
      field->offset = {500, 400};
      // Both are set inside the script while the sheet is open, and checked only after `run`
      // returns.
      int sourcesSeen = 0;
      bool linkedKeySeen = false;
      DialogScript script;
      script.Then([&](HWND sheet) {
        // The panel is looked for on the page the sheet opens on; no other page is turned to.
        HWND page = CurrentPage(sheet);
        HWND panel = ::GetDlgItem(page, host.placeholder + 1);
        ASSERT_NE(panel, nullptr);
        // The source list is read once, before any choice changes it, and then walked by index.
        const std::vector<int> types = ItemData(panel, IDC_DS_TYPE);
        for (size_t i = 0; i < types.size(); ++i) {
          Choose(panel, IDC_DS_TYPE, static_cast<int>(i));
          uitest::RunUntilIdle();
          ++sourcesSeen;
          // Database is checked twice (linked key clear, then ticked), every other source once.
          // With five sources including Database, the overlap check runs six times for that page
          // and language.
          const std::vector<bool> linkedStates =
              types[i] == kDatabase ? std::vector<bool>{false, true} : std::vector<bool>{false};
          if (types[i] == kLinkExpression) {
            // The insert row: "Insert:", "Field Name", "Function" (not on
            // the picture page) and "Test".
            EXPECT_TRUE(Shown(panel, IDC_DS_INSERT_CAPTION));
            EXPECT_TRUE(Shown(panel, IDC_DS_FIELD_NAME));
            EXPECT_TRUE(Shown(panel, IDC_DS_TEST));
            EXPECT_EQ(Shown(panel, IDC_DS_FUNCTION), std::string(host.name) != "image");
            EXPECT_TRUE(uitest::SaveWindowPng(
                sheet, PicturePath(std::string("data_panel_link_expression_") + host.name + "_" + shot.suffix + ".png")));
          }
          for (const bool linked : linkedStates) {
            if (types[i] == kDatabase) {
              // Presses the box only when its state differs from `linked`, so the clear state is
              // reached even if the box starts ticked.
              SetCheck(panel, IDC_DS_DB_LINKED_KEY, linked);
              uitest::RunUntilIdle();
              // The insert row with the linked key; the picture page has
              // no "Function".
              ASSERT_EQ(Shown(panel, IDC_DS_KEY_FIELD_NAME), linked);
              EXPECT_EQ(Shown(panel, IDC_DS_KEY_TEST), linked);
              EXPECT_EQ(Shown(panel, IDC_DS_KEY_FUNCTION), linked && std::string(host.name) != "image");
              linkedKeySeen = linkedKeySeen || linked;
            }
            // Any overlapping pair fails with the source named and, if so, that the linked key was
            // ticked.
            EXPECT_EQ(OverlappingControls(page), std::vector<std::string>{})
                << "source " << DataSourceName(types[i]) << (linked ? ", linked key ticked" : "");
            // Saved only in the ticked state, so each page and language gets one linked-key
            // picture.
            if (linked)
              EXPECT_TRUE(uitest::SaveWindowPng(
                  sheet, PicturePath(std::string("data_panel_linked_key_") + host.name + "_" + shot.suffix + ".png")));
          }
        }
        // Cancelling closes the sheet, which lets `host.run` return; the field's changes are not
        // kept.
        Press(sheet, IDCANCEL);
      });
      CField* edited = field.get();
      // Blocks until the script's Cancel closes the sheet; the result is not checked.
      host.run(&doc.labelSetup, &edited, doc.fieldList);
      // Requires the page to have offered more than one source.
      EXPECT_GT(sourcesSeen, 1);
      EXPECT_TRUE(linkedKeySeen) << "every hosting page offers the Database source";
    }
  }
}

}  // namespace
