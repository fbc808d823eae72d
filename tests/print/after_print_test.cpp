// What a value given when printing leaves in its field once the run has
// printed: the field's "After Print" choice, read by the print run. Three
// texts of the asset tag asked for in the print dialog's prompt rows, typed
// there, printed on the PDF queue; each field then holds the value typed
// (keep last used), its own data (keep default) or nothing (clear).
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "asset_tag_test.h"
#include "cups_server.h"
#include "datasource/ui/prompt/print_prompt_rows.h"
#include "datasource/ui/prompt/prompt_list.h"
#include "fields/model/field_data.h"
#include "fields/model/field_kinds.h"
#include "platform/testing/ui.h"
#include "print/dialog/print_job_dlg.h"
#include "print/dialog/print_prompts.h"
#include "print/print_ids.h"
#include "printed_output.h"
#include "tests/ui/dialog_script.h"

namespace {

namespace fs = std::filesystem;
using apptest::DialogScript;
using apptest::Press;

constexpr int16_t kPrompted = static_cast<int16_t>(DataSourceType::kPromptBeforePrint);

class AfterPrint : public print_test::AssetTagDialogTest {
 protected:
  static void SetUpTestSuite() { WriteLayouts("after_print_layouts"); }
  void SetUp() override {
    AssetTagTest::SetUp();
    StartAtFirstTag();
    fs::remove(cups_test::OutputOf("pdf"));
    SetPrintPromptsFactory(&MakePrintPromptRows);
  }
  void TearDown() override { SetPrintPromptsFactory(nullptr); }
};

std::string Narrow(const AString& text) {
  AString copy = text;
  if (copy.IsWide()) copy.ConvertToMultiByte(65001);
  return std::string(copy.GetData(), static_cast<size_t>(copy.GetLength()));
}

TEST_F(AfterPrint, EachFieldKeepsWhatItsChoiceSays) {
  struct Choice {
    const char* name;
    uint8_t afterPrint;  // the list's order: keep last used, keep default, clear
    const char* typed;
    const char* kept;
  };
  const Choice choices[] = {
      {"lot", 0, "LOT-77", "LOT-77"},
      {"shift", 1, "night", "day"},
      {"inspector", 2, "Kim", ""},
  };
  CRvoDoc doc;
  Load(doc, "pdf");
  std::vector<CTextField*> asked;
  int y = 700;
  for (const Choice& c : choices) {
    auto f = std::make_unique<CTextField>();
    f->name = c.name;
    f->prompt = c.name;
    f->data = c.afterPrint == 1 ? "day" : "old";
    f->dataSourceType = kPrompted;
    f->resetAfterPrint = c.afterPrint;
    f->maxChars = 12;
    f->offset = {900, y};
    y += 80;
    asked.push_back(f.get());
    doc.fieldList.push_back(std::move(f));
  }
  const DEVMODEA dm = print_test::SheetMode(doc.labelSetup, true);
  DialogScript script;
  int result = -1;
  CPrintJobDlg dialog;
  script.Then([&](HWND window) {
    auto* list = static_cast<CPromptList*>(CWnd::FromHandlePermanent(::GetDlgItem(window, IDC_PRINT_PROMPTS)));
    ASSERT_NE(list, nullptr);
    for (int row = 0; row < 3; ++row) {
      list->MakeCurrent(row, true);
      ::SendMessageW(::GetFocus(), EM_SETSEL, 0, -1);
      uitest::TypeText(std::string_view(choices[row].typed));
      uitest::RunUntilIdle();
    }
    result = dialog.RunPrint(0, 0, nullptr, 203);
    Press(window, IDCANCEL);
  });
  dialog.m_pDoc = &doc;
  dialog.m_printerSettings = &dm;
  dialog.DoModal();
  ASSERT_EQ(result, 1);
  EXPECT_TRUE(recorded_.shell().shownMessages.empty())
      << (recorded_.shell().shownMessages.empty() ? "" : recorded_.shell().shownMessages.front());
  EXPECT_TRUE(cups_test::WaitForOutput("pdf"));
  for (size_t i = 0; i < asked.size(); ++i) {
    AString data;
    GetFieldData(data, *asked[i]);
    EXPECT_EQ(Narrow(data), choices[i].kept) << choices[i].name;
    EXPECT_EQ(asked[i]->dataSourceType, kPrompted) << choices[i].name;
  }
  EXPECT_EQ(dialog.m_fieldDataChanged, 1);
}

}  // namespace
