// A paragraph turned into an image field through the "File Name" prompt:
// the proposed name is the image folder's first free Notes_Cvt_<9 digits>.bmp,
// OK takes it or a typed name, Cancel makes nothing; without asking the
// proposed name is taken. The picture file is where the field names it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "app/small_dialogs/convert_to_image.h"
#include "app/small_dialogs/small_dialogs_ids.h"
#include "foundation/settings/process_settings.h"
#include "ui/ui_language.h"
#include "tests/ui/dialog_script.h"
#include "tests/ui/ui_test_util.h"
#include "platform/testing/ui.h"

namespace {

using apptest::DialogScript;

// Reads a control's text through a zeroed 512-byte buffer, so an empty control gives "" and longer
// text is cut short.
std::string Text(HWND dialog, int id) {
  char text[512] = {};
  ::GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

// Each test gets its own image folder in the temp directory; SetUp saves the old folder and
// TearDown puts it back before deleting the files made here.
class ConvertToImage : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("tav-convert-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    old_ = GetFolder(FolderKind::kImage);
    // The trailing slash matters because proposed names are compared as this folder's path joined
    // with the file name.
    SetFolder(FolderKind::kImage, AString((folder_.string() + "/").c_str()));
  }
  void TearDown() override {
    SetFolder(FolderKind::kImage, old_);
    std::filesystem::remove_all(folder_);
    CWnd::DeleteTempMap();
  }
  std::string In(const char* name) const { return (folder_ / name).string(); }
  std::filesystem::path folder_;
  AString old_;
};

TEST_F(ConvertToImage, TheFileNamePromptProposesAndTakesTheName) {
  CLabelSetup setup;
  setup.LoadDefaults();
  CParagraphField paragraph;
  paragraph.name = "Notes";
  paragraph.data = "Converted text";
  paragraph.width = 1500;
  paragraph.height = 600;
  // The cases run in order in one folder. The first OK writes _000000000, so later proposals move
  // to _000000001. Cancel writes nothing, so the third case still proposes 000000001. The typed
  // name goes to typed.bmp, which leaves 000000001 free for the fourth case, which does not ask.
  const struct {
    bool ask;
    const char* typed;  // null: OK on the proposal; "": Cancel
    std::string proposed, written;
  } cases[] = {
      {true, nullptr, In("Notes_Cvt_000000000.bmp"), In("Notes_Cvt_000000000.bmp")},
      {true, "", In("Notes_Cvt_000000001.bmp"), ""},
      {true, "typed", In("Notes_Cvt_000000001.bmp"), In("typed.bmp")},
      {false, nullptr, "", In("Notes_Cvt_000000001.bmp")},
  };
  // Keeping the fields alive keeps their files on disk, and those files are what push the next
  // proposal to a higher number.
  std::vector<std::unique_ptr<CImageField>> made;  // each keeps its file while it lives
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    std::string prompt, proposed;
    DialogScript script;
    script.Then([&](HWND dialog) {
      prompt = Text(dialog, IDC_PROMPT_TEXT);
      proposed = Text(dialog, IDC_PROMPT_VALUE);
      // Cancel is checked before any typing, so a Cancel case never touches the value box.
      if (c.typed && !*c.typed) {
        apptest::Press(dialog, IDCANCEL);
        return;
      }
      // The typed name becomes a full path in the image folder with .bmp added, which is the path
      // the field is expected to hold.
      if (c.typed) ::SetDlgItemTextA(dialog, IDC_PROMPT_VALUE, In((std::string(c.typed) + ".bmp").c_str()).c_str());
      apptest::Press(dialog, IDOK);
    });
    // With ask false no dialog opens, so the script's step never runs and no caption is recorded.
    std::unique_ptr<CImageField> image = ConvertFieldToImageAsking(nullptr, setup, paragraph, c.ask);
    EXPECT_EQ(script.captions.size(), c.ask ? 1u : 0u);
    if (c.ask) {
      EXPECT_EQ(prompt, "File Name");
      EXPECT_EQ(proposed, c.proposed);
    }
    // A Cancel case returns no field and leaves no file at the proposed name.
    if (c.written.empty()) {
      EXPECT_EQ(image, nullptr);
      EXPECT_FALSE(std::filesystem::exists(c.proposed));
      continue;
    }
    ASSERT_NE(image, nullptr);
    EXPECT_STREQ(image->fileName.GetData(), c.written.c_str());
    EXPECT_TRUE(std::filesystem::exists(c.written));
    made.push_back(std::move(image));
  }
  // A text field does not convert, and asks nothing.
  CTextField text;
  // This script only records captions; if any dialog opened, its caption list would not be empty.
  DialogScript none;
  EXPECT_EQ(ConvertFieldToImageAsking(nullptr, setup, text, true), nullptr);
  EXPECT_TRUE(none.captions.empty());
}

// The prompt in English and Chinese, pictured.
TEST_F(ConvertToImage, ThePromptInEnglishAndChinese) {
  CLabelSetup setup;
  setup.LoadDefaults();
  CParagraphField paragraph;
  paragraph.name = "Notes";
  paragraph.width = 1500;
  paragraph.height = 600;
  for (const auto& shot : {std::pair{kUiEnglish, "en"}, std::pair{kUiChineseSimplified, "zh"}}) {
    const int language = shot.first;
    const std::string suffix = shot.second;
    apptest::LanguageScope scope(language);
    // The 64-unit buffer is cut to the length GetDlgItemTextW returns, so the comparison sees only
    // the prompt's text.
    std::u16string prompt(64, u'\0');
    DialogScript script;
    script.Then([&](HWND dialog) {
      prompt.resize(static_cast<size_t>(::GetDlgItemTextW(dialog, IDC_PROMPT_TEXT, prompt.data(), 64)));
      const std::string folder = std::string(TAV_BUILD_DIR) + "/pictures/app";
      std::filesystem::create_directories(folder);
      EXPECT_TRUE(uitest::SaveWindowPng(dialog, folder + "/convert_file_name_" + suffix + ".png"));
      // Cancel makes the call return null and keeps this case from writing a picture file into the
      // folder.
      apptest::Press(dialog, IDCANCEL);
    });
    EXPECT_EQ(ConvertFieldToImageAsking(nullptr, setup, paragraph, true), nullptr);
    EXPECT_EQ(prompt, language == kUiEnglish ? u"File Name" : u"\u6587\u4ef6\u540d");
  }
}

}  // namespace
