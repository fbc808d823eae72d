// The print preview in the real program on its own X server with a window
// manager, as a user opens it: a layout of one Code 128, File > Print...
// (Ctrl+P), the print dialog's Preview. The page shows the label with its
// outline whole on all four sides around the label's drawing; one "+" makes
// the page larger, and no line the label lacks crosses it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "one_barcode_layout.h"
#include "program_x11_fixture.h"
#include "screen_pixels.h"
#include "screen_symbols.h"

namespace {

using apptest::Pixel;
using apptest::WaitUntil;

constexpr const char* kData = "PREVIEW-11";
constexpr int kLabelWidth = 4000, kLabelHeight = 2500;  // the default label, in mils
constexpr int kBarcodeLeft = 400;                       // where the layout puts its Code 128

bool Dark(const std::vector<uint32_t>& screen, int x, int y) {
  const uint32_t c = Pixel(screen, x, y);
  return (c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF) < 3 * 100;
}

// The start of the first white run of 8 pixels or more along a line of the
// screen from `from` to `to` (x at y, or y at x), and the end of the last;
// {-1, -1} when there is none.
std::pair<int, int> WhiteSpan(const std::vector<uint32_t>& screen, bool across, int at, int from, int to) {
  constexpr int kRun = 8;
  int first = -1, last = -1, run = 0;
  for (int i = from; i < to; ++i) {
    run = (across ? apptest::White(screen, i, at) : apptest::White(screen, at, i)) ? run + 1 : 0;
    if (run == kRun && first < 0) first = i - kRun + 1;
    if (run >= kRun) last = i + 1;
  }
  return {first, last};
}

// The white of the shown page in the main window placed at `main`: found as
// the tallest band of rows next to each other that have more than 200
// white pixels (the page-number box is narrower, the window frames' white
// edges one pixel high), then measured across its middle row and down its
// middle column by the white spans there (a line across the page leaves it
// whole; the label's rounded corners are left out).
RECT PageWhite(const std::vector<uint32_t>& screen, const std::vector<long>& main) {
  const int left = static_cast<int>(main[0]), top = static_cast<int>(main[1]);
  const int right = std::min<int>(apptest::ProgramX11Test::kScreenWidth, static_cast<int>(main[0] + main[2]));
  const int bottom = std::min<int>(apptest::ProgramX11Test::kScreenHeight, static_cast<int>(main[1] + main[3]));
  int bandTop = 0, bandRows = 0, bestTop = 0, bestRows = 0;
  for (int y = top; y < bottom; ++y) {
    int white = 0;
    for (int x = left; x < right; ++x) white += apptest::White(screen, x, y);
    if (white > 200) {
      if (bandRows++ == 0) bandTop = y;
      if (bandRows > bestRows) bestTop = bandTop, bestRows = bandRows;
    } else {
      bandRows = 0;
    }
  }
  if (bestRows == 0) return {};
  const std::pair<int, int> across = WhiteSpan(screen, true, bestTop + bestRows / 2, left, right);
  if (across.first < 0) return {};
  const std::pair<int, int> down = WhiteSpan(screen, false, (across.first + across.second) / 2, top, bottom);
  return {across.first, down.first, across.second, down.second};
}

std::string Place(const RECT& box) {
  return "at " + std::to_string(box.left) + "," + std::to_string(box.top) + " to " + std::to_string(box.right) + "," +
         std::to_string(box.bottom);
}

// Whether `box` is a page the preview shows: wide, with the preview's grey
// on either side of it (past its outline, and on the right past the paper
// and its drop shadow).
bool OnWorkspace(const std::vector<uint32_t>& screen, const RECT& box) {
  constexpr uint32_t kWorkspace = 0x808080;
  const int middle = (box.top + box.bottom) / 2;
  return box.right - box.left > 300 && Pixel(screen, box.left - 4, middle) == kWorkspace &&
         Pixel(screen, box.right + 16, middle) == kWorkspace;
}

// The share of a side of `box` (0 left, 1 top, 2 right, 3 bottom) that is
// dark just outside it, its rounded corners (12 pixels at each end) left out.
double OutlineShare(const std::vector<uint32_t>& screen, const RECT& box, int side) {
  const bool vertical = side % 2 == 0;
  const int from = (vertical ? box.top : box.left) + 12, to = (vertical ? box.bottom : box.right) - 12;
  const int at = side == 0 ? box.left - 1 : side == 1 ? box.top - 1 : side == 2 ? box.right : box.bottom;
  if (to <= from) return 0;
  int dark = 0;
  for (int i = from; i < to; ++i) dark += vertical ? Dark(screen, at, i) : Dark(screen, i, at);
  return static_cast<double>(dark) / (to - from);
}

// Columns inside `box`, off its edges, that are not white down nearly all
// of its height: lines crossing the page from top to bottom.
std::vector<int> CrossingColumns(const std::vector<uint32_t>& screen, const RECT& box) {
  std::vector<int> columns;
  const int rows = box.bottom - box.top - 4;
  for (int x = box.left + 2; x < box.right - 2; ++x) {
    int marked = 0;
    for (int y = box.top + 2; y < box.bottom - 2; ++y) marked += !apptest::White(screen, x, y);
    if (rows > 0 && marked * 10 > rows * 9) columns.push_back(x);
  }
  return columns;
}

class PrintPreviewX11 : public apptest::ProgramX11Test {
 protected:
  // A button of the preview's bar, `units` across its template from the
  // page-number box (at 170 of the template's dialog units; the print
  // dialog's font gives the units' size): its middle on the screen. The
  // page-number box is the bar's only white box.
  std::pair<int, int> BarButton(const std::vector<long>& main, double units) {
    const std::vector<uint32_t> screen = server.Screenshot();
    const double unit = (PrintDialogAt(262, 0).first - PrintDialogAt(0, 0).first) / 262.0;
    for (int y = static_cast<int>(main[1]); y < main[1] + main[3] / 3; ++y) {
      int run = 0;
      for (int x = static_cast<int>(main[0]); x < main[0] + main[2] / 2; ++x) {
        run = apptest::White(screen, x, y) ? run + 1 : 0;
        const bool ends = !apptest::White(screen, x + 1, y);
        // The box is 30 units wide, less its frame.
        if (ends && run > unit * 24 && run < unit * 31)
          return {static_cast<int>(x - run + 1 + units * unit), y + static_cast<int>(3 * unit)};
      }
    }
    ADD_FAILURE() << "no page-number box on the preview's bar";
    return {0, 0};
  }
};

TEST_F(PrintPreviewX11, PageShowsTheLabelsOutlineAndGrowsWithPlus) {
  ASSERT_TRUE(server.Running());
  WriteProfile("[Config]\nbFirstTimeRun=0\n");
  const std::string file = temp / "preview.bcd";
  ASSERT_TRUE(WriteReadableCode128Layout(file, kData));
  const pid_t designer = runner.Start({file});
  ASSERT_TRUE(WaitUntil(MainAnswers));
  ASSERT_TRUE(WaitForWindow("preview"));
  const std::vector<long> main = Geometry(WindowNamed("preview"));

  // File > Print..., then the dialog's Preview (88 to 134 units across, 126
  // to 140 down).
  Key("ctrl+p");
  ASSERT_NO_FATAL_FAILURE(FindPrintDialog());
  const std::pair<int, int> previewButton = PrintDialogAt(111, 133);
  ClickAt(previewButton.first, previewButton.second);
  RECT fitted{};
  std::vector<uint32_t> screen;
  const bool shown = WaitUntil([&] {
    fitted = PageWhite(screen = server.Screenshot(), main);
    return WindowNamed(kPrintDialog).empty() && OnWorkspace(screen, fitted);
  }, 20);
  Picture("preview_1_fitted");
  ASSERT_TRUE(shown) << "the preview shows the page; its white " << Place(fitted) << ", the print dialog "
                     << WindowNamed(kPrintDialog);
  SCOPED_TRACE("the page's white " + Place(fitted));

  // The label fills the page: its outline closes the page's white on every
  // side, in the label's proportions.
  const char* sides[] = {"left", "top", "right", "bottom"};
  for (int side = 0; side < 4; ++side)
    EXPECT_GT(OutlineShare(screen, fitted, side), 0.95) << "the label's outline on its " << sides[side] << " side";
  const int width = fitted.right - fitted.left + 2, height = fitted.bottom - fitted.top + 2;
  EXPECT_NEAR(width * kLabelHeight, height * kLabelWidth, 3.0 * kLabelWidth) << width << " x " << height;
  // Inside it, the label's Code 128, as far from its left edge as the layout
  // puts it.
  const apptest::Found symbol =
      apptest::ReadScreenSymbol(screen, kScreenWidth, kScreenHeight, ZXing::BarcodeFormat::Code128, kData);
  ASSERT_TRUE(symbol.valid) << "the label's Code 128 on the page";
  EXPECT_TRUE(symbol.left > fitted.left && symbol.right < fitted.right && symbol.top > fitted.top &&
              symbol.bottom < fitted.bottom);
  EXPECT_NEAR(symbol.left - (fitted.left - 1), kBarcodeLeft * width / kLabelWidth, 4);
  EXPECT_TRUE(CrossingColumns(screen, fitted).empty());

  // One "+" (250 to 272 units across the bar): the page grows; no line
  // crosses it.
  const std::pair<int, int> plus = BarButton(main, 261 - 170);
  ClickAt(plus.first, plus.second);
  RECT zoomed{};
  const bool grew = WaitUntil([&] {
    zoomed = PageWhite(screen = server.Screenshot(), main);
    return zoomed.right - zoomed.left > fitted.right - fitted.left;
  }, 10);
  Picture("preview_2_zoomed");
  EXPECT_TRUE(grew) << "\"+\" makes the page larger: " << fitted.right - fitted.left << " pixels wide, then "
                    << zoomed.right - zoomed.left;
  const std::vector<int> crossing = CrossingColumns(screen, zoomed);
  EXPECT_TRUE(crossing.empty()) << crossing.size() << " columns cross the page, the first "
                                << (crossing.empty() ? 0 : crossing.front() - zoomed.left) << " pixels in, of "
                                << zoomed.right - zoomed.left;
  EXPECT_GT(OutlineShare(screen, zoomed, 0), 0.95) << "the label's outline on its left side";
  EXPECT_GT(OutlineShare(screen, zoomed, 1), 0.95) << "the label's outline on its top side";

  // Close (330 to 370 units) brings the dialog back; it closes, and the
  // designer ends well.
  const std::pair<int, int> close = BarButton(main, 350 - 170);
  ClickAt(close.first, close.second);
  ASSERT_TRUE(WaitForWindow(kPrintDialog)) << "Close brings the print dialog back";
  Key("Escape");
  EXPECT_EQ(runner.Run({"-q"}), 0);
  EXPECT_EQ(runner.Wait(designer, 30), 0);
}

}  // namespace
