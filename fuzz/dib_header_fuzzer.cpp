// libFuzzer target: the one check of DIB headers. The first byte picks the
// colour usage, the rest is a packed DIB. What the check takes must lie
// within the bytes with sizes that agree with each other, and the graphics
// calls given it (a pattern brush, a bitmap made and read back) must draw
// it without reading past it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

#include "platform/gdi/dib_header.h"
#include "platform/win.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const UINT usage = data[0] & 1 ? DIB_PAL_COLORS : DIB_RGB_COLORS;
  const std::span<const BYTE> packed(data + 1, size - 1);
  const std::optional<DibLayout> dib = ReadPackedDib(packed, usage);
  if (!dib) return 0;
  if (dib->bitsAt > packed.size() || dib->imageSize > packed.size() - dib->bitsAt) std::abort();
  if (dib->stride % 4 != 0 || dib->stride * static_cast<size_t>(dib->height) != dib->imageSize) std::abort();
  if (static_cast<int64_t>(dib->width) * dib->height > kMaxDibPixels) std::abort();
  if (dib->stride * 8 < static_cast<size_t>(dib->width) * static_cast<size_t>(dib->bitCount)) std::abort();
  if (dib->bitsAt != dib->colourTableAt + dib->colourCount * dib->colourEntrySize) std::abort();
  // The calls read the block at the header's alignment.
  std::vector<uint32_t> aligned((packed.size() + 3) / 4);
  std::memcpy(aligned.data(), packed.data(), packed.size());
  if (HBRUSH brush = CreateDIBPatternBrushPt(aligned.data(), usage)) DeleteObject(brush);
  const auto* info = reinterpret_cast<const BITMAPINFO*>(aligned.data());
  const auto* rows = reinterpret_cast<const BYTE*>(aligned.data()) + dib->bitsAt;
  if (HBITMAP bitmap = CreateDIBitmap(nullptr, &info->bmiHeader, CBM_INIT, rows, info, usage)) DeleteObject(bitmap);
  return 0;
}
