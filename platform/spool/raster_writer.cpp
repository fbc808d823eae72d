// CUPS raster, compressed (version 2, as libcups' writer makes it and its
// reader reads it): 1 bit per pixel (1 = black) for black-and-white pages,
// 8-bit grey otherwise; for a driver that takes 1 bit only, grey pages are
// dithered to black dots. The drawable part of the page is placed at its
// offset on the physical page. The lines are encoded here (raster_rows.h)
// and go to the sink some tens of kilobytes at a time.
#include <algorithm>
#include <cstring>
#include <vector>

#include <cups/raster.h>

#include "platform/gdi/black_bits.h"
#include "platform/spool/page_writers.h"
#include "platform/spool/raster_rows.h"

namespace spool {
namespace {

static_assert(sizeof(cups_page_header2_t) == 1796, "the raster page header's size on file");

uint8_t Grey(uint32_t pixel) {
  const uint32_t r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
  return static_cast<uint8_t>((r * 299 + g * 587 + b * 114 + 500) / 1000);
}

class RasterWriter : public PageWriter {
 public:
  RasterWriter(ByteSink sink, bool oneBit) : sink_(std::move(sink)), oneBit_(oneBit) {}

  bool AddPage(const gdi::PrintedPage& page) override {
    if (failed_) return false;
    // The file's first four bytes: the version's word in this machine's
    // byte order (readers turn it round).
    if (!started_) Append(uint32_t{CUPS_RASTER_SYNCv2});
    started_ = true;
    cups_page_header2_t header;
    std::memset(&header, 0, sizeof header);
    const int width = std::max<int>(page.physical.cx, page.offset.x + page.width);
    const int height = std::max<int>(page.physical.cy, page.offset.y + page.height);
    header.HWResolution[0] = static_cast<unsigned>(page.dpiX);
    header.HWResolution[1] = static_cast<unsigned>(page.dpiY);
    header.PageSize[0] = static_cast<unsigned>((width * 72 + page.dpiX / 2) / page.dpiX);
    header.PageSize[1] = static_cast<unsigned>((height * 72 + page.dpiY / 2) / page.dpiY);
    header.cupsPageSize[0] = static_cast<float>(width) * 72.0f / static_cast<float>(page.dpiX);
    header.cupsPageSize[1] = static_cast<float>(height) * 72.0f / static_cast<float>(page.dpiY);
    header.ImagingBoundingBox[0] = static_cast<unsigned>(page.offset.x * 72 / page.dpiX);
    header.ImagingBoundingBox[1] = static_cast<unsigned>(page.offset.y * 72 / page.dpiY);
    header.ImagingBoundingBox[2] = static_cast<unsigned>((page.offset.x + page.width) * 72 / page.dpiX);
    header.ImagingBoundingBox[3] = static_cast<unsigned>((page.offset.y + page.height) * 72 / page.dpiY);
    header.NumCopies = 1;
    header.cupsWidth = static_cast<unsigned>(width);
    header.cupsHeight = static_cast<unsigned>(height);
    header.cupsColorOrder = CUPS_ORDER_CHUNKED;
    header.cupsNumColors = 1;
    const bool mono = page.blackAndWhite || oneBit_;
    const bool dither = mono && !page.blackAndWhite;
    // Floyd-Steinberg: the error of this row and the next, one slot either side.
    std::vector<int> error(dither ? static_cast<size_t>(page.width) + 2 : 0), next(error.size());
    header.cupsBitsPerColor = mono ? 1 : 8;
    header.cupsBitsPerPixel = mono ? 1 : 8;
    header.cupsColorSpace = mono ? CUPS_CSPACE_K : CUPS_CSPACE_SW;
    header.cupsBytesPerLine = mono ? (header.cupsWidth + 7) / 8 : header.cupsWidth;
    // The header as the print system's readers take it: the structure's
    // bytes, in this machine's order as the word above.
    Append(header);
    lines_.StartPage(header.cupsBytesPerLine);
    std::vector<uint8_t>& row = row_;
    row.resize(header.cupsBytesPerLine);
    for (int y = 0; y < height; ++y) {
      std::fill(row.begin(), row.end(), mono ? 0x00 : 0xFF);  // white paper
      const int py = y - page.offset.y;
      if (py >= 0 && py < page.height && !page.Blank(py)) {
        const uint32_t* pixels = page.pixels + static_cast<size_t>(py) * page.stride;
        if (dither) {
          DitherRow(pixels, page.width, error, next, row.data(), page.offset.x);
        } else if (mono) {
          // The runs that may hold ink: where the page's rows start on a
          // byte of the raster's, the page's own bits of them, whole bytes;
          // else their pixels, each run from a whole byte of the row where it
          // can (the pixels before a run are white).
          const uint8_t* bits = page.BlackRow(py);
          uint8_t* out = row.data() + page.offset.x / 8;
          const bool aligned = page.offset.x % 8 == 0;
          page.ForEachInkRun(py, [&](int runFrom, int runTo) {
            if (aligned) {
              // The row is white there: the bytes are copied.
              const int first = runFrom / 8;
              std::memcpy(out + first, bits + first, static_cast<size_t>((runTo + 7) / 8 - first));
              return;
            }
            const int from = std::max(0, runFrom - (page.offset.x + runFrom) % 8);
            gdi::MarkBlackPixels(pixels + from, runTo - from, row.data(), page.offset.x + from, true);
          });
        } else {
          for (int px = 0; px < page.width; ++px) row[px + page.offset.x] = Grey(pixels[px] & 0xFFFFFFu);
        }
      }
      lines_.AddLine(row, bytes_);
      if (bytes_.size() >= kSinkBytes && !Flush()) return false;
    }
    lines_.FinishPage(bytes_);
    return Flush();
  }

  bool Finish() override { return !failed_; }
  const std::string& Error() const override { return error_; }

 private:
  // A grey row to black dots, its error spread right and down.
  static void DitherRow(const uint32_t* pixels, int width, std::vector<int>& error, std::vector<int>& next,
                        uint8_t* bits, int first) {
    std::fill(next.begin(), next.end(), 0);
    for (int x = 0; x < width; ++x) {
      const int want = Grey(pixels[x] & 0xFFFFFFu) * 16 + error[static_cast<size_t>(x) + 1];
      const bool black = want < 128 * 16;
      const int err = want - (black ? 0 : 255 * 16);
      if (black) {
        const int bit = first + x;
        bits[bit >> 3] |= static_cast<uint8_t>(0x80 >> (bit & 7));
      }
      error[static_cast<size_t>(x) + 2] += err * 7 / 16;
      next[static_cast<size_t>(x)] += err * 3 / 16;
      next[static_cast<size_t>(x) + 1] += err * 5 / 16;
      next[static_cast<size_t>(x) + 2] += err / 16;
    }
    error.swap(next);
  }

  // Bytes gathered before they go to the sink: few calls, and a large grey
  // page is not held whole.
  static constexpr size_t kSinkBytes = 64 * 1024;
  bool Flush() {
    if (!sink_(bytes_)) return Fail("The raster page could not be written");
    bytes_.clear();
    return true;
  }
  template <class T>
  void Append(const T& value) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
    bytes_.insert(bytes_.end(), bytes, bytes + sizeof value);
  }
  bool Fail(const char* what) {
    if (error_.empty()) error_ = what;
    failed_ = true;
    return false;
  }

  ByteSink sink_;
  bool oneBit_ = false;
  bool started_ = false;
  CompressedRasterRows lines_;
  std::vector<uint8_t> row_, bytes_;  // kept from page to page
  bool failed_ = false;
  std::string error_;
};

}  // namespace

std::unique_ptr<PageWriter> MakeRasterWriter(ByteSink sink, bool oneBit) {
  return std::make_unique<RasterWriter>(std::move(sink), oneBit);
}

}  // namespace spool
