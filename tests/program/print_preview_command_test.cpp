// File > Print Preview in the running designer: the print dialog opens
// straight on its preview, the layout's pages shown in the layout's window;
// closing the preview brings the dialog back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "designer_fixture.h"
#include "document/core/rvo_doc.h"
#include "document/frame/doc_frame.h"
#include "platform/framework.h"
#include "platform/testing/ui.h"
#include "print/dialog/print_job_dlg.h"
#include "print/preview/label_preview.h"
#include "print/print_ids.h"

namespace {

using programtest::DesignerTest;
using programtest::ShownDialog;

// The dark pixels on the preview's white page: inside the page's white
// area (the rows mostly white, not the caption's), away from its edge.
int DarkOnPage(const uitest::Picture& p) {
  int left = p.width, top = p.height, right = -1, bottom = -1;
  for (int y = 0; y < p.height; ++y) {
    int white = 0, first = -1, last = -1;
    for (int x = 0; x < p.width; ++x)
      if ((p.At(x, y) & 0xFFFFFF) == 0xFFFFFF) {
        ++white;
        if (first < 0) first = x;
        last = x;
      }
    if (white < p.width / 4) continue;
    left = std::min(left, first), right = std::max(right, last);
    top = std::min(top, y), bottom = std::max(bottom, y);
  }
  int dark = 0;
  for (int y = top + 4; y < bottom - 4; ++y)
    for (int x = left + 4; x < right - 4; ++x) {
      const uint32_t c = p.At(x, y);
      dark += (c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF) < 3 * 128;
    }
  return dark;
}

// Where the major marks of a ruler's picture are: the lines that run from
// near the ruler's inner edge to its outer one (across the ruler for the
// horizontal one, down the vertical one). The shorter half and tenth marks
// and the numbers do not reach that far.
std::vector<int> MajorMarks(const uitest::Picture& p, bool horizontal) {
  const auto dark = [&](int along, int across) {
    const uint32_t c = horizontal ? p.At(along, across) : p.At(across, along);
    return (c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF) < 3 * 100;
  };
  const int length = horizontal ? p.width : p.height, depth = horizontal ? p.height : p.width;
  std::vector<int> marks;
  for (int along = 0; along < length; ++along) {
    bool whole = depth > 8;
    for (int across = depth / 4; whole && across < depth - 1; ++across) whole = dark(along, across);
    if (whole) marks.push_back(along);
  }
  return marks;
}

class PrintPreviewCommand : public DesignerTest {
 protected:
  void SetUp() override {
    WriteProfile("[Config]\nbFirstTimeRun=0\nAppLanguage=0\n");
    ASSERT_TRUE(StartProgram({}));
  }
  // A new layout with no printer named and a line 1.6 inches long on it.
  CRvoDoc* NewLayoutWithLine() {
    ::SendMessageA(MainWindow(), WM_COMMAND, ID_FILE_NEW, 0);
    Pump();
    auto* doc = dynamic_cast<CRvoDoc*>(App().GetActiveLayoutDoc());
    if (!doc) return nullptr;
    doc->labelSetup.lastPrinter = "";
    doc->AddLineField(RECT{200, 300, 1800, 300});
    return doc;
  }
};

// A new layout names no printer: its preview shows the picture's page, and
// the page cannot be printed from it.
TEST_F(PrintPreviewCommand, OpensThePrintDialogsPreview) {
  CRvoDoc* doc = NewLayoutWithLine();
  ASSERT_NE(doc, nullptr);
  bool previewShown = false, printable = true, dialogBack = false;
  int darkOnPage = 0;
  bool zoomedWider = false;
  std::vector<int> crossingColumns;  // page columns dark from top to bottom
  std::string pageCount;
  act = [&](const ShownDialog& d) {
    CWnd* main = CWnd::FromHandle(MainWindow());
    auto* mdi = dynamic_cast<CMDIFrameWnd*>(main);
    ASSERT_NE(mdi, nullptr);
    CFrameWnd* child = mdi->GetActiveFrame();
    ASSERT_NE(child, nullptr);
    auto* preview = dynamic_cast<CPrntPrevu*>(child->GetActiveView());
    previewShown = preview != nullptr;
    if (!preview) {
      ::EndDialog(d.window, IDCANCEL);
      return;
    }
    EXPECT_FALSE(::IsWindowVisible(d.window));
    const HWND bar = ::GetDlgItem(child->m_hWnd, AFX_IDW_PREVIEW_BAR);
    char text[32] = {};
    ::GetDlgItemTextA(bar, IDC_PREVIEW_PAGE_COUNT, text, sizeof text);
    pageCount = text;
    printable = ::IsWindowEnabled(::GetDlgItem(bar, IDC_PREVIEW_PRINT_PAGE)) != 0;
    const std::string folder = std::string(TAV_BUILD_DIR) + "/pictures/program";
    std::filesystem::create_directories(folder);
    uitest::SaveWindowPng(MainWindow(), folder + "/preview_from_menu.png");
    darkOnPage = DarkOnPage(uitest::CaptureWindow(preview->m_hWnd));
    // One "+": the page grows, and no line the layout lacks crosses it.
    const CRect fitted = preview->m_pageInfo[0].rectScreen;
    ::SendMessageA(::GetDlgItem(bar, IDC_PREVIEW_ZOOM_IN), BM_CLICK, 0, 0);
    Pump();
    const CRect zoomed = preview->m_pageInfo[0].rectScreen;
    zoomedWider = zoomed.Width() > fitted.Width();
    uitest::SaveWindowPng(MainWindow(), folder + "/preview_from_menu_zoomed.png");
    const uitest::Picture shown = uitest::CaptureWindow(preview->m_hWnd);
    RECT page{};
    const RECT window{0, 0, shown.width, shown.height};
    ::IntersectRect(&page, &zoomed, &window);
    const int rows = page.bottom - page.top - 20;
    for (int x = page.left + 8; x < page.right - 8; ++x) {
      int dark = 0;
      for (int y = page.top + 10; y < page.bottom - 10; ++y) dark += (shown.At(x, y) & 0xFF) < 0x80;
      if (rows > 0 && dark > rows * 3 / 4) crossingColumns.push_back(x - zoomed.left);
    }
    ::SendMessageA(::GetDlgItem(bar, IDC_PREVIEW_CLOSE), BM_CLICK, 0, 0);
    Pump();
    // The dialog again, after the preview closed.
    dialogBack = ::IsWindowVisible(d.window) && ::IsWindowEnabled(d.window);
    ::EndDialog(d.window, IDCANCEL);
  };
  ::SendMessageA(MainWindow(), WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
  Pump();
  EXPECT_TRUE(previewShown);
  EXPECT_EQ(pageCount, "of 1");
  EXPECT_FALSE(printable) << "picture files have no page to print";
  EXPECT_TRUE(dialogBack);
  // The line, 1.6 inches long, drawn across the page.
  EXPECT_GT(darkOnPage, 100);
  EXPECT_TRUE(zoomedWider) << "\"+\" enlarges the page";
  EXPECT_TRUE(crossingColumns.empty()) << "a line crosses the zoomed page at column " << crossingColumns.front();
  // The layout is left unsaved, unasked.
  act = nullptr;
  doc->SetModifiedFlag(FALSE);
}

// Dark pixels of a ruler's picture before `edge` along it, less `room` (where
// the edge's own number is written), over its depth but its base line.
int MarksBefore(const uitest::Picture& p, bool horizontal, int edge, int room) {
  const int depth = horizontal ? p.height : p.width;
  int dark = 0;
  for (int along = 0; along < edge - room; ++along)
    for (int across = 0; across < depth - 1; ++across) {
      const uint32_t c = horizontal ? p.At(along, across) : p.At(across, along);
      dark += (c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF) < 3 * 100;
    }
  return dark;
}

// The layout's rulers beside the preview, below its bar, mark the page's
// inches at every zoom step: a major mark an inch of the page apart, the
// zero mark on the page's corner, and nothing before the page's edge (no
// "-1" over the grey beside the page).
TEST_F(PrintPreviewCommand, RulersFollowThePreviewsPage) {
  CRvoDoc* doc = NewLayoutWithLine();
  ASSERT_NE(doc, nullptr);
  struct Step {
    const char* name;
    int zoomInClicks;  // "+" pressed before this step
  };
  constexpr Step kSteps[] = {{"out", 0}, {"middle", 1}, {"in", 1}};
  int stepsSeen = 0;
  act = [&](const ShownDialog& d) {
    auto* mdi = dynamic_cast<CMDIFrameWnd*>(CWnd::FromHandle(MainWindow()));
    ASSERT_NE(mdi, nullptr);
    auto* frame = dynamic_cast<CDocFrmWnd*>(mdi->GetActiveFrame());
    ASSERT_NE(frame, nullptr);
    auto* preview = dynamic_cast<CPrntPrevu*>(frame->GetActiveView());
    if (!preview || !preview->m_pDialog) {
      ADD_FAILURE() << "no preview";
      ::EndDialog(d.window, IDCANCEL);
      return;
    }
    const HWND bar = ::GetDlgItem(frame->m_hWnd, AFX_IDW_PREVIEW_BAR);
    const std::string folder = std::string(TAV_BUILD_DIR) + "/pictures/program";
    std::filesystem::create_directories(folder);
    // The page's size in thousandths of an inch, as the print run laid it out.
    const int pageWidth = preview->m_pDialog->Preview().pageWidth;
    const int pageHeight = preview->m_pDialog->Preview().pageHeight;
    ASSERT_GT(pageWidth, 0);
    for (const Step& step : kSteps) {
      SCOPED_TRACE(step.name);
      for (int i = 0; i < step.zoomInClicks; ++i) {
        ::SendMessageA(::GetDlgItem(bar, IDC_PREVIEW_ZOOM_IN), BM_CLICK, 0, 0);
        Pump();
      }
      ::UpdateWindow(frame->m_hWnd);
      Pump();
      ++stepsSeen;
      uitest::SaveWindowPng(MainWindow(), folder + "/preview_rulers_" + step.name + ".png");
      const CRect page = preview->m_pageInfo[0].rectScreen;
      const CPoint scroll = preview->GetScrollPosition();
      struct Axis {
        CRulerBar& ruler;
        bool horizontal;
        double pixelsPerInch;  // the page's scale on the screen
      };
      const Axis axes[] = {{frame->HorizontalRuler(), true, page.Width() * 1000.0 / pageWidth},
                           {frame->VerticalRuler(), false, page.Height() * 1000.0 / pageHeight}};
      for (const Axis& axis : axes) {
        SCOPED_TRACE(axis.horizontal ? "horizontal" : "vertical");
        RECT barRect{}, rulerRect{}, overlap{};
        ::GetWindowRect(bar, &barRect);
        ::GetWindowRect(axis.ruler.m_hWnd, &rulerRect);
        EXPECT_FALSE(::IntersectRect(&overlap, &barRect, &rulerRect)) << "the preview's bar covers the ruler";
        // The page's corner in the ruler's client area.
        POINT corner{page.left - scroll.x, page.top - scroll.y};
        ::MapWindowPoints(preview->m_hWnd, axis.ruler.m_hWnd, &corner, 1);
        const int zero = axis.horizontal ? corner.x : corner.y;
        const uitest::Picture shown = uitest::CaptureWindow(axis.ruler.m_hWnd);
        const std::vector<int> marks = MajorMarks(shown, axis.horizontal);
        ASSERT_GE(marks.size(), 2u);
        EXPECT_GE(marks.front(), zero - 1) << "an inch mark before the page's edge at " << zero;
        // The "0" stands just before the edge, in less than 20 pixels.
        EXPECT_EQ(MarksBefore(shown, axis.horizontal, zero, 20), 0)
            << "marks or numbers before the page's edge at " << zero;
        EXPECT_TRUE(std::any_of(marks.begin(), marks.end(), [&](int m) { return std::abs(m - zero) <= 1; }))
            << "no inch mark on the page's edge at " << zero << ", first at " << marks.front();
        for (size_t i = 1; i < marks.size(); ++i)
          EXPECT_NEAR(marks[i] - marks[i - 1], axis.pixelsPerInch, 1.5) << "between marks at " << marks[i - 1];
      }
    }
    ::SendMessageA(::GetDlgItem(bar, IDC_PREVIEW_CLOSE), BM_CLICK, 0, 0);
    Pump();
    ::EndDialog(d.window, IDCANCEL);
  };
  ::SendMessageA(MainWindow(), WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
  Pump();
  EXPECT_EQ(stepsSeen, 3);
  act = nullptr;
  doc->SetModifiedFlag(FALSE);
}

}  // namespace
