// The record select dialog of the real program on its own X server with a
// window manager, driven as a person would and read off the screen: the
// grid's scroll thumb over a thousand records (measured in the painted bar,
// dragged with the mouse), the key column's heading "gtin" drawn whole, and
// the count of the records chosen in words that agree with the number.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "record_select_x11.h"
#include "screen_text.h"

namespace {

using apptest::DialogUnits;
using apptest::Pixel;
using apptest::ReadScreenText;
using apptest::RecordRows;
using apptest::WaitUntil;

class RecordSelectX11 : public apptest::DatabaseX11Test {
 protected:
  // The shelf's code read in the grid's row around `y` (SHELF-...), or "".
  std::string ShelfAt(const DialogUnits& records, const RecordRows& rows, int y, const std::string& picture) {
    const RECT row{records.X(8) + 2, y - rows.pitch / 2 + 1, records.X(200), y + rows.pitch / 2};
    const std::string text = ReadScreenText(server, server.Screenshot(), row, picture);
    std::smatch m;
    return std::regex_search(text, m, std::regex("SHELF-?\\s*([0-9]+)")) ? "SHELF-" + m[1].str() : std::string();
  }
};

// Whether the row of the bar at y is its shaft: a checker, each pixel unlike
// its neighbour, across the middle of the bar (an arrow's glyph or the thumb
// is drawn in runs of one colour).
bool Shaft(const std::vector<uint32_t>& screen, int middle, int y) {
  for (int x = middle - 3; x <= middle + 3; ++x)
    if (Pixel(screen, x, y) == Pixel(screen, x + 1, y)) return false;
  return true;
}

// The runs of shaft rows down the bar from `top` to `bottom`: first and last
// row of each.
std::vector<std::pair<int, int>> ShaftRuns(const std::vector<uint32_t>& screen, int middle, int top, int bottom) {
  std::vector<std::pair<int, int>> runs;
  for (int y = top; y < bottom; ++y) {
    if (!Shaft(screen, middle, y)) continue;
    if (!runs.empty() && runs.back().second == y - 1) runs.back().second = y;
    else runs.push_back({y, y});
  }
  return runs;
}

// A thousand records: the grid's vertical thumb, read from the screen's
// pixels between the checkered parts of the shaft, is at least as tall as the
// bar is broad (it was 7 pixels), so it can be seen and grabbed; dragged with
// the mouse to the middle of the shaft, it stays under the pointer and the
// grid shows the records at that share of the table, read off the screen.
TEST_F(RecordSelectX11, TheThumbOfAThousandRecordsIsUsableAndScrollsTheGrid) {
  constexpr int kRecords = 1000;
  ASSERT_TRUE(server.Running());
  ASSERT_FALSE(odbc_test::Folder().empty());
  apptest::MakeShelves(kRecords);
  // The records in the order the grid shows them (by their key), as the
  // sqlite3 shell reads them.
  const std::vector<std::string> codes = apptest::ShelfCodes();
  ASSERT_EQ(codes.size(), static_cast<size_t>(kRecords));
  auto recordOf = [&](const std::string& code) {
    return static_cast<int>(std::find(codes.begin(), codes.end(), code) - codes.begin()) + 1;
  };
  pid_t designer = 0;
  ASSERT_NO_FATAL_FAILURE(AskForRecords("thumb", odbc_test::kSqliteDsn, &designer));
  DialogUnits records;
  RecordRows rows;
  ASSERT_NO_FATAL_FAILURE(FindRecordSelect(&records, &rows));
  Picture("record_thumb_1_opened");
  EXPECT_EQ(ShelfAt(records, rows, rows.Middle(2), "record_thumb_row_before"), codes[1]) << "the second record";

  // The bar: the checkered columns at the grid's right edge, half-way down.
  std::vector<uint32_t> screen = server.Screenshot();
  const int gridTop = rows.top, gridBottom = records.Y(178);
  const int halfway = (gridTop + gridBottom) / 2;
  // (A shaft's column alternates down the rows; the grid's edges do not.)
  auto checkered = [&](int x) {
    return Pixel(screen, x, halfway) != Pixel(screen, x, halfway + 1) &&
           Pixel(screen, x, halfway) == Pixel(screen, x, halfway + 2);
  };
  int barRight = records.X(392);
  while (barRight > records.X(300) && !checkered(barRight)) --barRight;
  int barLeft = barRight;
  while (barLeft > records.X(300) && checkered(barLeft - 1)) --barLeft;
  const int breadth = barRight - barLeft + 1;
  const int middle = (barLeft + barRight) / 2;
  ASSERT_GE(breadth, 12) << "the bar, " << barLeft << " to " << barRight;
  // At the first record the thumb lies right under the up arrow: the shaft
  // is one checkered run below it.
  const auto before = ShaftRuns(screen, middle, records.Y(8), gridBottom);
  ASSERT_EQ(before.size(), 1u) << "one shaft below the thumb";

  // The thumb grabbed a few pixels above the shaft and dragged to the
  // shaft's middle.
  const int grab = before[0].first - 3;
  const int drop = (before[0].first + before[0].second) / 2;
  Drag(middle, grab, middle, drop);
  Picture("record_thumb_2_dragged");
  screen = server.Screenshot();
  const auto after = ShaftRuns(screen, middle, records.Y(8), gridBottom);
  ASSERT_EQ(after.size(), 2u) << "the thumb stands between two parts of the shaft";
  const int thumbTop = after[0].second + 1, thumbBottom = after[1].first;  // one past its last row
  const int thumb = thumbBottom - thumbTop;
  EXPECT_GE(thumb, breadth) << "the thumb is at least as tall as the bar is broad";
  // Before the drag it filled the rows from the shaft's top to where the
  // shaft showed, and it moved as far as the pointer did.
  EXPECT_EQ(before[0].first - after[0].first, thumb);
  EXPECT_NEAR(thumbTop - after[0].first, drop - grab, 2) << "the thumb follows the pointer";

  // The grid shows the records at the thumb's share of the track: its top
  // row is that share of the records that can come to the top.
  const int track = after[1].second - after[0].first + 1 - thumb;
  const int visible = (gridBottom - rows.top) / rows.pitch;
  const double share = static_cast<double>(thumbTop - after[0].first) / track;
  const int expected = 1 + static_cast<int>(share * (kRecords - visible));
  const std::string second = ShelfAt(records, rows, rows.Middle(2), "record_thumb_row_after");
  EXPECT_NEAR(recordOf(second) - 1, expected, kRecords / track + 2) << second << ": the grid scrolled to the thumb's place";
  Key("Escape");
  EXPECT_EQ(runner.Run({"-q"}), 0);
  runner.Wait(designer, 30);
}

// Whether a pixel is dark enough to be a letter's.
bool Ink(const std::vector<uint32_t>& screen, int x, int y) {
  const uint32_t p = Pixel(screen, x, y);
  return std::max({p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF}) < 100;
}

// The letters of a word drawn in `box`: each one's columns and its lowest
// row of ink, left to right (letters are split by columns without ink).
struct Letter {
  int left = 0, right = 0, bottom = 0;
};
std::vector<Letter> LettersIn(const std::vector<uint32_t>& screen, const RECT& box) {
  std::vector<Letter> letters;
  bool inLetter = false;
  for (int x = static_cast<int>(box.left); x < box.right; ++x) {
    int lowest = -1;
    for (int y = static_cast<int>(box.top); y < box.bottom; ++y)
      if (Ink(screen, x, y)) lowest = y;
    if (lowest < 0) {
      inLetter = false;
      continue;
    }
    if (!inLetter) letters.push_back({x, x, lowest});
    letters.back().right = x;
    letters.back().bottom = std::max(letters.back().bottom, lowest);
    inLetter = true;
  }
  return letters;
}

// The key column's heading "gtin", drawn in the heading row of the grid: its
// g reaches below the line the other letters stand on, by as much as the g
// of the same word in a record's cell, where nothing clips it, and the
// heading's cell has room under it; tesseract reads "gtin" (the descender
// cut off, it read "qtin").
TEST_F(RecordSelectX11, TheHeadingGtinIsDrawnWithItsDescender) {
  ASSERT_TRUE(server.Running());
  ASSERT_FALSE(odbc_test::Folder().empty());
  odbc_test::Sqlite("DROP TABLE IF EXISTS gtins; CREATE TABLE gtins (gtin VARCHAR(14), name VARCHAR(20));"
                    "INSERT INTO gtins VALUES ('09506000134352', 'jug'), ('09506000134369', 'gtin');");
  pid_t designer = 0;
  ASSERT_NO_FATAL_FAILURE(AskForRecords("gtin", odbc_test::kSqliteDsn, &designer, "gtins", "gtin"));
  DialogUnits records;
  RecordRows rows;
  ASSERT_NO_FATAL_FAILURE(FindRecordSelect(&records, &rows));
  Picture("record_gtin_opened");
  const std::vector<uint32_t> screen = server.Screenshot();
  // The key's heading cell is marked in red: the box of its red pixels
  // above the first record.
  RECT cell{records.X(392), rows.top, records.X(8), records.Y(8)};
  for (int y = records.Y(8); y < rows.top; ++y)
    for (int x = records.X(8); x < records.X(392); ++x) {
      const uint32_t p = Pixel(screen, x, y);
      const int red = static_cast<int>(p >> 16 & 0xFF), green = static_cast<int>(p >> 8 & 0xFF);
      if (red < green + 60) continue;
      cell = {std::min<LONG>(cell.left, x), std::min<LONG>(cell.top, y), std::max<LONG>(cell.right, x + 1),
              std::max<LONG>(cell.bottom, y + 1)};
    }
  ASSERT_LT(cell.left, cell.right) << "the key's heading";
  const std::vector<Letter> heading = LettersIn(screen, cell);
  ASSERT_EQ(heading.size(), 4u) << "g, t, i, n";
  // The line the letters stand on: the foot of t and i.
  const int descender = heading[0].bottom - std::max(heading[1].bottom, heading[2].bottom);
  EXPECT_GT(cell.bottom - 1, heading[0].bottom) << "the cell has room under the g";
  // The same word in the same font where nothing clips it: the second
  // record's name, in a data row, once Show All Fields (206 to 306 units
  // across, 202 to 212 down) shows the name column right of the key's.
  ClickAt(records.X(212), records.Y(207));
  Picture("record_gtin_all_fields");
  const std::vector<uint32_t> shown = server.Screenshot();
  const RECT name{cell.right + 2, rows.top + rows.pitch, records.X(392) - 30, rows.top + 2 * rows.pitch - 1};
  const std::vector<Letter> data = LettersIn(shown, name);
  ASSERT_EQ(data.size(), 4u) << "g, t, i, n in the name column";
  const int dataDescender = data[0].bottom - std::max(data[1].bottom, data[2].bottom);
  EXPECT_GE(dataDescender, 2) << "a g's descender";
  EXPECT_EQ(descender, dataDescender) << "the heading's g reaches as far below the line";
  EXPECT_EQ(ReadScreenText(server, screen, cell, "record_gtin_heading"), "gtin");
  Key("Escape");
  EXPECT_EQ(runner.Run({"-q"}), 0);
  runner.Wait(designer, 30);
}

// The count under the grid reads "1 record selected" for one chosen record
// and "N records selected" for more, N the number of records the sqlite3
// shell counts in the table, read off the screen by tesseract.
TEST_F(RecordSelectX11, TheCountOfChosenRecordsAgreesWithItsNumber) {
  constexpr int kRecords = 12;
  ASSERT_TRUE(server.Running());
  ASSERT_FALSE(odbc_test::Folder().empty());
  apptest::MakeShelves(kRecords);
  const std::string all = odbc_test::Sqlite("SELECT COUNT(*) FROM shelves;");
  pid_t designer = 0;
  ASSERT_NO_FATAL_FAILURE(AskForRecords("count", odbc_test::kSqliteDsn, &designer));
  DialogUnits records;
  RecordRows rows;
  ASSERT_NO_FATAL_FAILURE(FindRecordSelect(&records, &rows));
  // The count (102 to 252 units across, 242 to 252 down).
  const RECT counter{records.X(102), records.Y(240), records.X(252), records.Y(254)};
  std::string read;
  auto reads = [&](const std::string& text, const std::string& picture) {
    return WaitUntil([&] { return (read = ReadScreenText(server, server.Screenshot(), counter, picture)) == text; }, 10);
  };
  // A click on the second record's quantity cell: one record, one label.
  ClickAt(records.X(8) + 10, rows.Middle(2));
  EXPECT_TRUE(reads("1 record selected", "record_count_one")) << read;
  Picture("record_count_1_one");
  // Select All (8 to 68 units across, 218 to 232 down).
  ClickAt(records.X(38), records.Y(225));
  EXPECT_TRUE(reads(all.substr(0, all.find('\n')) + " records selected", "record_count_all")) << read;
  Picture("record_count_2_all");
  Key("Escape");
  EXPECT_EQ(runner.Run({"-q"}), 0);
  runner.Wait(designer, 30);
}

}  // namespace
