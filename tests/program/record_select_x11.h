// The real program's database dialogs on its own X server, for the tests that
// drive them: a layout whose Code 128 reads a column of a table, the print
// dialog asked for the table's records, the Select Data Source dialog opened
// from the field's data page; and where a dialog's parts and the record
// grid's rows stand on the screen.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "datasource/db_bindings.h"
#include "datasource/field_sources.h"
#include "fields/barcode/barcode_checks.h"
#include "fields/model/field_kinds.h"
#include "one_barcode_layout.h"
#include "program_x11_fixture.h"
#include "screen_pixels.h"
#include "screen_symbols.h"
#include "tests/datasource/odbc_test_util.h"

namespace apptest {

// The colour of chosen rows: blue well above red.
inline bool Highlighted(const std::vector<uint32_t>& screen, int x, int y) {
  const uint32_t p = Pixel(screen, x, y);
  const int red = static_cast<int>(p >> 16 & 0xFF), blue = static_cast<int>(p & 0xFF);
  return blue > red + 60;
}

// A dialog's template units in pixels, from its window's size on the screen.
struct DialogUnits {
  long left = 0, top = 0;
  double x = 1, y = 1;
  int X(double units) const { return static_cast<int>(left + units * x); }
  int Y(double units) const { return static_cast<int>(top + units * y); }
};
inline DialogUnits UnitsOf(const std::vector<long>& box, int templateWidth, int templateHeight) {
  return {box[0], box[1] - kTitleBar, static_cast<double>(box[2]) / templateWidth,
          static_cast<double>(box[3]) / templateHeight};
}

// The first record's row of the record grid, highlighted when the dialog
// opens: its top and the distance from one row to the next, found down the
// quantity column.
struct RecordRows {
  int top = -1, pitch = 0;
  int Middle(int record) const { return top + (record - 1) * pitch + pitch / 2; }
};
inline RecordRows FindRecordRows(const std::vector<uint32_t>& screen, int fromX, int toX, int fromY, int toY) {
  RecordRows rows;
  int bottom = -1;
  for (int y = fromY; y < toY; ++y) {
    bool lit = false;
    for (int x = fromX; x < toX && !lit; ++x) lit = Highlighted(screen, x, y);
    if (lit && rows.top < 0) rows.top = y;
    if (lit) bottom = y;
    if (!lit && rows.top >= 0 && y > bottom + 3) break;
  }
  if (rows.top >= 0) rows.pitch = bottom - rows.top + 2;  // the row and its grid line
  return rows;
}

// The record select dialog's template is 400 x 262 units; its grid stands
// 8 to 392 units across and 8 to 178 down.
inline constexpr int kRecordSelectWidth = 400, kRecordSelectHeight = 262;

inline constexpr const char* kShelves = "shelves";

// The SQLite table of `records` shelves, made afresh: SHELF-007, SHELF-014, ...
inline void MakeShelves(int records) {
  odbc_test::Sqlite(std::string("DROP TABLE IF EXISTS ") + kShelves + "; CREATE TABLE " + kShelves +
                    " (code VARCHAR(16), place INTEGER); WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                    "FROM s WHERE i < " +
                    std::to_string(records) + ") INSERT INTO " + kShelves +
                    " SELECT printf('SHELF-%03d', i * 7), i FROM s;");
}

// The shelves' codes in the order of their key, the record grid's order, as
// the sqlite3 shell reads them.
inline std::vector<std::string> ShelfCodes() {
  return odbc_test::Lines(odbc_test::Sqlite(std::string("SELECT code FROM ") + kShelves + " ORDER BY code;"));
}

// The place of Database in a barcode field's list of sources.
inline int DatabaseEntry(const CField& field) {
  int entry = 0;
  for (const int16_t* type = DataSourceListOrder(); *type >= 0; ++type) {
    if (*type == static_cast<int16_t>(DataSourceType::kDatabase)) return entry;
    if (IsDataSourceAllowed(*type, field)) ++entry;
  }
  return -1;
}

class DatabaseX11Test : public ProgramX11Test {
 protected:
  static constexpr const char* kFixedData = "PICK-ME";
  // The driver manager reads the sources' list once a process.
  static void SetUpTestSuite() { odbc_test::SetUpOdbcSources(); }
  static void TearDownTestSuite() { odbc_test::TearDownOdbcSources(); }

  // The Code 128 of a layout printed to pictures only, as PNG (the second
  // type of the picture list), holding kFixedData; *setup gets its label.
  std::unique_ptr<CBarcodeField> PictureLayoutBarcode(CLabelSetup* setup) {
    WriteProfile("[Config]\nbFirstTimeRun=0\nPrint2ImageFileType=2\n");
    setup->LoadDefaults();
    setup->lastPrinter = "";
    auto field = NewReadableBarcode(*setup, 4, std::max(2, setup->dpiX / 100), {400, 400});
    field->data = kFixedData;
    return field;
  }
  // The designer started (*designer) on <temp>/<name>.bcd, whose Code 128
  // prints `column` of the source's `table` (its key); Ctrl+P, and Space on
  // the table's row of the print dialog asks for its records.
  void AskForRecords(const std::string& name, const char* source, pid_t* designer, const char* table = kShelves,
                     const char* column = "code") {
    CLabelSetup setup;
    auto field = PictureLayoutBarcode(&setup);
    field->dataSourceType = static_cast<int16_t>(DataSourceType::kDatabase);
    field->dbSource = source;
    field->dbTable = table;
    field->dbColumn = column;
    CDbBinding binding;
    binding.keyColumn = column;
    setup.dbBindings.SetAt(MakeDbBindingKey(field->dbSource, field->dbTable), binding);
    const std::string file = temp / (name + ".bcd");
    ASSERT_TRUE(SaveOneBarcodeLayout(file, setup, std::move(field)));
    *designer = runner.Start({file});
    ASSERT_TRUE(WaitUntil(MainAnswers));
    ASSERT_TRUE(WaitForWindow(name));
    Key("ctrl+p");
    ASSERT_TRUE(WaitForWindow("Print to Image/Printer"));
    Key("space");
  }
  // The record select dialog, shown: its units on the screen, and its rows
  // found by the first record's highlight.
  void FindRecordSelect(DialogUnits* records, RecordRows* rows) {
    ASSERT_TRUE(WaitForWindow("Database Record Select"));
    *records = UnitsOf(Geometry(WindowNamed("Database Record Select")), kRecordSelectWidth, kRecordSelectHeight);
    *rows = FindRecordRows(server.Screenshot(), records->X(8) + 6, records->X(8) + 14, records->Y(8), records->Y(178));
    ASSERT_GE(rows->top, 0) << "the first record's row";
    ASSERT_GT(rows->pitch, 8);
  }
  // The designer started (*designer) on <temp>/<name>.bcd (*file), a layout
  // of one Code 128 of kFixedData, drawn at *symbol; *databaseEntry gets the
  // place of Database in its list of sources.
  void StartOnFixedBarcode(const std::string& name, std::string* file, pid_t* designer, int* databaseEntry,
                           Found* symbol) {
    CLabelSetup setup;
    auto field = PictureLayoutBarcode(&setup);
    *databaseEntry = DatabaseEntry(*field);
    ASSERT_GT(*databaseEntry, 0);
    *file = temp / (name + ".bcd");
    ASSERT_TRUE(SaveOneBarcodeLayout(*file, setup, std::move(field)));
    *designer = runner.Start({*file});
    ASSERT_TRUE(WaitUntil(MainAnswers));
    ASSERT_TRUE(WaitForWindow(name));
    ASSERT_NO_FATAL_FAILURE(FindFixedSymbol(symbol));
  }
  // Waits for the layout's Code 128 of kFixedData to be drawn; *symbol gets
  // where.
  void FindFixedSymbol(Found* symbol) {
    ASSERT_TRUE(WaitUntil(
        [&] {
          return (*symbol = ReadScreenSymbol(server.Screenshot(), kScreenWidth, kScreenHeight,
                                             ZXing::BarcodeFormat::Code128, kFixedData))
              .valid;
        },
        20))
        << "the Code 128 is drawn";
  }
  // The field drawn at `symbol` double-clicked: its Barcode Setup sheet
  // (*sheet gets its place), Database chosen on the data page (the
  // `databaseEntry`th source of its list) and Add... beside the data source
  // list pressed; the Select Data Source dialog must open. The screen is
  // pictured as <pictures>_1_sheet, _2_database_chosen and
  // _3_select_data_source.
  void OpenSelectDataSource(const Found& symbol, int databaseEntry, const std::string& pictures,
                            std::vector<long>* sheet) {
    ASSERT_NO_FATAL_FAILURE(
        OpenWithDoubleClick(symbol.CentreX(), symbol.CentreY(), "Barcode Setup", pictures + "_1_sheet", sheet));
    // The data box of the page's source panel: its top is 32 of the panel's
    // units below the panel's top, its width 260 units (less its scroll bar).
    const std::vector<long>& box = *sheet;
    const std::vector<uint32_t> screen = server.Screenshot();
    // (Down the middle of the sheet, right of the data's text.)
    const int column = static_cast<int>(box[0] + box[2] / 2);
    const WhiteRun dataBox =
        TallestWhiteRun(screen, column, static_cast<int>(box[1] + box[3] / 3), static_cast<int>(box[1] + box[3] - 40));
    ASSERT_GT(dataBox.length, 40) << "the data box";
    int boxLeft = column, boxRight = column;
    while (boxLeft > box[0] && White(screen, boxLeft - 1, dataBox.top + 10)) --boxLeft;
    while (boxRight < box[0] + box[2] && White(screen, boxRight + 1, dataBox.top + 10)) ++boxRight;
    const DialogUnits panel{boxLeft, 0, (boxRight - boxLeft + 1) / 250.0, dataBox.length / 60.0};
    const int panelTop = static_cast<int>(dataBox.top - 32 * panel.y);

    // The source list (62 to 192 units across, 2 to 14 down) dropped down,
    // Database chosen with the keys.
    ClickAt(panel.X(110), panelTop + static_cast<int>(8 * panel.y));
    Key("Home");
    Key("Down", databaseEntry);
    Key("Return");
    Picture(pictures + "_2_database_chosen");

    // Add... beside the data source list (216 to 260 units across, 19 to 33
    // down): the data sources of the user's odbc.ini.
    ClickAt(panel.X(236), panelTop + static_cast<int>(28 * panel.y));
    ASSERT_TRUE(WaitForWindow("Select Data Source"));
    Picture(pictures + "_3_select_data_source");
  }
};

}  // namespace apptest
