// PDF written directly, page by page as the pages come: each page's inked
// bands as pictures at the device's resolution, a 1-bit image mask painted
// black where the page is black and white (every bar stays whole dots when
// read back at that resolution), else RGB. Only the rows and columns that
// hold ink are stored and compressed: a label on a large sheet costs what
// the label costs, not what the sheet does.
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/spool/page_writers.h"

namespace spool {
namespace {

// Page pictures are long runs of white and repeated bars. Level 2 packs the
// counting label's masks (1,144 by 515 dots, 73.6 KB) into 4,144 bytes in
// the time level 1 takes for 4,394 (157 us either way on one core); level 3
// saves 2 % more for 15 % more time, level 6 a quarter for three times the
// time, and deflate's run-length strategy misses the rows repeated above
// (16.8 KB).
constexpr int kDeflateLevel = 2;
// Blank rows between two inked ones up to which both stay in one picture: a
// picture costs its objects, a blank row of it a few compressed bytes.
constexpr int kBandGap = 32;
// The most of the document's closing lists written at once.
constexpr size_t kPiece = 64 << 10;
// Objects a cross-reference section holds (a few more when a page ends past
// it): what the writer keeps of a long document.
constexpr size_t kSectionObjects = 8192;

// A picture of the page: rows [top, bottom), pixels [left, right), which
// may reach past the drawn part by its white frame.
struct Band {
  int top, bottom, left, right;
};

// A picture is placed a sixteenth of a dot inside its dots on every side.
// Placed exactly on them, a reader that takes a picture's last dot to end
// past an edge on the dot grid (poppler does) scales it one dot larger: a
// mask's last row painted twice, an RGB picture smoothed. Inside, every
// reader finds each dot's centre in its own dot.
constexpr double kInset = 1.0 / 16;
// Each picture also has a white frame, so that a reader that paints every
// dot a picture touches paints white paper there. A mask's frame is a byte
// wide at the sides, so that its rows stay whole bytes of the page's.
constexpr int kMaskFrameX = 8, kPictureFrameX = 1, kFrameY = 1;

// A number of points as PDF writes it: up to four decimals, no exponent.
std::string Points(double v) {
  char text[48];
  std::snprintf(text, sizeof text, "%.4f", v);
  std::string s(text);
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

class PdfWriter : public PageWriter {
 public:
  explicit PdfWriter(ByteSink sink) : sink_(std::move(sink)) {}

  bool AddPage(const gdi::PrintedPage& page) override {
    if (failed_) return false;
    if (next_ == 0) {
      Put("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
      offsets_.reserve(kSectionObjects + 64);
      next_ = sectionFirst_ = 3;  // 1 the catalog, 2 the page tree: written at the end
    }
    // A later section's pages hang from a node of their own, numbered
    // before them and written after them.
    if (xref_ != 0 && leaf_ == 0) {
      leaf_ = next_++;
      offsets_.push_back(0);
    }
    const double sx = 72.0 / page.dpiX, sy = 72.0 / page.dpiY;
    const double width = std::max<int>(page.physical.cx, page.offset.x + page.width) * sx;
    const double height = std::max<int>(page.physical.cy, page.offset.y + page.height) * sy;
    std::string content, resources;
    if (page.blackAndWhite) {
      PackInk(page);
      content += "0 g\n";
    }
    for (const Band& band : page.blackAndWhite ? MaskBands(page) : PictureBands(page)) {
      const int picture = page.blackAndWhite ? PutMask(band) : PutPicture(page, band);
      if (picture == 0) return Fail("Out of memory for the PDF page");
      const std::string name = "/I" + std::to_string(picture);
      resources += name + ' ' + std::to_string(picture) + " 0 R ";
      const double x = page.offset.x + band.left + kInset, bottom = page.offset.y + band.bottom - kInset;
      content += "q " + Points((band.right - band.left - 2 * kInset) * sx) + " 0 0 " +
                 Points((band.bottom - band.top - 2 * kInset) * sy) + ' ' + Points(x * sx) + ' ' +
                 Points(height - bottom * sy) + " cm " + name + " Do Q\n";
    }
    const int contents = PutStream("", content.data(), content.size());
    const int pageObject = Begin();
    (leaf_ != 0 ? leafPages_ : rootKids_).push_back(pageObject);
    ++pageCount_;
    Put("<< /Type /Page /Parent " + std::to_string(leaf_ != 0 ? leaf_ : 2) + " 0 R /MediaBox [0 0 " + Points(width) +
        ' ' + Points(height) + "] /Resources << /XObject << " + resources + ">> >> /Contents " +
        std::to_string(contents) + " 0 R >>\nendobj\n");
    if (offsets_.size() >= kSectionObjects) PutSection(false);
    if (failed_) return Fail("The PDF page could not be written");
    return true;
  }

  bool Finish() override {
    if (next_ == 0 || failed_) return !failed_;
    PutSection(true);
    next_ = 0;
    xref_ = 0;
    rootKids_.clear();
    pageCount_ = 0;
    if (failed_) Fail("The PDF document could not be written");
    return !failed_;
  }
  const std::string& Error() const override { return error_; }

 private:
  // The page's black pixels packed a row at a time, the first pixel in the
  // highest bit (as an image mask takes them), with each row's inked bytes.
  void PackInk(const gdi::PrintedPage& page) {
    const size_t bytesPerRow = static_cast<size_t>(page.width + 7) / 8;
    if (bytesPerRow != bytesPerRow_ || inkFrom_.size() != static_cast<size_t>(page.height)) {
      bytesPerRow_ = bytesPerRow;
      bits_.assign(bytesPerRow_ * static_cast<size_t>(page.height), 0);
      inkFrom_.assign(static_cast<size_t>(page.height), 0);
      inkTo_.assign(static_cast<size_t>(page.height), 0);
    } else {
      // The last page's bits go: only its inked bytes were set.
      for (size_t y = 0; y < inkFrom_.size(); ++y) {
        if (inkTo_[y] > inkFrom_[y])
          std::memset(bits_.data() + y * bytesPerRow_ + inkFrom_[y], 0, inkTo_[y] - inkFrom_[y]);
        inkFrom_[y] = inkTo_[y] = 0;
      }
    }
    for (int y = 0; y < page.height; ++y) {
      // Only the runs of pixels that may hold ink; each from a whole byte.
      uint8_t* row = bits_.data() + static_cast<size_t>(y) * bytesPerRow_;
      const uint8_t* black = page.BlackRow(y);
      size_t from = bytesPerRow_, to = 0;
      page.ForEachInkRun(y, [&](int runFrom, int runTo) {
        const auto first = static_cast<size_t>(runFrom) / 8, last = static_cast<size_t>(runTo + 7) / 8;
        std::copy(black + first, black + last, row + first);
        from = std::min(from, first);
        to = std::max(to, last);
      });
      while (from < to && row[from] == 0) ++from;
      while (to > from && row[to - 1] == 0) --to;
      if (from >= to) continue;
      inkFrom_[static_cast<size_t>(y)] = from;
      inkTo_[static_cast<size_t>(y)] = to;
    }
  }

  // Runs of rows with ink (blank gaps up to kBandGap kept inside), each as
  // wide as the bytes its rows ink.
  std::vector<Band> MaskBands(const gdi::PrintedPage& page) const {
    std::vector<Band> bands;
    for (int y = 0; y < page.height; ++y) {
      const auto at = static_cast<size_t>(y);
      if (inkFrom_[at] == inkTo_[at]) continue;
      const int left = static_cast<int>(inkFrom_[at]) * 8, right = static_cast<int>(inkTo_[at]) * 8;
      if (!bands.empty() && y - bands.back().bottom <= kBandGap) {
        Band& b = bands.back();
        b.bottom = y + 1;
        b.left = std::min(b.left, left);
        b.right = std::max(b.right, right);
      } else {
        bands.push_back({y, y + 1, left, right});
      }
    }
    for (Band& b : bands) b = {b.top - kFrameY, b.bottom + kFrameY, b.left - kMaskFrameX, b.right + kMaskFrameX};
    return bands;
  }

  // Runs of rows that were drawn on, the page's whole width.
  static std::vector<Band> PictureBands(const gdi::PrintedPage& page) {
    std::vector<Band> bands;
    for (int y = 0; y < page.height; ++y) {
      if (page.Blank(y)) continue;
      if (!bands.empty() && y - bands.back().bottom <= kBandGap) bands.back().bottom = y + 1;
      else bands.push_back({y, y + 1, 0, page.width});
    }
    for (Band& b : bands) b = {b.top - kFrameY, b.bottom + kFrameY, b.left - kPictureFrameX, b.right + kPictureFrameX};
    return bands;
  }

  // The band's bits as an image mask whose set bits paint (its frame
  // clear); its object number.
  int PutMask(const Band& band) {
    const size_t rowBytes = static_cast<size_t>(band.right - band.left) / 8;
    const size_t inner = rowBytes - 2 * kMaskFrameX / 8;
    const size_t from = static_cast<size_t>(band.left + kMaskFrameX) / 8;
    raw_.assign(rowBytes * static_cast<size_t>(band.bottom - band.top), 0);
    for (int y = band.top + kFrameY; y < band.bottom - kFrameY; ++y) {
      uint8_t* out = raw_.data() + static_cast<size_t>(y - band.top) * rowBytes + kMaskFrameX / 8;
      std::memcpy(out, bits_.data() + static_cast<size_t>(y) * bytesPerRow_ + from, inner);
    }
    return PutStream("/Type /XObject /Subtype /Image /Width " + std::to_string(band.right - band.left) +
                         " /Height " + std::to_string(band.bottom - band.top) +
                         " /ImageMask true /BitsPerComponent 1 /Decode [1 0] /Filter /FlateDecode ",
                     raw_.data(), raw_.size(), true);
  }

  // The band's pixels as RGB (its frame and the rows never drawn on white);
  // its object number.
  int PutPicture(const gdi::PrintedPage& page, const Band& band) {
    const size_t width = static_cast<size_t>(band.right - band.left);
    raw_.assign(width * 3 * static_cast<size_t>(band.bottom - band.top), 0xFF);
    for (int y = band.top + kFrameY; y < band.bottom - kFrameY; ++y) {
      if (page.Blank(y)) continue;
      uint8_t* out = raw_.data() + (static_cast<size_t>(y - band.top) * width + kPictureFrameX) * 3;
      const uint32_t* row = page.pixels + static_cast<size_t>(y) * page.stride;
      for (int x = 0; x < page.width; ++x) {
        *out++ = static_cast<uint8_t>(row[x] >> 16);
        *out++ = static_cast<uint8_t>(row[x] >> 8);
        *out++ = static_cast<uint8_t>(row[x]);
      }
    }
    return PutStream("/Type /XObject /Subtype /Image /Width " + std::to_string(width) + " /Height " +
                         std::to_string(band.bottom - band.top) +
                         " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode ",
                     raw_.data(), raw_.size(), true);
  }

  // A stream object of the dictionary's entries and the bytes, deflated when
  // asked; its object number, 0 when memory ran out.
  int PutStream(const std::string& entries, const uint8_t* bytes, size_t size, bool deflate = false) {
    if (deflate) {
      uLongf packed = compressBound(static_cast<uLong>(size));
      packed_.resize(packed);
      if (compress2(packed_.data(), &packed, bytes, static_cast<uLong>(size), kDeflateLevel) != Z_OK) return 0;
      bytes = packed_.data();
      size = packed;
    }
    const int object = Begin();
    Put("<< " + entries + "/Length " + std::to_string(size) + " >>\nstream\n");
    Put(std::span<const uint8_t>(bytes, size));
    Put("\nendstream\nendobj\n");
    return object;
  }
  int PutStream(const std::string& entries, const char* text, size_t size) {
    return PutStream(entries, reinterpret_cast<const uint8_t*>(text), size);
  }

  // Starts the next object; its number.
  int Begin() {
    offsets_.push_back(written_);
    Put(std::to_string(next_) + " 0 obj\n");
    return next_++;
  }

  // Ends the section of objects written since the last: its pages' node
  // (or, at the end, the catalog and the page tree) and their
  // cross-reference section, which names the section before it. A run of
  // 100,000 labels keeps no more than a section's offsets and page numbers;
  // a document of one section is the usual single table.
  void PutSection(bool last) {
    if (leaf_ != 0) {
      offsets_[0] = written_;
      Put(std::to_string(leaf_) + " 0 obj\n");
      PutKids("<< /Type /Pages /Parent 2 0 R /Kids [", leafPages_, leafPages_.size());
      rootKids_.push_back(leaf_);
      leaf_ = 0;
      leafPages_.clear();
    }
    size_t catalog = 0, tree = 0;
    if (last) {
      catalog = written_;
      Put("1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n");
      tree = written_;
      Put("2 0 obj\n");
      PutKids("<< /Type /Pages /Kids [", rootKids_, pageCount_);
    }
    const size_t xref = written_;
    std::string piece = "xref\n";
    char entry[24];
    const auto add = [&](size_t offset) {
      std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
      piece += entry;
      PutFull(piece);
    };
    // The first section starts at object 0 (the head of the free list), the
    // last holds objects 1 and 2: a document of one section has one run.
    if (xref_ == 0 && last) {
      piece += "0 " + std::to_string(next_) + "\n0000000000 65535 f \n";
      add(catalog);
      add(tree);
    } else {
      if (xref_ == 0) piece += "0 1\n0000000000 65535 f \n";
      if (last) {
        piece += "1 2\n";
        add(catalog);
        add(tree);
      }
      if (!offsets_.empty()) piece += std::to_string(sectionFirst_) + ' ' + std::to_string(offsets_.size()) + '\n';
    }
    for (size_t offset : offsets_) add(offset);
    piece += "trailer\n<< /Size " + std::to_string(next_) + " /Root 1 0 R" +
             (xref_ != 0 ? " /Prev " + std::to_string(xref_) : std::string()) + " >>\n";
    if (last) piece += "startxref\n" + std::to_string(xref) + "\n%%EOF\n";
    Put(piece);
    xref_ = xref;
    sectionFirst_ = next_;
    offsets_.clear();
  }

  // A page tree node of the kids (its dictionary's start given) and its end.
  void PutKids(std::string piece, const std::vector<int>& kids, size_t count) {
    for (int kid : kids) {
      piece += std::to_string(kid) + " 0 R ";
      PutFull(piece);
    }
    Put(piece + "] /Count " + std::to_string(count) + " >>\nendobj\n");
  }

  // Long lists go out a piece at a time: the piece once it is full.
  void PutFull(std::string& piece) {
    if (piece.size() <= kPiece) return;
    Put(piece);
    piece.clear();
  }

  void Put(const std::string& text) { Put(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size())); }
  void Put(std::span<const uint8_t> bytes) {
    if (failed_) return;
    if (!sink_(bytes)) {
      Fail("The PDF document could not be written");
      return;
    }
    written_ += bytes.size();
  }

  bool Fail(const char* what) {
    if (error_.empty()) error_ = what;
    failed_ = true;
    return false;
  }

  ByteSink sink_;
  size_t written_ = 0;
  int next_ = 0;                  // the next object's number; 0 before the first page
  int sectionFirst_ = 0;          // the first object of the section being written
  std::vector<size_t> offsets_;   // the section's objects' offsets, from sectionFirst_
  size_t xref_ = 0;               // the last section's cross-reference; 0 while there is none
  int leaf_ = 0;                  // the section's page tree node, 0 in the first section
  std::vector<int> leafPages_;    // that node's pages
  std::vector<int> rootKids_;     // the first section's pages, then each later section's node
  size_t pageCount_ = 0;
  size_t bytesPerRow_ = 0;
  std::vector<uint8_t> bits_;
  std::vector<size_t> inkFrom_, inkTo_;
  std::vector<uint8_t> raw_, packed_;
  bool failed_ = false;
  std::string error_;
};

}  // namespace

std::unique_ptr<PageWriter> MakePdfWriter(ByteSink sink) { return std::make_unique<PdfWriter>(std::move(sink)); }

}  // namespace spool
