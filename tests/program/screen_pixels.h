// The pixels of the X11 program tests' screen (ProgramX11Test's width, one
// 0xRRGGBB value a pixel; the top byte is no colour): a pixel's colour, and
// the tallest run of white down a column, where an edit box stands; the box
// around the pixels of a colour, where a field of that colour is drawn.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <vector>

#include "program_x11_fixture.h"

namespace apptest {

inline uint32_t Pixel(const std::vector<uint32_t>& screen, int x, int y) {
  return screen[static_cast<size_t>(y) * ProgramX11Test::kScreenWidth + static_cast<size_t>(x)] & 0xFFFFFF;
}
inline bool White(const std::vector<uint32_t>& screen, int x, int y) { return Pixel(screen, x, y) == 0xFFFFFF; }

// Whether two colours differ by at most 40 in each channel.
inline bool Near(uint32_t a, uint32_t b) {
  for (int shift = 0; shift < 24; shift += 8)
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 40) return false;
  return true;
}

// The box around the screen's pixels of a colour; empty when fewer than
// `least` have it.
inline RECT BoxOf(const std::vector<uint32_t>& screen, uint32_t colour, int least = 400) {
  constexpr int kWidth = ProgramX11Test::kScreenWidth, kHeight = ProgramX11Test::kScreenHeight;
  RECT box{kWidth, kHeight, -1, -1};
  int count = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (Near(Pixel(screen, x, y), colour)) {
        ++count;
        box = {std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x + 1),
               std::max<LONG>(box.bottom, y + 1)};
      }
  return count >= least ? box : RECT{};
}

struct WhiteRun {
  int top = -1, length = 0;
};
// The tallest white run down column x from fromY up to toY.
inline WhiteRun TallestWhiteRun(const std::vector<uint32_t>& screen, int x, int fromY, int toY) {
  WhiteRun best, current;
  for (int y = fromY; y < toY; ++y) {
    if (White(screen, x, y)) {
      if (current.length++ == 0) current.top = y;
      if (current.length > best.length) best = current;
    } else {
      current = {};
    }
  }
  return best;
}

// The tops of the white runs at least `least` high down a column: edit boxes.
inline std::vector<int> WhiteRuns(const std::vector<uint32_t>& screen, int x, int fromY, int toY, int least) {
  std::vector<int> tops;
  int top = -1;
  for (int y = fromY; y < toY; ++y) {
    if (White(screen, x, y)) {
      if (top < 0) top = y;
      if (y - top + 1 == least) tops.push_back(top);
    } else {
      top = -1;
    }
  }
  return tops;
}

}  // namespace apptest
