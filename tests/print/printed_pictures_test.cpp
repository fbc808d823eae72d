// Pictures print as they are designed: a picture field made larger (and
// turned) in the designer covers the same dots in the design view's drawing,
// in picture files and on the test print server's PDF queue, not one picture
// pixel per printer dot; a picture taken from a database column prints the
// row's picture on each label, and an EAN-13 column holding its check digit
// prints its symbol.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cups_server.h"
#include "datasource/db_bindings.h"
#include "document/render/label_render.h"
#include "fields/barcode/barcode_checks.h"
#include "fields/model/field_kinds.h"
#include "image/bitmap/plwinbmp.h"
#include "print/job/abort_flag.h"
#include "print/thread/print_thread.h"
#include "print/job/label_printer_job.h"
#include "print_pictures.h"
#include "printed_output.h"
#include "tests/document/export_oracles.h"
#include "tests/datasource/odbc_test_util.h"
#include "tests/document/recording_layout_shell.h"

namespace fs = std::filesystem;
using print_test::GreyOfRgb;
using print_test::GreyPage;

namespace {

constexpr int kDpi = 300;

// The dots that are black: their bounding box, empty when there are none.
RECT BlackBox(const GreyPage& page) {
  RECT box{page.width, page.height, -1, -1};
  for (int y = 0; y < page.height; ++y)
    for (int x = 0; x < page.width; ++x)
      if (page.Black(x, y)) {
        box.left = std::min<LONG>(box.left, x), box.top = std::min<LONG>(box.top, y);
        box.right = std::max<LONG>(box.right, x + 1), box.bottom = std::max<LONG>(box.bottom, y + 1);
      }
  if (box.right < 0) return RECT{};
  return box;
}

// A black picture file made by ImageMagick, 60 x 30 pixels unless told: at
// its own size it covers as many dots.
std::string BlackPicture(const std::string& size = "60x30") {
  const std::string path = cups_test::ServerFolder() + "/black_" + size + ".png";
  EXPECT_TRUE(document_test::RunCapture("convert -size " + size + " xc:black " + document_test::Quoted(path)).has_value());
  return path;
}

// A picture file's pixel size as ImageMagick reads it.
SIZE PixelSize(const std::string& path) {
  const auto text = document_test::RunCapture("identify -format '%w %h' " + document_test::Quoted(path));
  SIZE size{};
  if (text) std::sscanf(text->c_str(), "%d %d", &size.cx, &size.cy);
  return size;
}

struct PictureLayout {
  CLabelSetup setup;
  CFieldList fields;
};

// A 2 x 2 in label at 300 dpi with the picture in a 1 x 0.5 in box at
// (0.2, 1.2) in, turned by `rotation` thousandths of a degree about that
// corner (a quarter turn stands it up above it).
PictureLayout MakeLayout(const std::string& picture, int32_t rotation) {
  PictureLayout l;
  l.setup.labelWidth = 2000;
  l.setup.labelHeight = 2000;
  l.setup.dpiX = l.setup.dpiY = kDpi;
  l.setup.IsSysPrinter = 1;
  auto f = std::make_unique<CImageField>();
  f->fileName = picture.c_str();
  f->pictureMode = kPictureAnyAspect;
  f->offset = {200, 1200};
  f->width = 1000;
  f->height = 500;
  f->rotation = rotation;
  l.fields.push_back(std::move(f));
  return l;
}

GreyPage DesignViewDrawing(PictureLayout& l) {
  UniqueBitmap bitmap = RenderLabelBitmap(l.setup, l.fields, kDpi, 0);
  PLWinBmp picture;
  EXPECT_TRUE(bitmap && picture.CreateFromHBitmap(bitmap.get()));
  return GreyOfRgb(document_test::RgbOf(picture));
}

// The labels as picture files "<base>_<n>.png" (one label: "<base>.png").
std::vector<GreyPage> PictureFiles(PictureLayout& l, const std::string& base, int quantity) {
  CLabelPrinterJob job;
  job.context().mode = PrintMode::kImages;
  job.context().quantity = quantity;
  job.context().severalImages = quantity > 1;
  job.context().layoutPath = (quantity > 1 ? base : base + ".png").c_str();
  job.context().imageFormat = 101;
  job.context().imageResolution = kDpi;
  job.Prepare(l.setup, l.fields);
  EXPECT_EQ(job.Run(nullptr), 1) << job.context().error.GetData() << (IsPrintAborted() ? " (aborted)" : "");
  std::vector<GreyPage> pages;
  for (int n = 1; n <= quantity; ++n) {
    const std::string name = quantity > 1 ? base + "_" + std::to_string(n) + ".png" : base + ".png";
    const auto read = document_test::ReadWithImageMagick(name);
    EXPECT_TRUE(read.has_value()) << name;
    pages.push_back(read ? GreyOfRgb(*read) : GreyPage{});
  }
  return pages;
}

GreyPage PdfQueuePage(PictureLayout& l) {
  fs::remove(cups_test::OutputOf("pdf"));
  l.setup.lastPrinter = "pdf";
  const DEVMODEA dm = print_test::SheetMode(l.setup, true);
  CLabelPrinterJob job;
  job.context().mode = PrintMode::kPrinter;
  job.context().quantity = 1;
  job.SetPrinterSettings(&dm);
  job.Prepare(l.setup, l.fields);
  EXPECT_EQ(job.Run(nullptr), 1) << job.context().error.GetData() << (IsPrintAborted() ? " (aborted)" : "");
  EXPECT_TRUE(cups_test::WaitForOutput("pdf"));
  const auto pages = print_test::ReadPdfPages(cups_test::OutputOf("pdf"), kDpi);
  EXPECT_EQ(pages.size(), 1u);
  return pages.empty() ? GreyPage{} : pages.front();
}

struct PictureCase {
  const char* what;
  int32_t rotation;
  SIZE covered;  // the dots the picture covers, from the field's box
};

class PrintedPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(cups_test::ServerFolder().empty());
    ClearPrintAbortForNewRun();
  }
  RecordedLayoutMessages recorded_;
};

TEST_F(PrintedPictures, AResizedPictureCoversItsFieldOnEveryRoute) {
  const std::string picture = BlackPicture();
  const PictureCase cases[] = {
      {"as designed", 0, SIZE{300, 150}},
      {"turned a quarter", 90000, SIZE{150, 300}},
  };
  for (const PictureCase& c : cases) {
    SCOPED_TRACE(c.what);
    PictureLayout view = MakeLayout(picture, c.rotation);
    const RECT designed = BlackBox(DesignViewDrawing(view));
    EXPECT_NEAR(designed.right - designed.left, c.covered.cx, 1);
    EXPECT_NEAR(designed.bottom - designed.top, c.covered.cy, 1);

    PictureLayout files = MakeLayout(picture, c.rotation);
    const std::string base = cups_test::ServerFolder() + "/out/picture_" + std::to_string(c.rotation);
    const GreyPage file = PictureFiles(files, base, 1).front();
    fs::copy_file(base + ".png", print_test::PicturePath("resized_picture_" + std::to_string(c.rotation) + ".png"),
                  fs::copy_options::overwrite_existing);
    const RECT printed = BlackBox(file);
    EXPECT_NEAR(printed.left, designed.left, 1);
    EXPECT_NEAR(printed.top, designed.top, 1);
    EXPECT_NEAR(printed.right, designed.right, 1);
    EXPECT_NEAR(printed.bottom, designed.bottom, 1);

    // The queue puts the label where its printable area starts: the size
    // is compared.
    PictureLayout queued = MakeLayout(picture, c.rotation);
    const RECT onPaper = BlackBox(PdfQueuePage(queued));
    EXPECT_NEAR(onPaper.right - onPaper.left, c.covered.cx, 1);
    EXPECT_NEAR(onPaper.bottom - onPaper.top, c.covered.cy, 1);
  }
}

// Two rows of an SQLite table name two pictures of their own sizes; the
// layout's own picture is a third. Printed in original-size mode, each label
// shows its row's picture (the names read back with the sqlite3 shell) at its
// own size, and its row's EAN-13, stored with its check digit, read back by
// zxing-cpp as stored.
TEST_F(PrintedPictures, DatabasePicturesAndCheckDigitsPrintEachRowsValue) {
  odbc_test::SetUpOdbcSources();
  ASSERT_FALSE(odbc_test::Folder().empty());
  const std::string wide = BlackPicture("60x30"), tall = BlackPicture("30x90"), own = BlackPicture("45x45");
  odbc_test::Sqlite("DROP TABLE IF EXISTS parts; CREATE TABLE parts (code VARCHAR(8), pic VARCHAR(200), "
                    "ean VARCHAR(13)); INSERT INTO parts VALUES ('P-1', '" + wide + "', '5901234123457'), "
                    "('P-2', '" + tall + "', '4006381333931');");
  const std::vector<std::string> rows = odbc_test::Lines(odbc_test::Sqlite("SELECT pic FROM parts ORDER BY code;"));
  const std::vector<std::string> eans = odbc_test::Lines(odbc_test::Sqlite("SELECT ean FROM parts ORDER BY code;"));
  ASSERT_EQ(rows.size(), 2u);
  ASSERT_EQ(eans.size(), 2u);

  PictureLayout l = MakeLayout(own, 0);
  auto& field = static_cast<CImageField&>(*l.fields.front());
  field.pictureMode = kPictureOriginalSize;
  field.offset = {200, 200};
  field.dataSourceType = static_cast<int16_t>(DataSourceType::kDatabase);
  field.dbSource = odbc_test::kSqliteDsn;
  field.dbTable = "parts";
  field.dbColumn = "pic";
  // The EAN-13 below the picture, its 13 digits from the column.
  auto ean = std::make_unique<CBarcodeField>(kDpi);
  ean->symbology = 6;
  SetNewBarcodeDefaults(*ean, l.setup);
  ean->data = "590123412345";
  ean->offset = {200, 1400};
  ean->dataSourceType = static_cast<int16_t>(DataSourceType::kDatabase);
  ean->dbSource = odbc_test::kSqliteDsn;
  ean->dbTable = "parts";
  ean->dbColumn = "ean";
  l.fields.push_back(std::move(ean));
  CDbBinding binding;
  binding.keyColumn = "code";
  binding.SetSelection({SelRecord(1, 1), SelRecord(2, 1)});
  l.setup.dbBindings.SetAt(MakeDbBindingKey(field.dbSource, field.dbTable), binding);

  const std::string base = cups_test::ServerFolder() + "/out/rows";
  const std::vector<GreyPage> labels = PictureFiles(l, base, 2);
  // A run that stops says why through the shell.
  for (const auto& message : recorded_.shell().shownMessages) ADD_FAILURE() << "the run said: " << message;
  for (size_t n = 0; n < rows.size(); ++n) {
    SCOPED_TRACE(rows[n]);
    fs::copy_file(base + "_" + std::to_string(n + 1) + ".png",
                  print_test::PicturePath("database_picture_" + std::to_string(n + 1) + ".png"),
                  fs::copy_options::overwrite_existing);
    const SIZE expected = PixelSize(rows[n]);
    ASSERT_GT(expected.cx, 0);
    EXPECT_EQ(print_test::SymbolIn(labels[n], RECT{0, 1300 * kDpi / 1000, 2000 * kDpi / 1000, 2000 * kDpi / 1000},
                                   ZXing::BarcodeFormat::EAN13),
              eans[n]);
    GreyPage picture = labels[n];
    picture.height = 1300 * kDpi / 1000;  // the picture's part, above the symbol
    picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height);
    const RECT printed = BlackBox(picture);
    EXPECT_EQ(printed.right - printed.left, expected.cx);
    EXPECT_EQ(printed.bottom - printed.top, expected.cy);
  }
}

// An EAN-13 typed with a wrong check digit is not drawn as digits without
// bars: the run stops at the first label, says which digit it needs, and
// writes no picture.
TEST_F(PrintedPictures, AWrongCheckDigitStopsTheRunAndSaysWhy) {
  PictureLayout l = MakeLayout(BlackPicture(), 0);
  auto ean = std::make_unique<CBarcodeField>(kDpi);
  ean->symbology = 6;
  SetNewBarcodeDefaults(*ean, l.setup);
  ean->data = "5901234123450";  // its check digit is 7
  ean->offset = {200, 1400};
  l.fields.push_back(std::move(ean));
  const std::string base = cups_test::ServerFolder() + "/out/wrong_check";
  fs::remove(base + "_1.png");
  CLabelPrinterJob job;
  job.context().mode = PrintMode::kImages;
  job.context().quantity = 2;
  job.context().severalImages = true;
  job.context().layoutPath = base.c_str();
  job.context().imageFormat = 101;
  job.context().imageResolution = kDpi;
  job.Prepare(l.setup, l.fields);
  EXPECT_EQ(job.Run(nullptr), 0);
  const std::string error = job.context().error.GetData();
  EXPECT_NE(error.find("label 1"), std::string::npos) << error;
  EXPECT_NE(error.find("5901234123450"), std::string::npos) << error;
  EXPECT_NE(error.find("must be 7"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(base + "_1.png"));
}

}  // namespace
