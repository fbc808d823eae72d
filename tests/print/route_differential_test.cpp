// Every route prints the same labels: small layouts covering the field
// sources (fixed data; counters with and without roll-over in decimal,
// hexadecimal and letters; a date moved from the injected clock; SQLite and
// PostgreSQL rows with non-ASCII text and 13-digit EAN values; a strings
// file; a linked file; answers given before printing; pictures resized and
// turned; texts in number formats and a format template) printed as labels 1..N
// through the design view's drawing (label 1), the preview's page drawing,
// picture files, a print file, the PDF queue and the CUPS raster queue of
// the tests' own print server. Every symbol is read by zxing-cpp and equals
// the value this test works out itself (rows read with the sqlite3 and psql
// clients, the counter arithmetic written here, the injected date); every
// picture covers the same dots, within one, on every route; every formatted
// text shows the same dots as the text worked out here, typed, on the route.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "barcode/request/symbology.h"
#include "cups_server.h"
#include "datasource/data_folders.h"
#include "datasource/date_time_format.h"
#include "datasource/db_bindings.h"
#include "datasource/field_sources.h"
#include "document/render/label_render.h"
#include "fields/barcode/barcode_checks.h"
#include "fields/lifecycle/field_lifecycle.h"
#include "fields/measure/field_measure.h"
#include "fields/model/field_kinds.h"
#include "image/bitmap/plwinbmp.h"
#include "platform/kernel/kernel.h"
#include "platform/nls/nls_text.h"
#include "print/dialog/print_prompts.h"
#include "print/job/abort_flag.h"
#include "print/thread/print_thread.h"
#include "print/job/label_printer_job.h"
#include "print_pictures.h"
#include "printed_output.h"
#include "tests/barcode/kalvo_request.h"
#include "tests/datasource/odbc_environment.h"
#include "tests/datasource/odbc_test_util.h"
#include "tests/document/export_oracles.h"
#include "tests/document/recording_layout_shell.h"

namespace fs = std::filesystem;
using print_test::GreyPage;
using ZXing::BarcodeFormat;

namespace {

constexpr int kDpi = 300;
constexpr int kLabels = 3;

// ---- The values expected, worked out here --------------------------------

// A decimal or hexadecimal counter keeping its width: "0098" + 2 is "0100".
std::string Counted(long start, int n, int base, int width) {
  char text[32];
  std::snprintf(text, sizeof text, base == 16 ? "%0*lX" : "%0*ld", width, start + n);
  return text;
}

// 7 by 1 up to 9, then back to 1: label n's value.
std::string RolledOver(int start, int limit, int reset, int n) {
  int v = start;
  for (int i = 0; i < n; ++i) v = v + 1 > limit ? reset : v + 1;
  return std::to_string(v);
}

// Capital letters counting from the right: "AY" + 2 is "BA".
std::string Lettered(std::string text, int n) {
  for (int i = 0; i < n; ++i)
    for (size_t at = text.size(); at-- > 0;) {
      if (text[at] != 'Z') {
        ++text[at];
        break;
      }
      text[at] = 'A';
    }
  return text;
}

// A row's UTF-8 text as a QR Code holds it: in ISO 8859-1, the symbol's own
// character set when it names none (every test row fits it).
std::string Latin1(const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80 || i + 1 >= utf8.size()) {
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(((c & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F));
      ++i;
    }
  }
  return out;
}

// ---- The layouts ---------------------------------------------------------

struct Layout {
  CLabelSetup setup;
  CFieldList fields;
};

struct Symbol {
  const char* what;
  BarcodeFormat format;
  std::function<std::string(int n)> value;  // on label n (0 for the first)
};

struct Picture {
  const char* what;
  SIZE covered;  // dots
};

// A text field, by the text it shows on label n.
struct Text {
  const char* what;
  std::function<std::string(int n)> value;
};

// The values given before printing, by field name (UTF-8), handed to the
// run as the print dialog's prompt rows hand theirs: as the wide text typed.
using Answers = std::map<std::string, std::string>;

class AnswerSet : public CPrintPrompts {
 public:
  explicit AnswerSet(const Answers& answers) : answers_(answers) {}
  int Create(CWnd&, POINT, int, UINT, CLabelSetup&, CFieldList&) override { return 0; }
  HWND Window() const override { return nullptr; }
  bool TakeValues() override { return true; }
  bool ValueOf(const CField& field, AString* value) override {
    const auto answer = answers_.find(field.name.GetData());
    if (answer == answers_.end()) return false;
    const std::u16string units = nls::ToUtf16(CP_UTF8, answer->second);
    *value = AString(static_cast<int>(units.size() * 2), reinterpret_cast<const char*>(units.data()));
    value->SetWide(true);
    return true;
  }

 private:
  const Answers& answers_;
};

// A layout of the table: how it is made (fresh for every route), what each
// of its fields reads as, in field order (symbols, then pictures), and the
// answers its run is given before printing.
struct LayoutCase {
  const char* name;
  std::function<Layout()> make;
  std::vector<Symbol> symbols;
  std::vector<Picture> pictures;
  std::vector<Text> texts;
  Answers answers;
};

CLabelSetup SmallLabel(int width, int height) {
  CLabelSetup setup;
  setup.labelWidth = width;
  setup.labelHeight = height;
  setup.dpiX = setup.dpiY = kDpi;
  setup.IsSysPrinter = 1;
  return setup;
}

CBarcodeField& AddSymbol(Layout& l, kalvo::Symbology symbology, const char* data, FieldPoint at) {
  auto f = std::make_unique<CBarcodeField>(kDpi);
  SetNewBarcodeDefaults(*f, l.setup);
  f->symbology = static_cast<int16_t>(kalvo::CodeOf(symbology));
  f->data = data;
  f->barHeight = 180;
  f->moduleSize2D = 6;
  f->showHr = 0;
  f->offset = at;
  f->name = ("f" + std::to_string(l.fields.size() + 1)).c_str();
  CBarcodeField& field = *f;
  l.fields.push_back(std::move(f));
  return field;
}

CTextField& AddText(Layout& l, const char* data, FieldPoint at) {
  auto f = std::make_unique<CTextField>();
  f->data = data;
  f->logFont.lfHeight = 14;
  f->offset = at;
  f->name = ("f" + std::to_string(l.fields.size() + 1)).c_str();
  CTextField& field = *f;
  l.fields.push_back(std::move(f));
  return field;
}

CBarcodeField& Counter(CBarcodeField& f, int kind, int step) {
  f.dataSourceType = static_cast<int16_t>(DataSourceType::kFixedData);
  f.counterType = static_cast<uint8_t>(kind);
  f.increment = step;
  return f;
}

void Measure(Layout& l) {
  for (auto& f : l.fields) {
    if (f->IsKind(FieldKind::kImage)) continue;
    const SIZE size = MeasureField(*f, {}, l.setup, 0);
    f->width = size.cx;
    f->height = size.cy;
  }
}

std::string Printf(const char* format, double x) {
  char text[64];
  std::snprintf(text, sizeof text, format, x);
  return text;
}

// ---- The routes ----------------------------------------------------------

enum class Route { kDesignView, kPreview, kPictureFiles, kPrintFile, kPdfQueue, kRasterQueue };
struct RouteName {
  Route route;
  const char* name;
};
constexpr RouteName kRoutes[] = {
    {Route::kDesignView, "design view"}, {Route::kPreview, "preview"},     {Route::kPictureFiles, "picture files"},
    {Route::kPrintFile, "print file"},   {Route::kPdfQueue, "PDF queue"}, {Route::kRasterQueue, "raster queue"},
};

// The labels a route printed, and where on its pages a label starts.
struct Printed {
  std::vector<GreyPage> labels;
  POINT origin{0, 0};
  std::string error;
};

// Every route but the design view prints the run's copies of the fields, as
// the print dialog makes them, the answers put in.
Printed PrintOn(Route route, Layout& l, int labels, const std::string& out, const Answers& answers = {}) {
  Printed printed;
  ClearPrintAbortForNewRun();
  Measure(l);
  if (route == Route::kDesignView) {
    UniqueBitmap bitmap = RenderLabelBitmap(l.setup, l.fields, kDpi, 0);
    PLWinBmp picture;
    if (bitmap && picture.CreateFromHBitmap(bitmap.get()))
      printed.labels.push_back(print_test::GreyOfRgb(document_test::RgbOf(picture)));
    return printed;
  }
  const char* queue = route == Route::kPdfQueue ? "pdf" : "raster";
  l.setup.lastPrinter = queue;
  const DEVMODEA dm = print_test::SheetMode(l.setup, true);
  CLabelPrinterJob job;
  CPrintJob& ctx = job.context();
  ctx.quantity = labels;
  job.SetPrinterSettings(&dm);
  switch (route) {
    case Route::kPreview:
      ctx.mode = PrintMode::kPreview;
      ctx.request = PreviewRequest::kLayOut;
      ctx.imageFormat = 101;
      ctx.severalImages = true;
      ctx.wholeLabel = true;
      break;
    case Route::kPictureFiles:
      ctx.mode = PrintMode::kImages;
      ctx.layoutPath = out.c_str();
      ctx.imageFormat = 101;
      ctx.imageResolution = kDpi;
      ctx.overwriteAnswer = 1;
      break;
    case Route::kPrintFile:
      ctx.mode = PrintMode::kFile;
      job.outputPath = (out + ".prn").c_str();
      break;
    default: ctx.mode = PrintMode::kPrinter; break;
  }
  if (route == Route::kPdfQueue || route == Route::kRasterQueue) fs::remove(cups_test::OutputOf(queue));
  AnswerSet given(answers);
  CFieldList run;
  CopyFieldsForRun(l.fields, l.setup, &given, run);
  job.Prepare(l.setup, run);
  if (job.Run(nullptr) != 1) {
    printed.error = ctx.error.IsEmpty() ? "the run failed" : ctx.error.GetData();
    return printed;
  }
  const int w = l.setup.labelWidth * kDpi / 1000, h = l.setup.labelHeight * kDpi / 1000;
  switch (route) {
    case Route::kPreview:
      for (int page = 0; page < labels; ++page)
        printed.labels.push_back(print_test::DrawnOnWhite(w, h, kDpi, [&](HDC dc) {
          ctx.request = PreviewRequest::kDrawPage;
          ctx.requestedPage = page;
          ctx.dc = dc;
          ctx.ownsDc = false;
          ctx.previewResolution = kDpi;
          const int drawn = job.RenderSinglePage();
          ctx.dc = nullptr;
          if (!drawn) printed.error = ctx.error.IsEmpty() ? "the page was not drawn" : ctx.error.GetData();
          return drawn != 0;
        }));
      break;
    case Route::kPictureFiles:
      for (int n = 1; n <= labels; ++n)
        printed.labels.push_back(print_test::ReadPictureFile(out + "_" + std::to_string(n) + ".png"));
      break;
    case Route::kPrintFile:
      // What the queue's driver takes: PDF or CUPS raster.
      printed.labels = print_test::ReadBytes(out + ".prn").rfind("%PDF", 0) == 0
                           ? print_test::ReadPdfPages(out + ".prn", kDpi)
                           : print_test::ReadRasterPages(out + ".prn");
      break;
    case Route::kPdfQueue:
    case Route::kRasterQueue:
      if (!cups_test::WaitForOutput(queue)) break;
      printed.labels = route == Route::kPdfQueue ? print_test::ReadPdfPages(cups_test::OutputOf(queue), kDpi)
                                                 : print_test::ReadRasterPages(cups_test::OutputOf(queue));
      break;
    default: break;
  }
  if (route == Route::kPrintFile || route == Route::kPdfQueue || route == Route::kRasterQueue)
    printed.origin = print_test::PrintableCorner(queue, &dm);
  return printed;
}

// The dots of a field's box on a label starting at `origin`, with margins
// round it (a linear symbol's quiet zone across).
RECT FieldArea(const CField& f, POINT origin, int marginX, int marginY) {
  return RECT{origin.x + f.offset.x * kDpi / 1000 - marginX, origin.y + f.offset.y * kDpi / 1000 - marginY,
              origin.x + (f.offset.x + f.width) * kDpi / 1000 + marginX,
              origin.y + (f.offset.y + f.height) * kDpi / 1000 + marginY};
}

// The smallest rectangle holding the dark dots inside `area`.
RECT DarkBox(const GreyPage& page, RECT area) {
  RECT box{page.width, page.height, -1, -1};
  for (int y = std::max<LONG>(0, area.top); y < std::min<LONG>(page.height, area.bottom); ++y)
    for (int x = std::max<LONG>(0, area.left); x < std::min<LONG>(page.width, area.right); ++x)
      if (page.Black(x, y)) {
        box.left = std::min<LONG>(box.left, x), box.top = std::min<LONG>(box.top, y);
        box.right = std::max<LONG>(box.right, x + 1), box.bottom = std::max<LONG>(box.bottom, y + 1);
      }
  return box.right < 0 ? RECT{} : box;
}

// The layout's text fields showing their texts typed as they stand (no
// counter, number format, template or prefix): each reads label n's text,
// worked out here, from a strings file of its own in `folder`. Printed on a
// route, it shows what the formatted fields must show there.
Layout TypedTexts(const Layout& l, const std::vector<Text>& texts, int labels, const std::string& folder) {
  Layout typed{SmallLabel(l.setup.labelWidth, l.setup.labelHeight), {}};
  size_t text = 0;
  for (const auto& f : l.fields) {
    if (!f->IsKind(FieldKind::kText)) continue;
    const std::string strings = folder + "/typed_" + std::to_string(text) + ".txt";
    std::ofstream file(strings, std::ios::binary);
    for (int n = 0; n < labels; ++n) file << texts.at(text).value(n) << "\n";
    ++text;
    std::unique_ptr<CField> copy = CloneField(f.get(), 0, 1);
    auto& t = static_cast<CTextField&>(*copy);
    t.data = texts.at(text - 1).value(0).c_str();
    t.dataSourceType = static_cast<int16_t>(DataSourceType::kFixedData);
    t.increment = 0;
    t.numberFormat = 0;
    t.showSign = 0;
    t.useFormatTemplate = 0;
    t.prefix = "";
    if (labels > 1) {
      t.dataSourceType = static_cast<int16_t>(DataSourceType::kStringsInFile);
      t.stringsFile = strings.c_str();
      t.stringsDelimiter = '\n';
    }
    typed.fields.push_back(std::move(copy));
  }
  return typed;
}

// The dots that differ between the dark boxes `boxA` of `a` and `boxB` of
// `b`, laid on each other by their corners.
int DifferingDots(const GreyPage& a, RECT boxA, const GreyPage& b, RECT boxB) {
  const int w = std::max(boxA.right - boxA.left, boxB.right - boxB.left);
  const int h = std::max(boxA.bottom - boxA.top, boxB.bottom - boxB.top);
  const auto black = [](const GreyPage& page, RECT box, int x, int y) {
    x += box.left, y += box.top;
    return x < box.right && y < box.bottom && page.Black(x, y);
  };
  int differing = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) differing += black(a, boxA, x, y) != black(b, boxB, x, y);
  return differing;
}

// ---- The table -----------------------------------------------------------

class RouteDifferential : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    InstallDataSourceServices();
    odbc_test::SetUpOdbcSources();
  }
  void SetUp() override {
    ASSERT_FALSE(cups_test::ServerFolder().empty());
    folder_ = cups_test::ServerFolder() + "/out/routes";
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    // The injected clock: noon on 12 December 2026.
    SYSTEMTIME noon{2026, 12, 0, 12, 12, 0, 0, 0};
    SetLocalTimeForTesting(&noon);
  }
  void TearDown() override { SetLocalTimeForTesting(nullptr); }

  std::string folder_;
  RecordedLayoutMessages recorded_;
};

// One test per layout of the table below, in its order: each prints through
// every route, the queues' filters included, and the test program's shards
// share the layouts out.
constexpr const char* kLayouts[] = {"FixedCountersDatesAndFiles", "DatabaseRows", "NumberFormats", "Pictures",
                                    "Prompts"};

class RouteDifferentialLayout : public RouteDifferential, public ::testing::WithParamInterface<size_t> {};

TEST_P(RouteDifferentialLayout, EveryRoutePrintsTheSameSymbolsAndPictures) {
  // The rows, read back with the databases' own clients.
  ASSERT_FALSE(odbc_test::PostgresSocketFolder().empty());
  const char* insert = "INSERT INTO items VALUES (1, 'Café crème', '5901234123457'), "
                       "(2, 'Müller Öl', '4006381333931'), (3, 'Señal ñ', '9780201379624');";
  odbc_test::Sqlite(std::string("DROP TABLE IF EXISTS items; CREATE TABLE items (id INTEGER, name TEXT, "
                                "ean VARCHAR(13)); ") + insert);
  odbc_test::Psql(std::string("DROP TABLE IF EXISTS items; CREATE TABLE items (id INTEGER PRIMARY KEY, name TEXT, "
                              "ean VARCHAR(13)); ") + insert);
  const auto sqliteNames = odbc_test::Lines(odbc_test::Sqlite("SELECT name FROM items ORDER BY id;"));
  const auto sqliteEans = odbc_test::Lines(odbc_test::Sqlite("SELECT ean FROM items ORDER BY id;"));
  const auto pgNames = odbc_test::Lines(odbc_test::Psql("SELECT name FROM items ORDER BY id"));
  ASSERT_EQ(sqliteNames.size(), static_cast<size_t>(kLabels));
  ASSERT_EQ(sqliteEans.size(), static_cast<size_t>(kLabels));
  ASSERT_EQ(pgNames.size(), static_cast<size_t>(kLabels));

  const std::string strings = folder_ + "/lots.txt";
  std::ofstream(strings, std::ios::binary) << "LOT-A1\nLOT-B2\nLOT-C3\n";
  const std::string linked = folder_ + "/linked.txt";
  std::ofstream(linked, std::ios::binary) << "LINKED 4711";
  const std::string black = folder_ + "/black.png";
  ASSERT_TRUE(document_test::RunCapture("convert -size 60x30 xc:black " + document_test::Quoted(black)).has_value());

  const auto bind = [](Layout& l, CBarcodeField& f, const char* source) {
    f.dataSourceType = static_cast<int16_t>(DataSourceType::kDatabase);
    f.dbSource = source;
    f.dbTable = "items";
    CDbBinding binding;
    binding.keyColumn = "id";
    CSelRecordArray chosen;
    for (int r = 1; r <= kLabels; ++r) chosen.push_back(SelRecord(r, 1));
    binding.SetSelection(chosen);
    l.setup.dbBindings.SetAt(MakeDbBindingKey(f.dbSource, f.dbTable), binding);
  };

  const std::vector<LayoutCase> cases = {
      {"fixed data, counters, date, strings file, linked file",
       [&] {
         Layout l{SmallLabel(1600, 2700), {}};
         AddSymbol(l, kalvo::Symbology::Code128, "FIX-42", {100, 100});
         Counter(AddSymbol(l, kalvo::Symbology::Code128, "0098", {100, 380}), kCounterDecimal, 1);
         CBarcodeField& rolling = Counter(AddSymbol(l, kalvo::Symbology::Code128, "8", {100, 660}), kCounterDecimal, 1);
         rolling.rollover = 1;
         rolling.rolloverLimit = "9";
         rolling.rolloverResetTo = "1";
         Counter(AddSymbol(l, kalvo::Symbology::Code128, "00FE", {100, 940}), kCounterHexadecimal, 1);
         Counter(AddSymbol(l, kalvo::Symbology::Code128, "AY", {100, 1220}), kCounterDecimalAlpha, 1);
         CBarcodeField& date = AddSymbol(l, kalvo::Symbology::Code128, "01.01.2000", {100, 1500});
         date.dataSourceType = static_cast<int16_t>(DataSourceType::kDate);
         date.offsetUnit = "dd.mm.yyyy";
         date.dateFormat = kUnitDays;
         date.dateOffset = 20;
         CBarcodeField& lot = AddSymbol(l, kalvo::Symbology::Code128, "LOT-00", {100, 1780});
         lot.dataSourceType = static_cast<int16_t>(DataSourceType::kStringsInFile);
         lot.stringsFile = strings.c_str();
         lot.stringsDelimiter = '\n';
         CBarcodeField& link = AddSymbol(l, kalvo::Symbology::DataMatrix, linked.c_str(), {100, 2060});
         link.dataSourceType = static_cast<int16_t>(DataSourceType::kLinkToFile);
         link.useFolder = 0;
         return l;
       },
       {{"fixed", BarcodeFormat::Code128, [](int) { return std::string("FIX-42"); }},
        {"decimal counter", BarcodeFormat::Code128, [](int n) { return Counted(98, n, 10, 4); }},
        {"decimal counter rolling over at 9", BarcodeFormat::Code128, [](int n) { return RolledOver(8, 9, 1, n); }},
        {"hexadecimal counter", BarcodeFormat::Code128, [](int n) { return Counted(0xFE, n, 16, 4); }},
        {"letter counter", BarcodeFormat::Code128, [](int n) { return Lettered("AY", n); }},
        // 12 December 2026 and twenty days.
        {"date twenty days on", BarcodeFormat::Code128, [](int) { return std::string("01.01.2027"); }},
        {"strings file", BarcodeFormat::Code128,
         [](int n) { return std::vector<std::string>{"LOT-A1", "LOT-B2", "LOT-C3"}[n]; }},
        {"linked file", BarcodeFormat::DataMatrix, [](int) { return std::string("LINKED 4711"); }}},
       {},
       {},
       {}},
      {"database rows",
       [&] {
         Layout l{SmallLabel(2000, 1500), {}};
         CBarcodeField& name = AddSymbol(l, kalvo::Symbology::QrCode, "name", {100, 50});
         name.dbColumn = "name";
         bind(l, name, odbc_test::kSqliteDsn);
         CBarcodeField& ean = AddSymbol(l, kalvo::Symbology::Ean13, "590123412345", {900, 50});
         ean.dbColumn = "ean";
         bind(l, ean, odbc_test::kSqliteDsn);
         CBarcodeField& pg = AddSymbol(l, kalvo::Symbology::QrCode, "name", {100, 750});
         pg.dbColumn = "name";
         bind(l, pg, odbc_test::kPgDsn);
         return l;
       },
       {{"SQLite text", BarcodeFormat::QRCode, [&](int n) { return Latin1(sqliteNames[n]); }},
        {"SQLite EAN-13 with its check digit", BarcodeFormat::EAN13, [&](int n) { return sqliteEans[n]; }},
        {"PostgreSQL text", BarcodeFormat::QRCode, [&](int n) { return Latin1(pgNames[n]); }}},
       {},
       {},
       {}},
      {"number formats",
       [&] {
         Layout l{SmallLabel(2000, 1300), {}};
         CTextField& quantity = AddText(l, "7", {100, 100});
         quantity.increment = 1;
         quantity.counterType = 0;
         quantity.numberFormat = 1;
         quantity.decimalPlaces = 2;
         quantity.prefix = "Qty ";
         CTextField& price = AddText(l, "1234.5", {100, 500});
         price.numberFormat = 1;
         price.decimalPlaces = 0;
         price.showSign = 1;
         CTextField& code = AddText(l, "AB1234", {100, 900});
         code.useFormatTemplate = 1;
         code.formatTemplate = "??" "-????";
         return l;
       },
       {},
       {},
       {{"a counter with two decimals and a prefix", [](int n) { return "Qty " + Printf("%.2f", 7 + n); }},
        {"no decimals, signed", [](int) { return Printf("%+.0f", 1234.5); }},
        {"a template", [](int) { return std::string("AB-1234"); }}},
       {}},
      {"pictures",
       [&] {
         Layout l{SmallLabel(1600, 1400), {}};
         for (const int32_t rotation : {0, 90000}) {
           auto f = std::make_unique<CImageField>();
           f->fileName = black.c_str();
           f->pictureMode = kPictureAnyAspect;
           f->offset = rotation ? FieldPoint{1100, 1300} : FieldPoint{200, 200};
           f->width = 800;
           f->height = 400;
           f->rotation = rotation;
           l.fields.push_back(std::move(f));
         }
         return l;
       },
       {},
       {{"resized", SIZE{800 * kDpi / 1000, 400 * kDpi / 1000}},
        {"resized and turned a quarter", SIZE{400 * kDpi / 1000, 800 * kDpi / 1000}}},
       {},
       {}},
      {"answers given before printing",
       [&] {
         Layout l{SmallLabel(2000, 1600), {}};
         // Each holds its design-time value, which the answers replace. A
         // prompted field is measured by a placeholder of its maximum length
         // (twenty characters leave the answer's symbol room in its box).
         for (CField* f : std::initializer_list<CField*>{
                  &AddSymbol(l, kalvo::Symbology::Code128, "XXXXXXXX", {100, 100}),
                  &AddSymbol(l, kalvo::Symbology::QrCode, "XXXXXXXX", {100, 500}),
                  &AddText(l, "XXXXXXXX", {100, 1100})}) {
           f->dataSourceType = static_cast<int16_t>(DataSourceType::kPromptBeforePrint);
           f->maxChars = 20;
         }
         return l;
       },
       {{"a barcode's answer", BarcodeFormat::Code128, [](int) { return std::string("LOT-4711"); }},
        {"a symbol's answer with accents", BarcodeFormat::QRCode, [](int) { return Latin1("Crème 5"); }}},
       {},
       {{"a text's answer", [](int) { return std::string("Answer 42"); }}},
       {{"f1", "LOT-4711"}, {"f2", "Crème 5"}, {"f3", "Answer 42"}}},
  };

  ASSERT_EQ(cases.size(), std::size(kLayouts));
  const LayoutCase& c = cases[GetParam()];
  SCOPED_TRACE(c.name);
  std::vector<RECT> designedPictures;
  for (const RouteName& r : kRoutes) {
    SCOPED_TRACE(r.name);
    Layout l = c.make();
    const std::string out = folder_ + "/" + std::to_string(&r - kRoutes) + "_" + std::to_string(&c - cases.data());
    const Printed printed = PrintOn(r.route, l, kLabels, out, c.answers);
    ASSERT_TRUE(printed.error.empty()) << printed.error;
    const int labels = r.route == Route::kDesignView ? 1 : kLabels;
    // The same texts typed, printed on the same route.
    Printed typed;
    if (!c.texts.empty()) {
      Layout typedLayout = TypedTexts(c.make(), c.texts, labels, folder_);
      typed = PrintOn(r.route, typedLayout, labels, out + "_typed");
      ASSERT_TRUE(typed.error.empty()) << typed.error;
      ASSERT_EQ(typed.labels.size(), static_cast<size_t>(labels));
    }
    ASSERT_EQ(printed.labels.size(), static_cast<size_t>(labels));
    for (int n = 0; n < labels; ++n) {
      SCOPED_TRACE("label " + std::to_string(n + 1));
      const GreyPage& page = printed.labels[static_cast<size_t>(n)];
      ASSERT_GT(page.width, 0) << "nothing drawn";
      size_t symbol = 0, picture = 0, text = 0;
      for (const auto& f : l.fields) {
        // The design view draws the data the field holds: label 1 of fixed
        // data and counters. The other sources fill it when the source is
        // chosen in the designer, which these layouts skip, and an answer
        // is given only when printing.
        const bool designTime = f->dataSourceType != static_cast<int16_t>(DataSourceType::kFixedData);
        if (f->IsKind(FieldKind::kText)) {
          if (r.route == Route::kDesignView && designTime) {
            ++text;
            continue;
          }
          // The text shows what the same text typed shows on the route:
          // the same dots. (A printer's page draws text in black and
          // white, the screen's in grey: each route is its own measure.)
          const Text& t = c.texts.at(text++);
          const std::string expected = t.value(n);
          const GreyPage& want = typed.labels[static_cast<size_t>(n)];
          const auto area = [&](const CField& field) {
            return RECT{typed.origin.x + field.offset.x * kDpi / 1000 - 10,
                        typed.origin.y + field.offset.y * kDpi / 1000 - 10,
                        typed.origin.x + l.setup.labelWidth * kDpi / 1000 - 2,
                        typed.origin.y + (field.offset.y + field.height) * kDpi / 1000 + 10};
          };
          const RECT wantBox = DarkBox(want, area(*f));
          const RECT gotBox = DarkBox(page, area(*f));
          ASSERT_GT(wantBox.right, wantBox.left) << t.what << ": \"" << expected << "\" not drawn typed";
          EXPECT_EQ(gotBox.right - gotBox.left, wantBox.right - wantBox.left) << t.what << ": \"" << expected << "\"";
          EXPECT_EQ(gotBox.bottom - gotBox.top, wantBox.bottom - wantBox.top) << t.what << ": \"" << expected << "\"";
          EXPECT_EQ(DifferingDots(page, gotBox, want, wantBox), 0) << t.what << ": \"" << expected << "\"";
          continue;
        }
        if (f->IsKind(FieldKind::kBarcode)) {
          const Symbol& s = c.symbols.at(symbol++);
          if (r.route == Route::kDesignView && designTime) continue;
          EXPECT_EQ(print_test::SymbolIn(page, FieldArea(*f, printed.origin, 40, 10), s.format), s.value(n)) << s.what;
        } else if (f->IsKind(FieldKind::kImage)) {
          const Picture& p = c.pictures.at(picture);
          // The turned picture stands up above its corner. The margin
          // stays clear of the label's edge, which the preview outlines.
          RECT area = FieldArea(*f, printed.origin, 20, 20);
          if (f->rotation) area = RECT{area.left, area.top - kDpi, area.left + kDpi / 2, area.top + 20};
          const RECT box = DarkBox(page, area);
          const RECT at{box.left - printed.origin.x, box.top - printed.origin.y, box.right - printed.origin.x,
                        box.bottom - printed.origin.y};
          EXPECT_NEAR(at.right - at.left, p.covered.cx, 1) << p.what;
          EXPECT_NEAR(at.bottom - at.top, p.covered.cy, 1) << p.what;
          if (r.route == Route::kDesignView) {
            designedPictures.push_back(at);
          } else if (picture < designedPictures.size()) {
            EXPECT_NEAR(at.left, designedPictures[picture].left, 1) << p.what;
            EXPECT_NEAR(at.top, designedPictures[picture].top, 1) << p.what;
          }
          ++picture;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, RouteDifferentialLayout, ::testing::Range<size_t>(0, std::size(kLayouts)),
                         [](const ::testing::TestParamInfo<size_t>& info) { return std::string(kLayouts[info.param]); });

}  // namespace
