/*
 * Loads a bitmap resource and returns it as a DIB section with its colours replaced through a
 * colour map. The map is the caller's pairs or, when none are given, a default that sends black,
 * dark grey, light grey and white to the button text, shadow, face and highlight system colours.
 * At 8 bits or fewer only the colour table is remapped. At 24 and 32 bits each pixel is remapped,
 * and 16-bit 5-5-5 pixels are first widened to 24 bits. A missing resource or anything but an
 * uncompressed DIB gives null.
 */
#include "platform/comctl/mapped_bitmap.h"

#include <cstring>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/dib_header.h"
#include "platform/resource/resource.h"

namespace {

struct Mapping {
  std::vector<COLORMAP> map;
  // The colour a pixel of `colour` becomes.
  bool Apply(BYTE& r, BYTE& g, BYTE& b) const {
    for (const COLORMAP& m : map) {
      // Only an exact colour match counts, and the first matching pair wins, so a duplicate source
      // colour later in the map is never used.
      if (RGB(r, g, b) == m.from) {
        r = GetRValue(m.to);
        g = GetGValue(m.to);
        b = GetBValue(m.to);
        return true;
      }
    }
    return false;
  }
};

Mapping MakeMapping(LPCOLORMAP colourMap, int mapCount) {
  Mapping m;
  if (colourMap && mapCount > 0) {
    m.map.assign(colourMap, colourMap + mapCount);
  } else {
    m.map = {{RGB(0, 0, 0), GetSysColor(COLOR_BTNTEXT)},
             {RGB(128, 128, 128), GetSysColor(COLOR_BTNSHADOW)},
             {RGB(192, 192, 192), GetSysColor(COLOR_BTNFACE)},
             {RGB(255, 255, 255), GetSysColor(COLOR_BTNHIGHLIGHT)}};
  }
  return m;
}

}  // namespace

HBITMAP CreateMappedBitmap(HINSTANCE instance, INT_PTR bitmapId, UINT, LPCOLORMAP colourMap, int mapCount) {
  HRSRC found = FindResourceA(instance, MAKEINTRESOURCEA(bitmapId), RT_BITMAP);
  if (!found) return nullptr;
  const auto* data = static_cast<const uint8_t*>(LockResource(LoadResource(instance, found)));
  const DWORD size = SizeofResource(instance, found);
  if (!data) return nullptr;
  const std::optional<DibLayout> dib = ReadPackedDib(std::span(data, size));
  // Uncompressed only: 16-bit pixels are read as 5-5-5.
  if (!dib || dib->header.biCompression != BI_RGB) return nullptr;
  const int32_t width = dib->width, height = dib->height;
  const int bits = dib->bitCount;
  // Pixels above 8 bits carry no table, so none is copied.
  const uint32_t colours = bits <= 8 ? static_cast<uint32_t>(dib->colourCount) : 0;
  const uint64_t stride = dib->stride;
  const uint64_t pixelsAt = dib->bitsAt;

  // A header of 40 bytes with a full colour table, mapped.
  std::vector<uint8_t> info(40 + 256 * 4, 0);
  std::memcpy(info.data(), &dib->header, 40);
  // Only the first 40 bytes of a possibly larger header are copied, so biSize is set to match;
  // biClrUsed tells how many table entries follow.
  reinterpret_cast<BITMAPINFOHEADER*>(info.data())->biSize = 40;
  reinterpret_cast<BITMAPINFOHEADER*>(info.data())->biClrUsed = colours;
  std::memcpy(info.data() + 40, data + dib->colourTableAt, size_t{colours} * 4);
  const Mapping mapping = MakeMapping(colourMap, mapCount);
  for (uint32_t i = 0; i < colours; ++i) {
    uint8_t* quad = info.data() + 40 + i * 4;  // blue, green, red, unused
    // Apply takes red first, so the indices are reversed.
    mapping.Apply(quad[2], quad[1], quad[0]);
  }
  // Surfaces have no 16-bit form: such a strip becomes 24-bit.
  auto* header = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
  const int outBits = bits == 16 ? 24 : bits;
  header->biBitCount = static_cast<WORD>(outBits);
  header->biSizeImage = 0;
  // Rows are padded to 4 bytes: width 10 at 24 bits gives (240 + 31) / 32 * 4 = 32 bytes.
  const uint64_t outStride = (static_cast<uint64_t>(width) * static_cast<unsigned>(outBits) + 31) / 32 * 4;
  void* pixels = nullptr;
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateDIBSection(screen, reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS, &pixels,
                                    nullptr, 0);
  ReleaseDC(nullptr, screen);
  if (!bitmap || !pixels) return bitmap;
  auto* out = static_cast<uint8_t*>(pixels);
  if (bits == 16) {
    for (int32_t y = 0; y < height; ++y) {
      const uint8_t* in16 = data + pixelsAt + stride * static_cast<uint64_t>(y);
      uint8_t* row = out + outStride * static_cast<uint64_t>(y);
      for (int32_t x = 0; x < width; ++x) {
        const unsigned v = in16[2 * x] | (in16[2 * x + 1] << 8);  // 5-5-5
        // Repeats the top bits into the low ones, so 31 becomes 255 and 16 becomes 132.
        const auto expand = [](unsigned five) { return static_cast<uint8_t>((five << 3) | (five >> 2)); };
        // The low five bits are blue, stored first as in any 24-bit row.
        row[3 * x] = expand(v & 31);
        row[3 * x + 1] = expand((v >> 5) & 31);
        row[3 * x + 2] = expand((v >> 10) & 31);
      }
    }
  } else {
    std::memcpy(out, data + pixelsAt, static_cast<size_t>(stride * static_cast<uint64_t>(height)));
  }
  if (outBits == 24 || outBits == 32) {
    const int step = outBits / 8;
    for (int32_t y = 0; y < height; ++y) {
      uint8_t* row = out + outStride * static_cast<uint64_t>(y);
      // The fourth byte of 32-bit pixels is left as it was.
      for (int32_t x = 0; x < width; ++x) mapping.Apply(row[x * step + 2], row[x * step + 1], row[x * step]);
    }
  }
  return bitmap;
}
