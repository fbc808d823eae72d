// The spooler's printers and device contexts against the tests' own print
// server: its queues, what each can do (read from the queue's PPD), and
// the documents pages become (read back from what each printer received).
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <cups/cups.h>
#include <gtest/gtest.h>

#include "cups_server.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/print_document.h"
#include "platform/kernel/kernel_errors.h"
#include "platform/spool/device_caps.h"
#include "platform/spool/devmode.h"
#include "platform/spool/spool.h"
#include "platform/spool/spool_internal.h"
#include "printed_output.h"

namespace fs = std::filesystem;
using print_test::GreyPage;

namespace {

class SpoolerQueues : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_FALSE(cups_test::ServerFolder().empty()) << "no print server"; }
  void SetUp() override {
    ASSERT_FALSE(cups_test::ServerFolder().empty());
    for (const char* q : {"zpl", "raster", "pdf"}) fs::remove(cups_test::OutputOf(q));
  }
};

// A label of 4 x 2.5 inches at `dpi`, as the designer asks for it.
DEVMODEA LabelMode(int dpi) {
  DEVMODEA dm{};
  dm.dmSize = sizeof dm;
  dm.dmSpecVersion = DM_SPECVERSION;
  dm.dmFields = DM_PAPERWIDTH | DM_PAPERLENGTH | DM_PRINTQUALITY | DM_YRESOLUTION;
  dm.dmPaperWidth = 1016;
  dm.dmPaperLength = 635;
  dm.dmPrintQuality = static_cast<short>(dpi);
  dm.dmYResolution = static_cast<short>(dpi);
  return dm;
}

// Letter paper at `dpi`, for the office printers.
DEVMODEA LetterMode(int dpi) {
  DEVMODEA dm = LabelMode(dpi);
  dm.dmFields = DM_PAPERSIZE | DM_PRINTQUALITY | DM_YRESOLUTION;
  dm.dmPaperSize = DMPAPER_LETTER;
  return dm;
}

// Bars at known device positions, a different set per page: page p has a
// bar of (p + 2) dots at x = 40 + 10 p, and one of 3 dots at x = 200.
struct Bar {
  int x, width;
};
std::vector<Bar> BarsOf(int page) { return {{40 + 10 * page, page + 2}, {200, 3}}; }
constexpr int kBarTop = 30, kBarHeight = 60;

int PrintBars(HDC dc, int pages, const char* output = nullptr) {
  DOCINFOA doc{sizeof(DOCINFOA), "Bars", output, nullptr, 0};
  const int job = StartDocA(dc, &doc);
  if (job <= 0) return job;
  for (int p = 0; p < pages; ++p) {
    if (StartPage(dc) <= 0) return -1;
    for (const Bar& b : BarsOf(p)) PatBlt(dc, b.x, kBarTop, b.width, kBarHeight, BLACKNESS);
    if (EndPage(dc) <= 0) return -1;
  }
  return EndDoc(dc) > 0 ? job : -1;
}

// Pages read back from a PDF may sit a dot off (the reader rounds the
// picture's place); bar widths are exact either way.
void ExpectBars(const std::vector<GreyPage>& pages, int count, POINT offset, int tolerance = 0) {
  ASSERT_EQ(static_cast<int>(pages.size()), count);
  for (int p = 0; p < count; ++p) {
    SCOPED_TRACE("page " + std::to_string(p + 1));
    const auto runs = print_test::BlackRuns(pages[p], offset.y + kBarTop + kBarHeight / 2);
    const auto bars = BarsOf(p);
    ASSERT_EQ(runs.size(), bars.size());
    for (size_t i = 0; i < bars.size(); ++i) {
      EXPECT_NEAR(runs[i].first, offset.x + bars[i].x, tolerance);
      EXPECT_EQ(runs[i].Width(), bars[i].width);
    }
    // The bars' rows: from the top to the bottom of the bar, nothing above or below.
    const int x = runs.empty() ? offset.x + bars[0].x : runs[0].first;
    int top = -1, bottom = -1;
    for (int y = 0; y < pages[p].height; ++y)
      if (pages[p].Black(x, y)) {
        if (top < 0) top = y;
        bottom = y;
      }
    EXPECT_NEAR(top, offset.y + kBarTop, tolerance);
    EXPECT_EQ(bottom - top + 1, kBarHeight);
  }
}

POINT OffsetOf(HDC dc) { return POINT{GetDeviceCaps(dc, PHYSICALOFFSETX), GetDeviceCaps(dc, PHYSICALOFFSETY)}; }

// "device for NAME: URI" lines of lpstat -v.
std::set<std::pair<std::string, std::string>> LpstatDevices() {
  std::set<std::pair<std::string, std::string>> out;
  std::istringstream in(cups_test::Run("lpstat -v"));
  std::string line;
  static const std::regex kLine(R"(device for ([^:]+): (.*))");
  for (std::smatch m; std::getline(in, line);)
    if (std::regex_match(line, m, kLine)) out.insert({m[1], m[2]});
  return out;
}

// The resolutions the queue's PPD offers ("*Resolution 203dpi/...") and its default.
std::vector<int> PpdResolutions(const std::string& queue, int* byDefault) {
  std::vector<int> out;
  std::istringstream in(print_test::ReadBytes(cups_test::ServerFolder() + "/etc/ppd/" + queue + ".ppd"));
  std::string line;
  static const std::regex kChoice(R"(\*Resolution (\d+)dpi[/:].*)"), kDefault(R"(\*DefaultResolution: (\d+)dpi.*)");
  for (std::smatch m; std::getline(in, line);) {
    if (std::regex_match(line, m, kChoice)) out.push_back(std::stoi(m[1]));
    if (std::regex_match(line, m, kDefault)) *byDefault = std::stoi(m[1]);
  }
  std::sort(out.begin(), out.end());
  return out;
}

using print_test::JobState;

TEST_F(SpoolerQueues, ThePrintersAreTheServersQueues) {
  DWORD needed = 0, count = 0;
  EnumPrintersA(PRINTER_ENUM_CONNECTIONS, nullptr, 2, nullptr, 0, &needed, &count);
  std::vector<uint64_t> buffer(needed / 8 + 1);
  ASSERT_TRUE(EnumPrintersA(PRINTER_ENUM_CONNECTIONS, nullptr, 2, reinterpret_cast<LPBYTE>(buffer.data()), needed,
                            &needed, &count));
  std::set<std::pair<std::string, std::string>> listed;
  const auto* info = reinterpret_cast<const PRINTER_INFO_2A*>(buffer.data());
  for (DWORD i = 0; i < count; ++i) {
    std::string port = info[i].pPortName;
    if (port.rfind("file:", 0) == 0) port = port.substr(5);  // lpstat shows a file device as its path
    listed.insert({info[i].pPrinterName, port});
  }
  const auto expected = LpstatDevices();
  ASSERT_EQ(expected.size(), 3u);
  EXPECT_EQ(listed, expected);
  // The model is the queue's make and model.
  bool zebra = false;
  for (DWORD i = 0; i < count; ++i)
    zebra |= std::string(info[i].pPrinterName) == "zpl" && std::string(info[i].pDriverName) == "Zebra ZPL Label Printer";
  EXPECT_TRUE(zebra);
}

// A printer is found by its name in any case: this machine's own first,
// then the server's queue, with the server's spelling, its device (as
// lpstat -v lists it) and its model; an instance of a queue or a name the
// server does not have is no printer.
TEST_F(SpoolerQueues, APrinterIsFoundByItsNameInAnyCase) {
  const auto devices = LpstatDevices();
  ASSERT_EQ(devices.size(), 3u);
  struct Case {
    std::string asked, found;  // found empty: no printer
    spool::Destination destination = spool::Destination::Cups;
  };
  const Case cases[] = {
      {"zpl", "zpl"},
      {"ZPL", "zpl"},
      {"Pdf", "pdf"},
      {"raster", "raster"},
      {gdi::kBuiltInPrinter, gdi::kBuiltInPrinter, spool::Destination::AskForFile},
      {"no such queue", ""},
      {"zpl/labels", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    spool::Printer printer;
    const bool found = spool::FindPrinter(c.asked.c_str(), &printer);
    ASSERT_EQ(found, !c.found.empty());
    if (!found) continue;
    EXPECT_EQ(printer.name, c.found);
    EXPECT_EQ(printer.destination, c.destination);
    if (c.destination != spool::Destination::Cups) continue;
    std::string port = printer.port;
    if (port.rfind("file:", 0) == 0) port = port.substr(5);
    EXPECT_EQ(devices.count({c.found, port}), 1u) << port;
    if (c.found == "zpl") EXPECT_EQ(printer.driver, "Zebra ZPL Label Printer");
  }
}

TEST_F(SpoolerQueues, DeviceContextsMeasureAsTheQueueSays) {
  for (const char* queue : {"zpl", "raster", "pdf"}) {
    SCOPED_TRACE(queue);
    int byDefault = 0;
    const std::vector<int> offered = PpdResolutions(queue, &byDefault);
    ASSERT_FALSE(offered.empty());
    HDC dc = CreateDCA("WINSPOOL", queue, nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), byDefault);
    DeleteDC(dc);
    const int n = DeviceCapabilitiesA(queue, nullptr, DC_ENUMRESOLUTIONS, nullptr, nullptr);
    ASSERT_EQ(n, static_cast<int>(offered.size()));
    std::vector<LONG> pairs(2 * n);
    DeviceCapabilitiesA(queue, nullptr, DC_ENUMRESOLUTIONS, reinterpret_cast<LPSTR>(pairs.data()), nullptr);
    for (int i = 0; i < n; ++i) EXPECT_EQ(pairs[2 * i], offered[i]);
    // A label size and a resolution the queue offers, from the settings block.
    const DEVMODEA dm = LabelMode(offered.front());
    dc = CreateDCA("WINSPOOL", queue, nullptr, &dm);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), offered.front());
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), (4 * offered.front()));
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALHEIGHT), (5 * offered.front() + 1) / 2);
    DeleteDC(dc);
  }
  // A resolution the queue does not offer is not taken.
  const DEVMODEA odd = LabelMode(777);
  HDC dc = CreateDCA("WINSPOOL", "zpl", nullptr, &odd);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 203);
  DeleteDC(dc);
}

// An office printer's queue is sent PDF; the print system renders it for
// the printer (the file is raster at the job's resolution).
TEST_F(SpoolerQueues, PagesReachARasterQueueThroughPdf) {
  const DEVMODEA dm = LetterMode(300);
  HDC dc = CreateDCA("WINSPOOL", "raster", nullptr, &dm);
  ASSERT_NE(dc, nullptr);
  const POINT offset = OffsetOf(dc);
  const int job = PrintBars(dc, 3);
  DeleteDC(dc);
  ASSERT_GT(job, 0) << gdi::LastPrintError();
  ASSERT_TRUE(cups_test::WaitForOutput("raster"));
  EXPECT_EQ(JobState("raster", job), IPP_JSTATE_COMPLETED);
  const auto pages = print_test::ReadRasterPages(cups_test::OutputOf("raster"));
  ExpectBars(pages, 3, offset, 1);
  ASSERT_FALSE(pages.empty());
  EXPECT_EQ(pages[0].dpiX, 300);
  EXPECT_EQ(pages[0].width, 2550);
  EXPECT_EQ(pages[0].height, 3300);
}

TEST_F(SpoolerQueues, PagesReachAPdfQueueAsPdf) {
  const DEVMODEA dm = LetterMode(300);
  HDC dc = CreateDCA("WINSPOOL", "pdf", nullptr, &dm);
  ASSERT_NE(dc, nullptr);
  const POINT offset = OffsetOf(dc);
  const int job = PrintBars(dc, 2);
  DeleteDC(dc);
  ASSERT_GT(job, 0) << gdi::LastPrintError();
  ASSERT_TRUE(cups_test::WaitForOutput("pdf"));
  EXPECT_NE(print_test::ReadBytes(cups_test::OutputOf("pdf")).find("%PDF-"), std::string::npos);
  ExpectBars(print_test::ReadPdfPages(cups_test::OutputOf("pdf"), 300), 2, offset, 1);
}

TEST_F(SpoolerQueues, PagesReachALabelPrinterInItsLanguage) {
  const DEVMODEA dm = LabelMode(203);
  HDC dc = CreateDCA("WINSPOOL", "zpl", nullptr, &dm);
  ASSERT_NE(dc, nullptr);
  const int job = PrintBars(dc, 2);
  DeleteDC(dc);
  ASSERT_GT(job, 0) << gdi::LastPrintError();
  ASSERT_TRUE(cups_test::WaitForOutput("zpl"));
  const std::string zpl = print_test::ReadBytes(cups_test::OutputOf("zpl"));
  // One label format (^XA ... ^XZ) per page, each printing its downloaded graphic.
  size_t formats = 0;
  for (size_t at = zpl.find("^XG"); at != std::string::npos; at = zpl.find("^XG", at + 1)) ++formats;
  EXPECT_EQ(formats, 2u) << zpl.substr(0, 300);
  EXPECT_NE(zpl.find("~DG"), std::string::npos);
  EXPECT_NE(zpl.find("^PW812"), std::string::npos);  // 4 inches at 203 dpi
}

TEST_F(SpoolerQueues, PrintToFileWritesTheDocumentTheQueueWouldGet) {
  const std::string folder = cups_test::ServerFolder() + "/out";
  const DEVMODEA dm = LabelMode(203);
  HDC dc = CreateDCA("WINSPOOL", "zpl", nullptr, &dm);
  ASSERT_NE(dc, nullptr);
  const POINT offset = OffsetOf(dc);
  ASSERT_GT(PrintBars(dc, 2, (folder + "/zpl.prn").c_str()), 0) << gdi::LastPrintError();
  DeleteDC(dc);
  ExpectBars(print_test::ReadRasterPages(folder + "/zpl.prn"), 2, offset);

  const DEVMODEA pdfMode = LabelMode(300);
  dc = CreateDCA("WINSPOOL", "pdf", nullptr, &pdfMode);
  ASSERT_NE(dc, nullptr);
  ASSERT_GT(PrintBars(dc, 2, (folder + "/pdf.prn").c_str()), 0) << gdi::LastPrintError();
  const POINT pdfOffset = OffsetOf(dc);
  DeleteDC(dc);
  ExpectBars(print_test::ReadPdfPages(folder + "/pdf.prn", 300), 2, pdfOffset, 1);
  // Nothing reached the queues.
  EXPECT_FALSE(fs::exists(cups_test::OutputOf("zpl")));
}

// Rows nothing is drawn on are white paper in what the printer gets, and
// rows drawn on hold what was drawn: a black band, and on grey pages a grey
// one, on pages to the label printer (1-bit or 8-bit grey) and to the PDF
// queue, every pixel of the page compared (white exactly).
TEST_F(SpoolerQueues, RowsLeftUndrawnPrintAsWhitePaper) {
  struct Case {
    const char* queue;
    int dpi;
    bool grey;
  };
  const Case kCases[] = {{"zpl", 300, false}, {"zpl", 300, true}, {"pdf", 300, false}, {"pdf", 300, true}};
  const RECT black{50, 100, 150, 112}, grey{60, 200, 91, 206};
  constexpr uint8_t kGrey = 128;
  const std::string folder = cups_test::ServerFolder() + "/undrawn";
  fs::create_directories(folder);
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.queue) + (c.grey ? ", grey band" : ", black only"));
    const DEVMODEA dm = LabelMode(c.dpi);
    HDC dc = CreateDCA("WINSPOOL", c.queue, nullptr, &dm);
    ASSERT_NE(dc, nullptr);
    const POINT offset = OffsetOf(dc);
    const std::string out = folder + "/" + c.queue + (c.grey ? "-grey" : "") + ".prn";
    DOCINFOA doc{sizeof(DOCINFOA), "Bands", out.c_str(), nullptr, 0};
    ASSERT_GT(StartDocA(dc, &doc), 0) << gdi::LastPrintError();
    ASSERT_GT(StartPage(dc), 0);
    PatBlt(dc, black.left, black.top, black.right - black.left, black.bottom - black.top, BLACKNESS);
    if (c.grey) {
      HBRUSH brush = CreateSolidBrush(RGB(kGrey, kGrey, kGrey));
      FillRect(dc, &grey, brush);
      DeleteObject(brush);
    }
    ASSERT_GT(EndPage(dc), 0) << gdi::LastPrintError();
    ASSERT_GT(EndDoc(dc), 0) << gdi::LastPrintError();
    DeleteDC(dc);
    const auto pages = std::string(c.queue) == "pdf" ? print_test::ReadPdfPages(out, c.dpi) : print_test::ReadRasterPages(out);
    ASSERT_EQ(pages.size(), 1u);
    const GreyPage& page = pages[0];
    // The page may reach the file a dot off (a PDF reader rounds the
    // picture's place, the label printer's filter resamples): the black band
    // is found where it starts, and the bands' edges may be part-covered.
    POINT at{offset.x + black.left, offset.y + black.top};
    for (int dy = 1; dy >= -1; --dy)
      for (int dx = 1; dx >= -1; --dx)
        if (page.Black(offset.x + black.left + dx, offset.y + black.top + dy) &&
            !page.Black(offset.x + black.left + dx - 1, offset.y + black.top + dy) &&
            !page.Black(offset.x + black.left + dx, offset.y + black.top + dy - 1))
          at = {offset.x + black.left + dx, offset.y + black.top + dy};
    const int sx = at.x - black.left, sy = at.y - black.top;
    // 1 inside, 0 outside, -1 on the edge (within a dot of it).
    const auto inside = [&](const RECT& r, int x, int y) {
      const auto in = [&](int grow) {
        return x >= r.left + sx - grow && x < r.right + sx + grow && y >= r.top + sy - grow && y < r.bottom + sy + grow;
      };
      return in(-1) ? 1 : in(1) ? -1 : 0;
    };
    // The label printer's driver takes 1 bit a dot: grey reaches it
    // dithered, black dots at grey's share of the band.
    const bool dithered = std::string(c.queue) == "zpl";
    int wrong = 0, greyDots = 0, greyBlack = 0;
    for (int y = 0; y < page.height; ++y)
      for (int x = 0; x < page.width; ++x) {
        const int inBlack = inside(black, x, y), inGrey = c.grey ? inside(grey, x, y) : 0;
        if (inBlack < 0 || inGrey < 0) continue;
        if (dithered && inGrey && !inBlack) {
          ++greyDots;
          greyBlack += page.At(x, y) == 0;
          if (page.At(x, y) != 0 && page.At(x, y) != 255 && wrong++ < 3)
            ADD_FAILURE() << "pixel " << x << "," << y << " is " << int(page.At(x, y)) << ", not a dot";
          continue;
        }
        const int expected = inBlack ? 0 : inGrey ? kGrey : 255;
        if (std::abs(page.At(x, y) - expected) > (expected == 255 ? 0 : 1) && wrong++ < 3)
          ADD_FAILURE() << "pixel " << x << "," << y << " is " << int(page.At(x, y)) << ", not " << expected;
      }
    EXPECT_EQ(wrong, 0);
    if (dithered && c.grey) {
      ASSERT_GT(greyDots, 0);
      EXPECT_NEAR(static_cast<double>(greyBlack) / greyDots, 1.0 - kGrey / 255.0, 0.1);
    }
  }
}

// What the PDF samples draw: bars of 1 to 5 dots starting mid-byte, text in
// one-bit glyphs, a bar at the page's last dots, an inked band far below the
// first (on the Letter page near its foot), and in the grey case a grey
// band. The same calls go to the printer's page and to a memory bitmap.
void DrawPdfSample(HDC dc, int width, int height, bool grey) {
  for (int k = 0; k < 12; ++k) PatBlt(dc, 13 + 17 * k, 20 + k, 1 + k % 5, 60, BLACKNESS);
  HFONT font = CreateFontA(-40, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, NONANTIALIASED_QUALITY, 0, "Arial");
  HGDIOBJ old = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  TextOutA(dc, 31, 110, "Tavrendel 0123", 14);
  SelectObject(dc, old);
  DeleteObject(font);
  PatBlt(dc, width - 3, 180, 3, 9, BLACKNESS);
  PatBlt(dc, 101, height - 40, 250, 7, BLACKNESS);
  if (grey) {
    HBRUSH brush = CreateSolidBrush(RGB(128, 128, 128));
    const RECT band{60, 200, 91, 206};
    FillRect(dc, &band, brush);
    DeleteObject(brush);
  }
}

// Compares a page read back at the device's resolution with the same
// drawing on a memory bitmap (white off the printable area), every pixel;
// the black dots drawn are counted in `black`.
void ExpectPageAsDrawn(const GreyPage& page, const std::function<void(HDC)>& draw, int width, int height,
                       POINT offset, int* black = nullptr) {
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HDC memory = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(bitmap, nullptr);
  HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
  PatBlt(memory, 0, 0, width, height, WHITENESS);
  draw(memory);
  const auto* drawn = static_cast<const uint32_t*>(bits);
  int wrong = 0;
  for (int y = 0; y < page.height; ++y)
    for (int x = 0; x < page.width; ++x) {
      const int dx = x - offset.x, dy = y - offset.y;
      int expected = 255;
      if (dx >= 0 && dy >= 0 && dx < width && dy < height)
        expected = static_cast<int>(drawn[static_cast<size_t>(dy) * width + dx] & 0xFF);  // grey: any channel
      if (black) *black += expected == 0;
      if (std::abs(page.At(x, y) - expected) > (expected == 0 || expected == 255 ? 0 : 1) && wrong++ < 3)
        ADD_FAILURE() << "pixel " << x << "," << y << " is " << int(page.At(x, y)) << ", drawn " << expected;
    }
  EXPECT_EQ(wrong, 0) << "page " << page.width << " x " << page.height << ", drawn " << width << " x " << height
                      << " at " << offset.x << "," << offset.y;
  SelectObject(memory, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(memory);
}

// A PDF page holds what was drawn dot for dot: read back at the device's
// resolution, every pixel of the page is the pixel of the same drawing on
// a memory bitmap (white off the printable area), on a small label page
// and on a mostly white Letter page, black and white or with grey.
TEST_F(SpoolerQueues, PdfPagesHoldWhatWasDrawnDotForDot) {
  struct Case {
    const char* what;
    DEVMODEA dm;
    bool grey;
  };
  const Case kCases[] = {{"label, 300 dpi", LabelMode(300), false},
                         {"label, 203 dpi, grey", LabelMode(203), true},
                         {"Letter, 600 dpi", LetterMode(600), false}};
  const std::string folder = cups_test::ServerFolder() + "/dots";
  fs::create_directories(folder);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    HDC dc = CreateDCA("WINSPOOL", "pdf", nullptr, &c.dm);
    ASSERT_NE(dc, nullptr);
    const POINT offset = OffsetOf(dc);
    const int width = GetDeviceCaps(dc, HORZRES), height = GetDeviceCaps(dc, VERTRES);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
    const std::string out = folder + "/page.prn";
    DOCINFOA doc{sizeof(DOCINFOA), "Dots", out.c_str(), nullptr, 0};
    ASSERT_GT(StartDocA(dc, &doc), 0) << gdi::LastPrintError();
    ASSERT_GT(StartPage(dc), 0);
    DrawPdfSample(dc, width, height, c.grey);
    ASSERT_GT(EndPage(dc), 0) << gdi::LastPrintError();
    ASSERT_GT(EndDoc(dc), 0) << gdi::LastPrintError();
    DeleteDC(dc);

    const auto pages = print_test::ReadPdfPages(out, dpi);
    ASSERT_EQ(pages.size(), 1u);
    int black = 0;
    ExpectPageAsDrawn(pages[0], [&](HDC memory) { DrawPdfSample(memory, width, height, c.grey); }, width, height,
                      offset, &black);
    EXPECT_GT(black, 2000);
  }
}

// The pages of one document follow one another on the same device context:
// each holds its own drawing and nothing of the page before it, whether the
// page before drew more (text and bars where the next draws one short bar),
// was grey (every dot of its drawn rows read) or only painted white, or inked
// rows at both ends with white paper between, which the next page paints
// white over in part (its left end, its middle, its right end) and draws on
// between, or inked whole blocks of dots solid where the next inks one dot
// of them. To the PDF queue and, black and white, to the label printer's
// raster.
TEST_F(SpoolerQueues, EachPageOfADocumentHoldsOnlyItsOwnDrawing) {
  const auto drawPage = [](HDC dc, int page, int width, int height) {
    const auto white = [&](RECT r) { FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))); };
    switch (page) {
      case 4:
        // Both ends of the same rows, far apart.
        PatBlt(dc, 3, 40, 70, 30, BLACKNESS);
        PatBlt(dc, width - 90, 50, 85, 30, BLACKNESS);
        PatBlt(dc, 5, 300, width - 10, 2, BLACKNESS);
        return;
      case 5:
        // White over the left end, over the middle and over the right end
        // of rows the last page inked, a bar between them.
        white({0, 30, 40, 75});
        white({100, 35, width - 100, 85});
        white({width - 50, 60, width, 90});
        PatBlt(dc, width / 2, 45, 9, 20, BLACKNESS);
        white({0, 299, width / 3, 303});
        return;
      case 6:
        // Whole blocks of dots inked solid, up to the page's last dot.
        PatBlt(dc, 64, 20, 128, 40, BLACKNESS);
        PatBlt(dc, width - 70, 20, 70, 40, BLACKNESS);
        return;
      case 7:
        // One dot of each of those blocks' rows, the rest of them white.
        PatBlt(dc, 100, 20, 1, 40, BLACKNESS);
        PatBlt(dc, width - 1, 30, 1, 10, BLACKNESS);
        return;
      default: break;
    }
    switch (page % 4) {
      case 0: DrawPdfSample(dc, width, height, false); break;
      case 1: {
        // White over the rows the first page inked, and a grey band.
        const RECT white{0, 0, width, 150};
        FillRect(dc, &white, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        PatBlt(dc, 150, 30, 4, 40, BLACKNESS);
        HBRUSH brush = CreateSolidBrush(RGB(128, 128, 128));
        const RECT band{60, 200, 91, 206};
        FillRect(dc, &band, brush);
        DeleteObject(brush);
        break;
      }
      case 2: PatBlt(dc, 20, 115, 2, 10, BLACKNESS); break;
      default: {
        const RECT white{0, 100, width, 160};
        FillRect(dc, &white, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        break;
      }
    }
  };
  struct Case {
    const char* queue;
    std::vector<int> order;  // the drawings, by number; the label printer's are black and white
  };
  const Case kCases[] = {{"pdf", {0, 1, 2, 0, 3, 2, 4, 5, 4, 4, 5, 6, 7}}, {"zpl", {0, 2, 0, 3, 2, 4, 5, 4, 5, 6, 7}}};
  const std::string folder = cups_test::ServerFolder() + "/following";
  fs::create_directories(folder);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.queue);
    const DEVMODEA dm = LabelMode(300);
    HDC dc = CreateDCA("WINSPOOL", c.queue, nullptr, &dm);
    ASSERT_NE(dc, nullptr);
    const POINT offset = OffsetOf(dc);
    const int width = GetDeviceCaps(dc, HORZRES), height = GetDeviceCaps(dc, VERTRES);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
    const std::string out = folder + "/" + c.queue + ".prn";
    const std::vector<int>& order = c.order;
    DOCINFOA doc{sizeof(DOCINFOA), "Following", out.c_str(), nullptr, 0};
    ASSERT_GT(StartDocA(dc, &doc), 0) << gdi::LastPrintError();
    for (int p : order) {
      ASSERT_GT(StartPage(dc), 0);
      drawPage(dc, p, width, height);
      ASSERT_GT(EndPage(dc), 0) << gdi::LastPrintError();
    }
    ASSERT_GT(EndDoc(dc), 0) << gdi::LastPrintError();
    DeleteDC(dc);
    const auto pages =
        std::string(c.queue) == "pdf" ? print_test::ReadPdfPages(out, dpi) : print_test::ReadRasterPages(out);
    ASSERT_EQ(pages.size(), order.size());
    for (size_t i = 0; i < order.size(); ++i) {
      SCOPED_TRACE("page " + std::to_string(i + 1));
      ExpectPageAsDrawn(
          pages[i], [&](HDC memory) { drawPage(memory, order[i], width, height); }, width, height, offset);
    }
  }
}

// A 32-bit picture of 40 x 24 pixels for the copying calls: black where
// (x / 3 + y / 2) is odd, with a black column, top row first. (The label
// printer takes one bit a dot: a grey page is dithered, so every call here
// draws black and white only.)
std::vector<uint32_t> CheckerPixels() {
  std::vector<uint32_t> pixels(40 * 24);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 40; ++x)
      pixels[static_cast<size_t>(y) * 40 + x] = x == 17 ? 0u : (x / 3 + y / 2) % 2 != 0 ? 0u : 0xFFFFFFu;
  return pixels;
}

BITMAPINFO CheckerInfo() {
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 40, -24, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  return info;
}

// Copies the checker picture onto `dc` through a memory device context:
// draw(dc, memory) makes the call.
template <class Draw>
void WithCheckerSource(HDC dc, Draw&& draw) {
  const std::vector<uint32_t> pixels = CheckerPixels();
  const BITMAPINFO info = CheckerInfo();
  void* bits = nullptr;
  HDC memory = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  std::memcpy(bits, pixels.data(), pixels.size() * 4);
  HGDIOBJ old = SelectObject(memory, bitmap);
  draw(dc, memory);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
}

// Draws with `brush` (and a black pen of `penWidth`, dashed when asked) selected.
template <class Draw>
void WithPenAndBrush(HDC dc, int penWidth, HBRUSH brush, Draw&& draw, int penStyle = PS_SOLID) {
  HPEN pen = CreatePen(penStyle, penWidth, RGB(0, 0, 0));
  HGDIOBJ oldPen = SelectObject(dc, pen), oldBrush = SelectObject(dc, brush);
  draw();
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(pen);
}

void WithFont(HDC dc, int quality, int escapement, const std::function<void()>& draw) {
  HFONT font = CreateFontA(-37, 0, escapement, escapement, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0,
                           static_cast<DWORD>(quality), 0, "Arial");
  HGDIOBJ old = SelectObject(dc, font);
  draw();
  SelectObject(dc, old);
  DeleteObject(font);
}

// Each drawing call of the graphics area, alone on a page, reaches the
// printed page dot for dot: the page is read only where drawing said it
// wrote, so a call that wrote somewhere it did not say would lose its dots
// (or leave them to show through a later page). Each is drawn after a page
// inked all over in squares (whose rows and blocks it shares), and its page
// read back through libcups' raster reader is compared with the same call on
// a fresh memory bitmap.
TEST_F(SpoolerQueues, EveryDrawingCallReachesThePrintedPage) {
  using Draw = std::function<void(HDC)>;
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  HBRUSH hollow = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  const auto hatched = [](const std::function<void(HBRUSH)>& draw) {
    HBRUSH brush = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 0));
    draw(brush);
    DeleteObject(brush);
  };
  const auto ellipse = [](const std::function<void(HRGN)>& draw) {
    HRGN region = CreateEllipticRgn(75, 41, 333, 197);
    draw(region);
    DeleteObject(region);
  };
  const POINT star[] = {{200, 40}, {250, 190}, {70, 90}, {330, 90}, {150, 190}};
  const POINT curve[] = {{70, 190}, {120, 20}, {280, 260}, {330, 45}};
  struct Case {
    const char* call;
    Draw draw;
  };
  const Case kCases[] = {
      {"FillRect", [&](HDC dc) { const RECT r{71, 43, 329, 197}; FillRect(dc, &r, black); }},
      {"FillRect, whole rows", [&](HDC dc) { const RECT r{0, 61, 5000, 67}; FillRect(dc, &r, black); }},
      {"FrameRect", [&](HDC dc) { const RECT r{129, 70, 261, 111}; FrameRect(dc, &r, black); }},
      {"PatBlt BLACKNESS", [&](HDC dc) { PatBlt(dc, 127, 50, 3, 140, BLACKNESS); }},
      {"PatBlt, hatched brush", [&](HDC dc) {
         hatched([&](HBRUSH brush) {
           HGDIOBJ old = SelectObject(dc, brush);
           PatBlt(dc, 70, 45, 260, 150, PATCOPY);
           SelectObject(dc, old);
         });
       }},
      {"PatBlt DSTINVERT", [&](HDC dc) { PatBlt(dc, 63, 44, 201, 9, DSTINVERT); }},
      {"InvertRect", [&](HDC dc) { const RECT r{190, 60, 330, 65}; InvertRect(dc, &r); }},
      {"BitBlt SRCCOPY",
       [&](HDC dc) { WithCheckerSource(dc, [](HDC d, HDC m) { BitBlt(d, 121, 57, 40, 24, m, 0, 0, SRCCOPY); }); }},
      {"BitBlt SRCAND",
       [&](HDC dc) { WithCheckerSource(dc, [](HDC d, HDC m) { BitBlt(d, 250, 100, 40, 24, m, 0, 0, SRCAND); }); }},
      {"BitBlt NOTSRCCOPY",
       [&](HDC dc) { WithCheckerSource(dc, [](HDC d, HDC m) { BitBlt(d, 60, 130, 35, 20, m, 3, 2, NOTSRCCOPY); }); }},
      {"StretchBlt, enlarged", [&](HDC dc) {
         WithCheckerSource(dc, [](HDC d, HDC m) { StretchBlt(d, 70, 41, 257, 150, m, 0, 0, 40, 24, SRCCOPY); });
       }},
      {"StretchBlt, mirrored and shrunk", [&](HDC dc) {
         WithCheckerSource(dc, [](HDC d, HDC m) { StretchBlt(d, 300, 60, -23, 11, m, 0, 0, 40, 24, SRCAND); });
       }},
      {"StretchDIBits SRCCOPY", [&](HDC dc) {
         const auto pixels = CheckerPixels();
         const BITMAPINFO info = CheckerInfo();
         StretchDIBits(dc, 66, 70, 200, 72, 0, 0, 40, 24, pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
       }},
      {"StretchDIBits SRCAND", [&](HDC dc) {
         const auto pixels = CheckerPixels();
         const BITMAPINFO info = CheckerInfo();
         StretchDIBits(dc, 190, 47, 120, 144, 0, 0, 40, 24, pixels.data(), &info, DIB_RGB_COLORS, SRCAND);
       }},
      {"SetDIBitsToDevice", [&](HDC dc) {
         const auto pixels = CheckerPixels();
         const BITMAPINFO info = CheckerInfo();
         SetDIBitsToDevice(dc, 255, 150, 40, 24, 0, 0, 0, 24, pixels.data(), &info, DIB_RGB_COLORS);
       }},
      {"TextOut, transparent", [&](HDC dc) {
         WithFont(dc, NONANTIALIASED_QUALITY, 0, [&] {
           SetBkMode(dc, TRANSPARENT);
           TextOutA(dc, 69, 60, "Leith 0123", 10);
         });
       }},
      {"TextOut, transparent, on rows drawn on", [&](HDC dc) {
         // A dot at each end of the text's rows first: the text is blended
         // into rows in use, not written over white paper.
         PatBlt(dc, 0, 40, 1, 160, BLACKNESS);
         PatBlt(dc, 1190, 40, 1, 160, BLACKNESS);
         WithFont(dc, NONANTIALIASED_QUALITY, 0, [&] {
           SetBkMode(dc, TRANSPARENT);
           TextOutA(dc, 133, 101, "Harbour", 7);
         });
       }},
      {"TextOut, opaque on black", [&](HDC dc) {
         WithFont(dc, NONANTIALIASED_QUALITY, 0, [&] {
           SetBkMode(dc, OPAQUE);
           SetBkColor(dc, RGB(0, 0, 0));
           SetTextColor(dc, RGB(255, 255, 255));
           TextOutA(dc, 70, 120, "Winter run", 10);
           SetTextColor(dc, RGB(0, 0, 0));
           SetBkColor(dc, RGB(255, 255, 255));
         });
       }},
      {"ExtTextOut, opaque box", [&](HDC dc) {
         WithFont(dc, NONANTIALIASED_QUALITY, 0, [&] {
           SetBkColor(dc, RGB(0, 0, 0));
           SetTextColor(dc, RGB(255, 255, 255));
           const RECT box{65, 45, 330, 100};
           ExtTextOutA(dc, 80, 50, ETO_OPAQUE, &box, "Batch 7", 7, nullptr);
           SetTextColor(dc, RGB(0, 0, 0));
           SetBkColor(dc, RGB(255, 255, 255));
         });
       }},
      {"TextOut, turned", [&](HDC dc) {
         WithFont(dc, NONANTIALIASED_QUALITY, 900, [&] {
           SetBkMode(dc, TRANSPARENT);
           TextOutA(dc, 200, 195, "Up 42", 5);
         });
       }},
      {"DrawText", [&](HDC dc) {
         WithFont(dc, NONANTIALIASED_QUALITY, 0, [&] {
           RECT r{70, 40, 330, 200};
           DrawTextW(dc, u"Two\nlines", -1, &r, DT_CENTER);
         });
       }},
      {"LineTo", [&](HDC dc) {
         WithPenAndBrush(dc, 1, hollow, [&] {
           MoveToEx(dc, 70, 41, nullptr);
           LineTo(dc, 331, 197);
           LineTo(dc, 331, 60);
         });
       }},
      {"Polyline, wide", [&](HDC dc) { WithPenAndBrush(dc, 9, hollow, [&] { Polyline(dc, star, 5); }); }},
      {"Polyline, dashed", [&](HDC dc) { WithPenAndBrush(dc, 1, hollow, [&] { Polyline(dc, star, 5); }, PS_DASH); }},
      {"Rectangle, hatched", [&](HDC dc) {
         hatched([&](HBRUSH brush) { WithPenAndBrush(dc, 3, brush, [&] { Rectangle(dc, 70, 41, 330, 197); }); });
       }},
      {"Ellipse", [&](HDC dc) { WithPenAndBrush(dc, 1, black, [&] { Ellipse(dc, 65, 47, 333, 190); }); }},
      {"RoundRect", [&](HDC dc) { WithPenAndBrush(dc, 5, hollow, [&] { RoundRect(dc, 70, 41, 330, 197, 60, 40); }); }},
      {"Polygon", [&](HDC dc) { WithPenAndBrush(dc, 1, black, [&] { Polygon(dc, star, 5); }); }},
      {"Pie", [&](HDC dc) { WithPenAndBrush(dc, 2, black, [&] { Pie(dc, 70, 41, 330, 197, 330, 41, 70, 120); }); }},
      {"Chord", [&](HDC dc) { WithPenAndBrush(dc, 1, black, [&] { Chord(dc, 70, 41, 330, 197, 70, 41, 330, 197); }); }},
      {"Arc", [&](HDC dc) { WithPenAndBrush(dc, 4, hollow, [&] { Arc(dc, 70, 41, 330, 197, 330, 120, 70, 120); }); }},
      {"PolyBezier", [&](HDC dc) { WithPenAndBrush(dc, 3, hollow, [&] { PolyBezier(dc, curve, 4); }); }},
      {"SetPixel", [&](HDC dc) {
         for (int k = 0; k < 60; ++k) SetPixel(dc, 64 + 5 * k, 41 + (k * 37) % 150, RGB(0, 0, 0));
       }},
      {"FillRgn", [&](HDC dc) { ellipse([&](HRGN r) { FillRgn(dc, r, black); }); }},
      {"PaintRgn", [&](HDC dc) {
         ellipse([&](HRGN r) {
           hatched([&](HBRUSH b) { WithPenAndBrush(dc, 1, b, [&] { PaintRgn(dc, r); }); });
         });
       }},
      {"FrameRgn", [&](HDC dc) { ellipse([&](HRGN r) { FrameRgn(dc, r, black, 3, 2); }); }},
      {"InvertRgn", [&](HDC dc) { ellipse([&](HRGN r) { InvertRgn(dc, r); }); }},
      {"FillRect through an elliptic clip", [&](HDC dc) {
         ellipse([&](HRGN r) {
           SelectClipRgn(dc, r);
           const RECT all{0, 0, 5000, 5000};
           FillRect(dc, &all, black);
           SelectClipRgn(dc, nullptr);
         });
       }},
      {"StrokeAndFillPath", [&](HDC dc) {
         hatched([&](HBRUSH b) {
           WithPenAndBrush(dc, 5, b, [&] {
             BeginPath(dc);
             Polygon(dc, star, 5);
             EndPath(dc);
             StrokeAndFillPath(dc);
           });
         });
       }},
  };
  const DEVMODEA dm = LabelMode(300);
  HDC dc = CreateDCA("WINSPOOL", "zpl", nullptr, &dm);
  ASSERT_NE(dc, nullptr);
  const POINT offset = OffsetOf(dc);
  const int width = GetDeviceCaps(dc, HORZRES), height = GetDeviceCaps(dc, VERTRES);
  // Squares at both ends of the rows and between them.
  const Draw inked = [&](HDC d) {
    for (int y = 3; y < height; y += 45)
      for (int x = 5 + y % 7; x < width; x += 61) PatBlt(d, x, y, 23, 30, BLACKNESS);
  };
  const std::string folder = cups_test::ServerFolder() + "/each_call";
  fs::create_directories(folder);
  const std::string out = folder + "/zpl.prn";
  DOCINFOA doc{sizeof(DOCINFOA), "Each call", out.c_str(), nullptr, 0};
  ASSERT_GT(StartDocA(dc, &doc), 0) << gdi::LastPrintError();
  for (const Case& c : kCases)
    for (const Draw* draw : {&inked, &c.draw}) {
      ASSERT_GT(StartPage(dc), 0);
      (*draw)(dc);
      ASSERT_GT(EndPage(dc), 0) << gdi::LastPrintError();
    }
  ASSERT_GT(EndDoc(dc), 0) << gdi::LastPrintError();
  DeleteDC(dc);
  const auto pages = print_test::ReadRasterPages(out);
  ASSERT_EQ(pages.size(), 2 * std::size(kCases));
  for (size_t i = 0; i < std::size(kCases); ++i) {
    SCOPED_TRACE(kCases[i].call);
    int drawn = 0;
    ExpectPageAsDrawn(pages[2 * i], inked, width, height, offset);
    ExpectPageAsDrawn(pages[2 * i + 1], kCases[i].draw, width, height, offset, &drawn);
    EXPECT_GT(drawn, 0);  // the call drew something black
  }
}

// What a PDF's cross-reference says, read as a reader reads it: from the
// offset after the last "startxref", each section's entries and trailer,
// then the section its /Prev names, to the first.
struct CrossReference {
  std::map<int, size_t> offsets;  // object number: where the table says it starts
  int sections = 0;
  long size = -1;                 // the newest trailer's /Size
  std::vector<std::string> faults;
};

// The number after `key` in the trailer dictionary, -1 when it has none.
long TrailerNumber(const std::string& trailer, const std::string& key) {
  const size_t at = trailer.find(key + ' ');
  return at == std::string::npos ? -1 : std::atol(trailer.c_str() + at + key.size() + 1);
}

CrossReference ReadCrossReference(const std::string& pdf) {
  CrossReference xref;
  const size_t start = pdf.rfind("startxref\n");
  if (start == std::string::npos) {
    xref.faults.push_back("no startxref");
    return xref;
  }
  std::set<long> seen;
  for (long at = std::atol(pdf.c_str() + start + 10); at >= 0;) {
    if (!seen.insert(at).second || at >= static_cast<long>(pdf.size()) || pdf.compare(at, 5, "xref\n") != 0) {
      xref.faults.push_back("no cross-reference section at " + std::to_string(at));
      return xref;
    }
    ++xref.sections;
    size_t line = static_cast<size_t>(at) + 5;
    while (pdf.compare(line, 8, "trailer\n") != 0) {
      // "first count", then count entries of 20 bytes: "offset gener n \n".
      char* end = nullptr;
      const long first = std::strtol(pdf.c_str() + line, &end, 10);
      const long count = std::strtol(end, &end, 10);
      if (*end != '\n' || first < 0 || count <= 0) {
        xref.faults.push_back("a bad subsection head at " + std::to_string(line));
        return xref;
      }
      line = static_cast<size_t>(end - pdf.c_str()) + 1;
      for (long i = 0; i < count; ++i, line += 20) {
        const std::string entry = pdf.substr(line, 20);
        static const std::regex kEntry(R"(\d{10} \d{5} [nf] \n)");
        if (!std::regex_match(entry, kEntry)) {
          xref.faults.push_back("a bad entry at " + std::to_string(line));
          return xref;
        }
        const int object = static_cast<int>(first + i);
        if (entry[17] == 'f') {
          if (object != 0) xref.faults.push_back("object " + std::to_string(object) + " free");
          continue;
        }
        if (!xref.offsets.emplace(object, std::stoul(entry.substr(0, 10))).second)
          xref.faults.push_back("object " + std::to_string(object) + " in two sections");
      }
    }
    const std::string trailer = pdf.substr(line, pdf.find(">>", line) - line);
    if (xref.size < 0) xref.size = TrailerNumber(trailer, "/Size");
    at = TrailerNumber(trailer, "/Prev");
  }
  return xref;
}

// Where each object of the file starts ("N 0 obj" at the start of a line),
// found by reading the file from its start, streams skipped by their length.
std::map<int, size_t> ObjectsInFile(const std::string& pdf) {
  std::map<int, size_t> objects;
  static const std::regex kObject(R"(^(\d+) 0 obj\n)");
  for (size_t at = pdf.find('\n') + 1; at < pdf.size();) {
    std::smatch m;
    const std::string head = pdf.substr(at, 24);
    if (std::regex_search(head, m, kObject)) {
      objects.emplace(std::stoi(m[1]), at);
      const size_t end = pdf.find("endobj\n", at), stream = pdf.find("stream\n", at);
      if (stream < end) {
        const size_t length = pdf.find("/Length ", at);
        at = stream + 7 + std::stoul(pdf.substr(length + 8, 12));
        at = pdf.find("endobj\n", at);
      } else {
        at = end;
      }
      if (at == std::string::npos) break;
      at += 7;
    } else {
      at = pdf.find('\n', at);
      if (at == std::string::npos) break;
      ++at;
    }
  }
  return objects;
}

// A PDF of thousands of pages (a long print run: more objects than the
// writer holds the offsets of at once) reads as written: every offset its
// cross-reference gives, section by section, is where that object starts
// in the file, every object in the file is listed once, and the pages,
// each showing its own number in squares, read back in their order at the
// start, the middle and the end.
TEST_F(SpoolerQueues, ALongPdfsCrossReferenceFindsEveryObject) {
  constexpr int kPages = 6000, kBits = 13, kSquare = 8, kPitch = 12, kLeft = 20, kTop = 20;
  const DEVMODEA dm = LabelMode(300);
  HDC dc = CreateDCA("WINSPOOL", "pdf", nullptr, &dm);
  ASSERT_NE(dc, nullptr);
  const POINT offset = OffsetOf(dc);
  const std::string folder = cups_test::ServerFolder() + "/long";
  fs::create_directories(folder);
  const std::string out = folder + "/long.pdf";
  DOCINFOA doc{sizeof(DOCINFOA), "Long", out.c_str(), nullptr, 0};
  ASSERT_GT(StartDocA(dc, &doc), 0) << gdi::LastPrintError();
  for (int page = 1; page <= kPages; ++page) {
    ASSERT_GT(StartPage(dc), 0);
    for (int bit = 0; bit < kBits; ++bit)
      if (page & (1 << bit)) PatBlt(dc, kLeft + bit * kPitch, kTop, kSquare, kSquare, BLACKNESS);
    ASSERT_GT(EndPage(dc), 0) << gdi::LastPrintError();
  }
  ASSERT_GT(EndDoc(dc), 0) << gdi::LastPrintError();
  DeleteDC(dc);

  const std::string pdf = print_test::ReadBytes(out);
  const CrossReference xref = ReadCrossReference(pdf);
  EXPECT_TRUE(xref.faults.empty()) << ::testing::PrintToString(xref.faults);
  // A run this long goes out in several cross-reference sections.
  EXPECT_GT(xref.sections, 1);
  const std::map<int, size_t> objects = ObjectsInFile(pdf);
  ASSERT_FALSE(objects.empty());
  EXPECT_EQ(xref.size, objects.rbegin()->first + 1);
  EXPECT_EQ(xref.offsets.size(), objects.size());
  int wrong = 0;
  for (const auto& [object, at] : objects) {
    const auto listed = xref.offsets.find(object);
    if (listed == xref.offsets.end() || listed->second != at) {
      if (++wrong <= 5)
        ADD_FAILURE() << "object " << object << " starts at " << at << ", listed at "
                      << (listed == xref.offsets.end() ? std::string("(none)") : std::to_string(listed->second));
    }
  }
  EXPECT_EQ(wrong, 0);
  // Poppler finds the pages through the page tree without repairing the file.
  const std::string info = cups_test::Run("pdfinfo '" + out + "' 2>&1");
  EXPECT_TRUE(std::regex_search(info, std::regex("\nPages: +" + std::to_string(kPages) + "\n"))) << info;
  EXPECT_EQ(info.find("Error"), std::string::npos) << info;
  for (const int first : {1, kPages / 2, kPages - 2}) {
    const auto pages = print_test::ReadPdfPages(out, 300, first, first + 2);
    ASSERT_EQ(pages.size(), 3u);
    for (int i = 0; i < 3; ++i) {
      int shown = 0;
      for (int bit = 0; bit < kBits; ++bit)
        if (pages[i].Black(offset.x + kLeft + bit * kPitch + kSquare / 2, offset.y + kTop + kSquare / 2))
          shown |= 1 << bit;
      EXPECT_EQ(shown, first + i);
    }
  }
}

TEST_F(SpoolerQueues, AnAbortedDocumentCancelsItsJob) {
  const DEVMODEA dm = LabelMode(300);
  HDC dc = CreateDCA("WINSPOOL", "raster", nullptr, &dm);
  ASSERT_NE(dc, nullptr);
  DOCINFOA doc{sizeof(DOCINFOA), "Aborted", nullptr, nullptr, 0};
  const int job = StartDocA(dc, &doc);
  ASSERT_GT(job, 0) << gdi::LastPrintError();
  for (int p = 0; p < 2; ++p) {
    StartPage(dc);
    PatBlt(dc, 10, 10, 20, 20, BLACKNESS);
    ASSERT_GT(EndPage(dc), 0);
  }
  EXPECT_GT(AbortDoc(dc), 0);
  DeleteDC(dc);
  ipp_jstate_t state{};
  for (int i = 0; i < 100 && (state = JobState("raster", job)) != IPP_JSTATE_CANCELED; ++i) usleep(50000);
  EXPECT_EQ(state, IPP_JSTATE_CANCELED);
}

TEST_F(SpoolerQueues, AQueueThatRejectsJobsRefusesTheDocumentWithItsReason) {
  int status = 0;
  cups_test::Run("cupsreject -r 'out of labels' zpl", &status);
  ASSERT_EQ(status, 0);
  HDC dc = CreateDCA("WINSPOOL", "zpl", nullptr, nullptr);
  ASSERT_NE(dc, nullptr);
  DOCINFOA doc{sizeof(DOCINFOA), "Refused", nullptr, nullptr, 0};
  EXPECT_EQ(StartDocA(dc, &doc), SP_ERROR);
  EXPECT_NE(gdi::LastPrintError().find("zpl"), std::string::npos) << gdi::LastPrintError();
  EXPECT_NE(gdi::LastPrintError().find("not accepting"), std::string::npos) << gdi::LastPrintError();
  DeleteDC(dc);
  cups_test::Run("cupsaccept zpl", &status);
  EXPECT_EQ(status, 0);
}

TEST_F(SpoolerQueues, AFullDiskEndsPrintToFileWithItsReasonAndLeavesNoFile) {
  const std::string target = cups_test::ServerFolder() + "/out/full.pdf";
  // In a child whose files may not grow past 2 kB: the disk is full for it.
  const pid_t child = fork();
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{2048, 2048};
    setrlimit(RLIMIT_FSIZE, &limit);
    const DEVMODEA dm = LabelMode(300);
    HDC dc = CreateDCA("WINSPOOL", "pdf", nullptr, &dm);
    DOCINFOA doc{sizeof(DOCINFOA), "Full", target.c_str(), nullptr, 0};
    if (!dc || StartDocA(dc, &doc) <= 0) _exit(2);
    bool failed = false;
    for (int p = 0; p < 20 && !failed; ++p) {
      StartPage(dc);
      for (int x = 0; x < 1000; x += 7) PatBlt(dc, x, (x * 13) % 600, 3, 100, BLACKNESS);
      failed = EndPage(dc) <= 0;
    }
    if (!failed) failed = EndDoc(dc) <= 0;
    const bool toldWhy = gdi::LastPrintError().find("full.pdf") != std::string::npos &&
                         gdi::LastPrintError().find("too large") != std::string::npos;
    _exit(failed && toldWhy ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_FALSE(fs::exists(target));
  for (const auto& e : fs::directory_iterator(cups_test::ServerFolder() + "/out"))
    EXPECT_EQ(e.path().filename().string().rfind(".tavdoc", 0), std::string::npos) << e.path();
}

// Printer commands sent as they are (the print system passes them to the
// device unfiltered; a file device keeps no copy of a job without filters,
// so the job's size on the server is the judge).
TEST_F(SpoolerQueues, RawJobsReachTheQueueAsTheyAre) {
  HANDLE printer = nullptr;
  ASSERT_TRUE(OpenPrinterA(const_cast<LPSTR>("zpl"), &printer, nullptr));
  DOC_INFO_1A doc{const_cast<LPSTR>("Raw"), nullptr, const_cast<LPSTR>("RAW")};
  const DWORD before = StartDocPrinterA(printer, 1, reinterpret_cast<LPBYTE>(&doc));
  ASSERT_GT(before, 0u);
  std::string commands;
  while (commands.size() < 6000) commands += "^XA^FO50,50^A0N,30,30^FDRaw label^FS^XZ\n";
  DWORD written = 0;
  ASSERT_TRUE(WritePrinter(printer, commands.data(), static_cast<DWORD>(commands.size()), &written));
  EXPECT_EQ(written, commands.size());
  EXPECT_TRUE(EndDocPrinter(printer));
  ClosePrinter(printer);
  cups_job_t* jobs = nullptr;
  const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, "zpl", 0, CUPS_WHICHJOBS_ALL);
  ASSERT_GT(n, 0);
  const cups_job_t& last = jobs[n - 1];
  EXPECT_STREQ(last.format, "application/vnd.cups-raw");
  EXPECT_EQ(last.size, static_cast<int>((commands.size() + 1023) / 1024));
  cupsFreeJobs(n, jobs);
}

TEST_F(SpoolerQueues, AServerThatIsGoneRefusesTheDocument) {
  // The server stops; a later test gets a fresh one.
  const DEVMODEA dm = LabelMode(300);
  HDC dc = CreateDCA("WINSPOOL", "pdf", nullptr, &dm);
  ASSERT_NE(dc, nullptr);
  cups_test::StopServer();
  DOCINFOA doc{sizeof(DOCINFOA), "Gone", nullptr, nullptr, 0};
  EXPECT_EQ(StartDocA(dc, &doc), SP_ERROR);
  EXPECT_FALSE(gdi::LastPrintError().empty());
  DeleteDC(dc);
}

}  // namespace
