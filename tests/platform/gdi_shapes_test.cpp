// Rectangles, pens, polygons and binary raster operations, pixel by pixel.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/gdi_test_util.h"

namespace {

using namespace gditest;

// FillRect leaves out the rectangle's right and bottom edges, so {2, 1, 6, 4} paints columns 2 to
// 5 and rows 1 to 3: four by three pixels. A return of 1 is success.
TEST(GdiFill, FillRectExcludesRightAndBottomEdges) {
  Canvas c(8, 6);
  HBRUSH red = CreateSolidBrush(kRed);
  RECT r{2, 1, 6, 4};
  EXPECT_EQ(FillRect(c.dc(), &r, red), 1);
  DeleteObject(red);
  EXPECT_EQ(c.Picture(kRed),
            "........\n"
            "..####..\n"
            "..####..\n"
            "..####..\n"
            "........\n"
            "........\n");
}

TEST(GdiFill, RectangleFramesWithThePenAndFillsInside) {
  Canvas c(7, 6);
  Selected brush(c.dc(), CreateSolidBrush(kRed));
  // The black stock pen frames columns 1 to 5 and rows 1 to 4, so the box again ends before its
  // right and bottom numbers. The brush fills only the three by two pixels left inside the frame.
  Rectangle(c.dc(), 1, 1, 6, 5);
  EXPECT_EQ(c.Picture(kBlack),
            ".......\n"
            ".#####.\n"
            ".#...#.\n"
            ".#...#.\n"
            ".#####.\n"
            ".......\n");
  EXPECT_EQ(c.Picture(kRed, RECT{2, 2, 5, 4}), "###\n###\n");
  EXPECT_EQ(c.Count(kRed), 6);
}

TEST(GdiFill, RectangleWithoutPenIsOnePixelSmaller) {
  Canvas c(7, 6);
  Selected brush(c.dc(), CreateSolidBrush(kRed));
  // With the null pen, the fill alone takes the box less its right and bottom edges, so it ends
  // one pixel short of where the frame would have been.
  HGDIOBJ old = SelectObject(c.dc(), GetStockObject(NULL_PEN));
  Rectangle(c.dc(), 1, 1, 6, 5);
  SelectObject(c.dc(), old);
  EXPECT_EQ(c.Picture(kRed),
            ".......\n"
            ".####..\n"
            ".####..\n"
            ".####..\n"
            ".......\n"
            ".......\n");
}

TEST(GdiPen, FlatCappedWidePenCoversItsWidthCentredOnTheLine) {
  Canvas c(16, 10);
  LOGBRUSH lb{BS_SOLID, kBlack, 0};
  // A flat-capped pen of width 3 centred on row 5 covers rows 4 to 6, and columns 2 to 11 because
  // the last point is left out: 10 x 3 = 30 pixels.
  Selected pen(c.dc(), ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT, 3, &lb, 0, nullptr));
  MoveToEx(c.dc(), 2, 5, nullptr);
  LineTo(c.dc(), 12, 5);
  EXPECT_TRUE(SameRect(c.Bounds(kBlack), RECT{2, 4, 12, 7}));
  EXPECT_EQ(c.Count(kBlack), 30);
}

TEST(GdiPen, VerticalFourPixelPen) {
  Canvas c(12, 12);
  LOGBRUSH lb{BS_SOLID, kBlack, 0};
  // An even width cannot be centred exactly: the 4-pixel pen on x = 5 covers columns 3 to 6, two
  // to the left of the line and one to the right, over rows 2 to 9: 4 x 8 = 32 pixels.
  Selected pen(c.dc(), ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT, 4, &lb, 0, nullptr));
  MoveToEx(c.dc(), 5, 2, nullptr);
  LineTo(c.dc(), 5, 10);
  EXPECT_TRUE(SameRect(c.Bounds(kBlack), RECT{3, 2, 7, 10}));
  EXPECT_EQ(c.Count(kBlack), 32);
}

TEST(GdiPen, SquareAndRoundCapsReachHalfTheWidthPastTheEnds) {
  {
    Canvas c(16, 10);
    LOGBRUSH lb{BS_SOLID, kBlack, 0};
    Selected pen(c.dc(), ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_SQUARE, 3, &lb, 0, nullptr));
    MoveToEx(c.dc(), 2, 5, nullptr);
    LineTo(c.dc(), 12, 5);
    // Along an axis the caps reach the whole pixels of half the width.
    EXPECT_TRUE(SameRect(c.Bounds(kBlack), RECT{1, 4, 13, 7}));
  }
  {
    Canvas c(16, 10);
    // The round cap on the middle row reaches from x = 1 to x = 13, yet leaves (1, 3) white
    // because a round end does not fill the corner that a square cap would.
    Selected pen(c.dc(), CreatePen(PS_SOLID, 3, kBlack));  // wide pens are round-capped
    MoveToEx(c.dc(), 2, 5, nullptr);
    LineTo(c.dc(), 12, 5);
    EXPECT_EQ(c.Picture(kBlack, RECT{0, 5, 16, 6}), ".#############..\n");
    EXPECT_EQ(c.At(1, 3), kWhite);
  }
}

// The first segment paints x = 1 to 5 on row 1. The second starts at (6, 1), which completes that
// row, and it paints rows 1 to 5 of column 6. It stops short of (6, 6), but the current position
// still moves there.
TEST(GdiPen, CosmeticPenIsOnePixelAndLeavesOutTheLastPoint) {
  Canvas c(8, 8);
  MoveToEx(c.dc(), 1, 1, nullptr);
  LineTo(c.dc(), 6, 1);
  LineTo(c.dc(), 6, 6);
  EXPECT_EQ(c.Picture(kBlack),
            "........\n"
            ".######.\n"
            "......#.\n"
            "......#.\n"
            "......#.\n"
            "......#.\n"
            "........\n"
            "........\n");
  POINT p;
  GetCurrentPositionEx(c.dc(), &p);
  EXPECT_EQ(p.x, 6);
  EXPECT_EQ(p.y, 6);
}

// One pen style and the 30 pixels it is expected to paint from x = 0, with '#' for a dash.
struct StyleCase {
  int style;
  const char* row;  // the first 30 pixels of a line from x = 0
};

class GdiPenStyle : public testing::TestWithParam<StyleCase> {};

// The line runs to x = 40, past the 30-pixel canvas, so each row below is a cut from a longer run
// of the pattern. With the opaque background, every gap pixel must be blue. expectedGaps is the
// row with its two symbols swapped.
TEST_P(GdiPenStyle, DashesFollowThePatternAndGapsTakeTheBackground) {
  const StyleCase& k = GetParam();
  Canvas c(30, 3);
  Selected pen(c.dc(), CreatePen(k.style, 1, kBlack));
  SetBkColor(c.dc(), kBlue);
  MoveToEx(c.dc(), 0, 1, nullptr);
  LineTo(c.dc(), 40, 1);
  std::string expectedGaps;
  for (const char* p = k.row; *p; ++p) expectedGaps += *p == '#' ? '.' : '#';
  EXPECT_EQ(c.Picture(kBlack, RECT{0, 1, 30, 2}), std::string(k.row) + "\n");
  EXPECT_EQ(c.Picture(kBlue, RECT{0, 1, 30, 2}), expectedGaps + "\n");

  // The same line again with a transparent background: the dashes must match and no pixel may take
  // the background colour.
  Canvas t(30, 3);
  Selected pen2(t.dc(), CreatePen(k.style, 1, kBlack));
  SetBkMode(t.dc(), TRANSPARENT);
  SetBkColor(t.dc(), kBlue);
  MoveToEx(t.dc(), 0, 1, nullptr);
  LineTo(t.dc(), 40, 1);
  EXPECT_EQ(t.Count(kBlue), 0);
  EXPECT_EQ(t.Picture(kBlack, RECT{0, 1, 30, 2}), std::string(k.row) + "\n");
}

// The patterns, read from the rows: dash is 18 on and 6 off; dot is 3 on and 3 off; dash-dot is 9,
// 6, 3, 6; dash-dot-dot is 9, 3, 3, 3, 3, 3. Each row ends partway into its next period.
INSTANTIATE_TEST_SUITE_P(Styles, GdiPenStyle,
                         testing::Values(StyleCase{PS_DASH, "##################......######"},
                                         StyleCase{PS_DOT, "###...###...###...###...###..."},
                                         StyleCase{PS_DASHDOT, "#########......###......######"},
                                         StyleCase{PS_DASHDOTDOT, "#########...###...###...######"}));

TEST(GdiPen, GeometricDashesScaleWithTheWidth) {
  // Width 4: dashes of 3 widths, gaps of one; flat ends cut each dash square.
  // The line covers rows 8 to 11.
  Canvas c(40, 16);
  LOGBRUSH lb{BS_SOLID, kBlack, 0};
  Selected pen(c.dc(), ExtCreatePen(PS_GEOMETRIC | PS_DASH | PS_ENDCAP_FLAT, 4, &lb, 0, nullptr));
  MoveToEx(c.dc(), 0, 10, nullptr);
  LineTo(c.dc(), 40, 10);
  // The row is 12 on, 4 off, 12 on, 4 off, then 8 on, which is cut at x = 40. Four rows of 32 dash
  // pixels each make the count below.
  const std::string row = "############....############....########\n";
  EXPECT_EQ(c.Picture(kBlack, RECT{0, 8, 40, 12}), row + row + row + row);
  EXPECT_EQ(c.Count(kBlack), 4 * 32);
}

TEST(GdiPen, NullPenDrawsNothing) {
  Canvas c(10, 10);
  HGDIOBJ old = SelectObject(c.dc(), GetStockObject(NULL_PEN));
  MoveToEx(c.dc(), 0, 0, nullptr);
  LineTo(c.dc(), 9, 9);
  SelectObject(c.dc(), old);
  // 10 x 10 = 100 pixels, so every pixel must stay white.
  EXPECT_EQ(c.Count(kWhite), 100);
}

TEST(GdiPen, InsideFramePenStaysInsideTheBox) {
  Canvas c(40, 40);
  // The inside-frame pen of width 5 is drawn inward from the box's edges. Rows 10 to 14 are pen at
  // the top, and row 15 is the first pixel left empty, because the null brush paints nothing
  // inside.
  Selected pen(c.dc(), CreatePen(PS_INSIDEFRAME, 5, kBlack));
  HGDIOBJ old = SelectObject(c.dc(), GetStockObject(NULL_BRUSH));
  Rectangle(c.dc(), 10, 10, 30, 30);
  SelectObject(c.dc(), old);
  EXPECT_TRUE(SameRect(c.Bounds(kBlack), RECT{10, 10, 30, 30}));
  EXPECT_EQ(c.At(20, 10), kBlack);
  EXPECT_EQ(c.At(20, 14), kBlack);
  EXPECT_EQ(c.At(20, 15), kWhite);
}

// A pentagram: its five tips overlap once, its middle pentagon twice.
const POINT kStar[5] = {{20, 2}, {31, 35}, {3, 14}, {37, 14}, {9, 35}};

TEST(GdiPolygon, AlternateLeavesTheMiddleOfAPentagramEmptyWindingFillsIt) {
  // The same star is drawn in each mode. Only the pentagon in the middle, covered twice, may
  // differ between the two modes.
  for (int mode : {ALTERNATE, WINDING}) {
    Canvas c(41, 41);
    Selected brush(c.dc(), CreateSolidBrush(kRed));
    HGDIOBJ old = SelectObject(c.dc(), GetStockObject(NULL_PEN));
    SetPolyFillMode(c.dc(), mode);
    Polygon(c.dc(), kStar, 5);
    SelectObject(c.dc(), old);
    EXPECT_EQ(c.At(20, 20), mode == WINDING ? kRed : kWhite) << mode;
    EXPECT_EQ(c.At(20, 8), kRed) << "top tip";
    EXPECT_EQ(c.At(8, 15), kRed) << "left tip";
    EXPECT_EQ(c.At(12, 31), kRed) << "lower left tip";
    EXPECT_EQ(c.At(10, 31), kWhite) << "just outside the lower left tip";
    EXPECT_EQ(c.At(2, 2), kWhite);
    EXPECT_EQ(c.At(20, 36), kWhite) << "between the lower tips";
    // A sharp apex has no width on its own row; bottom vertices are left out (bottom edges excluded).
    EXPECT_EQ(c.At(20, 2), kWhite);
    EXPECT_EQ(c.At(20, 3), kRed);
    EXPECT_EQ(c.At(31, 35), kWhite);
  }
}

TEST(GdiPolygon, PolyPolygonFillsTheRingBetweenTwoSquares) {
  Canvas c(12, 12);
  Selected brush(c.dc(), CreateSolidBrush(kRed));
  HGDIOBJ old = SelectObject(c.dc(), GetStockObject(NULL_PEN));
  // Both squares run the same way round. In the default alternate mode, a point in the inner
  // square crosses two edges, so the inner square stays empty.
  const POINT pts[8] = {{1, 1}, {11, 1}, {11, 11}, {1, 11}, {4, 4}, {8, 4}, {8, 8}, {4, 8}};
  const INT counts[2] = {4, 4};
  PolyPolygon(c.dc(), pts, counts, 2);
  SelectObject(c.dc(), old);
  // The outer square fills columns and rows 1 to 10 (100 pixels); the inner one removes columns
  // and rows 4 to 7 (16 pixels). Column 11 is the outer square's right edge and stays white.
  EXPECT_EQ(c.Count(kRed), 100 - 16);
  EXPECT_EQ(c.At(5, 5), kWhite);
  EXPECT_EQ(c.At(1, 1), kRed);
  EXPECT_EQ(c.At(11, 5), kWhite);
}

// A binary raster operation, and the byte it should leave in each channel when the pen's 0xCC
// meets the destination's 0xAA.
struct RopCase {
  int rop;
  BYTE expected;  // for pen bits 0xCC over destination bits 0xAA
};

class GdiRop2 : public testing::TestWithParam<RopCase> {};

TEST_P(GdiRop2, CombinesPenAndDestinationBits) {
  // The line from (0, 0) to (2, 0) paints only x = 0 and 1. The third pixel must keep the starting
  // 0xAA.
  Canvas c(3, 1, 32, {}, RGB(0xAA, 0xAA, 0xAA));
  Selected pen(c.dc(), CreatePen(PS_SOLID, 1, RGB(0xCC, 0xCC, 0xCC)));
  SetROP2(c.dc(), GetParam().rop);
  MoveToEx(c.dc(), 0, 0, nullptr);
  LineTo(c.dc(), 2, 0);
  const BYTE e = GetParam().expected;
  EXPECT_EQ(c.At(0, 0), RGB(e, e, e));
  EXPECT_EQ(c.At(1, 0), RGB(e, e, e));
  EXPECT_EQ(c.At(2, 0), RGB(0xAA, 0xAA, 0xAA));
}

// Worked bytes: NOT gives ~0xAA = 0x55; XOR gives 0xCC ^ 0xAA = 0x66; NOTXOR gives ~0x66 = 0x99;
// MASK gives 0xCC & 0xAA = 0x88; MERGE gives 0xEE; NOTCOPYPEN gives ~0xCC = 0x33.
INSTANTIATE_TEST_SUITE_P(Operations, GdiRop2,
                         testing::Values(RopCase{R2_BLACK, 0x00}, RopCase{R2_WHITE, 0xFF}, RopCase{R2_COPYPEN, 0xCC},
                                         RopCase{R2_NOP, 0xAA}, RopCase{R2_NOT, 0x55}, RopCase{R2_XORPEN, 0x66},
                                         RopCase{R2_NOTXORPEN, 0x99}, RopCase{R2_MASKPEN, 0x88},
                                         RopCase{R2_MERGEPEN, 0xEE}, RopCase{R2_NOTCOPYPEN, 0x33}));

// Each R2_NOTXORPEN pass maps D to ~(P ^ D), which is D XOR ~P. However many passes of pen, brush
// or line land on one pixel in a single draw, they add up to one fixed XOR, so the same draw done
// twice cancels it. For example, P = 0xC8 over D = 0x3C gives 0x0B, and a second pass gives 0x3C
// again.
TEST(GdiRop2, NotXorDrawnTwiceRestoresThePixels) {
  Canvas c(40, 30);
  // A background with several colours.
  for (int i = 0; i < 4; ++i) {
    HBRUSH b = CreateSolidBrush(RGB(60 * i, 255 - 50 * i, 30 * i));
    RECT r{i * 10, 0, i * 10 + 10, 30};
    FillRect(c.dc(), &r, b);
    DeleteObject(b);
  }
  // A snapshot of every byte of the 40 x 30 surface, 4 bytes per pixel, to compare against after
  // each draw.
  const std::vector<BYTE> before(c.bits(), c.bits() + 40 * 30 * 4);
  Selected pen(c.dc(), CreatePen(PS_SOLID, 3, RGB(200, 100, 50)));
  Selected brush(c.dc(), CreateHatchBrush(HS_DIAGCROSS, RGB(10, 20, 30)));
  SetROP2(c.dc(), R2_NOTXORPEN);
  auto draw = [&] {
    Ellipse(c.dc(), 3, 3, 37, 27);
    MoveToEx(c.dc(), 0, 29, nullptr);
    LineTo(c.dc(), 39, 0);
  };
  draw();
  EXPECT_NE(std::vector<BYTE>(c.bits(), c.bits() + 40 * 30 * 4), before);
  draw();
  EXPECT_EQ(std::vector<BYTE>(c.bits(), c.bits() + 40 * 30 * 4), before);
}

TEST(GdiShapes, EllipseStaysInsideItsBoxAndTouchesEachSide) {
  Canvas c(30, 20);
  Ellipse(c.dc(), 2, 3, 26, 17);
  // The black outline's bounds equal the box, so the ellipse touches all four sides but keeps the
  // box's right and bottom numbers exclusive.
  EXPECT_TRUE(SameRect(c.Bounds(kBlack), RECT{2, 3, 26, 17}));
  EXPECT_EQ(c.At(14, 10), kWhite);  // filled with the white stock brush
  EXPECT_EQ(c.At(2, 3), kWhite);    // corners stay out
}

// A shape far larger than the surface (metafiles can ask for one) is cut by
// the clip without first building an outline for every row it spans: the
// middle of the surface is inside and takes the brush, the edges stay clear.
TEST(GdiShapes, HugeEllipsesAndRoundRectsFillOnlyWhatTheSurfaceShows) {
  for (bool round : {false, true}) {
    Canvas c(20, 20);
    Selected brush(c.dc(), CreateSolidBrush(kRed));
    // far is 2^30, so the box and the corner ellipses of far / 2 lie far outside the 20 x 20
    // surface. The outline never enters it, and every pixel must be filled red.
    const int far = 1 << 30;
    if (round)
      RoundRect(c.dc(), -far, -far, far, far, far / 2, far / 2);
    else
      Ellipse(c.dc(), -far, -far, far, far);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) ASSERT_EQ(c.At(x, y), kRed) << (round ? "round rect " : "ellipse ") << x << "," << y;
  }
}

TEST(GdiShapes, RoundRectCornersAreCut) {
  Canvas c(30, 20);
  Selected brush(c.dc(), CreateSolidBrush(kRed));
  // The corner ellipses are 10 x 10, so the box's corner pixel (2, 2) is cut away. The top edge's
  // middle still carries the black pen, and the inside takes the red brush.
  RoundRect(c.dc(), 2, 2, 28, 18, 10, 10);
  EXPECT_TRUE(SameRect(c.Bounds(kBlack), RECT{2, 2, 28, 18}));
  EXPECT_EQ(c.At(2, 2), kWhite);
  EXPECT_EQ(c.At(15, 2), kBlack);
  EXPECT_EQ(c.At(15, 10), kRed);
}

// The picture made on a thread of its own, where nothing was drawn before.
std::string DrawnOnAFreshThread(const std::function<std::string()>& picture) {
  // join() waits for the thread, so drawn holds the picture's result before it is returned.
  std::string drawn;
  std::thread([&] { drawn = picture(); }).join();
  return drawn;
}

// A rounded rectangle is drawn as its own box says, whatever box was drawn
// before it: each row changes one of the box's six numbers from the row
// before (and one repeats it), and every picture equals the same box drawn
// where nothing was drawn before.
TEST(GdiShapes, RoundRectDrawnAfterAnotherIsItself) {
  struct Box { int l, t, r, b, cw, ch; };
  // Each box changes one of left, top, right, bottom, corner width or corner height from the box
  // before. The seventh box repeats the sixth, and the last returns to the first.
  const std::vector<Box> boxes{{2, 2, 28, 18, 10, 10}, {3, 2, 28, 18, 10, 10}, {3, 4, 28, 18, 10, 10},
                               {3, 4, 25, 18, 10, 10}, {3, 4, 25, 15, 10, 10}, {3, 4, 25, 15, 6, 10},
                               {3, 4, 25, 15, 6, 4},   {3, 4, 25, 15, 6, 4},   {2, 2, 28, 18, 10, 10}};
  for (size_t i = 0; i < boxes.size(); ++i) {
    // The lambda reads boxes[i] through the captured index. It is called once here, after every
    // earlier box was drawn on this thread, and once on a new thread, and the two pictures must
    // match.
    const auto picture = [&] {
      const Box& box = boxes[i];
      Canvas c(32, 22);
      Selected brush(c.dc(), CreateSolidBrush(kRed));
      RoundRect(c.dc(), box.l, box.t, box.r, box.b, box.cw, box.ch);
      // The black outline's picture and the red fill's picture are joined, so a change in either
      // one fails the comparison.
      return c.Picture(kBlack) + c.Picture(kRed);
    };
    EXPECT_EQ(picture(), DrawnOnAFreshThread(picture)) << "box " << i;
  }
}

// The same for small polygons, filled without a pen: each row moves one
// corner, or changes the fill mode or the clip, from the row before.
TEST(GdiShapes, PolygonFilledAfterAnotherIsItself) {
  struct Fill { std::vector<POINT> corners; int mode; RECT clip; };
  const std::vector<POINT> box{{2, 2}, {20, 2}, {20, 12}, {2, 12}};
  const std::vector<POINT> star{{10, 1}, {16, 19}, {1, 7}, {19, 7}, {4, 19}};
  const RECT all{0, 0, 24, 22}, part{0, 0, 12, 22};
  // In order, the fills move the top right corner, then the bottom right corner, return to the
  // plain box, then narrow the clip to the left half. They then switch the star from alternate to
  // winding, repeat it, and finally clip it.
  const std::vector<Fill> fills{{box, ALTERNATE, all},
                                {{{2, 2}, {21, 2}, {20, 12}, {2, 12}}, ALTERNATE, all},
                                {{{2, 2}, {21, 2}, {20, 13}, {2, 12}}, ALTERNATE, all},
                                {box, ALTERNATE, all},
                                {box, ALTERNATE, part},
                                {star, ALTERNATE, all},
                                {star, WINDING, all},
                                {star, WINDING, all},
                                {star, WINDING, part}};
  for (size_t i = 0; i < fills.size(); ++i) {
    const auto picture = [&] {
      const Fill& fill = fills[i];
      Canvas c(24, 22);
      Selected brush(c.dc(), CreateSolidBrush(kRed));
      HGDIOBJ old = SelectObject(c.dc(), GetStockObject(NULL_PEN));
      SetPolyFillMode(c.dc(), fill.mode);
      HRGN clip = CreateRectRgnIndirect(&fill.clip);
      // The clip region's handle is deleted right after it is selected; the context keeps its own
      // copy of the region.
      SelectClipRgn(c.dc(), clip);
      DeleteObject(clip);
      Polygon(c.dc(), fill.corners.data(), static_cast<int>(fill.corners.size()));
      SelectObject(c.dc(), old);
      return c.Picture(kRed);
    };
    EXPECT_EQ(picture(), DrawnOnAFreshThread(picture)) << "fill " << i;
  }
}

TEST(GdiShapes, ArcDrawsOnlyItsQuarter) {
  Canvas c(41, 41);
  // Counter-clockwise from the right (0 degrees) to the top (90 degrees).
  Arc(c.dc(), 0, 0, 41, 41, 40, 20, 20, 0);
  const RECT b = c.Bounds(kBlack);
  // Like a line, the arc leaves out its last point, the top (20, 0).
  EXPECT_GE(b.left, 20);
  EXPECT_LE(b.top, 1);
  // Right 41 and bottom 21 mean that x = 40 and y = 20 are painted: the arc's start point is
  // drawn.
  EXPECT_EQ(b.right, 41);
  EXPECT_EQ(b.bottom, 21);
  EXPECT_EQ(c.At(40, 20), kBlack);
  EXPECT_EQ(c.At(20, 0), kWhite);
}

TEST(GdiShapes, BezierWithControlPointsOnTheLineIsThatLine) {
  Canvas c(20, 5);
  const POINT pts[4] = {{1, 2}, {5, 2}, {10, 2}, {15, 2}};
  // The control points lie on row 2, so the curve is the line from x = 1 to 15. It leaves out its
  // end, giving x = 1 to 14: 14 pixels.
  PolyBezier(c.dc(), pts, 4);
  EXPECT_EQ(c.Picture(kBlack, RECT{0, 2, 20, 3}), ".##############.....\n");
  EXPECT_EQ(c.Count(kBlack), 14);
}

TEST(GdiShapes, PolyBezierToMovesTheCurrentPosition) {
  Canvas c(20, 20);
  // PolyBezierTo starts from the current position (1, 1), and three points make one curve. The
  // position must end on its last point, (1, 18).
  MoveToEx(c.dc(), 1, 1, nullptr);
  const POINT pts[3] = {{18, 1}, {18, 18}, {1, 18}};
  EXPECT_TRUE(PolyBezierTo(c.dc(), pts, 3));
  POINT p;
  GetCurrentPositionEx(c.dc(), &p);
  EXPECT_EQ(p.x, 1);
  EXPECT_EQ(p.y, 18);
  EXPECT_EQ(c.At(1, 1), kBlack);
  EXPECT_GT(c.Count(kBlack), 20);
}

TEST(GdiHatch, HatchedBrushUsesBackgroundModeForItsGaps) {
  Canvas c(16, 16);
  Selected brush(c.dc(), CreateHatchBrush(HS_HORIZONTAL, kRed));
  SetBkColor(c.dc(), kBlue);
  RECT r{0, 0, 16, 16};
  // FillRect is given the selected hatch brush, taken back from the context.
  FillRect(c.dc(), &r, static_cast<HBRUSH>(GetCurrentObject(c.dc(), OBJ_BRUSH)));
  // The horizontal hatch paints 32 red pixels on the 16 x 16 square, two full rows. With the
  // opaque background, the other 224 pixels take the blue background.
  EXPECT_EQ(c.Count(kRed), 32);
  EXPECT_EQ(c.Count(kBlue), 256 - 32);
  SetBkMode(c.dc(), TRANSPARENT);
  HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  // The square is repainted white first, so in transparent mode the hatch's gaps must keep that
  // white.
  FillRect(c.dc(), &r, white);
  FillRect(c.dc(), &r, static_cast<HBRUSH>(GetCurrentObject(c.dc(), OBJ_BRUSH)));
  EXPECT_EQ(c.Count(kRed), 32);
  EXPECT_EQ(c.Count(kWhite), 256 - 32);
}

TEST(GdiFill, FrameRectAndInvertRect) {
  Canvas c(8, 6);
  HBRUSH red = CreateSolidBrush(kRed);
  RECT r{1, 1, 7, 5};
  // FrameRect paints a one-pixel border just inside {1, 1, 7, 5}: columns 1 and 6 and rows 1 and
  // 4.
  FrameRect(c.dc(), &r, red);
  DeleteObject(red);
  EXPECT_EQ(c.Picture(kRed),
            "........\n"
            ".######.\n"
            ".#....#.\n"
            ".#....#.\n"
            ".######.\n"
            "........\n");
  RECT all{0, 0, 8, 6};
  // Inverting flips every bit: red (255, 0, 0) becomes (0, 255, 255), and the white outside
  // becomes black.
  InvertRect(c.dc(), &all);
  EXPECT_EQ(c.At(1, 1), RGB(0, 255, 255));
  EXPECT_EQ(c.At(0, 0), kBlack);
}

TEST(GdiPixel, SetPixelReturnsTheColourSetAndGetPixelReadsIt) {
  Canvas c(4, 4);
  EXPECT_EQ(SetPixel(c.dc(), 2, 3, RGB(1, 2, 3)), RGB(1, 2, 3));
  EXPECT_EQ(GetPixel(c.dc(), 2, 3), RGB(1, 2, 3));
  // Both x = 4 and x = -1 lie outside the 4 x 4 surface, so reading and writing there fail with
  // CLR_INVALID.
  EXPECT_EQ(GetPixel(c.dc(), 4, 0), CLR_INVALID);
  EXPECT_EQ(SetPixel(c.dc(), -1, 0, kRed), CLR_INVALID);
  // 32-bit pixels are blue, green, red, unused.
  const BYTE* p = c.bits() + (3 * 4 + 2) * 4;
  EXPECT_EQ(p[0], 3);
  EXPECT_EQ(p[1], 2);
  EXPECT_EQ(p[2], 1);
}

}  // namespace

namespace {

using namespace gditest;

TEST(GdiPen, FarReachingLinesAreCutToTheSurface) {
  Canvas c(20, 20);
  Selected pen(c.dc(), CreatePen(PS_DOT, 1, kBlack));
  // Along this line, pixel x is the (x + 10^8)th of the dot pattern. 10^8 mod 6 is 4, so x = 0 and
  // 1 fall in the off half (positions 3 to 5), and x = 2 starts a dot.
  MoveToEx(c.dc(), -100000000, 10, nullptr);
  LineTo(c.dc(), 100000000, 10);
  // The dots keep their phase: 10^8 - 2 pixels (4 mod 6, less 2) come before x = -2.
  EXPECT_EQ(c.Picture(kBlack, RECT{0, 10, 20, 11}), "..###...###...###...\n");
  // A second wide pen is selected over the dotted one. The Selected objects give the pens back in
  // reverse order when they go out of scope.
  Selected wide(c.dc(), CreatePen(PS_SOLID, 3, kBlack));
  MoveToEx(c.dc(), 5, -2000000000, nullptr);
  LineTo(c.dc(), 5, 2000000000);
  // The 3-wide pen centred on x = 5 covers columns 4 to 6 on the top row, even though its ends lie
  // two billion pixels away.
  EXPECT_EQ(c.Picture(kBlack, RECT{0, 0, 20, 1}), "....###.............\n");
}

TEST(GdiFill, NewMemoryContextHasNothingToDrawOn) {
  HDC dc = CreateCompatibleDC(nullptr);
  RECT r{0, 0, 1, 1};
  // A new memory context starts with a 1 x 1 monochrome bitmap, so FillRect reports success but
  // leaves nothing that GetPixel can read.
  EXPECT_EQ(FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 1);
  EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
  // The shared 1 x 1 bitmap stays as it was for every other context.
  HDC other = CreateCompatibleDC(nullptr);
  HBITMAP mine = CreateCompatibleBitmap(other, 1, 1);
  // SelectObject returns the bitmap it replaces, which is the one-pixel bitmap the new context
  // began with.
  HGDIOBJ stock = SelectObject(other, mine);
  BYTE bits[2] = {};
  // Monochrome rows are padded to two bytes, so two bytes hold the single pixel.
  GetBitmapBits(static_cast<HBITMAP>(stock), 2, bits);
  EXPECT_EQ(bits[0], 0);
  SelectObject(other, stock);
  DeleteObject(mine);
  DeleteDC(other);
  DeleteDC(dc);
}

}  // namespace

namespace {

using namespace gditest;

TEST(GdiRop2, XorShapesPaintEachPixelOnce) {
  Canvas c(40, 30);
  Selected pen(c.dc(), CreatePen(PS_SOLID, 3, kWhite));
  Selected brush(c.dc(), CreateSolidBrush(kWhite));
  // White XOR white is black, so each pixel painted once by the pen or the brush turns black, and
  // a pixel painted by both would turn white again.
  SetROP2(c.dc(), R2_XORPEN);
  Ellipse(c.dc(), 4, 4, 36, 26);
  // White over white under XOR is black wherever the shape reaches; a pixel
  // painted twice would be white again.
  for (int y = 12; y < 18; ++y) {
    bool entered = false;
    int whiteInside = 0;
    for (int x = 0; x < 40; ++x) {
      if (c.Raw(x, y) == kBlack) entered = true;
      else if (entered && x < 20) ++whiteInside;
    }
    EXPECT_EQ(whiteInside, 0) << "row " << y;
  }
  EXPECT_EQ(c.Raw(20, 15), kBlack);
  EXPECT_EQ(c.Raw(0, 0), kWhite);
}

}  // namespace

namespace {

using namespace gditest;

TEST(GdiPen, StyleRunsOnAcrossALineCutAtTheSurface) {
  // Out along row 1 far past the right edge, down two pixels, and back along
  // row 3: the dash pattern (18 on, 6 off) counts every pixel of the way.
  Canvas c(40, 5);
  Selected pen(c.dc(), CreatePen(PS_DASH, 1, kBlack));
  // 24 is the dash period (18 on, 6 off), so the line runs 1000 whole periods past the 40-pixel
  // canvas; reach mod 24 is 6.
  const int reach = 30 + 24 * 1000;
  const POINT tour[4] = {{0, 1}, {reach, 1}, {reach, 3}, {0, 3}};
  Polyline(c.dc(), tour, 4);
  std::string out, back;
  for (int x = 0; x < 40; ++x) {
    out += x % 24 < 18 ? '#' : '.';
    // The pixels before (x, 3) are reach on the way out, 2 on the way down (rows 1 and 2 at x =
    // reach), and reach - x on the way back. For x = 5, that is 48055, which is 7 mod 24, so the
    // pixel is a dash.
    const long step = 2L * reach + 2 - x;  // pixels before (x, 3) on the way
    // x = 0 stays empty because the polyline leaves out its last point, (0, 3).
    back += x > 0 && step % 24 < 18 ? '#' : '.';
  }
  EXPECT_EQ(c.Picture(kBlack, RECT{0, 1, 40, 2}), out + "\n");
  EXPECT_EQ(c.Picture(kBlack, RECT{0, 3, 40, 4}), back + "\n");
}

}  // namespace
