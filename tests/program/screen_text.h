// Text on the X11 program tests' screen, read by tesseract: what a person
// reads there, whatever the program holds behind it.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/testing/png_writer.h"
#include "program_x11_fixture.h"
#include "screen_pixels.h"

namespace apptest {

// The text inside `box` of the screen, as one line (or as a block of lines
// when `block`), its blanks run together; "" for a box of one shade. The box
// is made grey, dark on light, and four times larger (tesseract misses much
// of the interface's small text at its own size), and kept as
// pictures/program/x11_<name>.png.
inline std::string ReadScreenText(const x11test::Server& server, const std::vector<uint32_t>& screen, RECT box,
                                  const std::string& name, bool block = false) {
  constexpr int kScale = 4, kMargin = 8;
  const int width = static_cast<int>(box.right - box.left), height = static_cast<int>(box.bottom - box.top);
  if (width <= 0 || height <= 0) return {};
  std::vector<int> grey;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint32_t p = Pixel(screen, static_cast<int>(box.left) + x, static_cast<int>(box.top) + y);
      grey.push_back(static_cast<int>((p >> 16 & 0xFF) * 3 + (p >> 8 & 0xFF) * 6 + (p & 0xFF)) / 10);
    }
  // A box of one shade holds no text.
  const auto [darkest, lightest] = std::minmax_element(grey.begin(), grey.end());
  const int low = *darkest, range = *lightest - *darkest;
  if (range < 48) return {};
  // Its shades stretched from black to white; light text on a dark band (a
  // title bar, the heading of a key column) is turned round.
  long long sum = 0;
  for (int& g : grey) sum += g = (g - low) * 255 / range;
  const bool invert = sum < 128LL * width * height;
  const int bigWidth = width * kScale + 2 * kMargin, bigHeight = height * kScale + 2 * kMargin;
  std::vector<uint32_t> big(static_cast<size_t>(bigWidth) * bigHeight, 0xFFFFFFFF);
  for (int y = 0; y < height * kScale; ++y)
    for (int x = 0; x < width * kScale; ++x) {
      const int g = grey[static_cast<size_t>(y / kScale) * width + static_cast<size_t>(x / kScale)];
      const auto v = static_cast<uint32_t>(invert ? 255 - g : g);
      big[static_cast<size_t>(y + kMargin) * bigWidth + static_cast<size_t>(x + kMargin)] = v << 16 | v << 8 | v;
    }
  const std::string folder = std::string(TAV_BUILD_DIR) + "/pictures/program";
  std::filesystem::create_directories(folder);
  const std::string path = folder + "/x11_" + name + ".png";
  if (!tavtest::WritePng(path, bigWidth, bigHeight, reinterpret_cast<const uint8_t*>(big.data()))) return {};
  std::string out;
  server.Run({"env", "OMP_THREAD_LIMIT=1", "tesseract", path, "-", "--psm", block ? "6" : "7"}, &out);
  std::string text;
  for (const char c : out) {
    const bool blank = c == ' ' || c == '\n' || c == '\t' || c == '\f' || c == '\r';
    if (!blank) text += c;
    else if (!text.empty() && text.back() != ' ') text += ' ';
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// A text's words, lower case, without their punctuation.
inline std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words(1);
  for (const char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c))) words.back() += static_cast<char>(std::tolower(c));
    else if (!words.back().empty()) words.emplace_back();
  }
  if (words.back().empty()) words.pop_back();
  return words;
}

// Whether `words` follow one another somewhere in `text`'s words.
inline bool HoldsWords(const std::string& text, const std::vector<std::string>& words) {
  const std::vector<std::string> all = Words(text);
  return std::search(all.begin(), all.end(), words.begin(), words.end()) != all.end();
}

}  // namespace apptest
