// The quick ways the symbols reach the page draw what the general one does:
// the counting label (texts, a serial number, a Code 128 and a QR Code that
// count up) printed to the label printer's CUPS raster and to picture files,
// once with every bit-block transfer taking its quick ways and once with all
// of them taking the general, pixel-at-a-time way. The pages must be the same
// dot for dot, and their symbols must read the values the labels count to.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cups_server.h"
#include "datasource/field_sources.h"
#include "document/file/layout_file.h"
#include "document/tools/example_layouts.h"
#include "platform/gdi/blit_paths.h"
#include "print/job/label_printer_job.h"
#include "print/thread/print_thread.h"
#include "printed_output.h"
#include "tests/document/recording_layout_shell.h"

namespace fs = std::filesystem;
using print_test::GreyPage;

namespace {

constexpr int kLabels = 3;

struct Route {
  const char* what;
  PrintMode mode;
};
constexpr Route kRoutes[] = {
    {"CUPS raster of the label printer", PrintMode::kFile},
    {"picture files", PrintMode::kImages},
};

class SymbolBlit : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_FALSE(cups_test::ServerFolder().empty()) << "no print server";
    InstallDataSourceServices();
    folder_ = cups_test::ServerFolder() + "/symbol_blit";
    fs::create_directories(folder_);
    ASSERT_TRUE(WriteCountingLabel(folder_ + "/counting.bcd"));
  }
  void SetUp() override { ClearPrintAbortForNewRun(); }
  void TearDown() override { gdi::SetGeneralBlitOnly(false); }

  // The label printed kLabels times (the layout read afresh, so its
  // counters start again) by the transfers' quick ways or the general one;
  // the pages read back.
  std::vector<GreyPage> Print(const Route& route, bool general, const std::string& name) {
    CLabelSetup setup;
    CFieldList fields;
    EXPECT_EQ(LoadLayoutFile((folder_ + "/counting.bcd").c_str(), nullptr, setup, fields, nullptr), 1);
    setup.lastPrinter = "zpl";
    setup.IsSysPrinter = 1;
    const DEVMODEA dm = print_test::SheetMode(setup, false);
    const std::string out = folder_ + "/" + name;
    fs::remove_all(out);
    fs::create_directories(out);
    const std::string path = out + (route.mode == PrintMode::kImages ? "/label.png" : "/labels.ras");
    gdi::SetGeneralBlitOnly(general);
    CLabelPrinterJob job;
    job.context().mode = route.mode;
    job.context().quantity = kLabels;
    job.context().layoutPath = path.c_str();
    job.context().severalImages = route.mode == PrintMode::kImages;
    job.context().imageFormat = 101;  // PNG
    job.context().overwriteAnswer = 1;
    job.outputPath = path.c_str();
    job.SetPrinterSettings(&dm);
    job.Prepare(setup, fields);
    const int result = job.Run(nullptr);
    gdi::SetGeneralBlitOnly(false);
    EXPECT_EQ(result, 1) << (recorded_.shell().shownMessages.empty() ? "" : recorded_.shell().shownMessages.front());
    if (route.mode != PrintMode::kImages) return print_test::ReadRasterPages(path);
    std::vector<GreyPage> pages;
    for (int n = 1; n <= kLabels; ++n) {
      char file[64];
      std::snprintf(file, sizeof file, "/label_%d.png", n);
      pages.push_back(print_test::ReadPictureFile(out + file));
    }
    return pages;
  }

  RecordedLayoutMessages recorded_;
  static inline std::string folder_;
};

// The values label n (from 1) carries, worked out here as the layout counts.
std::string Padded(const char* prefix, int width, int n) {
  const std::string digits = std::to_string(n);
  return prefix + std::string(static_cast<size_t>(width) - digits.size(), '0') + digits;
}

TEST_F(SymbolBlit, QuickAndGeneralTransfersPrintTheSamePages) {
  for (const Route& route : kRoutes) {
    SCOPED_TRACE(route.what);
    const std::vector<GreyPage> quick = Print(route, false, "quick");
    const std::vector<GreyPage> general = Print(route, true, "general");
    ASSERT_EQ(quick.size(), static_cast<size_t>(kLabels));
    ASSERT_EQ(general.size(), quick.size());
    for (size_t p = 0; p < quick.size(); ++p) {
      SCOPED_TRACE(p);
      ASSERT_EQ(quick[p].width, general[p].width);
      ASSERT_EQ(quick[p].height, general[p].height);
      ASSERT_GT(quick[p].width, 0);
      long differ = 0, black = 0;
      for (int y = 0; y < quick[p].height; ++y)
        for (int x = 0; x < quick[p].width; ++x) {
          differ += quick[p].At(x, y) != general[p].At(x, y);
          black += quick[p].Black(x, y);
        }
      EXPECT_EQ(differ, 0) << "dots differ between the quick and the general transfers";
      EXPECT_GT(black, 0);
      // The symbols read what the label counts to: the Code 128 in the lower
      // part of the label, the QR Code at the right.
      const int n = static_cast<int>(p) + 1;
      const int w = quick[p].width, h = quick[p].height;
      EXPECT_EQ(print_test::SymbolIn(quick[p], RECT{0, h / 2, w * 3 / 4, h}, ZXing::BarcodeFormat::Code128),
                Padded("SN-", 17, n));
      EXPECT_EQ(print_test::SymbolIn(quick[p], RECT{w * 2 / 3, 0, w, h * 2 / 3}, ZXing::BarcodeFormat::QRCode),
                Padded("TAV-", 56, n));
    }
  }
}

}  // namespace
