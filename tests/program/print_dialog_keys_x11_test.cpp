// The print dialog keeps the keyboard after a message it raised, in the real
// program on its own X server with a window manager: a quantity beyond the
// most a run takes makes Print say so; after OK on the message, the quantity
// typed again into the dialog is what the run prints (three pictures in the
// folder typed). The message is owned by the
// main window, which the print dialog keeps disabled: its OK enabled and
// activated the main window, and the dialog's typed input went nowhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "cups_server.h"
#include "one_barcode_layout.h"
#include "picture_symbols.h"
#include "program_x11_fixture.h"
#include "screen_text.h"

namespace {

namespace fs = std::filesystem;
using apptest::WaitUntil;

class PrintDialogKeysX11 : public apptest::ProgramX11Test {
 protected:
  // The designer started (*designer) on <temp>/<name>.bcd, a layout of one
  // Code 128 for `printer` ("" for pictures only, PNG), its window up.
  void StartOnOneBarcode(const std::string& name, const char* printer, pid_t* designer) {
    WriteProfile("[Config]\nbFirstTimeRun=0\nPrint2ImageFileType=2\n");
    CLabelSetup setup;
    setup.LoadDefaults();
    setup.lastPrinter = printer;
    auto field = NewReadableBarcode(setup, 4, std::max(2, setup.dpiX / 100), {400, 400});  // Code 128
    field->data = name.c_str();
    const std::string file = temp / (name + ".bcd");
    ASSERT_TRUE(SaveOneBarcodeLayout(file, setup, std::move(field)));
    *designer = runner.Start({file});
    ASSERT_TRUE(WaitUntil(MainAnswers));
    ASSERT_TRUE(WaitForWindow(name));
  }
  // Print, the default button, raises a message; OK on it leaves the print
  // dialog active again.
  void PrintIntoMessage(const std::string& picture) {
    Key("Return");
    ASSERT_TRUE(WaitUntil([&] {
      const std::string active = ActiveName();
      return !active.empty() && active != kPrintDialog;
    }, 30)) << "a message";
    Picture(picture);
    Key("Return");
    ASSERT_TRUE(WaitForActive(kPrintDialog)) << "the print dialog is active again";
  }
};

TEST_F(PrintDialogKeysX11, TypedInputReachesTheDialogAfterItsMessage) {
  ASSERT_TRUE(server.Running());
  pid_t designer = 0;
  ASSERT_NO_FATAL_FAILURE(StartOnOneBarcode("keys", "", &designer));
  Key("ctrl+p");
  ASSERT_NO_FATAL_FAILURE(FindPrintDialog());
  // Beyond the most a run takes (10000): Print says so.
  TypePrintQuantity("20000");
  Picture("print_keys_1_typed");
  ASSERT_NO_FATAL_FAILURE(PrintIntoMessage("print_keys_2_message"));
  // Typed again after the message: 3.
  TypePrintQuantity("3");
  Picture("print_keys_3_typed_again");

  // Three labels are pictures in a folder.
  Key("Return");
  ASSERT_TRUE(WaitForWindow("Select Folder")) << "three labels: the quantity typed after the message";
  Settle();
  const fs::path out = TypePicturesName("keys");
  ASSERT_TRUE(WaitUntil([&] { return FilesIn(out) >= 3; }, 30)) << "three pictures are written";
  Picture("print_keys_4_printed");
  EXPECT_EQ(FilesIn(out), 3);
  Key("Escape");
  EXPECT_EQ(runner.Run({"-q"}), 0);
  EXPECT_EQ(runner.Wait(designer, 30), 0);
}

}  // namespace

namespace {

// The same after a print job that fails on the printer's queue, the message
// the print run raises for it saying why: a job the queue refuses
// (cupsreject), and one whose print server goes while its labels are sent
// ("Broken pipe": the server's end of the connection closed under the
// document; the program must not die of the signal such a write raises).
// The quantity then typed, with Print To Image ticked by the mouse, makes
// three labels, which go to a folder. The row that stops the server comes
// last; later tests start a fresh one.
struct FailedJob {
  const char* name;
  const char* before;    // a command run on the server before Print ("" none)
  const char* quantity;  // typed before Print ("" keeps 1)
  bool serverGoes;       // the server is stopped once the job is on it
  // Words the message holds: one of these texts (a broken connection
  // reads as the pipe broken or the connection reset, as the server went).
  std::initializer_list<const char*> reasons;
  const char* after;     // a command run on the server at the end
};

TEST_F(PrintDialogKeysX11, TypedInputReachesTheDialogAfterAFailedJob) {
  ASSERT_TRUE(server.Running());
  static constexpr FailedJob kCases[] = {
      {"refused", "cupsreject -r 'out of labels' zpl", "", false, {"not accepting jobs"}, "cupsaccept zpl"},
      {"broken_pipe", "", "10000", true, {"broken pipe", "connection reset by peer"}, ""},
  };
  for (const FailedJob& c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(cups_test::ServerFolder().empty());
    int status = 0;
    if (*c.before) {
      cups_test::Run(c.before, &status);
      ASSERT_EQ(status, 0);
    }
    pid_t designer = 0;
    ASSERT_NO_FATAL_FAILURE(StartOnOneBarcode(c.name, "zpl", &designer));
    Key("ctrl+p");
    ASSERT_NO_FATAL_FAILURE(FindPrintDialog());
    if (*c.quantity) TypePrintQuantity(c.quantity);
    Picture(std::string("print_") + c.name + "_1_dialog");
    // Print, the default button (the program is busy printing until the
    // job fails: no waiting for it to settle).
    Xdo({"key", "--clearmodifiers", "Return"});
    if (c.serverGoes) {
      ASSERT_TRUE(WaitUntil([] { return !cups_test::Run("lpstat -o zpl").empty(); }, 30)) << "the job on the server";
      cups_test::StopServer();
    }
    // The run's message (the program's name as its caption), on top.
    ASSERT_TRUE(WaitUntil([&] { return ActiveName() == "Tavrendel"; }, 60)) << "the message";
    Settle();
    const std::vector<long> place = server.Geometry(server.ActiveWindow());
    const auto left = static_cast<LONG>(place[0]), top = static_cast<LONG>(place[1] - apptest::kTitleBar);
    const RECT text{left, top, static_cast<LONG>(left + place[2]), static_cast<LONG>(top + place[3] * 2 / 3)};
    // Read until the reason is there: the window may be named before its
    // text is drawn.
    std::string said;
    const auto holdsReason = [&] {
      said = apptest::ReadScreenText(server, server.Screenshot(), text, std::string("print_") + c.name + "_reason",
                                     true);
      return std::any_of(c.reasons.begin(), c.reasons.end(),
                         [&](const char* reason) { return apptest::HoldsWords(said, apptest::Words(reason)); });
    };
    EXPECT_TRUE(WaitUntil(holdsReason, 10)) << said;
    Picture(std::string("print_") + c.name + "_2_message");
    Key("Return");
    ASSERT_TRUE(WaitUntil([&] { return ActiveName() == kPrintDialog; }, 20)) << "the print dialog is active again";
    // Print To Image ticked with the mouse, the quantity typed.
    TickPrintToImage();
    TypePrintQuantity("3");
    Picture(std::string("print_") + c.name + "_3_typed");
    Key("Return");
    EXPECT_TRUE(WaitForWindow("Select Folder")) << "three labels: the quantity typed after the message";
    Picture(std::string("print_") + c.name + "_4_folder");
    Key("Escape");
    if (*c.after) cups_test::Run(c.after, &status);
    EXPECT_EQ(runner.Run({"-q"}), 0);
    EXPECT_EQ(runner.Wait(designer, 30), 0);
  }
}

}  // namespace

namespace {

// One label of a layout bound to a printer, printed to a picture: Print To
// Image ticked with the mouse, the name typed without an extension in the
// Print To Image dialog; the picture is written under that name with the
// picture format's extension (it was written with none), and holds the
// layout's Code 128.
TEST_F(PrintDialogKeysX11, OnePictureOfAPrinterLayoutTakesItsExtension) {
  ASSERT_TRUE(server.Running());
  ASSERT_FALSE(cups_test::ServerFolder().empty());
  pid_t designer = 0;
  ASSERT_NO_FATAL_FAILURE(StartOnOneBarcode("bound", "pdf", &designer));
  Key("ctrl+p");
  ASSERT_NO_FATAL_FAILURE(FindPrintDialog());
  TickPrintToImage();
  Key("Return");
  ASSERT_TRUE(WaitForWindow("Print To Image")) << "one label: one picture";
  const fs::path out = temp / "one_picture";
  fs::create_directories(out);
  Xdo({"type", "--delay", "20", (out / "one").string()});
  Picture("print_one_picture_1_named");
  Key("Return");
  const fs::path picture = out / "one.png";
  EXPECT_TRUE(WaitUntil([&] { return fs::exists(picture); }, 30)) << "the picture is written as one.png";
  Picture("print_one_picture_2_printed");
  std::vector<std::string> written;
  for (const auto& entry : fs::directory_iterator(out)) written.push_back(entry.path().filename().string());
  EXPECT_EQ(written, std::vector<std::string>{"one.png"});
  if (fs::exists(picture)) EXPECT_EQ(programtest::Code128In(picture.string()), "bound");
  Key("Escape");
  EXPECT_EQ(runner.Run({"-q"}), 0);
  EXPECT_EQ(runner.Wait(designer, 30), 0);
}

}  // namespace
