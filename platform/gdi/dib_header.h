// The one check of a device-independent bitmap's header. Every call and
// reader that takes a DIB (a BITMAPINFO beside its rows, or a packed DIB:
// header, masks, colour table and rows in one block) checks the header
// here and takes its sizes from here, so all of them share one set of
// limits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/gdi/gdi.h"

// The largest DIB: 64 Mi pixels (a 600 dpi page of 8.5 x 11 inches is 34 Mi).
inline constexpr int64_t kMaxDibPixels = int64_t{1} << 26;
// The longest header: BITMAPV5HEADER.
inline constexpr uint32_t kMaxDibHeaderSize = 124;

// Where a DIB's parts lie and how large they are; offsets count from the
// header's first byte.
struct DibLayout {
  BITMAPINFOHEADER header{};  // biSize as given; the rest of a longer header is not kept
  int width = 0;              // pixels, at least 1
  int height = 0;             // rows, at least 1
  bool bottomUp = true;       // the last row first (a positive biHeight)
  int bitCount = 0;           // 1, 4, 8, 16, 24 or 32
  size_t masksAt = 0;         // three colour masks of BI_BITFIELDS after a 40-byte header
  size_t colourTableAt = 0;   // after the header and the masks
  size_t colourCount = 0;     // entries of the colour table
  size_t colourEntrySize = 4; // RGBQUAD, or a 2-byte palette index (DIB_PAL_COLORS)
  size_t bitsAt = 0;          // after the colour table (in a packed DIB)
  size_t stride = 0;          // bytes of one row, a multiple of 4
  size_t imageSize = 0;       // stride times height
};

// The header checked: its size from BITMAPINFOHEADER to BITMAPV5HEADER, a
// width and height other than 0 of at most kMaxDibPixels pixels, one plane,
// 1, 4, 8, 16, 24 or 32 bits, BI_RGB (or BI_BITFIELDS at 16 and 32 bits),
// and a colour table no longer than the bits can index (256 entries at
// most). Nothing when any of it fails. `usage` is DIB_RGB_COLORS or
// DIB_PAL_COLORS.
std::optional<DibLayout> CheckDibHeader(const BITMAPINFOHEADER& header, UINT usage = DIB_RGB_COLORS);

// The header read field by field from the bytes and checked as above, with
// its masks and colour table within the bytes (the rows may lie elsewhere).
std::optional<DibLayout> ReadDibHeader(std::span<const BYTE> bytes, UINT usage = DIB_RGB_COLORS);
// A packed DIB: ReadDibHeader, and the rows after the colour table within
// the bytes as well.
std::optional<DibLayout> ReadPackedDib(std::span<const BYTE> packed, UINT usage = DIB_RGB_COLORS);

// The rows of a packed DIB that ReadPackedDib accepted.
inline std::span<const BYTE> PackedDibRows(std::span<const BYTE> packed, const DibLayout& dib) {
  return packed.subspan(dib.bitsAt, dib.imageSize);
}
