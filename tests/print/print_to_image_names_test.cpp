// Print To Image through the print dialog as a person uses it: the mode
// checked (or the only one, with no printer), a quantity typed, Print
// pressed, a name typed in the file dialog and OK. Every label is a picture
// file of its own, named by one rule: the typed name, numbered when the run
// writes several, with the picture format's extension.
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/ui/dialog_script.h"
#include "cups_server.h"
#include "document/core/rvo_doc.h"
#include "fields/model/field_kinds.h"
#include "platform/testing/ui.h"
#include "print/dialog/print_job_dlg.h"
#include "print/print_ids.h"
#include "asset_tag_test.h"
#include "printed_output.h"

namespace fs = std::filesystem;
using apptest::DialogScript;
using apptest::Press;

namespace {

struct NameCase {
  const char* what;
  const char* printer;  // "" for none: the dialog offers only pictures
  int quantity;
  int jobCount;  // of the tag's Data Matrix
  const char* typed;
  std::vector<const char*> files;  // in the order written
};

constexpr const char* kNone = "";

const NameCase kNames[] = {
    {"quantity 1 with a field's job count of 3 writes three pictures", "pdf", 1, 3, "tri",
     {"tri_1.png", "tri_2.png", "tri_3.png"}},
    {"no printer: Select Folder takes the typed name", kNone, 3, 1, "shelf",
     {"shelf_1.png", "shelf_2.png", "shelf_3.png"}},
    {"a printer chosen: one picture gets its extension", "pdf", 1, 1, "one", {"one.png"}},
    {"a typed picture extension is not doubled", kNone, 2, 1, "tag.png", {"tag_1.png", "tag_2.png"}},
};

class PrintToImageNames : public print_test::AssetTagDialogTest {
 protected:
  static void SetUpTestSuite() { WriteLayouts("image_name_layouts"); }
  void SetUp() override {
    ASSERT_FALSE(cups_test::ServerFolder().empty());
    AssetTagTest::SetUp();
    StartAtFirstTag();
  }
};

TEST_F(PrintToImageNames, EveryLabelIsAPictureNamedByOneRule) {
  for (const NameCase& c : kNames) {
    SCOPED_TRACE(c.what);
    const fs::path out = fs::path(cups_test::ServerFolder()) / "image_names" / c.typed;
    fs::remove_all(out.parent_path());
    fs::create_directories(out.parent_path());
    StartAtFirstTag();
    CRvoDoc doc;
    Load(doc, c.printer);
    for (const auto& f : doc.fieldList)
      if (f->IsKind(FieldKind::kBarcode)) static_cast<CBarcodeField&>(*f).duplicates = c.jobCount;
    std::string title;
    DialogScript script;
    script.Then([&](HWND dialog) {
      ::CheckDlgButton(dialog, IDC_PRINT_TO_IMAGE, BST_CHECKED);
      ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_PRINT_TO_IMAGE, BN_CLICKED),
                     reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDC_PRINT_TO_IMAGE)));
      ::SetDlgItemTextA(dialog, IDC_PRINT_QUANTITY, std::to_string(c.quantity).c_str());
      Press(dialog, IDC_PRINT_RUN);
      Press(dialog, IDCANCEL);
    });
    script.Then([&](HWND files) {
      char caption[128] = {};
      ::GetWindowTextA(files, caption, sizeof caption);
      title = caption;
      // PNG, the second type.
      ::SendDlgItemMessageA(files, cmb1, CB_SETCURSEL, 1, 0);
      ::SendMessageA(files, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(::GetDlgItem(files, cmb1)));
      ::SetDlgItemTextA(files, edt1, out.string().c_str());
      Press(files, IDOK);
    });
    CPrintJobDlg dialog;
    dialog.m_pDoc = &doc;
    dialog.DoModal();
    EXPECT_TRUE(recorded_.shell().shownMessages.empty())
        << (recorded_.shell().shownMessages.empty() ? "" : recorded_.shell().shownMessages.front());
    EXPECT_EQ(title, c.files.size() > 1 ? "Select Folder" : "Print To Image");
    std::set<std::string> written, wanted;
    for (const auto& entry : fs::directory_iterator(out.parent_path())) written.insert(entry.path().filename().string());
    for (const char* f : c.files) wanted.insert(f);
    EXPECT_EQ(written, wanted);
    // Each picture holds its own label: the tag of its record (a job count
    // repeats the record's tag).
    for (size_t i = 0; i < c.files.size(); ++i) {
      const print_test::GreyPage picture = print_test::ReadPictureFile((out.parent_path() / c.files[i]).string());
      const int record = static_cast<int>(i) / c.jobCount;
      EXPECT_EQ(print_test::DataMatrixIn(picture, RECT{0, 0, picture.width, picture.height}),
                print_test::AssetNumber(500 + record))
          << c.files[i];
    }
  }
}

}  // namespace
