// The page reader of bench/same_pages.sh (built by the script, not by
// CMake: it is no benchmark). It reads printed pages with other people's
// readers only: CUPS raster through libcups' raster reader, PNG files
// through libpng, the netpbm files pdftoppm writes, symbols through
// zxing-cpp.
//
//   page_reader raster FILE [DIR N...]   a line a page: number, size, dots
//                                        per inch, bits, colour space and a
//                                        hash of its rows as stored; pages
//                                        N... also written to DIR as PGM
//   page_reader pictures FILE...         a line a picture (PNG or netpbm):
//                                        size and a hash of its pixels as
//                                        RGB, whatever the file's own depth
//   page_reader decode FILE              each symbol on the picture:
//                                        format, tab, its bytes
//   page_reader diff A B OUT             dots that differ and where; OUT
//                                        shows them red over A, lightened
#include <fcntl.h>
#include <unistd.h>

#include <cups/raster.h>
#include <png.h>
#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

// FNV-1a, 64 bits: enough to tell two pages apart.
struct Hash {
  uint64_t h = 1469598103934665603ull;
  void Add(const uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  }
};

// Grey (one byte a dot) or RGB (three), 0-255 either way; compared and
// hashed as RGB, so the same dots are the same whatever the file's depth.
struct Picture {
  int width = 0, height = 0, channels = 1;
  std::vector<uint8_t> dots;
  size_t Count() const { return static_cast<size_t>(width) * height; }
  uint8_t Channel(size_t i, int c) const { return dots[channels * i + (channels == 3 ? c : 0)]; }
  uint8_t Grey(size_t i) const {
    return channels == 1 ? dots[i] : static_cast<uint8_t>((dots[3 * i] + dots[3 * i + 1] + dots[3 * i + 2]) / 3);
  }
};

// Netpbm P1-P6 (pdftoppm writes P4/P5/P6 and pngtopnm P4/P5/P6).
bool ReadPnm(const std::string& path, Picture& out) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::vector<uint8_t> data(static_cast<size_t>(std::max<std::streamoff>(in.tellg(), 0)));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()));
  size_t at = 0;
  const auto token = [&]() -> long {
    while (at < data.size()) {
      if (data[at] == '#') {
        while (at < data.size() && data[at] != '\n') ++at;
      } else if (std::isspace(data[at])) {
        ++at;
      } else {
        break;
      }
    }
    long v = 0;
    bool any = false;
    while (at < data.size() && data[at] >= '0' && data[at] <= '9') v = v * 10 + (data[at++] - '0'), any = true;
    return any ? v : -1;
  };
  if (data.size() < 3 || data[0] != 'P') return false;
  const char kind = static_cast<char>(data[1]);
  at = 2;
  out.width = static_cast<int>(token());
  out.height = static_cast<int>(token());
  const long maxval = (kind == '4' || kind == '1') ? 1 : token();
  if (out.width <= 0 || out.height <= 0 || maxval <= 0 || maxval > 255) return false;
  ++at;  // the one white space before the raster
  const size_t dots = out.Count();
  if (kind == '4') {
    const size_t rowBytes = (static_cast<size_t>(out.width) + 7) / 8;
    if (data.size() < at + rowBytes * out.height) return false;
    out.channels = 1;
    out.dots.resize(dots);
    for (int y = 0; y < out.height; ++y)
      for (int x = 0; x < out.width; ++x) {
        const bool black = data[at + y * rowBytes + x / 8] & (0x80 >> (x % 8));
        out.dots[static_cast<size_t>(y) * out.width + x] = black ? 0 : 255;
      }
    return true;
  }
  if (kind != '5' && kind != '6') return false;  // the plain (ASCII) forms: none of the tools writes them
  out.channels = kind == '5' ? 1 : 3;
  if (data.size() < at + out.channels * dots) return false;
  data.erase(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(at));
  data.resize(out.channels * dots);
  if (maxval != 255)
    for (uint8_t& v : data) v = static_cast<uint8_t>(v * 255 / maxval);
  out.dots = std::move(data);
  return true;
}

bool ReadPng(const std::string& path, Picture& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  const bool colour = (image.format & PNG_FORMAT_FLAG_COLOR) != 0;
  image.format = colour ? PNG_FORMAT_RGB : PNG_FORMAT_GRAY;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.channels = colour ? 3 : 1;
  out.dots.resize(PNG_IMAGE_SIZE(image));
  const bool read = png_image_finish_read(&image, nullptr, out.dots.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return read;
}

// A PNG or netpbm file, by its first bytes.
bool ReadPicture(const std::string& path, Picture& out) {
  std::ifstream in(path, std::ios::binary);
  char first = 0;
  in.get(first);
  return first == 'P' ? ReadPnm(path, out) : ReadPng(path, out);
}

void WritePgm(const std::string& path, int w, int h, const std::vector<uint8_t>& grey) {
  std::ofstream out(path, std::ios::binary);
  out << "P5\n" << w << ' ' << h << "\n255\n";
  out.write(reinterpret_cast<const char*>(grey.data()), static_cast<std::streamsize>(grey.size()));
}

void WritePpm(const std::string& path, int w, int h, const std::vector<uint8_t>& rgb) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << w << ' ' << h << "\n255\n";
  out.write(reinterpret_cast<const char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
}

// A raster row as grey dots, 0 black: 1 or 8 bits a dot, black (K) or white (W) colour spaces.
void RowToGrey(const cups_page_header2_t& h, const uint8_t* row, uint8_t* grey) {
  const bool inkIsDark = h.cupsColorSpace == CUPS_CSPACE_K;
  for (unsigned x = 0; x < h.cupsWidth; ++x) {
    uint8_t v;
    if (h.cupsBitsPerPixel == 1) {
      const bool set = row[x / 8] & (0x80 >> (x % 8));
      v = set == inkIsDark ? 0 : 255;
    } else if (h.cupsBitsPerPixel == 24 || h.cupsBitsPerPixel == 32) {
      const uint8_t* p = row + x * (h.cupsBitsPerPixel / 8);
      v = static_cast<uint8_t>((p[0] + p[1] + p[2]) / 3);
    } else {
      v = row[x * (h.cupsBitsPerPixel / 8)];
      if (inkIsDark) v = static_cast<uint8_t>(255 - v);
    }
    grey[x] = v;
  }
}

int Raster(const std::string& path, const std::string& dir, const std::set<int>& dump) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return std::perror(path.c_str()), 2;
  cups_raster_t* raster = cupsRasterOpen(fd, CUPS_RASTER_READ);
  cups_page_header2_t h;
  int page = 0;
  while (raster && cupsRasterReadHeader2(raster, &h)) {
    ++page;
    Hash hash;
    std::vector<uint8_t> row(h.cupsBytesPerLine);
    const bool keep = dump.count(page) != 0;
    std::vector<uint8_t> grey(keep ? static_cast<size_t>(h.cupsWidth) * h.cupsHeight : 0);
    unsigned y = 0;
    for (; y < h.cupsHeight; ++y) {
      if (cupsRasterReadPixels(raster, row.data(), h.cupsBytesPerLine) != h.cupsBytesPerLine) break;
      hash.Add(row.data(), row.size());
      if (keep) RowToGrey(h, row.data(), grey.data() + static_cast<size_t>(y) * h.cupsWidth);
    }
    std::printf("%d %ux%u %ux%u dpi %u bits colour %u rows %u %016llx\n", page, h.cupsWidth, h.cupsHeight,
                h.HWResolution[0], h.HWResolution[1], h.cupsBitsPerPixel, static_cast<unsigned>(h.cupsColorSpace), y,
                static_cast<unsigned long long>(hash.h));
    if (keep) {
      char name[32];
      std::snprintf(name, sizeof name, "/page-%06d.pgm", page);
      WritePgm(dir + name, static_cast<int>(h.cupsWidth), static_cast<int>(h.cupsHeight), grey);
    }
  }
  if (raster) cupsRasterClose(raster);
  ::close(fd);
  return page > 0 ? 0 : 1;
}

int Pictures(int argc, char** argv) {
  int bad = 0;
  for (int i = 0; i < argc; ++i) {
    Picture p;
    if (!ReadPicture(argv[i], p)) {
      std::printf("%s unreadable\n", argv[i]);
      ++bad;
      continue;
    }
    Hash hash;
    if (p.channels == 3) {
      hash.Add(p.dots.data(), p.dots.size());
    } else {
      for (const uint8_t g : p.dots) {
        const uint8_t rgb[3] = {g, g, g};
        hash.Add(rgb, 3);
      }
    }
    std::printf("%s %dx%d %016llx\n", argv[i], p.width, p.height, static_cast<unsigned long long>(hash.h));
  }
  return bad == 0 ? 0 : 1;
}

int Decode(const std::string& path) {
  Picture p;
  if (!ReadPicture(path, p)) return std::fprintf(stderr, "%s unreadable\n", path.c_str()), 2;
  std::vector<uint8_t> grey(p.Count());
  for (size_t i = 0; i < grey.size(); ++i) grey[i] = p.Grey(i);
  // The 2-D formats in one pass that finds them all; each linear format
  // read once (zxing-cpp 1.4 asserts when it merges the lines of a linear
  // symbol found more than once in one pass). A label holds at most one
  // linear symbol of a format.
  const ZXing::ImageView view(grey.data(), p.width, p.height, ZXing::ImageFormat::Lum);
  std::vector<std::string> lines;
  const auto note = [&](const ZXing::Result& r) {
    if (!r.isValid()) return;
    const auto& bytes = r.bytes();
    lines.push_back(std::string(ZXing::ToString(r.format())) + "\t" + std::string(bytes.begin(), bytes.end()));
  };
  ZXing::DecodeHints matrix;
  matrix.setFormats(ZXing::BarcodeFormat::MatrixCodes);
  matrix.setTryHarder(true);
  for (const ZXing::Result& r : ZXing::ReadBarcodes(view, matrix)) note(r);
  for (const ZXing::BarcodeFormat format : ZXing::BarcodeFormats(ZXing::BarcodeFormat::LinearCodes)) {
    ZXing::DecodeHints hints;
    hints.setFormats(format);
    hints.setTryHarder(true);
    note(ZXing::ReadBarcode(view, hints));
  }
  std::sort(lines.begin(), lines.end());
  for (const std::string& l : lines) std::printf("%s\n", l.c_str());
  return 0;
}

int Diff(const std::string& a, const std::string& b, const std::string& out) {
  Picture pa, pb;
  if (!ReadPicture(a, pa) || !ReadPicture(b, pb)) return std::fprintf(stderr, "unreadable\n"), 2;
  if (pa.width != pb.width || pa.height != pb.height) {
    std::printf("sizes differ: %dx%d and %dx%d\n", pa.width, pa.height, pb.width, pb.height);
    return 1;
  }
  long differ = 0;
  int left = pa.width, top = pa.height, right = -1, bottom = -1;
  std::vector<uint8_t> shown(3 * pa.Count());
  for (int y = 0; y < pa.height; ++y)
    for (int x = 0; x < pa.width; ++x) {
      const size_t i = static_cast<size_t>(y) * pa.width + x;
      uint8_t* s = &shown[3 * i];
      bool same = true;
      for (int c = 0; c < 3; ++c) {
        s[c] = static_cast<uint8_t>(160 + pa.Channel(i, c) * 95 / 255);
        same = same && pa.Channel(i, c) == pb.Channel(i, c);
      }
      if (same) continue;
      ++differ;
      left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
      s[0] = 255, s[1] = 0, s[2] = 0;
    }
  if (differ == 0) {
    std::printf("same\n");
    return 0;
  }
  std::printf("%ld dots differ, within x %d-%d, y %d-%d\n", differ, left, right, top, bottom);
  WritePpm(out, pa.width, pa.height, shown);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc > 1 ? argv[1] : "";
  if (what == "raster" && argc >= 3) {
    std::set<int> dump;
    for (int i = 4; i < argc; ++i) dump.insert(std::atoi(argv[i]));
    return Raster(argv[2], argc >= 4 ? argv[3] : ".", dump);
  }
  if (what == "pictures") return Pictures(argc - 2, argv + 2);
  if (what == "decode" && argc == 3) return Decode(argv[2]);
  if (what == "diff" && argc == 5) return Diff(argv[2], argv[3], argv[4]);
  std::fprintf(stderr, "usage: page_reader raster FILE [DIR N...] | pictures FILE... | decode FILE | diff A B OUT\n");
  return 2;
}
