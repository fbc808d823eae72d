// A layout whose printer is driven in its own language (no system driver)
// printed end to end: the job names its output in the work folder (the
// print server's numbered raw job, or the default print file), makes its
// section files for the run and removes them after it, hands every page,
// label and field to the writer's slots, and delivers what the writer wrote
// to the tests' print server as a raw job under the output's name. The
// writer here is the test's own small one, writing Zebra commands.
#include <cups/cups.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cups_server.h"
#include "datasource/field_sources.h"
#include "fields/model/field_kinds.h"
#include "print/job/abort_flag.h"
#include "print/thread/print_thread.h"
#include "print/job/label_printer_job.h"
#include "printed_output.h"
#include "work_folder_shell.h"

namespace fs = std::filesystem;

namespace {

constexpr int kDpi = 203;

int Dots(long long mils) { return static_cast<int>(mils * kDpi / 1000); }

// What the writer saw during the run.
struct WriterLog {
  std::vector<std::string> sectionsDuringRun;  // the work folder's files at the job's start
  bool outputGiven = false, initGiven = false, startGiven = false;
  std::vector<std::string> pages;  // "repeat x copies: labels" per page
  int labelsOnPage = 0;
  std::string written;  // the whole output, as the job end gathered it
  fs::path work;
};
WriterLog g_log;

std::vector<std::string> FolderFiles(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

int WriterJobStart(CPrintJob&, FILE* out) {
  g_log.outputGiven = out != nullptr;
  return 1;
}
int WriterLabelInit(CPrintJob& job, FILE* f) {
  g_log.initGiven = f != nullptr;
  g_log.sectionsDuringRun = FolderFiles(g_log.work);
  if (f) std::fputs("^XA^PW406^LL203^XZ\n", f);
  return 1;
}
int WriterJobCommands(CPrintJob&, FILE* f) {
  g_log.startGiven = f != nullptr;
  if (f) std::fputs("~JA\n", f);
  return 1;
}
int WriterPageStart(CPrintJob&, int, int, int, FILE*) {
  g_log.labelsOnPage = 0;
  return 1;
}
int WriterPageEnd(CPrintJob&, int repeat, int copies, FILE* f) {
  g_log.pages.push_back(std::to_string(repeat) + "x" + std::to_string(copies) + ": " +
                        std::to_string(g_log.labelsOnPage));
  if (f && repeat > 1) std::fprintf(f, "^XA^PQ%d^XZ\n", repeat);
  return 1;
}
int WriterLabelStart(CPrintJob&, int, int x, int y, FILE* f) {
  ++g_log.labelsOnPage;
  if (f) std::fprintf(f, "^XA^LH%d,%d", Dots(x), Dots(y));
  return 1;
}
int WriterLabelEnd(CPrintJob&, FILE* f) {
  if (f) std::fputs("^XZ\n", f);
  return 1;
}
int WriterText(CPrintJob&, CField& field, int, FILE* f) {
  const auto& text = static_cast<const CTextField&>(field);
  if (f) std::fprintf(f, "^FO%d,%d^A0N,30,30^FD%s^FS", Dots(text.offset.x), Dots(text.offset.y), text.data.GetData());
  return 1;
}
int WriterBox(CPrintJob&, CField& field, int, FILE* f) {
  const auto& box = static_cast<const CBoxField&>(field);
  if (f)
    std::fprintf(f, "^FO%d,%d^GB%d,%d,%d^FS", Dots(box.offset.x), Dots(box.offset.y), Dots(box.width),
                 Dots(box.height), Dots(box.horizontalLineWidth));
  return 1;
}
// The sections, closed by now, gathered into the output in the printer's
// order: job commands, label setup, pictures, then the labels.
int WriterJobEnd(CPrintJob&, FILE* out) {
  for (const char* name : {"AsStart.prn", "AsLblInit2.prn", "AsPreImgs.prn", "AsPreImgsXfer.prn", "AsLblProper.prn"}) {
    std::ifstream in(g_log.work / name, std::ios::binary);
    const std::string part((std::istreambuf_iterator<char>(in)), {});
    g_log.written += part;
    if (out) std::fwrite(part.data(), 1, part.size(), out);
  }
  return 1;
}

PageOutputTable ZebraWriter() {
  PageOutputTable w;
  w.jobStart = WriterJobStart;
  w.labelInit = WriterLabelInit;
  w.jobCommands = WriterJobCommands;
  w.pageStart = WriterPageStart;
  w.pageEnd = WriterPageEnd;
  w.labelStart = WriterLabelStart;
  w.labelEnd = WriterLabelEnd;
  w.textField = WriterText;
  w.boxField = WriterBox;
  w.jobEnd = WriterJobEnd;
  return w;
}

// The server's record of a job.
struct ServerJob {
  int id = 0;
  std::string title, format;
  int kilobytes = 0;
};
ServerJob NewestServerJob(const char* queue) {
  ServerJob out;
  cups_job_t* jobs = nullptr;
  const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue, 0, CUPS_WHICHJOBS_ALL);
  for (int i = 0; i < n; ++i)
    if (jobs[i].id > out.id) out = ServerJob{jobs[i].id, jobs[i].title, jobs[i].format, jobs[i].size};
  cupsFreeJobs(n, jobs);
  return out;
}

class PrinterLanguageRun : public ::testing::Test {
 protected:
  PrinterLanguageRun() : previous_(SetStandInLayoutShell(&shell_)) {}
  ~PrinterLanguageRun() override { SetStandInLayoutShell(previous_); }
  void SetUp() override {
    ASSERT_FALSE(cups_test::ServerFolder().empty());
    InstallDataSourceServices();
    ClearPrintAbortForNewRun();
    g_log = WriterLog{};
    g_log.work = shell_.folder();
    setup_.IsSysPrinter = 0;
    setup_.lastPrinter = "zpl";
    setup_.lastPrinterModel = "ZPL";
    setup_.lastPort = "USB001";
    setup_.labelWidth = 2000;
    setup_.labelHeight = 1000;
    setup_.dpiX = setup_.dpiY = kDpi;
    setup_.deflt_leftOff = 100;
    setup_.deflt_topOff = 0;
    setup_.deflt_hGap = 125;
    setup_.deflt_vGap = 0;
  }

  // A numbered lot text ("100", counting up by one a label) and a frame.
  void LotLayout() {
    auto text = std::make_unique<CTextField>();
    text->offset = {150, 200};
    text->width = 800;
    text->height = 300;
    text->data = "100";
    text->increment = 1;
    text->counterType = 0;
    fields_.push_back(std::move(text));
    FrameOnly();
  }
  void FrameOnly() {
    auto box = std::make_unique<CBoxField>();
    box->offset = {50, 50};
    box->width = 1900;
    box->height = 900;
    box->horizontalLineWidth = box->verticalLineWidth = 20;
    fields_.push_back(std::move(box));
  }

  int Run(PrintMode mode, int quantity, bool writer, const std::string& output = "") {
    CLabelPrinterJob job;
    job.context().mode = mode;
    job.context().quantity = quantity;
    job.outputPath = output.c_str();
    if (writer) job.SetPrinterLanguageWriter(ZebraWriter());
    job.Prepare(setup_, fields_);
    const int result = job.Run(nullptr);
    rawJobName_ = job.context().rawJobName.GetData();
    return result;
  }
  std::string LastMessage() const {
    return shell_.shownMessages.empty() ? std::string() : shell_.shownMessages.back();
  }
  // The Zebra commands of one label with the lot number at (column).
  std::string Label(int column, int lot) const {
    const long long x = setup_.deflt_leftOff + column * (setup_.labelWidth + setup_.deflt_hGap);
    return "^XA^LH" + std::to_string(Dots(x)) + ",0" + "^FO" + std::to_string(Dots(150)) + "," +
           std::to_string(Dots(200)) + "^A0N,30,30^FD" + std::to_string(lot) + "^FS" + "^FO" +
           std::to_string(Dots(50)) + "," + std::to_string(Dots(50)) + "^GB" + std::to_string(Dots(1900)) + "," +
           std::to_string(Dots(900)) + "," + std::to_string(Dots(20)) + "^FS^XZ\n";
  }

  print_test::WorkFolderShell shell_;
  CLayoutShell* previous_;
  CLabelSetup setup_;
  CFieldList fields_;
  std::string rawJobName_;
};

const std::vector<std::string> kSections = {"AsLblInit2.prn", "AsLblProper.prn", "AsPreImgs.prn", "AsPreImgsXfer.prn",
                                            "AsStart.prn"};

// Sixty lots two across on the label printer: the raw job the server holds
// is named as the output (the numbered raw job of the print server, or the
// default print file), holds the writer's commands with every label's own
// number, and the work folder keeps nothing of the run.
TEST_F(PrinterLanguageRun, ALabelPrinterGetsTheWritersCommandsAsANamedRawJob) {
  setup_.deflt_lblsPerRow = 2;
  setup_.deflt_rowsPerPage = 1;
  LotLayout();
  struct Row {
    const char* what;
    bool printServer;
    const char* leftOver;  // a raw job file an earlier run left, or null
    const char* title;
    std::vector<std::string> workAfter;
  };
  const Row kRows[] = {
      {"the default print file", false, nullptr, "as.prn", {}},
      {"the print server's raw job", true, nullptr, "_rawjob_0000000.prn", {}},
      {"the first free raw job number", true, "_rawjob_0000000.prn", "_rawjob_0000001.prn", {"_rawjob_0000000.prn"}},
  };
  constexpr int kLabels = 60;
  std::string expected = "~JA\n^XA^PW406^LL203^XZ\n";
  for (int lot = 0; lot < kLabels; ++lot) expected += Label(lot % 2, 100 + lot);
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.what);
    g_log = WriterLog{};
    g_log.work = shell_.folder();
    shell_.printServer = r.printServer;
    if (r.leftOver) std::ofstream(shell_.folder() / r.leftOver) << "left over";
    const int before = NewestServerJob("zpl").id;
    ASSERT_EQ(Run(PrintMode::kPrinter, kLabels, true), 1) << LastMessage();
    EXPECT_EQ(rawJobName_, r.title);
    EXPECT_TRUE(g_log.outputGiven && g_log.initGiven && g_log.startGiven);
    EXPECT_EQ(g_log.sectionsDuringRun, [&] {
      std::vector<std::string> files = kSections;
      files.push_back(r.title);
      if (r.leftOver) files.push_back(r.leftOver);
      std::sort(files.begin(), files.end());
      return files;
    }());
    EXPECT_EQ(g_log.written, expected);
    const ServerJob job = NewestServerJob("zpl");
    EXPECT_GT(job.id, before);
    EXPECT_EQ(job.title, r.title);
    EXPECT_EQ(job.format, "application/vnd.cups-raw");
    EXPECT_EQ(job.kilobytes, static_cast<int>((expected.size() + 1023) / 1024));
    // The server keeps the job's document in its spool folder.
    char spooled[32];
    std::snprintf(spooled, sizeof spooled, "d%05d-001", job.id);
    EXPECT_EQ(print_test::ReadBytes(cups_test::ServerFolder() + "/spool/" + spooled), expected);
    EXPECT_EQ(FolderFiles(shell_.folder()), r.workAfter);
    fs::remove_all(shell_.folder());
    fs::create_directories(shell_.folder());
  }
}

// Without a writer of the printer's language nothing can print: the run
// says so and fails, the server gets no job, the work folder is empty and
// no print file is left.
TEST_F(PrinterLanguageRun, WithoutAWriterNothingPrintsAndTheRunSaysSo) {
  LotLayout();
  const fs::path file = fs::path(cups_test::ServerFolder()) / "out" / "nothing.prn";
  const struct {
    const char* what;
    PrintMode mode;
    std::string output;
  } kRows[] = {{"to the printer", PrintMode::kPrinter, ""}, {"to a print file", PrintMode::kFile, file.string()}};
  for (const auto& r : kRows) {
    SCOPED_TRACE(r.what);
    shell_.shownMessages.clear();
    fs::remove(file);
    const int before = NewestServerJob("zpl").id;
    EXPECT_EQ(Run(r.mode, 3, false, r.output), 0);
    EXPECT_EQ(LastMessage(),
              "Nothing was printed: the printer zpl is driven in its own language, and no writer of that language is "
              "installed.");
    EXPECT_EQ(NewestServerJob("zpl").id, before);
    EXPECT_TRUE(FolderFiles(shell_.folder()).empty());
    EXPECT_FALSE(fs::exists(file));
  }
}

// Printed to a file, the writer's commands are the file; the sections go.
TEST_F(PrinterLanguageRun, APrintFileHoldsTheWritersCommands) {
  setup_.deflt_lblsPerRow = 1;
  setup_.deflt_rowsPerPage = 1;
  LotLayout();
  const fs::path out = fs::path(cups_test::ServerFolder()) / "out" / "lots.prn";
  fs::remove(out);
  ASSERT_EQ(Run(PrintMode::kFile, 3, true, out.string()), 1) << LastMessage();
  std::string expected = "~JA\n^XA^PW406^LL203^XZ\n";
  for (int lot = 0; lot < 3; ++lot) expected += Label(0, 100 + lot);
  EXPECT_EQ(print_test::ReadBytes(out.string()), expected);
  EXPECT_TRUE(FolderFiles(shell_.folder()).empty());
  EXPECT_TRUE(rawJobName_.empty());
}

// The ways through the labels: labels that all look alike (a frame only)
// go to the writer as one page with the number of times to print it, and
// a last page for those left over; labels with values of their own, or a
// first page that starts further on, go page by page.
TEST_F(PrinterLanguageRun, AlikeLabelsRepeatWholePages) {
  struct Row {
    const char* what;
    bool lots;
    int across, down, quantity, startRow;
    std::vector<std::string> pages;  // "repeat x copies: labels drawn"
  };
  const Row kRows[] = {
      {"ten frames, four a page", false, 2, 2, 10, 0, {"2x1: 4", "1x1: 2"}},
      {"eight frames, four a page", false, 2, 2, 8, 0, {"2x1: 4"}},
      {"three frames, four a page", false, 2, 2, 3, 0, {"1x1: 3"}},
      {"five frames, one a page", false, 1, 1, 5, 0, {"5x1: 1"}},
      {"ten frames from the second row", false, 2, 2, 10, 1, {"1x1: 2", "1x1: 4", "1x1: 4"}},
      {"six lots, four a page", true, 2, 2, 6, 0, {"1x1: 4", "1x1: 2"}},
  };
  const fs::path out = fs::path(cups_test::ServerFolder()) / "out" / "routes.prn";
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.what);
    g_log = WriterLog{};
    g_log.work = shell_.folder();
    fields_.clear();
    if (r.lots) LotLayout();
    else FrameOnly();
    setup_.deflt_lblsPerRow = static_cast<int16_t>(r.across);
    setup_.deflt_rowsPerPage = static_cast<int16_t>(r.down);
    CLabelPrinterJob job;
    job.context().mode = PrintMode::kFile;
    job.context().quantity = r.quantity;
    job.context().startRow = r.startRow;
    job.outputPath = out.string().c_str();
    job.SetPrinterLanguageWriter(ZebraWriter());
    job.Prepare(setup_, fields_);
    ASSERT_EQ(job.Run(nullptr), 1) << LastMessage();
    EXPECT_EQ(g_log.pages, r.pages);
  }
}

}  // namespace
