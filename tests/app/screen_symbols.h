// A symbol on the program's screen, found and read by zxing-cpp: where it
// lies, for a test to click it or to measure it against the label around it.
#pragma once

#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace apptest {

struct Found {
  bool valid = false;
  int left = 0, top = 0, right = 0, bottom = 0;
  int CentreX() const { return (left + right) / 2; }
  int CentreY() const { return (top + bottom) / 2; }
};

// The grey of a part of the screen's pixels (0xRRGGBB, `stride` to a row):
// `width` x `height` from (left, top).
inline std::vector<uint8_t> ScreenGrey(const std::vector<uint32_t>& pixels, int stride, int left, int top, int width,
                                       int height) {
  std::vector<uint8_t> grey(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint32_t p = pixels[static_cast<size_t>(top + y) * stride + left + x];
      grey[static_cast<size_t>(y) * width + x] =
          static_cast<uint8_t>(((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)) / 3);
    }
  return grey;
}

inline std::vector<ZXing::Result> ReadGrey(const std::vector<uint8_t>& grey, int width, int height,
                                           ZXing::BarcodeFormats formats) {
  ZXing::DecodeHints hints;
  hints.setFormats(formats);
  hints.setTryHarder(true);
  return ZXing::ReadBarcodes(ZXing::ImageView(grey.data(), width, height, ZXing::ImageFormat::Lum), hints);
}

// The texts of every symbol of the formats in a part of the screen (x, y,
// width, height; the screen `stride` pixels a row), read in one pass.
inline std::set<std::string> ReadScreenTexts(const std::vector<uint32_t>& pixels, int stride,
                                             const std::vector<long>& part, ZXing::BarcodeFormats formats) {
  const int width = static_cast<int>(part[2]), height = static_cast<int>(part[3]);
  if (part[0] < 0 || part[1] < 0 || part[0] + width > stride ||
      pixels.size() < static_cast<size_t>(part[1] + height) * stride)
    return {};
  std::set<std::string> texts;
  for (const ZXing::Result& r :
       ReadGrey(ScreenGrey(pixels, stride, static_cast<int>(part[0]), static_cast<int>(part[1]), width, height), width,
                height, formats))
    texts.emplace(r.bytes().begin(), r.bytes().end());
  return texts;
}

// The first symbol of the format among the screen's pixels (0xRRGGBB,
// `width` to a row) whose bytes `wanted` takes, or an invalid one.
inline Found ReadScreenSymbolWhere(const std::vector<uint32_t>& pixels, int width, int height,
                                   ZXing::BarcodeFormat format, const std::function<bool(const std::string&)>& wanted) {
  if (pixels.size() != static_cast<size_t>(width) * height) return {};
  for (const ZXing::Result& r : ReadGrey(ScreenGrey(pixels, width, 0, 0, width, height), width, height, format)) {
    const auto& bytes = r.bytes();
    if (!wanted(std::string(bytes.begin(), bytes.end()))) continue;
    Found f{true, width, height, 0, 0};
    for (int i = 0; i < 4; ++i) {
      f.left = std::min(f.left, r.position()[i].x);
      f.right = std::max(f.right, r.position()[i].x);
      f.top = std::min(f.top, r.position()[i].y);
      f.bottom = std::max(f.bottom, r.position()[i].y);
    }
    return f;
  }
  return {};
}

// The symbol of the format holding exactly `text`, or an invalid one.
inline Found ReadScreenSymbol(const std::vector<uint32_t>& pixels, int width, int height, ZXing::BarcodeFormat format,
                              const std::string& text) {
  return ReadScreenSymbolWhere(pixels, width, height, format, [&](const std::string& bytes) { return bytes == text; });
}

}  // namespace apptest
