/*
 * Reads back what printers and exporters produced as GreyPage pictures (0 black, 255 white): CUPS
 * raster files through libcups, ZPL "~DG" graphics by decoding their hexadecimal rows, PDFs by
 * running pdftoppm into a temporary folder and reading its PGM files, GDI drawing on a DIB
 * section, and picture files through ImageMagick. Checks then work on those pages: BlackRuns scans
 * one row, and SymbolIn crops a rectangle and decodes it with zxing-cpp. The remaining helpers ask
 * the spooler for device capabilities and the CUPS test server for its jobs.
 */
#include "printed_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <cups/raster.h>

#include "cups_server.h"
#include "tests/barcode/kalvo_request.h"
#include "platform/gdi/gdi_owners.h"
#include "print/job/label_printer_job.h"

namespace print_test {
namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, because streaming a failed stream's buffer
// writes nothing.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

GreyPage DrawnOnWhite(int w, int h, int dpi, const std::function<bool(HDC)>& draw,
                      const std::function<void(const uint8_t* bgra)>& seen) {
  GreyPage out;
  BITMAPINFO info{};
  // The negative height makes the DIB top-down, so the first row of bits is the top row, which
  // matches GreyPage's y order.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  UniqueBitmap bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  UniqueDc dc(CreateCompatibleDC(nullptr));
  // Returns a 0 x 0 page when GDI cannot make the bitmap or the DC.
  if (!bitmap || !dc) return out;
  SelectScope selected(dc.get(), bitmap.get());
  const RECT all{0, 0, w, h};
  // The white fill comes first, so dots the drawing leaves untouched read as white.
  FillRect(dc.get(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  if (!draw(dc.get())) return out;
  // GdiFlush pushes batched GDI drawing into the bits before they are read.
  GdiFlush();
  if (seen) seen(static_cast<const uint8_t*>(bits));
  out.width = w;
  out.height = h;
  out.dpiX = out.dpiY = dpi;
  const auto* pixels = static_cast<const uint32_t*>(bits);
  out.pixels.reserve(static_cast<size_t>(w) * h);
  for (int i = 0; i < w * h; ++i) {
    const uint32_t p = pixels[i];
    // Grey is the plain mean of the blue, green and red bytes. For example, pure red 0x00FF0000
    // gives 255 / 3 = 85, and Black() counts that as black because it is below 128.
    out.pixels.push_back(static_cast<uint8_t>(((p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF)) / 3));
  }
  return out;
}

std::vector<GreyPage> ReadRasterPages(const std::string& path, std::vector<cups_page_header2_t>* headers) {
  std::vector<GreyPage> pages;
  const int fd = ::open(path.c_str(), O_RDONLY);
  // A file that cannot be opened gives no pages.
  if (fd < 0) return pages;
  cups_raster_t* raster = cupsRasterOpen(fd, CUPS_RASTER_READ);
  cups_page_header2_t header;
  while (raster && cupsRasterReadHeader2(raster, &header)) {
    if (headers) headers->push_back(header);
    GreyPage page;
    page.width = static_cast<int>(header.cupsWidth);
    page.height = static_cast<int>(header.cupsHeight);
    page.dpiX = static_cast<int>(header.HWResolution[0]);
    page.dpiY = static_cast<int>(header.HWResolution[1]);
    // The page is pre-filled with white, so rows after a short read stay white.
    page.pixels.assign(static_cast<size_t>(page.width) * page.height, 255);
    std::vector<uint8_t> row(header.cupsBytesPerLine);
    const bool bits = header.cupsBitsPerPixel == 1;
    // In the K colour space a set bit or a high value means ink, so the value is inverted. In
    // other spaces a high value means white.
    const bool inkIsDark = header.cupsColorSpace == CUPS_CSPACE_K;
    for (int y = 0; y < page.height; ++y) {
      // A short read ends this page's rows, and the loop then tries the next header.
      if (cupsRasterReadPixels(raster, row.data(), header.cupsBytesPerLine) != header.cupsBytesPerLine) break;
      for (int x = 0; x < page.width; ++x) {
        uint8_t v;
        if (bits) {
          // 1-bit rows are packed with the most significant bit first: x = 10 reads byte 1 with
          // the mask 0x80 >> 2 = 0x20.
          const bool set = row[x / 8] & (0x80 >> (x % 8));
          v = set == inkIsDark ? 0 : 255;
        } else {
          // For pixels wider than 8 bits, only the first byte of each pixel is taken.
          const size_t step = header.cupsBitsPerPixel / 8;
          v = row[x * step];
          if (inkIsDark) v = static_cast<uint8_t>(255 - v);
        }
        page.pixels[static_cast<size_t>(y) * page.width + x] = v;
      }
    }
    pages.push_back(std::move(page));
  }
  if (raster) cupsRasterClose(raster);
  ::close(fd);
  return pages;
}

namespace {

// The rows of hexadecimal digits of one "~DG" graphic's data, starting at
// `at`, until `rowCount` rows or the next command.
std::vector<std::string> ZplRows(const std::string& zpl, size_t at, size_t rowChars, size_t rowCount) {
  std::vector<std::string> rows;
  std::string row;
  size_t repeat = 0;
  // endRow pads or cuts the row to rowChars with `fill`, stores it, and starts an empty row.
  const auto endRow = [&](char fill) {
    row.resize(rowChars, fill);
    rows.push_back(row);
    row.clear();
  };
  for (; at < zpl.size() && rows.size() < rowCount; ++at) {
    const char c = zpl[at];
    // The letters G to Y count 1 to 19, and g to z count 20 to 400 in steps of 20. Counts add up:
    // "hJA" gives 40 + 4, so 'A' is appended 44 times.
    if (c >= 'G' && c <= 'Y') {
      repeat += static_cast<size_t>(c - 'G' + 1);
    } else if (c >= 'g' && c <= 'z') {
      repeat += static_cast<size_t>(c - 'g' + 1) * 20;
    } else if (std::isxdigit(static_cast<unsigned char>(c))) {
      // A digit with no pending count appears once. Digits are upper-cased so the nibble decoding
      // later sees only 0-9 and A-F.
      row.append(std::max<size_t>(repeat, 1), static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
      repeat = 0;
      if (row.size() >= rowChars) endRow('0');
    } else if (c == ',' || c == '!') {
      // A comma fills the rest of the row with 0 (white), and '!' fills it with F (black).
      endRow(c == ',' ? '0' : 'F');
    } else if (c == ':') {
      // A colon repeats the previous row. Before any row exists, it gives an all-white row.
      row = rows.empty() ? std::string(rowChars, '0') : rows.back();
      endRow('0');
    } else if (c == '^' || c == '~') {
      // The next command ends the data, so a graphic can yield fewer than rowCount rows.
      break;
    }
  }
  return rows;
}

// A binary PGM (P5, 8-bit) as pdftoppm writes it.
bool ReadPgm(const std::string& path, GreyPage& page) {
  const std::string bytes = ReadBytes(path);
  std::istringstream in(bytes);
  std::string magic;
  int maxValue = 0;
  in >> magic >> page.width >> page.height >> maxValue;
  // Only 8-bit binary PGM files are accepted.
  if (magic != "P5" || maxValue != 255 || page.width <= 0 || page.height <= 0) return false;
  // Skips the one whitespace byte after maxValue, so tellg points at the first pixel.
  in.get();
  const size_t size = static_cast<size_t>(page.width) * page.height;
  const size_t at = static_cast<size_t>(in.tellg());
  // A file too short for width x height pixels is rejected.
  if (bytes.size() < at + size) return false;
  page.pixels.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + size));
  return true;
}

}  // namespace

std::vector<GreyPage> ReadZplGraphics(const std::string& path) {
  const std::string zpl = ReadBytes(path);
  std::vector<GreyPage> pages;
  // Each "~DG" becomes one page, and the search resumes after it.
  for (size_t at = zpl.find("~DG"); at != std::string::npos; at = zpl.find("~DG", at + 3)) {
    // ~DGname,total bytes,bytes a row,data
    const size_t total = zpl.find(',', at), perRow = zpl.find(',', total + 1), data = zpl.find(',', perRow + 1);
    if (data == std::string::npos) break;
    const long bytes = std::atol(zpl.c_str() + total + 1), rowBytes = std::atol(zpl.c_str() + perRow + 1);
    // Sizes must be positive, make a whole number of rows, and total at most 2^26 bytes. Otherwise
    // parsing stops there, and pages already read are kept.
    if (rowBytes <= 0 || bytes <= 0 || bytes % rowBytes != 0 || bytes > (1L << 26)) break;
    const std::vector<std::string> rows =
        ZplRows(zpl, data + 1, static_cast<size_t>(rowBytes) * 2, static_cast<size_t>(bytes / rowBytes));
    GreyPage page;
    page.width = static_cast<int>(rowBytes * 8);
    // The height is the number of rows actually read.
    page.height = static_cast<int>(rows.size());
    page.pixels.assign(static_cast<size_t>(page.width) * page.height, 255);
    for (int y = 0; y < page.height; ++y)
      for (int x = 0; x < page.width; ++x) {
        const char digit = rows[static_cast<size_t>(y)][static_cast<size_t>(x / 4)];
        // Each digit holds four dots, with the leftmost in bit 8: x = 5 reads digit 1 with the
        // mask 8 >> 1 = 4.
        const int nibble = digit <= '9' ? digit - '0' : digit - 'A' + 10;
        if (nibble & (8 >> (x % 4))) page.pixels[static_cast<size_t>(y) * page.width + x] = 0;
      }
    pages.push_back(std::move(page));
  }
  return pages;
}

std::vector<GreyPage> ReadPdfPages(const std::string& path, int dpi, int first, int last) {
  std::vector<GreyPage> pages;
  // mkdtemp replaces the XXXXXX inside the buffer, hence pattern.data(). If it fails, no pages are
  // returned.
  std::string pattern = (fs::temp_directory_path() / "tav-pdfpages-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) return pages;
  const std::string dir = pattern;
  int status = 0;
  const std::string range =
      first > 0 ? " -f " + std::to_string(first) + " -l " + std::to_string(last > 0 ? last : first) : std::string();
  // -gray writes 8-bit PGM files whose names start with dir/page. With anti-aliasing off, edges
  // stay fully black or white.
  cups_test::Run("pdftoppm -r " + std::to_string(dpi) + range + " -gray -aa no -aaVector no '" + path + "' '" + dir +
                     "/page' 2>&1",
                 &status);
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(dir)) files.push_back(e.path());
  // The files are sorted by name to give page order.
  std::sort(files.begin(), files.end());
  for (const fs::path& f : files) {
    GreyPage page;
    page.dpiX = page.dpiY = dpi;
    if (ReadPgm(f.string(), page)) pages.push_back(std::move(page));
  }
  // The temporary folder is removed together with its PGM files.
  fs::remove_all(dir);
  return pages;
}

std::vector<Run> BlackRuns(const GreyPage& page, int y) {
  std::vector<Run> runs;
  for (int x = 0; x < page.width; ++x) {
    if (!page.Black(x, y)) continue;
    // A new run starts whenever the previous black dot was not at x - 1. Black dots at 3, 4, 5 and
    // 9 give {3,5} and {9,9}.
    if (runs.empty() || runs.back().last != x - 1) runs.push_back({x, x});
    else runs.back().last = x;
  }
  return runs;
}

DEVMODEA SheetMode(const CLabelSetup& setup, bool letter) {
  DEVMODEA dm{};
  dm.dmSize = sizeof dm;
  dm.dmSpecVersion = DM_SPECVERSION;
  // Both the paper size and the custom width and length are filled in, and dmFields tells the
  // driver which of them to read.
  dm.dmFields = DM_PRINTQUALITY | DM_YRESOLUTION | (letter ? DM_PAPERSIZE : DM_PAPERWIDTH | DM_PAPERLENGTH);
  const SIZE sheet = SheetSize(setup);
  dm.dmPaperSize = DMPAPER_LETTER;
  // The factor 254/1000 with rounding turns thousandths of an inch into DEVMODE's tenths of a
  // millimetre: 2000 gives 508.
  dm.dmPaperWidth = static_cast<short>((sheet.cx * 254 + 500) / 1000);
  dm.dmPaperLength = static_cast<short>((sheet.cy * 254 + 500) / 1000);
  dm.dmPrintQuality = dm.dmYResolution = static_cast<short>(setup.dpiX);
  return dm;
}

POINT PrintableCorner(const char* queue, const DEVMODEA* dm) {
  const UniqueDc ic(CreateICA("WINSPOOL", queue, nullptr, dm));
  // An unknown queue, or an information context that cannot be made, gives the origin.
  if (!ic) return POINT{0, 0};
  return POINT{GetDeviceCaps(ic.get(), PHYSICALOFFSETX), GetDeviceCaps(ic.get(), PHYSICALOFFSETY)};
}

RECT AssetSymbolArea(const char* queue, const DEVMODEA* dm) {
  const UniqueDc ic(CreateICA("WINSPOOL", queue, nullptr, dm));
  if (!ic) return RECT{0, 0, 0, 0};
  // PrintableCorner opens its own information context for the same queue. The area is 0.8 inch
  // square from that corner, so 300 dpi gives 240 x 240 dots.
  const POINT at = PrintableCorner(queue, dm);
  // The symbol is about half an inch square, 0.12 inch into the tag; the
  // texts start 0.9 inch into it.
  return RECT{at.x, at.y, at.x + GetDeviceCaps(ic.get(), LOGPIXELSX) * 8 / 10,
              at.y + GetDeviceCaps(ic.get(), LOGPIXELSY) * 8 / 10};
}

ipp_jstate_t JobState(const std::string& queue, int id) {
  cups_job_t* jobs = nullptr;
  const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
  // State 0 is not an IPP job state, so it stands for a job that was not found.
  ipp_jstate_t state = static_cast<ipp_jstate_t>(0);
  for (int i = 0; i < n; ++i)
    if (jobs[i].id == id) state = jobs[i].state;
  cupsFreeJobs(n, jobs);
  return state;
}

int NewestJob(const std::string& queue) {
  cups_job_t* jobs = nullptr;
  const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
  int newest = 0;
  // The newest job is taken to be the one with the highest id.
  for (int i = 0; i < n; ++i) newest = std::max(newest, jobs[i].id);
  cupsFreeJobs(n, jobs);
  return newest;
}

GreyPage GreyOfRgb(const document_test::Rgb& rgb) {
  GreyPage page;
  page.width = rgb.width;
  page.height = rgb.height;
  // The i + 2 bound stops before a trailing partial pixel of three bytes.
  for (size_t i = 0; i + 2 < rgb.bytes.size(); i += 3)
    page.pixels.push_back(static_cast<uint8_t>((rgb.bytes[i] + rgb.bytes[i + 1] + rgb.bytes[i + 2]) / 3));
  return page;
}

GreyPage ReadPictureFile(const std::string& path) {
  const auto read = document_test::ReadWithImageMagick(path);
  // A file that cannot be read gives a 0 x 0 page.
  return read ? GreyOfRgb(*read) : GreyPage{};
}

std::string AssetNumber(int n) {
  char text[32];
  // The number is zero-padded to six digits.
  std::snprintf(text, sizeof text, "ASSET-%06d", n);
  return text;
}

std::string SymbolIn(const GreyPage& page, RECT r, ZXing::BarcodeFormat format) {
  kalvo_test::Grey grey;
  // The rectangle is clamped to the page, so At() stays within the pixels.
  r.left = std::max<LONG>(0, r.left);
  r.top = std::max<LONG>(0, r.top);
  r.right = std::min<LONG>(page.width, r.right);
  r.bottom = std::min<LONG>(page.height, r.bottom);
  grey.width = r.right - r.left;
  grey.height = r.bottom - r.top;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) grey.pixels.push_back(page.At(x, y));
  ZXing::DecodeHints hints;
  hints.setFormats(format);
  hints.setTryHarder(true);
  const ZXing::Result result = kalvo_test::Decode(grey, 20, hints);
  // The literal "(nothing read)" makes a failed comparison show plainly that no symbol was
  // decoded.
  return result.isValid() ? kalvo_test::BytesOf(result) : "(nothing read)";
}

std::string DataMatrixIn(const GreyPage& page, RECT r) { return SymbolIn(page, r, ZXing::BarcodeFormat::DataMatrix); }

}  // namespace print_test
