// Text measurements kept between symbols: measuring a font's glyphs costs
// more than drawing them, and a designer draws the same fonts over and over.
// A measurement is kept under everything that decides it: the font as
// selected (in its wide form, so every face name stays itself), whether
// glyphs are grey (a target of 24 bits or more) and what was measured. Only
// contexts where a logical unit is a pixel and no extra spacing is set use
// them. Shared by all threads; bounded.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/gdi/gdi.h"

namespace kalvo {

struct Cell {
  int width = 0;
  bool boxKnown = false;
  // The glyph's black box from the pen on the baseline, y down; empty when
  // the glyph has no pixels.
  RECT ink{};
};

// The cells of one font, each byte's measured on first need.
struct CellTable {
  SIZE m{};
  std::array<bool, 256> known{};
  std::array<Cell, 256> cells{};
};

// What decides a measurement on `dc`: its selected font, whether its glyphs
// are grey, and `what` (the kind of measurement); nullopt when the context's
// measurements are not kept (a mapping or spacing of its own).
std::optional<std::string> MeasureKey(HDC dc, char what);
// The same for `font` selected on a context that maps logical units to
// pixels without extra spacing, its glyphs grey or not.
std::string MeasureKey(const LOGFONTA& font, bool grey, char what);

// The kept cells under `key`, or null.
std::shared_ptr<const CellTable> KeptCells(const std::string& key);
// Keeps `table` under `key`, in place of what was kept there.
void KeepCells(const std::string& key, std::shared_ptr<const CellTable> table);

// The key of the width of `text` in the font of `fontKey` (a key of
// MeasureKey), the kept width under it (or nullopt), and a width to keep.
std::string WidthKey(std::string fontKey, std::string_view text);
std::optional<int> KeptWidth(const std::string& key);
void KeepWidth(std::string key, int width);

// How many measurements are kept at most, and now (for tests).
inline constexpr size_t kKeptMeasuresLimit = 256;
size_t KeptMeasures();

}  // namespace kalvo
