// The print dialog's quantity follows the database records chosen for the
// layout: one record prints at least its own labels (the edit stays open),
// several records print the largest selection's labels (the edit locked);
// the note under the quantity says which.
#include <gtest/gtest.h>

#include <string>

#include "tests/ui/dialog_script.h"
#include "datasource/db_bindings.h"
#include "document/core/rvo_doc.h"
#include "fields/model/field_kinds.h"
#include "print/dialog/print_job_dlg.h"
#include "print/print_ids.h"
#include "platform/testing/ui.h"
#include "print_pictures.h"
#include "translating_layout_shell.h"
#include "ui/ui_language.h"

namespace {

using apptest::DialogScript;
using apptest::Press;

// One row of the table: the records set as the binding's selection, the quantity text and enabled
// state expected, and the note; language defaults to English and picture to none.
struct QuantityCase {
  const char* why;
  CSelRecordArray chosen;
  const char* shown;
  bool editable;
  const char16_t* note;
  int language = kUiEnglish;
  const char* picture = nullptr;
};

TEST(PrintDialogRecords, TheQuantityFollowsTheChosenRecords) {
  const QuantityCase cases[] = {
      {"no record chosen", {}, "1", true, u""},
      {"one record of five labels", {SelRecord(3, 5)}, "5", true, u"Labels of the record chosen"},
      {"one record of no labels", {SelRecord(3, 0)}, "1", true, u""},
      {"three and two labels of two records", {SelRecord(3, 3), SelRecord(7, 2)}, "5", false,
       u"Labels of all records chosen", kUiEnglish, "print_dialog_records_en.png"},
      {"the same in Chinese", {SelRecord(3, 3), SelRecord(7, 2)}, "5", false, u"所选全部记录的标签数",
       kUiChineseSimplified, "print_dialog_records_zh.png"},
  };
  for (const QuantityCase& c : cases) {
    SCOPED_TRACE(c.why);
    apptest::LanguageScope language(c.language);
    print_test::TranslatingLayoutShell shell;
    CRvoDoc doc;
    doc.labelSetup.lastPrinter = "";
    // The text field takes its data from the database, so the binding stored below under the same
    // source and table names is the one whose selection the dialog reads.
    auto field = std::make_unique<CTextField>();
    field->dataSourceType = static_cast<int16_t>(DataSourceType::kDatabase);
    field->dbSource = "stock";
    field->dbTable = "parts";
    field->dbColumn = "code";
    doc.fieldList.push_back(std::move(field));
    CDbBinding binding;
    binding.keyColumn = "code";
    binding.SetSelection(c.chosen);
    doc.labelSetup.dbBindings.SetAt(MakeDbBindingKey("stock", "parts"), binding);
    std::string shown;
    std::u16string note;
    bool editable = false;
    // The step runs while the dialog is modal; it writes into locals captured by reference, which
    // are checked once DoModal returns.
    DialogScript script;
    script.Then([&](HWND dialog) {
      char text[16] = {};
      ::GetDlgItemTextA(dialog, IDC_PRINT_QUANTITY, text, sizeof text);
      shown = text;
      editable = ::IsWindowEnabled(::GetDlgItem(dialog, IDC_PRINT_QUANTITY)) != 0;
      WCHAR said[128] = {};
      ::GetDlgItemTextW(dialog, IDC_PRINT_QUANTITY_SOURCE, said, 128);
      note = said;
      // Only rows that name a picture save one, after pending work has been run so the window is
      // fully drawn.
      if (c.picture) {
        uitest::RunUntilIdle();
        uitest::SaveWindowPng(dialog, print_test::PicturePath(c.picture));
      }
      // Cancel ends the modal loop so that DoModal returns without printing.
      Press(dialog, IDCANCEL);
    });
    CPrintJobDlg dialog;
    dialog.m_pDoc = &doc;
    dialog.DoModal();
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(editable, c.editable);
    EXPECT_TRUE(note == c.note) << "the note under the quantity";
  }
}

}  // namespace
