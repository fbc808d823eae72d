// The cells a framed text is laid out in: one per byte, a byte below 32 in an
// "M"-wide cell (drawn as a box outline), every other byte in a cell as wide
// as its advance.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "barcode/draw/kept_measures.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_owners.h"

namespace kalvo {

// What the caller knows of the pixels under a text before it is drawn: every
// row outside [inkTop, inkBottom) holds `colour` and nothing else, or will
// once `unpainted` (a part left for the text to fill) is filled with it.
struct PlainGround {
  COLORREF colour;
  int inkTop;
  int inkBottom;
  RECT unpainted{};
};

// Each byte value measured once on a device context with its font selected;
// the cells the font was measured in before are taken from those kept, and
// what this measures is kept for the next.
class CellWidths {
 public:
  // With `boxes`, the glyphs' black boxes are measured too where the context
  // draws logical units as pixels; the font must then be upright.
  explicit CellWidths(HDC dc, bool boxes = false);
  ~CellWidths();
  CellWidths(const CellWidths&) = delete;
  CellWidths& operator=(const CellWidths&) = delete;
  // The "M" cell: width and height.
  const SIZE& m() const { return table_->m; }
  const Cell& Of(char c) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 32) return table_->cells[0];
    if (!table_->known[b]) Measure(b);
    return table_->cells[b];
  }
  int operator()(char c) { return Of(c).width; }
  int Total(std::string_view text) {
    Prepare(text);
    int width = 0;
    for (char c : text) width += (*this)(c);
    return width;
  }
  // Measures the bytes of `text` not measured yet. Without boxes, where a
  // logical unit is a pixel, the bytes below 128 are measured in one call.
  void Prepare(std::string_view text);

 private:
  // The table this measures into: the kept one copied on first need.
  CellTable& Own();
  void Measure(unsigned char b);
  Cell MeasureAlone(unsigned char b) const;

  HDC dc_;
  bool pixelUnits_;
  bool boxes_;
  std::optional<std::string> key_;  // where the font's cells are kept
  std::shared_ptr<const CellTable> kept_;
  std::unique_ptr<CellTable> own_;
  const CellTable* table_ = nullptr;
};

// Draws control bytes' cells as box outlines in the text colour, inset by a
// quarter of the "M" cell; the brush is made on first use.
class ControlFrames {
 public:
  explicit ControlFrames(HDC dc) : dc_(dc) {}
  void Frame(int x, int y, const SIZE& m);

 private:
  HDC dc_;
  UniqueBrush brush_;
};

}  // namespace kalvo
