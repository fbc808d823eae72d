// The value each label of a run carries: a Code 128 field that counts, with
// and without roll-over, in every number base, printed to picture files and
// every symbol read back by zxing-cpp against the count worked out here; text
// in its number format, compared with the same text typed as it should print.
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <atomic>
#include <functional>
#include <thread>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "barcode/request/symbology.h"
#include "cups_server.h"
#include "datasource/counter_file.h"
#include "datasource/data_folders.h"
#include "datasource/date_time_format.h"
#include "datasource/db_bindings.h"
#include "datasource/field_sources.h"
#include "odbc_environment.h"
#include "odbc_test_util.h"
#include "fields/barcode/barcode_checks.h"
#include "fields/measure/field_measure.h"
#include "print/dialog/counter_advance.h"
#include "print/job/abort_flag.h"
#include "print/job/label_printer_job.h"
#include "platform/kernel/kernel.h"
#include "print/thread/print_thread.h"
#include "printed_output.h"
#include "tests/barcode/kalvo_request.h"
#include "tests/document/export_oracles.h"
#include "tests/document/recording_layout_shell.h"

namespace fs = std::filesystem;

namespace {

// Counter texts of one base: the value of a text and the text of a value.
struct Base {
  int kind;
  std::function<long long(const std::string&)> value;
  std::function<std::string(long long)> text;
};

const Base kDecimal{0, [](const std::string& t) { return std::stoll(t); },
                    [](long long v) { return std::to_string(v); }};
const Base kHex{1, [](const std::string& t) { return std::stoll(t, nullptr, 16); },
                [](long long v) {
                  char s[32];
                  std::snprintf(s, sizeof s, "%02llX", v);
                  return std::string(s);
                }};
// A letter and a digit: "X8" is 23 * 10 + 8.
const Base kLetterDigit{2, [](const std::string& t) { return (t[0] - 'A') * 10LL + (t[1] - '0'); },
                        [](long long v) { return std::string{char('A' + v / 10), char('0' + v % 10)}; }};

struct CounterCase {
  const char* what;
  const Base* base;
  const char* first;
  int step;
  bool rollover;
  const char* limit;  // written in the counter's own base
  const char* reset;
  int quantity;
};

const CounterCase kCounters[] = {
    {"decimal, one roll-over", &kDecimal, "7", 1, true, "9", "1", 8},
    {"decimal, rolls over twice", &kDecimal, "7", 1, true, "9", "1", 14},
    {"decimal by 3", &kDecimal, "100", 3, true, "110", "50", 9},
    {"decimal without roll-over", &kDecimal, "7", 2, false, "", "", 6},
    {"hexadecimal", &kHex, "0E", 1, true, "14", "0A", 12},
    {"hexadecimal up to FF", &kHex, "FB", 2, true, "FF", "0A", 6},
    {"letter and digit", &kLetterDigit, "X8", 1, true, "Y1", "A0", 9},
};

// Label n's text, counted here: label 0 carries the first value, each label
// one step more, and a value past the limit becomes the reset value.
std::vector<std::string> Expected(const CounterCase& c) {
  const Base& b = *c.base;
  long long v = b.value(c.first);
  const long long limit = c.rollover ? b.value(c.limit) : 0;
  std::vector<std::string> out;
  for (int n = 0; n < c.quantity; ++n) {
    if (n > 0) {
      v += c.step;
      if (c.rollover && v > limit) v = b.value(c.reset);
    }
    out.push_back(b.text(v));
  }
  return out;
}

class PrintTimeValue : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InstallDataSourceServices(); }
  void SetUp() override {
    ASSERT_FALSE(cups_test::ServerFolder().empty());
    ClearPrintAbortForNewRun();
    out_ = cups_test::ServerFolder() + "/out/values";
    fs::remove_all(out_);
    fs::create_directories(out_);
  }

  // A 2 x 1 in label at 300 dpi with one Code 128 field.
  static CBarcodeField& OneCode128(CLabelSetup& setup, CFieldList& fields, const char* data) {
    setup.labelWidth = 2000;
    setup.labelHeight = 1000;
    setup.dpiX = setup.dpiY = 300;
    auto f = std::make_unique<CBarcodeField>(setup.dpiX);
    SetNewBarcodeDefaults(*f, setup);
    f->symbology = static_cast<int16_t>(kalvo::CodeOf(kalvo::Symbology::Code128));
    f->data = data;
    f->barHeight = 500;
    f->offset = {150, 150};
    CBarcodeField& field = *f;
    fields.push_back(std::move(f));
    return field;
  }

  // Prints `quantity` labels to PNG files at `dpi`; the result of the run.
  int PrintToPictures(CLabelSetup& setup, CFieldList& fields, int quantity, int dpi = 300) {
    for (auto& f : fields) {
      const SIZE size = MeasureField(*f, {}, setup, 0);
      f->width = size.cx;
      f->height = size.cy;
    }
    CLabelPrinterJob job;
    job.context().mode = PrintMode::kImages;
    job.context().quantity = quantity;
    job.context().layoutPath = (out_ + "/label").c_str();
    job.context().severalImages = true;
    job.context().imageFormat = 101;
    job.context().imageResolution = dpi;
    job.context().overwriteAnswer = 1;
    job.Prepare(setup, fields);
    // A stop posted to the print thread by an earlier run is handled before
    // this run starts, as the print dialog does.
    if (CPrintThread* running = ExistingPrintThread()) running->WaitForPosted(kPrintStatusWaitMs);
    ClearPrintAbortForNewRun();
    const int result = job.Run(nullptr);
    error_ = job.context().error.GetData();
    return result;
  }

  // The one label of `fields` printed on its own, as pixels (empty when the
  // run failed or wrote no single picture).
  std::vector<unsigned char> PictureOf(CLabelSetup& setup, CFieldList& fields) {
    SetUp();
    if (PrintToPictures(setup, fields, 1) != 1) return {};
    const auto pictures = Pictures();
    return pictures.size() == 1 ? pictures[0] : std::vector<unsigned char>{};
  }

  // The picture files label_1.png, label_2.png, ... that exist, as pixels.
  std::vector<std::vector<unsigned char>> Pictures() const {
    std::vector<std::vector<unsigned char>> pictures;
    for (int n = 1;; ++n) {
      const std::string name = out_ + "/label_" + std::to_string(n) + ".png";
      if (!fs::exists(name)) break;
      const auto picture = document_test::ReadWithImageMagick(name);
      pictures.push_back(picture ? picture->bytes : std::vector<unsigned char>{});
    }
    return pictures;
  }

  // The Code 128 symbols of the picture files label_1.png, label_2.png, ...
  // that exist.
  std::vector<std::string> ReadLabels(ZXing::BarcodeFormat format = ZXing::BarcodeFormat::Code128) const {
    std::vector<std::string> read;
    for (int n = 1;; ++n) {
      const std::string name = out_ + "/label_" + std::to_string(n) + ".png";
      if (!fs::exists(name)) break;
      const auto picture = document_test::ReadWithImageMagick(name);
      if (!picture) {
        read.push_back("(unreadable picture)");
        continue;
      }
      kalvo_test::Grey grey;
      grey.width = picture->width;
      grey.height = picture->height;
      for (size_t i = 0; i + 2 < picture->bytes.size(); i += 3)
        grey.pixels.push_back(
            static_cast<uint8_t>((picture->bytes[i] + picture->bytes[i + 1] + picture->bytes[i + 2]) / 3));
      ZXing::DecodeHints hints;
      hints.setFormats(format);
      hints.setTryHarder(true);
      const ZXing::Result result = kalvo_test::Decode(grey, 20, hints);
      read.push_back(result.isValid() ? kalvo_test::BytesOf(result) : "(nothing read)");
    }
    return read;
  }

  // The run's message: its error text and the last message it showed.
  std::string LastMessage() {
    const auto& shown = recorded_.shell().shownMessages;
    return shown.empty() ? std::string() : shown.back();
  }

  RecordedLayoutMessages recorded_;
  std::string out_;
  std::string error_;
};

TEST_F(PrintTimeValue, CountersStepFromTheirLastRollOverInEveryBase) {
  for (const CounterCase& c : kCounters) {
    SCOPED_TRACE(c.what);
    SetUp();
    CLabelSetup setup;
    CFieldList fields;
    CBarcodeField& f = OneCode128(setup, fields, c.first);
    f.increment = c.step;
    f.counterType = static_cast<uint8_t>(c.base->kind);
    f.rollover = c.rollover ? 1 : 0;
    f.rolloverLimit = c.limit;
    f.rolloverResetTo = c.reset;
    ASSERT_EQ(PrintToPictures(setup, fields, c.quantity), 1) << error_ << " / " << LastMessage();
    EXPECT_EQ(ReadLabels(), Expected(c));
  }
}

// A 2 x 1 in label at 300 dpi with one text field.
CTextField& OneText(CLabelSetup& setup, CFieldList& fields, const char* data) {
  setup.labelWidth = 2000;
  setup.labelHeight = 1000;
  setup.dpiX = setup.dpiY = 300;
  auto f = std::make_unique<CTextField>();
  f->data = data;
  f->logFont.lfHeight = 14;
  f->offset = {150, 300};
  CTextField& field = *f;
  fields.push_back(std::move(f));
  return field;
}

std::string Printf(const char* format, double x) {
  char text[64];
  std::snprintf(text, sizeof text, format, x);
  return text;
}

// A text field's number format as the printed labels show it: each label
// is the same picture as a label whose text is typed as the format gives it,
// worked out here.
struct FormatCase {
  const char* what;
  const char* data;
  int step;
  uint8_t decimals;  // with numberFormat set; 255: none
  bool sign;
  const char* mask;  // the format template, when set
  const char* prefix;
  std::vector<std::string> printed;
};

const FormatCase kFormats[] = {
    {"two decimals", "1234.5", 0, 2, false, nullptr, "", {Printf("%.2f", 1234.5)}},
    {"no decimals, signed", "1234.5", 0, 0, true, nullptr, "", {Printf("%+.0f", 1234.5)}},
    {"a counter with decimals and a prefix", "7", 1, 2, false, nullptr, "Qty ",
     {"Qty " + Printf("%.2f", 7), "Qty " + Printf("%.2f", 8), "Qty " + Printf("%.2f", 9)}},
    {"a template", "AB1234", 0, 255, false, "??" "-????", "", {"AB-1234"}},
    {"a number template", "1234.5", 0, 255, false, "@@%09.3f", "", {Printf("%09.3f", 1234.5)}},
};

TEST_F(PrintTimeValue, TextPrintsInItsNumberFormat) {
  for (const FormatCase& c : kFormats) {
    SCOPED_TRACE(c.what);
    SetUp();
    CLabelSetup setup;
    const int quantity = static_cast<int>(c.printed.size());
    std::vector<std::vector<unsigned char>> wanted;
    for (const std::string& text : c.printed) {
      CFieldList one;
      OneText(setup, one, text.c_str());
      wanted.push_back(PictureOf(setup, one));
      ASSERT_FALSE(wanted.back().empty()) << error_;
    }
    CFieldList fields;
    CTextField& f = OneText(setup, fields, c.data);
    f.increment = c.step;
    f.counterType = 0;
    f.numberFormat = c.decimals != 255;
    f.decimalPlaces = c.decimals == 255 ? 2 : c.decimals;
    f.showSign = c.sign;
    f.useFormatTemplate = c.mask != nullptr;
    if (c.mask) f.formatTemplate = c.mask;
    f.prefix = c.prefix;
    SetUp();
    ASSERT_EQ(PrintToPictures(setup, fields, quantity), 1) << error_;
    const auto printed = Pictures();
    ASSERT_EQ(printed.size(), wanted.size());
    for (size_t n = 0; n < printed.size(); ++n) {
      EXPECT_FALSE(wanted[n].empty());
      EXPECT_TRUE(printed[n] == wanted[n]) << "label " << n + 1 << " does not show \"" << c.printed[n] << "\"";
    }
  }
}

// A Date or Time text is the injected clock's moment moved by its offset on
// every label, even with an increment stored from before it showed a date.
TEST_F(PrintTimeValue, DatesAndTimesAreTheSameOnEveryLabel) {
  SYSTEMTIME now{};
  now.wYear = 2026;
  now.wMonth = 12;
  now.wDay = 11;
  now.wHour = 10;
  now.wMinute = 15;
  SetLocalTimeForTesting(&now);
  // The moment moved here with the C library's own calendar.
  auto moved = [](int days, int minutes, const char* format) {
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 11 + days;
    t.tm_hour = 10;
    t.tm_min = 15 + minutes;
    timegm(&t);
    char text[32];
    std::strftime(text, sizeof text, format, &t);
    return std::string(text);
  };
  struct DateCase {
    DataSourceType source;
    const char* format;
    int offset;
    short unit;
    std::string printed;
  };
  const DateCase cases[] = {
      {DataSourceType::kDate, "dd/mm/yy", 3, kUnitDays, moved(3, 0, "%d/%m/%y")},
      {DataSourceType::kDate, "dd.mm.yyyy", 25, kUnitDays, moved(25, 0, "%d.%m.%Y")},
      {DataSourceType::kTime, "hh:mm", 90, kUnitMinutes, moved(0, 90, "%H:%M")},
  };
  for (const DateCase& c : cases) {
    SCOPED_TRACE(c.format);
    CLabelSetup setup;
    CFieldList typed;
    OneText(setup, typed, c.printed.c_str());
    const auto wanted = PictureOf(setup, typed);
    ASSERT_FALSE(wanted.empty()) << error_;
    CFieldList fields;
    CTextField& f = OneText(setup, fields, "01/01/00");
    f.dataSourceType = static_cast<int16_t>(c.source);
    f.offsetUnit = c.format;
    f.dateOffset = c.offset;
    (c.source == DataSourceType::kTime ? f.timeFormat : f.dateFormat) = c.unit;
    f.increment = 1;
    f.counterType = 0;
    SetUp();
    ASSERT_EQ(PrintToPictures(setup, fields, 3), 1) << error_;
    const auto printed = Pictures();
    ASSERT_EQ(printed.size(), 3u);
    for (size_t n = 0; n < printed.size(); ++n)
      EXPECT_TRUE(printed[n] == wanted) << "label " << n + 1 << " does not show " << c.printed;
  }
  SetLocalTimeForTesting(nullptr);
}

// A Data Matrix, a PDF417 and a paragraph linked to a file print what the
// file holds, not its name; a linked file that is not there ends the run at
// the first label, naming the field and the file.
TEST_F(PrintTimeValue, LinkedFilesPrintWhatTheyHold) {
  const std::string contents = "LOT 4711 / line two\nEXP 2027-01";
  struct Symbol {
    kalvo::Symbology symbology;
    ZXing::BarcodeFormat format;
  };
  for (const Symbol& symbol : {Symbol{kalvo::Symbology::DataMatrix, ZXing::BarcodeFormat::DataMatrix},
                               Symbol{kalvo::Symbology::Pdf417, ZXing::BarcodeFormat::PDF417}}) {
    SCOPED_TRACE(static_cast<int>(symbol.symbology));
    SetUp();
    const std::string linked = out_ + "/../linked.txt";
    { std::ofstream(linked, std::ios::binary) << contents; }
    CLabelSetup setup;
    CFieldList fields;
    CBarcodeField& f = OneCode128(setup, fields, linked.c_str());
    f.symbology = static_cast<int16_t>(kalvo::CodeOf(symbol.symbology));
    f.dataSourceType = static_cast<int16_t>(DataSourceType::kLinkToFile);
    f.useFolder = 0;
    f.moduleSize2D = 8;
    ASSERT_EQ(PrintToPictures(setup, fields, 2), 1) << error_;
    EXPECT_EQ(ReadLabels(symbol.format), (std::vector<std::string>{contents, contents}));
  }

  SetUp();
  const std::string linked = out_ + "/../paragraph.txt";
  { std::ofstream(linked, std::ios::binary) << "Keep dry"; }
  CLabelSetup setup;
  auto paragraph = [&](CFieldList& fields, const std::string& data) -> CParagraphField& {
    setup.labelWidth = 2000;
    setup.labelHeight = 1000;
    setup.dpiX = setup.dpiY = 300;
    auto p = std::make_unique<CParagraphField>();
    p->data = data.c_str();
    p->logFont.lfHeight = 14;
    p->offset = {150, 300};
    CParagraphField& field = *p;
    fields.push_back(std::move(p));
    return field;
  };
  CFieldList typed;
  paragraph(typed, "Keep dry");
  const auto wanted = PictureOf(setup, typed);
  ASSERT_FALSE(wanted.empty()) << error_;
  SetUp();
  CFieldList fields;
  CParagraphField& p = paragraph(fields, linked);
  p.dataSourceType = static_cast<int16_t>(DataSourceType::kLinkToFile);
  p.useFolder = 0;
  ASSERT_EQ(PrintToPictures(setup, fields, 1), 1) << error_;
  const auto printed = Pictures();
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_TRUE(printed[0] == wanted) << "the paragraph does not show the file's text";

  // The file goes: nothing is printed, and the run says why.
  fs::remove(linked);
  p.name = "care_note";
  SetUp();
  EXPECT_EQ(PrintToPictures(setup, fields, 2), 0);
  EXPECT_TRUE(Pictures().empty());
  const std::string said = error_ + " / " + LastMessage();
  for (const char* part : {"label 1", "care_note", "paragraph.txt"})
    EXPECT_NE(said.find(part), std::string::npos) << part << " in: " << said;
}

// A strings-file entry longer than the field's maximum length loses its
// leading blanks and is cut to that length; a shorter one prints as it is.
TEST_F(PrintTimeValue, LongStringsAreCutToTheFieldsLength) {
  const std::vector<std::string> entries = {"   LOT-2026-0001", "AB-12", "\tXYZ-987654"};
  constexpr int kMax = 8;
  std::vector<std::string> expected;
  for (const std::string& e : entries) {
    std::string v = e;
    if (static_cast<int>(v.size()) > kMax) {
      v.erase(0, v.find_first_not_of(" \t"));
      v.resize(std::min<size_t>(v.size(), kMax));
    }
    expected.push_back(v);
  }
  const std::string file = out_ + "/../lots.txt";
  {
    std::ofstream out(file, std::ios::binary);
    for (const std::string& e : entries) out << e << "\n";
  }
  CLabelSetup setup;
  CFieldList fields;
  CBarcodeField& f = OneCode128(setup, fields, "LOT");
  f.dataSourceType = static_cast<int16_t>(DataSourceType::kStringsInFile);
  f.stringsFile = file.c_str();
  f.stringsDelimiter = '\n';
  f.maxChars = kMax;
  ASSERT_EQ(PrintToPictures(setup, fields, static_cast<int>(entries.size())), 1) << error_;
  EXPECT_EQ(ReadLabels(), expected);
}

// After a run the counter file holds what the label after the run's last
// would have carried, so the next run goes on where this one stopped.
TEST_F(PrintTimeValue, ACounterFileGoesOnWhereTheRunStopped) {
  SetDataFolder(DataFolder::kCounters, AString((out_ + "/").c_str()));
  for (const CounterCase& c : kCounters) {
    SCOPED_TRACE(c.what);
    CCounterFileData counter;
    counter.value = c.first;
    ASSERT_TRUE(WriteCounterFile((out_ + "/serial.cnt").c_str(), counter));
    CLabelSetup setup;
    CFieldList fields;
    CBarcodeField& f = OneCode128(setup, fields, c.first);
    f.dataSourceType = static_cast<int16_t>(DataSourceType::kCounterFile);
    f.counterFile = "serial.cnt";
    f.increment = c.step;
    f.counterType = static_cast<uint8_t>(c.base->kind);
    f.rollover = c.rollover ? 1 : 0;
    f.rolloverLimit = c.limit;
    f.rolloverResetTo = c.reset;
    bool changed = false;
    AString reason;
    ASSERT_EQ(AdvanceCounterFiles(fields, c.quantity - 1, &changed, &reason), 1) << reason.GetData();
    ASSERT_EQ(ReadCounterFileContent((out_ + "/serial.cnt").c_str(), &counter), 1);
    EXPECT_EQ(std::string(counter.value.GetData()), Expected(c).back());
  }
}

// A source that fails during a run ends it at that label: its message names
// the source, the field and the label; no label is printed from there on and
// the run fails.
// The ODBC sources, once made by a test, go when the program ends.
class OdbcSourcesAtExit : public ::testing::Environment {
 public:
  void TearDown() override { odbc_test::TearDownOdbcSources(); }
};
const auto* const kOdbcSourcesAtExit = ::testing::AddGlobalTestEnvironment(new OdbcSourcesAtExit);

class PrintTimeSourceFailure : public PrintTimeValue {
 protected:
  static void SetUpTestSuite() {
    PrintTimeValue::SetUpTestSuite();
    odbc_test::SetUpOdbcSources();
  }

  // The field's table bound by its "id" column, rows 1..rows chosen once each.
  static void BindRows(CLabelSetup& setup, const CField& f, int rows) {
    CDbBinding binding;
    binding.keyColumn = "id";
    CSelRecordArray chosen;
    for (int r = 1; r <= rows; ++r) chosen.push_back(SelRecord(r, 1));
    binding.SetSelection(chosen);
    setup.dbBindings.SetAt(MakeDbBindingKey(f.dbSource, f.dbTable), binding);
  }

  static void Expect(const std::string& message, const std::vector<const char*>& parts) {
    for (const char* part : parts) EXPECT_NE(message.find(part), std::string::npos) << part << " in: " << message;
  }
};

TEST_F(PrintTimeSourceFailure, AColumnTheTableNoLongerHasStopsTheRunAtItsFirstLabel) {
  odbc_test::Sqlite("DROP TABLE IF EXISTS parts; CREATE TABLE parts (id INTEGER, code TEXT, name TEXT);"
                    "INSERT INTO parts VALUES (1, 'P-100', 'bolt'), (2, 'P-200', 'nut'), (3, 'P-300', 'washer');"
                    "ALTER TABLE parts DROP COLUMN code;");
  CLabelSetup setup;
  CFieldList fields;
  CBarcodeField& f = OneCode128(setup, fields, "P-000");
  f.name = "part_code";
  f.dataSourceType = static_cast<int16_t>(DataSourceType::kDatabase);
  f.dbSource = odbc_test::kSqliteDsn;
  f.dbTable = "parts";
  f.dbColumn = "code";
  BindRows(setup, f, 3);
  EXPECT_EQ(PrintToPictures(setup, fields, 3), 0);
  EXPECT_EQ(ReadLabels(), std::vector<std::string>{});
  Expect(LastMessage(), {"label 1", "part_code", "code", "parts"});
}

TEST_F(PrintTimeSourceFailure, AStringsFileThatCannotBeOpenedStopsTheRun) {
  CLabelSetup setup;
  CFieldList fields;
  CBarcodeField& f = OneCode128(setup, fields, "LOT-0");
  f.name = "lot";
  f.dataSourceType = static_cast<int16_t>(DataSourceType::kStringsInFile);
  f.stringsFile = (out_ + "/lots.txt").c_str();
  f.stringsDelimiter = '\n';
  EXPECT_EQ(PrintToPictures(setup, fields, 3), 0);
  EXPECT_EQ(ReadLabels(), std::vector<std::string>{});
  Expect(LastMessage(), {"label 1", "lot", "lots.txt"});
}

// The PostgreSQL server stops while the run prints (once its fifth picture
// is there). The run reads the rows a thousand at a time, so the labels of
// the rows already read print, each with its own row and serial number, and
// the run stops at the first label whose row had to come from the server.
TEST_F(PrintTimeSourceFailure, APostgreSqlServerStoppedDuringTheRunStopsItAtTheFirstRowNotRead) {
  ASSERT_FALSE(odbc_test::PostgresSocketFolder().empty());
  constexpr int kRows = 1200;
  constexpr int kRead = 1000;  // the rows the driver reads at a time
  odbc_test::Psql("DROP TABLE IF EXISTS stock; CREATE TABLE stock (id INTEGER PRIMARY KEY, code TEXT);"
                  "INSERT INTO stock SELECT g, 'S-' || (g * 7) FROM generate_series(1, " +
                  std::to_string(kRows) + ") g;");
  const std::vector<std::string> codes = odbc_test::Lines(odbc_test::Psql("SELECT code FROM stock ORDER BY id"));
  ASSERT_EQ(codes.size(), static_cast<size_t>(kRows));

  CLabelSetup setup;
  CFieldList fields;
  CBarcodeField& code = OneCode128(setup, fields, "S-0");
  code.name = "stock_code";
  code.barHeight = 200;
  code.offset = {100, 50};
  code.dataSourceType = static_cast<int16_t>(DataSourceType::kDatabase);
  code.dbSource = odbc_test::kPgDsn;
  code.dbTable = "stock";
  code.dbColumn = "code";
  CBarcodeField& serial = OneCode128(setup, fields, "1");
  setup.labelWidth = 3600;
  setup.labelHeight = 700;
  serial.name = "serial";
  serial.barHeight = 200;
  serial.offset = {100, 400};
  serial.increment = 1;
  BindRows(setup, code, kRows);

  std::atomic<bool> done{false};
  bool stopped = false;
  std::thread stopper([&] {
    while (!done && !fs::exists(out_ + "/label_5.png")) std::this_thread::yield();
    if (!done) stopped = odbc_test::StopPostgres();
  });
  // Small pictures, quick to write: a thousand of them are.
  constexpr int kDpi = 100;
  const int result = PrintToPictures(setup, fields, kRows, kDpi);
  done = true;
  stopper.join();
  // The tests after this one use the server.
  ASSERT_TRUE(odbc_test::StartPostgresAgain());
  ASSERT_TRUE(stopped);

  EXPECT_EQ(result, 0);
  int written = 0;
  while (fs::exists(out_ + "/label_" + std::to_string(written + 1) + ".png")) ++written;
  EXPECT_EQ(written, kRead);
  EXPECT_FALSE(fs::exists(out_ + "/label_" + std::to_string(kRead + 1) + ".png"));
  // The first and last labels printed, and some between, carry their row
  // and the serial number of their place in the run.
  const RECT codeArea{0, 0, 4 * kDpi, kDpi * 35 / 100}, serialArea{0, kDpi * 35 / 100, 4 * kDpi, kDpi};
  for (const int n : {1, 2, 499, 999, kRead}) {
    SCOPED_TRACE("label " + std::to_string(n));
    const print_test::GreyPage page = print_test::ReadPictureFile(out_ + "/label_" + std::to_string(n) + ".png");
    EXPECT_EQ(print_test::SymbolIn(page, codeArea, ZXing::BarcodeFormat::Code128), codes[static_cast<size_t>(n - 1)]);
    EXPECT_EQ(print_test::SymbolIn(page, serialArea, ZXing::BarcodeFormat::Code128), std::to_string(n));
  }
  Expect(LastMessage(), {("label " + std::to_string(kRead + 1) + ":").c_str(), "stock_code", "code", "stock",
                         odbc_test::kPgDsn});
}

// The counter file goes while the run prints (once its third picture is
// there): the labels before are printed with their numbers, none after.
TEST_F(PrintTimeSourceFailure, ACounterFileRemovedDuringTheRunStopsItAtTheNextLabel) {
  SetDataFolder(DataFolder::kCounters, AString((out_ + "/").c_str()));
  const std::string counterPath = out_ + "/serial.cnt";
  CCounterFileData counter;
  counter.value = "1000";
  ASSERT_TRUE(WriteCounterFile(counterPath.c_str(), counter));
  CLabelSetup setup;
  CFieldList fields;
  CBarcodeField& f = OneCode128(setup, fields, "1000");
  f.name = "serial";
  f.dataSourceType = static_cast<int16_t>(DataSourceType::kCounterFile);
  f.counterFile = "serial.cnt";
  f.increment = 1;
  constexpr int kQuantity = 400;
  std::atomic<bool> done{false};
  std::thread remover([&] {
    while (!done && !fs::exists(out_ + "/label_3.png")) std::this_thread::yield();
    fs::remove(counterPath);
  });
  const int result = PrintToPictures(setup, fields, kQuantity);
  done = true;
  remover.join();
  EXPECT_EQ(result, 0);
  const std::vector<std::string> read = ReadLabels();
  ASSERT_GE(read.size(), 3u);
  ASSERT_LT(read.size(), static_cast<size_t>(kQuantity));
  for (size_t n = 0; n < read.size(); ++n) EXPECT_EQ(read[n], std::to_string(1000 + n));
  Expect(LastMessage(), {("label " + std::to_string(read.size() + 1) + ":").c_str(), "serial", "serial.cnt"});
}

// A rich-text field prints its text, and fed by a database column it shows,
// on each label, the file its row names (the names read back with the
// sqlite3 shell), not the layout's own: each label is the same picture as
// the field given that file.
class PrintTimeDatabaseValue : public PrintTimeSourceFailure {};

TEST_F(PrintTimeDatabaseValue, RichTextFromARowShowsTheRowsFile) {
  const auto rtf = [&](const char* name, const char* text) {
    const std::string path = out_ + "/../" + name;
    std::ofstream(path, std::ios::binary) << "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs40 "
                                          << text << "\\par}";
    return path;
  };
  // The same digits in other orders: the three measure alike.
  const std::string own = rtf("own.rtf", "2143"), first = rtf("first.rtf", "1234"), second = rtf("second.rtf", "4321");
  odbc_test::Sqlite("DROP TABLE IF EXISTS notes; CREATE TABLE notes (id INTEGER, file TEXT); INSERT INTO notes VALUES "
                    "(1, '" + first + "'), (2, '" + second + "');");
  const std::vector<std::string> files = odbc_test::Lines(odbc_test::Sqlite("SELECT file FROM notes ORDER BY id;"));
  ASSERT_EQ(files.size(), 2u);
  CLabelSetup setup;
  setup.labelWidth = 2000;
  setup.labelHeight = 1000;
  setup.dpiX = setup.dpiY = 300;
  const auto note = [&](CFieldList& fields, const std::string& file) -> CRtfField& {
    auto f = std::make_unique<CRtfField>();
    f->rtfFile = file.c_str();
    f->useFolder = 0;
    f->offset = {150, 150};
    f->width = 1600;
    f->height = 600;
    CRtfField& field = *f;
    fields.push_back(std::move(f));
    return field;
  };
  std::vector<std::vector<unsigned char>> wanted;
  for (const std::string& file : files) {
    CFieldList typed;
    note(typed, file);
    wanted.push_back(PictureOf(setup, typed));
    ASSERT_FALSE(wanted.back().empty()) << error_;
  }
  // (Rich text printed nothing at all before: the two were white.)
  ASSERT_FALSE(wanted[0] == wanted[1]) << "the two files print alike";
  CFieldList fields;
  CRtfField& f = note(fields, own);
  f.dataSourceType = static_cast<int16_t>(DataSourceType::kDatabase);
  f.dbSource = odbc_test::kSqliteDsn;
  f.dbTable = "notes";
  f.dbColumn = "file";
  BindRows(setup, f, 2);
  SetUp();
  ASSERT_EQ(PrintToPictures(setup, fields, 2), 1) << error_ << " / " << LastMessage();
  const auto printed = Pictures();
  ASSERT_EQ(printed.size(), 2u);
  for (size_t n = 0; n < printed.size(); ++n)
    EXPECT_TRUE(printed[n] == wanted[n]) << "label " << n + 1 << " does not show " << files[n];
}

}  // namespace
