// The glyph bomb: one text field of 188 distinct characters (0x21-0x7E and
// 0xA2-0xFF) at a height of 10^9 points on a 4 x 2 inch label at 300 dpi,
// for the benchmarks that draw it headless and open it in the designer (which
// also open the same text at an ordinary height beside it).
#pragma once

#include <memory>
#include <string>

#include "fields/model/field_kinds.h"
#include "fields/model/field_list.h"
#include "fields/services/label_setup.h"

inline CLabelSetup GlyphBombSetup() {
  CLabelSetup setup;
  setup.dpiX = setup.dpiY = 300;
  setup.labelWidth = 4000;
  setup.labelHeight = 2000;
  return setup;
}

inline constexpr int kGlyphBombPoints = 1000000000;

// The field as made, not yet measured.
inline CFieldList GlyphBombFields(int points = kGlyphBombPoints) {
  auto text = std::make_unique<CTextField>();
  std::string characters;
  for (int c = 0x21; c <= 0x7E; ++c) characters += static_cast<char>(c);
  for (int c = 0xA2; c <= 0xFF; ++c) characters += static_cast<char>(c);
  text->data = characters.c_str();
  text->logFont.lfHeight = points;
  text->offset = {100, 100};
  CFieldList label;
  label.push_back(std::move(text));
  return label;
}
