/*
 * Loads bitmap resources and draws them on a device context. LoadBitmapResource finds the bitmap
 * resource, locks its packed device-independent bitmap and passes the bytes to FromPackedDib.
 * FromPackedDib builds a DIB section behind a plain 40-byte header, then copies the masks, the
 * colour table and the pixel rows into it. DrawBitmapResource loads from the process's own module
 * and selects the bitmap into a memory context compatible with the target. It then chooses size
 * and place from the two modes and blits, or stretches. Owner wrappers release the bitmap and the
 * memory context on every return path.
 */
#include "foundation/gdi_helpers/bitmap_resource.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

#include "platform/gdi/gdi_owners.h"
#include "platform/gdi/dib_header.h"
#include "platform/resource/resource.h"

FOUNDATION_BEGIN

namespace {

// A packed device-independent bitmap (header, colours or masks, bits) read
// field by field into a bitmap of its own.
HBITMAP FromPackedDib(std::span<const uint8_t> packed) {
  const std::optional<DibLayout> dib = ReadPackedDib(packed);
  if (!dib) return nullptr;
  // The masks (after a 40-byte header) and the colour table, as the new
  // 40-byte header of our own expects them after it.
  const std::span<const uint8_t> table = packed.subspan(dib->masksAt, dib->bitsAt - dib->masksAt);
  const std::span<const uint8_t> rowBytes = PackedDibRows(packed, *dib);

  // Held in 64-bit words for alignment, with one extra word. A 40-byte header and a 1024-byte
  // table give 1064/8 + 1 = 134 words.
  std::vector<uint64_t> infoStorage((sizeof(BITMAPINFOHEADER) + table.size()) / 8 + 1);
  auto* info = reinterpret_cast<BITMAPINFO*>(infoStorage.data());
  info->bmiHeader = dib->header;
  // The table is copied right after a 40-byte header, so biSize must say 40 whatever header size
  // the resource had.
  info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info->bmiHeader.biClrUsed = static_cast<DWORD>(dib->colourCount);
  if (!table.empty()) std::memcpy(info->bmiColors, table.data(), table.size());

  void* pixels = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, info, DIB_RGB_COLORS, &pixels, nullptr, 0);
  // A bitmap without pixel memory is deleted, so nothing is returned half made.
  if (!bitmap || !pixels) {
    if (bitmap) DeleteObject(bitmap);
    return nullptr;
  }
  std::memcpy(pixels, rowBytes.data(), rowBytes.size());
  return bitmap;
}

}  // namespace

HBITMAP LoadBitmapResource(HMODULE module, int resourceId) {
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(static_cast<WORD>(resourceId)), RT_BITMAP);
  if (!found) return nullptr;
  HGLOBAL loaded = LoadResource(module, found);
  const auto* data = static_cast<const BYTE*>(LockResource(loaded));
  if (!data) return nullptr;
  return FromPackedDib(std::span(data, SizeofResource(module, found)));
}

int DrawBitmapResource(HDC dc, int x, int y, int w, int h, int resourceId, int sizeMode, DWORD rop, int placeMode,
                       const RECT* box, const RECT* source, const POINT* offset) {
  UniqueBitmap bitmap(LoadBitmapResource(nullptr, resourceId));
  if (!bitmap) return 0;
  const UniqueDc memoryDc(CreateCompatibleDC(dc));
  HDC memory = memoryDc.get();
  if (!memory) return 0;
  BITMAP bm{};
  GetObject(bitmap.get(), sizeof bm, &bm);
  int sx = 0, sy = 0, sw = bm.bmWidth, sh = bm.bmHeight;  // part of the bitmap
  int dw = w, dh = h;                                      // size on the device
  bool stretch = false;
  // Own size ignores w and h. Source part draws that rectangle of the bitmap at its own size. Any
  // other mode, including source part with no rectangle, stretches the whole bitmap into w by h.
  if (sizeMode == kBitmapOwnSize) {
    dw = bm.bmWidth;
    dh = bm.bmHeight;
  } else if (sizeMode == kBitmapSourcePart && source) {
    sx = source->left, sy = source->top;
    dw = sw = source->right - source->left;
    dh = sh = source->bottom - source->top;
  } else {
    stretch = true;
  }
  if (placeMode == kPlaceCentred && box) {
    // Half the spare room, never left of 0. A box from 10 to 110 with dw 40 gives x = (100 - 40) /
    // 2 + 10 = 40; the offset is added after clamping.
    x = std::max<int>(0, ((box->right - box->left - dw) >> 1) + box->left);
    y = std::max<int>(0, ((box->bottom - box->top - dh) >> 1) + box->top);
    if (offset) x += offset->x, y += offset->y;
  } else if (placeMode == kPlaceBottom && bm.bmHeight <= h) {
    y = h - bm.bmHeight;
  }
  SelectScope select(memory, bitmap.get());
  if (stretch) {
    // COLORONCOLOR drops removed rows instead of blending them; the old mode is put back after the
    // stretch.
    const int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
    StretchBlt(dc, x, y, dw, dh, memory, sx, sy, sw, sh, rop);
    SetStretchBltMode(dc, oldMode);
  } else {
    BitBlt(dc, x, y, dw, dh, memory, sx, sy, rop);
  }
  return 1;
}

FOUNDATION_END
