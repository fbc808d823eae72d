/*
 * Checks the text of font keys and the printer queries that ask a printer once by name, then
 * answer later calls from what they kept until ForgetPrinterMetrics drops it. A printer registered
 * through gdi::RegisterPrinterSettings can be registered again with another resolution, which
 * shows whether an answer came from the device or from the kept copy. Each test first calls
 * ForgetPrinterMetrics with null so that answers left by an earlier test do not count.
 */
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "foundation/system/font_key.h"
#include "foundation/system/printer_metrics.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/printer_settings.h"

namespace {

// The key is the face, '@', the printer, '@', then height, width and style in uppercase hex joined
// by '!'. Here 300 is 12C, 23 is 17, and -12 prints as its 32-bit pattern FFFFFFF4.
TEST(MakeFontKey, FormatsFaceNameAndHexMetrics) {
  const struct {
    const char* face;
    const char* printer;
    int height, width, style;
    const char* key;
  } cases[] = {
      {"Arial", "ZDesigner", 300, 0, 2, "Arial@ZDesigner@12C!0!2"},
      {"Courier New", "", 26, 255, 23, "Courier New@@1A!FF!17"},
      {"Arial", "P", -12, 0, 0, "Arial@P@FFFFFFF4!0!0"},
  };
  for (const auto& c : cases) EXPECT_STREQ(MakeFontKey(c.face, c.printer, c.height, c.width, c.style).GetData(), c.key);
}

TEST(GetPrinterMetrics, AsksThePrinterOnceAndKeepsTheAnswer) {
  const char* builtIn = "Tavrendel Page Printer";
  ForgetPrinterMetrics(nullptr);
  PrinterMetrics m;
  ASSERT_EQ(GetPrinterMetrics(builtIn, &m), 1);
  HDC ic = CreateICA("WINSPOOL", builtIn, nullptr, nullptr);
  ASSERT_NE(ic, nullptr);
  EXPECT_EQ(m.dpiX, GetDeviceCaps(ic, LOGPIXELSX));
  EXPECT_EQ(m.dpiY, GetDeviceCaps(ic, LOGPIXELSY));
  EXPECT_EQ(m.physicalWidth, GetDeviceCaps(ic, PHYSICALWIDTH));
  EXPECT_EQ(m.pageHeight, GetDeviceCaps(ic, VERTRES));
  EXPECT_EQ(m.offsetX, GetDeviceCaps(ic, PHYSICALOFFSETX));
  DeleteDC(ic);
  EXPECT_EQ(GetPrinterDpiX(builtIn), m.dpiX);

  // Later changes of the printer's settings are not seen until the cached
  // metrics are forgotten.
  const std::string name = "Cache Test Printer " + std::to_string(::getpid());
  gdi::PrinterSettings settings;
  settings.dpiX = settings.dpiY = 203;
  gdi::RegisterPrinterSettings(name, settings);
  EXPECT_EQ(GetPrinterDpiX(name.c_str()), 203);
  settings.dpiX = settings.dpiY = 600;
  gdi::RegisterPrinterSettings(name, settings);
  // This is still 203: the first answer is kept although the printer now reports 600.
  EXPECT_EQ(GetPrinterDpiX(name.c_str()), 203);
  ForgetPrinterMetrics(name.c_str());
  EXPECT_EQ(GetPrinterDpiX(name.c_str()), 600);

  EXPECT_EQ(GetPrinterMetrics("No Such Printer", &m), 0);
  // A failed lookup leaves dpiX at 0 in the metrics it was given.
  EXPECT_EQ(m.dpiX, 0);
  EXPECT_EQ(GetPrinterDpiX(nullptr), 0);
}

}  // namespace

namespace {

// The resolution of a device: asked once of a device context, then kept; a
// printer whose metrics are kept answers from them.
TEST(GetPrinterResolution, AsksTheDeviceOnceAndKeepsTheAnswer) {
  const std::string name = "Resolution Test Printer " + std::to_string(::getpid());
  ForgetPrinterMetrics(nullptr);
  gdi::PrinterSettings settings;
  settings.dpiX = 300;
  settings.dpiY = 600;
  gdi::RegisterPrinterSettings(name, settings);
  // Both fields start at -1 so the test sees that each one is written.
  POINT dpi{-1, -1};
  ASSERT_EQ(GetPrinterResolution(name.c_str(), &dpi), 1);
  EXPECT_EQ(dpi.x, 300);
  EXPECT_EQ(dpi.y, 600);
  settings.dpiX = settings.dpiY = 203;
  gdi::RegisterPrinterSettings(name, settings);
  ASSERT_EQ(GetPrinterResolution(name.c_str(), &dpi), 1);
  EXPECT_EQ(dpi.x, 300) << "the first answer is kept";
  ForgetPrinterMetrics(name.c_str());
  ASSERT_EQ(GetPrinterResolution(name.c_str(), &dpi), 1);
  EXPECT_EQ(dpi.x, 203);

  // Metrics kept for another printer answer for it.
  const std::string other = name + " B";
  settings.dpiX = settings.dpiY = 406;
  gdi::RegisterPrinterSettings(other, settings);
  // GetPrinterDpi keeps 406 for this printer. Registering it again at 100 below does not reach
  // GetPrinterResolution, which answers from that kept copy.
  EXPECT_EQ(GetPrinterDpi(other.c_str()).x, 406);
  settings.dpiX = settings.dpiY = 100;
  gdi::RegisterPrinterSettings(other, settings);
  ASSERT_EQ(GetPrinterResolution(other.c_str(), &dpi), 1);
  EXPECT_EQ(dpi.x, 406);
  EXPECT_EQ(dpi.y, 406);

  // Unlike GetPrinterMetrics, a failed GetPrinterResolution leaves the point as it was.
  POINT untouched{7, 8};
  EXPECT_EQ(GetPrinterResolution("No Such Printer", &untouched), 0);
  EXPECT_EQ(untouched.x, 7);
  EXPECT_EQ(untouched.y, 8);
  EXPECT_EQ(GetPrinterDpi("No Such Printer").x, 0);
}

}  // namespace
