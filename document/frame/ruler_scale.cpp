/*
 * Works out the ruler ticks in pixels, rounding each position from m times the spacing, so a
 * fractional spacing builds up no error from tick to tick.
 */
#include "document/frame/ruler_scale.h"

#include <algorithm>
#include <cmath>

double RulerTickSpacing(int zoom, int units) { return zoom * (units == 2 ? 1.0 / 25.4 : 0.1); }

std::vector<RulerTick> ComputeRulerTicks(int zoom, int units, int scroll, int stripStart, int length) {
  std::vector<RulerTick> ticks;
  if (zoom < 1 || length <= 0) return ticks;
  const double d = RulerTickSpacing(zoom, units);
  // Nothing lies before the label's edge: a view shown with room before its
  // corner (the print preview's page) scrolls to before 0.
  const long long first = std::max(0LL, static_cast<long long>(std::ceil(scroll / d)));
  const long long end = static_cast<long long>(std::ceil((static_cast<double>(scroll) + length) / d));
  for (long long m = first; m < end; ++m) {
    // Take zoom 96 in inches, scroll 0, stripStart 0 and length 100. The spacing is 9.6, the ticks
    // run from m 0 to 10, and m 10 lands at 96 as major number 1.
    const int position = static_cast<int>(std::lround(m * d)) + stripStart - scroll;
    const RulerTickKind kind = m % 10 == 0  ? RulerTickKind::kMajor
                               : m % 5 == 0 ? RulerTickKind::kHalf
                                            : RulerTickKind::kMinor;
    ticks.push_back({position, kind, static_cast<int>(m / 10)});
  }
  return ticks;
}

const char* RulerUnitName(int units) { return units == 2 ? "cm" : "inch"; }

bool RulerUnitNameFits(int zoom, int units, int textWidth) {
  return RulerTickSpacing(zoom, units) * 10 - 5 > textWidth;
}
