// The designer as the program starts it (its composition root, then its
// application object), headless: every service that a lower layer leaves to
// the program answers with the program's own implementation.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "datasource/counter_file.h"
#include "document/core/rvo_doc.h"
#include "document/file/file_calls.h"
#include "document/file/version_store.h"
#include "designer_fixture.h"
#include "ui/message_pane.h"
#include "barcode/kalvo.h"
#include "fields/barcode/barcode_checks.h"
#include "fields/barcode/symbology_catalogue.h"
#include "fields/design/design_values.h"
#include "fields/model/field_kinds.h"
#include "foundation/system/system_message.h"
#include "platform/testing/ui.h"
#include "program/compose/program_services.h"

namespace {

using programtest::DesignerTest;
using programtest::ShownDialog;

// The data-source kinds converted to the integer types of the field members they are stored in.
constexpr int16_t kSourceCounterFile = static_cast<int16_t>(DataSourceType::kCounterFile);
constexpr int16_t kSourceDate = static_cast<int16_t>(DataSourceType::kDate);
constexpr int16_t kSourceTime = static_cast<int16_t>(DataSourceType::kTime);
constexpr uint8_t kSourcePrompt = static_cast<uint8_t>(DataSourceType::kPromptBeforePrint);

// The clock of the kernel's test hook, for a scope.
class FixedClock {
 public:
  // Sets the kernel's test clock for this object's lifetime; the destructor passes null to clear
  // it.
  explicit FixedClock(const SYSTEMTIME& moment) { SetLocalTimeForTesting(&moment); }
  ~FixedClock() { SetLocalTimeForTesting(nullptr); }
};

// Works out the value the designer shows for a field, using a default label setup, then reads it
// back from the text field's data, so callers pass a CTextField.
std::string DesignValue(CField& field) {
  CLabelSetup setup;
  GetFieldDesignValue(field, {}, setup, -1);
  return static_cast<CTextField&>(field).data.GetData();
}

class DesignerServices : public DesignerTest {
 protected:
  // The profile is written before the start, so the designer skips its first-run path and starts
  // in language 0.
  void SetUp() override {
    WriteProfile("[Config]\nbFirstTimeRun=0\nAppLanguage=0\n");
    ASSERT_TRUE(StartProgram({}));
  }
};

TEST_F(DesignerServices, NothingIsMissing) {
  // An empty list means the desktop front supplies every service a lower layer leaves to the
  // program.
  EXPECT_TRUE(MissingProgramServices(ProgramFront::kDesktop).empty());
}

TEST_F(DesignerServices, DateAndTimeFieldsShowTheClocksMoment) {
  // The SYSTEMTIME fields are year, month, weekday, day, hour, minute, second and milliseconds, so
  // the clock reads 17 May 2031 at 14:05:09. "dd.mm.yyyy" gives 17.05.2031, and "hh:mm" gives
  // 14:05 with the seconds dropped.
  const FixedClock clock(SYSTEMTIME{2031, 5, 0, 17, 14, 5, 9, 0});
  CTextField date;
  date.dataSourceType = kSourceDate;
  date.offsetUnit = "dd.mm.yyyy";
  EXPECT_EQ(DesignValue(date), "17.05.2031");
  CTextField time;
  time.dataSourceType = kSourceTime;
  time.offsetUnit = "hh:mm";
  EXPECT_EQ(DesignValue(time), "14:05");
}

TEST_F(DesignerServices, ACounterFileFieldShowsTheFilesValue) {
  // The counter folder of the settings, as the program set it up.
  const std::string folder = AppSettings().Folder(SettingsFolder::CounterFiles).GetData();
  ASSERT_FALSE(folder.empty());
  std::filesystem::create_directories(folder);
  CCounterFileData counter;
  counter.value = "000731";
  counter.description = "Serial numbers";
  // WriteCounterFile returns 1 when it has written the file.
  ASSERT_EQ(WriteCounterFile((folder + "serial.cntr").c_str(), counter), 1);
  CTextField field;
  field.dataSourceType = kSourceCounterFile;
  field.counterFile = "serial.cntr";
  EXPECT_EQ(DesignValue(field), "000731");
}

TEST_F(DesignerServices, AnInvalidCharacterInBarcodeDataShowsTheMessageBox) {
  CBarcodeField code39;
  code39.symbology = 1;
  code39.data = "AB~";
  picture = "invalid_character.png";
  // Rejected data returns 0 and shows one message box, offering only OK, that names the offending
  // character; Hook records it and saves its picture.
  EXPECT_EQ(ValidateBarcodeData(MainWindow(), code39, 1), 0);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "The value \"~\" is not valid here.");
  EXPECT_EQ(shown[0].buttons, std::vector<int>{IDOK});
}

TEST_F(DesignerServices, ASystemMessageShowsAMessageBox) {
  // The message becomes the box's text; the second argument is not checked here.
  ShowSystemMessage("The printer Label-1 cannot be reached.", "Printing");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "The printer Label-1 cannot be reached.");
}

TEST_F(DesignerServices, AnAiPlaceholderFindsItsTableEntry) {
  // The table entry for AI "01" has a minimum length of 14. With the AI's source set to
  // prompt-before-print, FillAiPlaceholders is expected to return 1 and leave a 14-character
  // placeholder in aiData[0].
  const typAIdef* gtin = FindAIDefinition("01");
  ASSERT_NE(gtin, nullptr);
  EXPECT_EQ(gtin->minLength, 14);
  CBarcodeField gs1;
  gs1.symbology = static_cast<int16_t>(kalvo::CodeOf(kalvo::Symbology::UccEan128Ais));
  gs1.aiCode[0] = "01";
  gs1.aiSource[0] = kSourcePrompt;
  EXPECT_EQ(FillAiPlaceholders(gs1), 1);
  EXPECT_EQ(gs1.aiData[0].GetLength(), 14);
}

TEST_F(DesignerServices, SaveAsShowsTheFileDialogInSaveMode) {
  CRvoDoc* doc = NewLayout();
  ASSERT_NE(doc, nullptr);
  doc->AddLineField(RECT{200, 300, 1800, 300});
  const std::string file = temp / "saved.bcd";
  // The file dialog: its name box gets the path, then OK.
  int dialogs = 0;
  // A dialog holding control 0x480 is taken to be the file dialog. OK is posted rather than sent,
  // so the dialog handles it in its own loop after the hook returns.
  act = [&](const ShownDialog& d) {
    if (HWND name = ::GetDlgItem(d.window, 0x480)) {
      ++dialogs;
      ::SetWindowTextA(name, file.c_str());
      ::PostMessageA(d.window, WM_COMMAND, IDOK, 0);
      return;
    }
    ::EndDialog(d.window, IDOK);
  };
  picture = "save_as_dialog.png";
  ::SendMessageA(MainWindow(), WM_COMMAND, ID_FILE_SAVE_AS, 0);
  Pump();
  // One file dialog and no other dialog means a new file name raised no overwrite question.
  EXPECT_EQ(dialogs, 1);
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_STREQ(doc->GetPathName().GetString(), file.c_str());
  EXPECT_FALSE(doc->IsModified());
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(ReadWholeFileBytes(file.c_str(), bytes));
  EXPECT_TRUE(IsVersionStoreBytes(bytes));

  // Again onto the same, now existing, file: the dialog asks first. No keeps
  // the dialog open (and the file as it was); Yes saves over it.
  const std::vector<uint8_t> before = bytes;
  doc->AddBoxField(RECT{100, 100, 900, 900}, nullptr);
  // Cleared so that indexes count from this Save As: shown[0] is the file dialog, then the first
  // question (No), then the second (Yes). The file dialog left open after No is not shown again,
  // so it adds no entry.
  shown.clear();
  HWND fileDialog = nullptr;
  int questions = 0;
  act = [&](const ShownDialog& d) {
    if (HWND name = ::GetDlgItem(d.window, 0x480)) {
      fileDialog = d.window;
      ::SetWindowTextA(name, file.c_str());
      ::PostMessageA(d.window, WM_COMMAND, IDOK, 0);
      return;
    }
    if (d.text == "File already exists. Overwrite it?") {
      ++questions;
      // Press rather than EndDialog, because the message box takes its answer from the button.
      programtest::Press(d, questions == 1 ? IDNO : IDYES);
      // After No the file dialog is still there: OK once more.
      if (questions == 1) {
        EXPECT_TRUE(::IsWindow(fileDialog));
        ::SetWindowTextA(::GetDlgItem(fileDialog, 0x480), file.c_str());
        ::PostMessageA(fileDialog, WM_COMMAND, IDOK, 0);
      }
      return;
    }
    ::EndDialog(d.window, IDCANCEL);
  };
  ::SendMessageA(MainWindow(), WM_COMMAND, ID_FILE_SAVE_AS, 0);
  Pump();
  // Two questions: No leaves the old file as it was, and Yes writes the new box field over it, so
  // the bytes differ from before.
  EXPECT_EQ(questions, 2);
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[1].text, "File already exists. Overwrite it?");
  EXPECT_EQ(shown[1].buttons, (std::vector<int>{IDYES, IDNO}));
  EXPECT_FALSE(doc->IsModified());
  ASSERT_TRUE(ReadWholeFileBytes(file.c_str(), bytes));
  EXPECT_NE(bytes, before);
  // After saving over the file, a copy with the suffix .010 is expected beside it.
  EXPECT_TRUE(std::filesystem::exists(file + ".010"));
}

// File > Print (Ctrl+P) opens the print dialog on the active layout; a new
// layout names no printer, so only pictures can be printed.
TEST_F(DesignerServices, PrintOpensThePrintDialog) {
  CRvoDoc* doc = NewLayout();
  ASSERT_NE(doc, nullptr);
  // An empty lastPrinter is the new layout naming no printer.
  doc->labelSetup.lastPrinter = "";
  doc->AddLineField(RECT{200, 300, 1800, 300});
  bool toImageOnly = false;
  act = [&](const ShownDialog& d) {
    // Image-only holds when control 1237 is both ticked and disabled, so the user cannot untick
    // it.
    toImageOnly = ::IsDlgButtonChecked(d.window, 1237) == BST_CHECKED && !::IsWindowEnabled(::GetDlgItem(d.window, 1237));
    ::EndDialog(d.window, IDCANCEL);
  };
  picture = "print_dialog_no_printer.png";
  ::SendMessageA(MainWindow(), WM_COMMAND, 57607, 0);
  Pump();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, "Print to Image/Printer");
  EXPECT_TRUE(toImageOnly);
}

TEST_F(DesignerServices, ClosingWithUnsavedChangesCanBeCancelled) {
  CRvoDoc* doc = NewLayout();
  ASSERT_NE(doc, nullptr);
  doc->AddLineField(RECT{200, 300, 1800, 300});
  // Cancel on the exit question must leave the designer running and the document still modified.
  act = [&](const ShownDialog& d) { programtest::Press(d, IDCANCEL); };
  picture = "exit_question.png";
  ::SendMessageA(MainWindow(), WM_CLOSE, 0, 0);
  Pump();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown[0].buttons, (std::vector<int>{IDYES, IDNO, IDCANCEL}));
  EXPECT_NE(MainWindow(), nullptr) << "the designer still runs";
  EXPECT_TRUE(doc->IsModified());
  // Then No: the designer closes without saving.
  act = [&](const ShownDialog& d) { programtest::Press(d, IDNO); };
  ::SendMessageA(MainWindow(), WM_CLOSE, 0, 0);
  Pump();
  // MainWindow returns null once the window handle is no longer valid, so null here means the
  // designer closed.
  EXPECT_EQ(MainWindow(), nullptr);
}

TEST_F(DesignerServices, TheRulersTipIsTheProgramsMessagePane) {
  ASSERT_NE(NewLayout(), nullptr);
  RECT beside{100, 100, 120, 120};
  App().ShowMessagePane("Barcode Layout Rotation", beside);
  Pump();
  const HWND pane = MessagePaneWindow();
  ASSERT_NE(pane, nullptr);
  EXPECT_TRUE(::IsWindowVisible(pane));
  EXPECT_STREQ(MessagePaneText().GetData(), "Barcode Layout Rotation");
  // Visibility is checked without pumping, so the pane must hide before HideMessagePane returns.
  App().HideMessagePane();
  EXPECT_FALSE(::IsWindowVisible(pane));
}

}  // namespace
