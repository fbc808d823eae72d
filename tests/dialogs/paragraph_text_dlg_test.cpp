// The paragraph text dialog as a person uses it: a text file opened with
// "..." (UTF-16 with its mark in either byte order, or the system's code
// page without one), OK always giving UTF-16, Cancel leaving the caller's
// text, the save-and-close mode, and the dialog reached from the paragraph
// sheet's Font / Data page; with a picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "datasource/ui/panel/panel_ids.h"
#include "dialogs/paragraph/paragraph_ids.h"
#include "dialogs/paragraph/paragraph_sheet.h"
#include "dialogs/paragraph/paragraph_text_dlg.h"
#include "document/core/rvo_doc.h"
#include "fields/model/field_kinds.h"
#include "platform/comdlg/comdlg_ids.rh"
#include "tests/ui/dialog_script.h"
#include "tests/dialogs/dialogs_test_support.h"
#include "tests/document/view_session.h"

namespace {

using apptest::DialogScript;
using namespace dialogstest;

// A rich edit box's text as UTF-16, its line ends as the box keeps them.
std::u16string BoxText(HWND dialog, int id) {
  // Room for 4096 UTF-16 units; the string is then cut to the count the box reports.
  std::u16string text(4096, u'\0');
  // The byte size tells the rich edit box how much it may write, and code page 1200 asks for
  // UTF-16 text.
  GETTEXTEX how{static_cast<DWORD>(text.size() * sizeof(char16_t)), GT_DEFAULT, 1200, nullptr, nullptr};
  const auto n = ::SendDlgItemMessageW(dialog, id, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&how),
                                       reinterpret_cast<LPARAM>(text.data()));
  // A zero or negative count leaves the string empty.
  text.resize(static_cast<size_t>(n > 0 ? n : 0));
  return text;
}

// Each test gets a temporary folder for the files the dialog opens, and the folder is removed
// afterwards.
class ParagraphTextDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the folder name keeps test processes running at the same time from sharing
    // a folder.
    folder_ = std::filesystem::temp_directory_path() / ("tav-paragraph-text-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    CWnd::DeleteTempMap();
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing during teardown.
    std::filesystem::remove_all(folder_, ignored);
  }
  // Writes the bytes unchanged in binary mode and returns the full path. The temporary stream is
  // flushed and closed at the end of the statement.
  std::string File(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = (folder_ / name).string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    return path;
  }
  viewtest::ShellApp app;
  MessageRecorder messages;
  std::filesystem::path folder_;
};

// "Line 一\nB" in UTF-16, little- or big-endian, with its mark.
std::vector<uint8_t> Utf16File(bool bigEndian) {
  // The file keeps the CR LF pair, but the box is expected to show it as a single CR.
  const std::u16string text = u"Line \u4e00\r\nB";
  // FF FE marks little-endian and FE FF marks big-endian.
  std::vector<uint8_t> bytes = bigEndian ? std::vector<uint8_t>{0xFE, 0xFF} : std::vector<uint8_t>{0xFF, 0xFE};
  for (const char16_t unit : text) {
    // Each unit is split into its low and high bytes, and big-endian writes the high byte first.
    // For example, U+4E00 becomes 4E 00 there and 00 4E in little-endian.
    const uint8_t low = static_cast<uint8_t>(unit), high = static_cast<uint8_t>(unit >> 8);
    if (bigEndian) bytes.insert(bytes.end(), {high, low});
    else bytes.insert(bytes.end(), {low, high});
  }
  return bytes;
}

TEST_F(ParagraphTextDialog, AFileReplacesTheTextAndOkGivesUtf16) {
  struct Case {
    const char* why;
    std::vector<uint8_t> bytes;
    std::u16string expected;
  };
  // The dialog starts with narrow text in another code page. Every row must end with UTF-16 text,
  // with the file's CR LF turned into CR.
  const Case cases[] = {
      {"a little-endian mark: UTF-16", Utf16File(false), u"Line \u4e00\rB"},
      {"a big-endian mark: UTF-16 as well", Utf16File(true), u"Line \u4e00\rB"},
      {"no mark: the system's code page", {'p', 'l', 'a', 'i', 'n', ' ', 't', 'e', 'x', 't'}, u"plain text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The same file name is rewritten for each row.
    const std::string path = File("notes.txt", c.bytes);
    CParagraphDlg dialog;
    dialog.m_text = "old text";
    dialog.m_codePage = 1252;
    std::string shownFile;
    std::u16string shown;
    DialogScript script;
    script.Then([&](HWND box) {
      EXPECT_EQ(BoxText(box, IDC_PTEXT_EDIT), u"old text");
      // This step is queued before the button is pressed, because the button opens the modal file
      // dialog and the script must already hold that dialog's step. edt1 is the common dialog's
      // file name box.
      script.Then([&](HWND files) {
        ::SetDlgItemTextA(files, edt1, path.c_str());
        Press(files, IDOK);
      });
      Press(box, IDC_PTEXT_OPEN);
      // Lets the box take in the file's text before it is read back.
      uitest::RunUntilIdle();
      shown = BoxText(box, IDC_PTEXT_EDIT);
      shownFile = Text(box, IDC_PTEXT_FILE);
      Press(box, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(shownFile, path);
    // OK leaves the text as UTF-16 whatever the file's encoding was, so the code page becomes 1200
    // in every row.
    EXPECT_EQ(dialog.m_codePage, 1200);
    EXPECT_TRUE(dialog.m_text.IsWide());
    EXPECT_EQ(DataText(dialog.m_text), c.expected);
    EXPECT_EQ(shown, c.expected);
  }
}

TEST_F(ParagraphTextDialog, CancelKeepsTheTextAndSaveAndCloseHasNoFileButton) {
  CParagraphDlg dialog;
  dialog.m_text = "kept";
  DialogScript cancel;
  cancel.Then([](HWND box) {
    ::SetDlgItemTextW(box, IDC_PTEXT_EDIT, u"changed");
    Press(box, IDCANCEL);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_STREQ(dialog.m_text.GetData(), "kept");
  // Cancel does not convert the text, so it stays narrow.
  EXPECT_FALSE(dialog.m_text.IsWide());

  for (const dialogstest::PictureLanguage& shot : dialogstest::kPictureLanguages) {
    const int language = shot.language;
    const std::string suffix = shot.suffix;
    apptest::LanguageScope scope(language);
    CParagraphDlg save;
    save.m_text = "file text";
    // In save-and-close mode the file is already given, so the dialog shows no Open button and OK
    // reads Save && Close.
    save.m_saveAndClose = 1;
    save.m_fileName = "/tmp/notes.txt";
    bool openShown = true;
    std::string okText;
    DialogScript script;
    script.Then([&](HWND box) {
      openShown = Shown(box, IDC_PTEXT_OPEN);
      okText = Text(box, IDOK);
      EXPECT_EQ(Text(box, IDC_PTEXT_FILE), "/tmp/notes.txt");
      EXPECT_TRUE(uitest::SaveWindowPng(box, PicturePath(std::string("paragraph_text_save_and_close_") + suffix + ".png")));
      Press(box, IDOK);
    });
    EXPECT_EQ(save.DoModal(), IDOK);
    EXPECT_FALSE(openShown);
    if (language == kUiEnglish) {
      // A double ampersand shows as a single & on a button, because a single one marks the access
      // key.
      EXPECT_EQ(okText, "Save && Close");
    }
    EXPECT_EQ(DataText(save.m_text), u"file text");
  }
}

TEST_F(ParagraphTextDialog, ReachedFromTheParagraphSheet) {
  CRvoDoc doc;
  auto owned = std::make_unique<CParagraphField>();
  CParagraphField* field = owned.get();
  field->name = "Paragraph_1";
  field->data = "First";
  field->data.ConvertToWide();
  field->data.SetCodePage(1200);
  doc.fieldList.push_back(std::move(owned));
  std::u16string inDialog;
  // Each flag starts at the opposite of its expectation, so a step that never runs fails the
  // checks.
  bool buttonShown = false, buttonShownForPrompt = true;
  DialogScript script;
  script.Then([&](HWND sheet) {
    HWND page = CurrentPage(sheet);
    buttonShown = Shown(page, IDC_PARA_EDIT_TEXT);
    // Queued before the edit button is pressed, because that button opens the text dialog modally.
    script.Then([&](HWND box) {
      inDialog = BoxText(box, IDC_PTEXT_EDIT);
      EXPECT_TRUE(uitest::SaveWindowPng(box, PicturePath("paragraph_text_en.png")));
      ::SetDlgItemTextW(box, IDC_PTEXT_EDIT, u"Second line\rand more");
      Press(box, IDOK);
    });
    Press(page, IDC_PARA_EDIT_TEXT);
    uitest::RunUntilIdle();
    HWND panel = ::GetDlgItem(page, IDC_PARA_PANEL_PLACE + 1);
    // Data type 3 hides the edit button. Choosing type 0 again before OK lets the field keep the
    // typed text, which the last check reads.
    Choose(panel, IDC_DS_TYPE, 3);  // Prompt Before Print
    buttonShownForPrompt = Shown(page, IDC_PARA_EDIT_TEXT);
    Choose(panel, IDC_DS_TYPE, 0);
    Press(sheet, IDOK);
  });
  CField* edited = field;
  ASSERT_EQ(RunParagraphSetupSheet(&doc.labelSetup, &edited, doc.fieldList, nullptr), 1);
  EXPECT_TRUE(buttonShown);
  EXPECT_FALSE(buttonShownForPrompt) << "the dialog edits typed text only";
  EXPECT_EQ(inDialog, u"First");
  // The data box hands its lines over with CR LF.
  EXPECT_EQ(DataText(field->data), u"Second line\r\nand more");
}

}  // namespace
