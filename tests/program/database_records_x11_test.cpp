// A barcode bound to a column of an SQLite table in the real program on its
// own X server with a window manager, driven by xdotool as a person would:
// the field double-clicked in the design view, Database chosen on its data
// page, the data source picked in the Select Data Source dialog with a
// double click; File > Print with Ctrl+P, the table's row in the print
// dialog opens the record select dialog, where one record is picked with a
// click on its quantity cell and another with the arrow keys and Space; OK,
// Print, the pictures' folder typed. The two printed labels' barcodes, read
// by zxing-cpp, are those records' values as the sqlite3 shell reads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "picture_symbols.h"
#include "record_select_x11.h"

namespace {

namespace fs = std::filesystem;
using apptest::DialogUnits;
using apptest::FindRecordRows;
using apptest::Found;
using apptest::kShelves;
using apptest::kTitleBar;
using apptest::Pixel;
using apptest::RecordRows;
using apptest::UnitsOf;
using apptest::WaitUntil;

constexpr int kRecords = 12;
// The records picked: the first with the mouse, the second with the keys.
constexpr int kClicked = 2, kKeyed = 5;

class DatabaseRecordsX11 : public apptest::DatabaseX11Test {
 protected:
  // The record select dialog of <temp>/<name>.bcd, bound to a fresh table of
  // `count` shelves (*codes: their codes as the sqlite3 shell reads them),
  // asked for from the print dialog (*designer): its units and rows.
  void OpenShelfRecords(const std::string& name, int count, std::vector<std::string>* codes, pid_t* designer,
                        DialogUnits* records, RecordRows* rows) {
    ASSERT_FALSE(odbc_test::Folder().empty());
    apptest::MakeShelves(count);
    *codes = apptest::ShelfCodes();
    ASSERT_EQ(codes->size(), static_cast<size_t>(count));
    ASSERT_NO_FATAL_FAILURE(AskForRecords(name, odbc_test::kSqliteDsn, designer));
    ASSERT_NO_FATAL_FAILURE(FindRecordSelect(records, rows));
  }
};

TEST_F(DatabaseRecordsX11, TwoRecordsPickedWithMouseAndKeysPrintTheirBarcodes) {
  ASSERT_TRUE(server.Running());
  ASSERT_FALSE(odbc_test::Folder().empty());
  apptest::MakeShelves(kRecords);
  std::string file;
  pid_t designer = 0;
  int databaseEntry = 0;
  Found symbol;
  ASSERT_NO_FATAL_FAILURE(StartOnFixedBarcode("shelf", &file, &designer, &databaseEntry, &symbol));

  // The field's sheet, Database chosen on its data page, Add... beside the
  // data source list: the data sources of the user's odbc.ini, the SQLite
  // one first, double-clicked.
  std::vector<long> sheet;
  ASSERT_NO_FATAL_FAILURE(OpenSelectDataSource(symbol, databaseEntry, "db_records", &sheet));
  const std::vector<long> chooseBox = Geometry(WindowNamed("Select Data Source"));
  // The first source is chosen as the dialog opens: its highlighted row.
  const RecordRows sources = FindRecordRows(server.Screenshot(), static_cast<int>(chooseBox[0] + 30),
                                            static_cast<int>(chooseBox[0] + 40), static_cast<int>(chooseBox[1]),
                                            static_cast<int>(chooseBox[1] + chooseBox[3] / 2));
  ASSERT_GE(sources.top, 0) << "the chosen source's row";
  ClickAt(static_cast<int>(chooseBox[0] + 60), sources.Middle(1), 2);
  ASSERT_TRUE(WaitUntil([&] { return WindowNamed("Select Data Source").empty(); }, 20)) << "the source was chosen";
  Settle();
  Picture("db_records_4_source_chosen");

  ASSERT_NO_FATAL_FAILURE(PressSheetOk(sheet, "Barcode Setup"));

  // File > Print: the table's row is the first of the print dialog's
  // prompt list, its button has the focus, Space opens the records.
  KeyTo("shelf", "ctrl+p");
  ASSERT_TRUE(WaitForWindow("Print to Image/Printer"));
  Settle();
  Picture("db_records_5_print_dialog");
  Key("space");
  // The grid (8 to 392 units across, 8 to 178 down) shows the first record
  // chosen; its rows are found down the quantity column.
  DialogUnits records;
  RecordRows rows;
  ASSERT_NO_FATAL_FAILURE(FindRecordSelect(&records, &rows));
  Picture("db_records_6_record_select");
  // A click on a record's quantity cell picks it for one label; the arrow
  // keys go on to the other record, whose value cell takes Space.
  ClickAt(records.X(8) + 10, rows.Middle(kClicked));
  Key("Right");
  Key("Down", kKeyed - kClicked);
  Key("space");
  Picture("db_records_7_two_records");
  // OK (282 to 334 units across, 240 to 254 down).
  ClickAt(records.X(308), records.Y(247));
  ASSERT_TRUE(WaitUntil([&] { return WindowNamed("Database Record Select").empty(); }, 20)) << "OK";
  Settle();
  Picture("db_records_8_records_chosen");

  // Print (138 to 198 units across, 10 to 24 above the dialog's lower
  // edge: the prompt list above makes the dialog taller), then the
  // pictures' name typed.
  const std::vector<long> printBox = Geometry(WindowNamed("Print to Image/Printer"));
  const DialogUnits print = UnitsOf(printBox, 262, 150);
  ClickAt(print.X(168), static_cast<int>(printBox[1] - kTitleBar + printBox[3] - 17 * records.y));
  ASSERT_TRUE(WaitForWindow("Select Folder")) << "two labels are pictures in a folder";
  Settle();
  const fs::path out = TypePicturesName("shelf", "db_records_9_folder");
  ASSERT_TRUE(WaitUntil([&] { return FilesIn(out) >= 2; }, 30)) << "two pictures are written";
  Settle();
  Picture("db_records_10_printed");
  Key("Escape");

  // The labels, in the order printed, carry the two records' values as the
  // database holds them.
  std::vector<std::string> pictures;
  for (const auto& entry : fs::directory_iterator(out)) pictures.push_back(entry.path().string());
  std::sort(pictures.begin(), pictures.end());
  ASSERT_EQ(pictures.size(), 2u);
  std::vector<std::string> printed;
  for (size_t i = 0; i < pictures.size(); ++i) {
    const std::string kept = std::string(TAV_BUILD_DIR) + "/pictures/program/x11_db_records_label_" +
                             std::to_string(i + 1) + fs::path(pictures[i]).extension().string();
    fs::copy_file(pictures[i], kept, fs::copy_options::overwrite_existing);
    printed.push_back(programtest::Code128In(pictures[i]));
  }
  const std::vector<std::string> codes = apptest::ShelfCodes();
  ASSERT_EQ(codes.size(), static_cast<size_t>(kRecords));
  EXPECT_EQ(printed, (std::vector<std::string>{codes[kClicked - 1], codes[kKeyed - 1]}));

  // Saved, the layout names the source and table chosen.
  ASSERT_NO_FATAL_FAILURE(SaveAndQuit("shelf", file, designer));
  SavedLayout<CField> saved;
  ASSERT_NO_FATAL_FAILURE(LoadSavedField(file, &saved));
  EXPECT_EQ(saved.field->dataSourceType, static_cast<int16_t>(DataSourceType::kDatabase));
  EXPECT_STREQ(saved.field->dbSource.GetData(), odbc_test::kSqliteDsn);
  EXPECT_STREQ(saved.field->dbTable.GetData(), kShelves);
}

}  // namespace

namespace {

// A screen's rectangle, to tell whether the rows drawn there changed.
std::vector<uint32_t> Crop(const std::vector<uint32_t>& screen, int left, int top, int right, int bottom) {
  std::vector<uint32_t> part;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) part.push_back(Pixel(screen, x, y));
  return part;
}

// The record grid under a person's hands in the real program, on a layout
// whose barcode is bound to a table of 40 records: the wheel turned over the
// grid while the search box has the keyboard scrolls the rows (X11 sends a
// turn to the window under the pointer); "x-3" typed into a quantity cell
// gives 3 labels; after Search and after Set Qty... the keys go on in the
// grid (Space toggles the record found, Ctrl+End and Up move, Space does not
// press Clear All). The labels printed to pictures, in the folder under the
// name typed there, carry exactly those records as the sqlite3 shell reads
// them.
TEST_F(DatabaseRecordsX11, RecordGridTakesTheWheelDigitsAndKeys) {
  constexpr int kMany = 40;
  constexpr int kTyped = 3, kFound = 2, kLast = kMany;
  ASSERT_TRUE(server.Running());
  std::vector<std::string> codes;
  pid_t designer = 0;
  DialogUnits records;
  RecordRows rows;
  ASSERT_NO_FATAL_FAILURE(OpenShelfRecords("grid", kMany, &codes, &designer, &records, &rows));
  Picture("db_grid_1_opened");

  // The search box (102 to 252 units across, 184 to 198 down) takes the
  // keyboard and the text searched for later.
  ClickAt(records.X(177), records.Y(191));
  Xdo({"type", "--delay", "20", codes[kFound - 1]});
  Settle();
  // The wheel turned down and back over the grid, the pointer on its rows.
  auto gridRows = [&] {
    return Crop(server.Screenshot(), records.X(8), rows.top, records.X(392) - 20, records.Y(178));
  };
  const std::vector<uint32_t> unscrolled = gridRows();
  Xdo({"mousemove", "--sync", std::to_string(records.X(200)), std::to_string(rows.Middle(4))});
  Xdo({"click", "--repeat", "3", "--delay", "40", "5"});
  EXPECT_TRUE(WaitUntil([&] { return gridRows() != unscrolled; }, 10)) << "the wheel scrolls the rows under the pointer";
  Picture("db_grid_2_wheeled");
  Xdo({"click", "--repeat", "3", "--delay", "40", "4"});
  EXPECT_TRUE(WaitUntil([&] { return gridRows() == unscrolled; }, 10)) << "and back to the first record";

  // Record 3's quantity cell clicked (one label), edited with F2: "x-3"
  // typed leaves 3.
  ClickAt(records.X(8) + 10, rows.Middle(kTyped));
  Key("F2");
  Key("ctrl+a");
  Xdo({"type", "--delay", "30", "x-3"});
  Settle();
  Picture("db_grid_3_typed");
  Key("Return");

  // Search (256 to 306 units across) finds record 2 and gives the grid the
  // keys: Space gives the record one label.
  ClickAt(records.X(281), records.Y(190));
  Key("space");
  // Ctrl+End goes to the last record; Set Qty... (136 to 196 across, 218
  // to 232 down) gives it 2 labels; Up then goes to the record before it,
  // and Space gives that one a label (with the keys left on the button it
  // pressed Clear All).
  Key("ctrl+End");
  ClickAt(records.X(166), records.Y(225));
  ASSERT_TRUE(WaitForWindow("Set Quantity"));
  Key("ctrl+a");
  Xdo({"type", "--delay", "30", "2"});
  Key("Return");
  ASSERT_TRUE(WaitUntil([&] { return WindowNamed("Set Quantity").empty(); }, 20));
  Settle();
  Key("Up");
  Key("space");
  Picture("db_grid_4_chosen");
  ClickAt(records.X(308), records.Y(247));
  ASSERT_TRUE(WaitUntil([&] { return WindowNamed("Database Record Select").empty(); }, 20)) << "OK";
  Settle();

  // Print into the folder, the pictures named as typed there.
  const std::vector<long> printBox = Geometry(WindowNamed("Print to Image/Printer"));
  const DialogUnits print = UnitsOf(printBox, 262, 150);
  ClickAt(print.X(168), static_cast<int>(printBox[1] - kTitleBar + printBox[3] - 17 * records.y));
  ASSERT_TRUE(WaitForWindow("Select Folder"));
  const fs::path out = TypePicturesName("picked", "db_grid_5_folder");
  const std::vector<int> printedRecords{kFound, kTyped, kTyped, kTyped, kLast - 1, kLast, kLast};
  EXPECT_TRUE(WaitUntil([&] { return FilesIn(out) >= static_cast<long>(printedRecords.size()); }, 30))
      << FilesIn(out) << " pictures are written";
  Settle();
  Picture("db_grid_6_printed");
  Key("Escape");
  std::vector<std::string> printed, wanted;
  for (size_t i = 0; i < printedRecords.size(); ++i) {
    const fs::path picture = out / ("picked_" + std::to_string(i + 1) + ".png");
    EXPECT_TRUE(fs::exists(picture)) << picture;
    printed.push_back(fs::exists(picture) ? programtest::Code128In(picture.string()) : std::string());
    wanted.push_back(codes[static_cast<size_t>(printedRecords[i] - 1)]);
  }
  EXPECT_EQ(FilesIn(out), static_cast<long>(printedRecords.size()));
  EXPECT_EQ(printed, wanted);
  EXPECT_EQ(runner.Run({"-q"}), 0);
  EXPECT_EQ(runner.Wait(designer, 30), 0);
}

// The print dialog's quantity as the records chosen change: several records
// (one of 8 labels, one of 1) fix it at their total, 9, and the note under
// it says where it comes from; one record of 1 label chosen after them
// keeps the 9, which the quantity shows (copied from it to the clipboard),
// and the note says so in other words. Print then makes 9 labels of that
// record.
TEST_F(DatabaseRecordsX11, OneRecordAfterSeveralKeepsTheQuantityAndSaysWhy) {
  constexpr int kEight = 8, kRecordOfEight = 2, kRecordOfOne = 4, kRecordAlone = 6;
  constexpr int kTotal = kEight + 1;  // the labels of the two records
  ASSERT_TRUE(server.Running());
  std::vector<std::string> codes;
  pid_t designer = 0;
  DialogUnits records;
  RecordRows rows;
  ASSERT_NO_FATAL_FAILURE(OpenShelfRecords("kept", kRecords, &codes, &designer, &records, &rows));
  const std::vector<long> place = Geometry(WindowNamed("Database Record Select"));
  // A record's quantity cell clicked (one label); OK.
  auto pick = [&](int record) { ClickAt(records.X(8) + 10, rows.Middle(record)); };
  auto ok = [&] {
    ClickAt(records.X(308), records.Y(247));
    ASSERT_TRUE(WaitUntil([&] { return WindowNamed("Database Record Select").empty(); }, 20)) << "OK";
    Settle();
  };
  // (Ctrl+A here would choose every row: the dialog takes it first.)
  pick(kRecordOfEight);
  Key("F2");
  Key("End");
  Key("BackSpace", 3);
  Xdo({"type", "--delay", "30", std::to_string(kEight)});
  Key("Return");
  pick(kRecordOfOne);
  Picture("db_kept_1_several_records");
  ASSERT_NO_FATAL_FAILURE(ok());

  // The print dialog's units: the prompt list above its controls moves
  // them down, so they are placed from its lower edge (150 units below its
  // template's top).
  auto printUnits = [&] {
    const std::vector<long> box = Geometry(WindowNamed(kPrintDialog));
    return DialogUnits{box[0], static_cast<long>(box[1] - kTitleBar + box[3] - 150 * records.y), box[2] / 262.0,
                       records.y};
  };
  // The note under the quantity (10 to 122 units across, 25 to 33 down),
  // as drawn, and how much ink it has.
  auto note = [&] {
    const DialogUnits print = printUnits();
    return Crop(server.Screenshot(), print.X(10), print.Y(25), print.X(122), print.Y(33));
  };
  auto ink = [](const std::vector<uint32_t>& part) {
    return std::count_if(part.begin(), part.end(), [](uint32_t p) { return (p >> 8 & 0xFF) < 96; });
  };
  const std::vector<uint32_t> severalNote = note();
  Picture("db_kept_2_print_dialog_several");
  EXPECT_GT(ink(severalNote), 40) << "the note says where the quantity comes from";

  // The records asked for again: Clear All (72 to 132 units across, 218 to
  // 232 down), then one record of one label.
  Key("space");
  ASSERT_TRUE(WaitForWindow("Database Record Select"));
  ASSERT_EQ(Geometry(WindowNamed("Database Record Select")), place) << "the dialog opens where it was";
  ClickAt(records.X(102), records.Y(225));
  pick(kRecordAlone);
  Picture("db_kept_3_one_record");
  ASSERT_NO_FATAL_FAILURE(ok());
  std::vector<uint32_t> oneNote;
  EXPECT_TRUE(WaitUntil([&] { return (oneNote = note()) != severalNote; }, 10)) << "the note changes";
  EXPECT_GT(ink(oneNote), 40) << "the note says the quantity was kept";
  // The quantity (52 to 102 units across, 10 to 24 down), taken whole and
  // copied: what it shows reaches the desktop's clipboard.
  const DialogUnits print = printUnits();
  ClickAt(print.X(77), print.Y(17));
  Key("End");
  Key("shift+Home");
  Key("ctrl+c");
  std::string shown;
  EXPECT_TRUE(WaitUntil([&] {
    shown.clear();
    server.Run({"xclip", "-o", "-selection", "clipboard"}, &shown);
    return shown == std::to_string(kTotal);
  }, 10)) << "the quantity shows " << shown;
  Picture("db_kept_4_print_dialog_kept");

  // Print (138 to 198 units across, 126 to 140 down): the kept quantity's
  // labels, each of the one record, into the folder typed.
  ClickAt(print.X(168), print.Y(133));
  ASSERT_TRUE(WaitForWindow("Select Folder")) << kTotal << " labels are pictures in a folder";
  const fs::path out = TypePicturesName("kept");
  EXPECT_TRUE(WaitUntil([&] { return FilesIn(out) >= kTotal; }, 30)) << FilesIn(out) << " pictures are written";
  Settle();
  Picture("db_kept_5_printed");
  Key("Escape");
  EXPECT_EQ(FilesIn(out), kTotal);
  for (int i = 1; i <= kTotal; ++i) {
    const fs::path picture = out / ("kept_" + std::to_string(i) + ".png");
    EXPECT_EQ(fs::exists(picture) ? programtest::Code128In(picture.string()) : std::string(), codes[kRecordAlone - 1])
        << picture;
  }
  EXPECT_EQ(runner.Run({"-q"}), 0);
  EXPECT_EQ(runner.Wait(designer, 30), 0);
}

}  // namespace

namespace {

// The driver's own words when its server cannot be reached: libpq's message
// holds a tab before its second line ("\tIs the server running locally..."),
// which the message box shows as white space (the font's missing-glyph box
// stood at the line's start). The rows of the message's text are found, and
// the tabbed one starts well right of the others.
TEST_F(DatabaseRecordsX11, DriverMessageShowsItsTabAsSpace) {
  ASSERT_TRUE(server.Running());
  pid_t designer = 0;
  ASSERT_NO_FATAL_FAILURE(AskForRecords("unreached", odbc_test::kPgDsn, &designer));  // its server is not started
  ASSERT_TRUE(WaitUntil([&] {
    const std::string active = ActiveName();
    return !active.empty() && active.find("Print to Image") == std::string::npos;
  }, 30));
  Settle();
  Picture("db_driver_message");
  const std::vector<long> box = server.Geometry(server.ActiveWindow());
  // The rows of dark text in the message box and where each starts.
  const std::vector<uint32_t> screen = server.Screenshot();
  auto dark = [&](int x, int y) {
    const uint32_t p = Pixel(screen, x, y);
    return (p >> 16 & 0xFF) < 80 && (p >> 8 & 0xFF) < 80 && (p & 0xFF) < 80;
  };
  std::vector<int> starts;  // the leftmost dark pixel of each row of text
  bool inRow = false;
  for (int y = static_cast<int>(box[1]); y < box[1] + box[3]; ++y) {
    int left = -1;
    for (int x = static_cast<int>(box[0] + 4); x < box[0] + box[2] - 4 && left < 0; ++x)
      if (dark(x, y)) left = x;
    if (left >= 0 && !inRow) starts.push_back(left);
    if (left >= 0 && left < starts.back()) starts.back() = left;
    inRow = left >= 0;
  }
  ASSERT_GE(starts.size(), 5u) << "the message's lines";
  // The tab stands for white space up to its stop (eight characters), so
  // its line starts more than two characters right of the first line.
  const int margin = starts.front();
  EXPECT_TRUE(std::any_of(starts.begin(), starts.end(), [&](int left) { return left > margin + 15 && left < margin + 100; }))
      << "a line indented by the tab";
  Key("Return");
  EXPECT_EQ(runner.Run({"-q"}), 0);
  runner.Wait(designer, 30);
}

}  // namespace
