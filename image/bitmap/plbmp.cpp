/*
 * Holds the parts of the bitmap that do not depend on layout: line-size arithmetic and the size
 * limit, Create and CreateToFill built on the subclasses' FreeStorage and AllocateStorage, palette
 * setters, and CreateCopy. CreateCopy copies rows directly at the same depth and otherwise
 * converts pixel by pixel through a 32-bit colour. Each AllocateStorage ends in InitBitmap, which
 * sets the description, builds the row pointers and writes a grey palette. This code reaches
 * pixels only through the line array, so the subclass chooses the row order and padding; Lock and
 * Unlock only count nesting here.
 */
#include "image/bitmap/plbmp.h"

#include <cstring>
#include <limits>

#include "image/bitmap/planybmp.h"
#include "image/filter/plfilterquantize.h"

size_t PLBmp::PackedLineBytes(int width, int bpp) {
  if (width < 0) return 0;
  switch (bpp) {
    // For width 10: 1 bit gives 2 bytes, 8 bits 10, 24 bits 30 and 32 bits 40.
    case 1: return (size_t(width) + 7) / 8;
    case 8: return size_t(width);
    case 24: return size_t(width) * 3;
    case 32: return size_t(width) * 4;
    default: return 0;
  }
}

size_t PLBmp::PaddedLineBytes(int width, int bpp) {
  // Rounds up to a multiple of 4, so 30 becomes 32 and 2 becomes 4.
  return (PackedLineBytes(width, bpp) + 3) & ~size_t(3);
}

bool PLBmp::IsValidGeometry(int width, int height, int bpp) {
  if (width <= 0 || height <= 0) return false;
  if (bpp != 1 && bpp != 8 && bpp != 24 && bpp != 32) return false;
  // Widths are below 2^31, so a padded line fits in size_t; the product is
  // checked by division.
  size_t line = PaddedLineBytes(width, bpp);
  // Dividing avoids an overflowing product: with height 2 a line may be at most 2^29 bytes, so a
  // 32-bit width of 2^27 passes and 2^27 + 1 fails.
  return line <= kMaxImageBytes / size_t(height);
}

int PLBmp::CreateFromInfo(const PLBmpInfo& info) {
  return Create(info.GetWidth(), info.GetHeight(), info.GetBitsPerPixel(), info.GetFileBitsPerPixel(),
                info.GetFileSize(), info.HasAlpha(), info.IsGreyscale(), info.GetResolution());
}

int PLBmp::Create(int width, int height, int bpp, int fileBpp, int fileSize, bool alpha, bool greyscale,
                  const PLPoint& resolution) {
  // The old storage is freed first, so a failed Create leaves the bitmap empty, not as it was.
  FreeStorage();
  if (!AllocateStorage(width, height, bpp, fileBpp, fileSize, alpha, greyscale)) return 0;
  // Set after allocating because InitBitmap writes an empty resolution.
  m_Resolution = resolution;
  return 1;
}

int PLBmp::CreateToFill(int width, int height, int bpp) {
  // AllocateStorage reads the flag, and it is reset at once, so only this one allocation skips
  // clearing.
  m_rowsWrittenNext = true;
  const int made = Create(width, height, bpp, bpp, 0, false, false);
  m_rowsWrittenNext = false;
  return made;
}

void PLBmp::Lock(bool, bool) { ++m_LockCount; }
void PLBmp::Unlock() { --m_LockCount; }

void PLBmp::InitBitmap(int width, int height, int bpp, int fileBpp, int fileSize, bool alpha, bool greyscale) {
  SetInfo(PLPoint{width, height}, bpp, fileBpp, fileSize, PLPoint{}, alpha, greyscale);
  BuildLineArray();
  // A 1-bit palette becomes white and black, an 8-bit one a 256-step ramp.
  if (bpp < 16 && m_pPal) SetGreyPalette();
}

uint32_t PLBmp::GetPixel32(int x, int y) const {
  return GetLineArray32()[y][x].Value();
}

void PLBmp::SetPaletteEntry(PLBYTE index, PLBYTE r, PLBYTE g, PLBYTE b, PLBYTE a) {
  // GetNumColors is 2 at 1 bit, so indices from 2 up are ignored there; at 8 bits every index is
  // kept.
  if (m_pPal && index < GetNumColors()) m_pPal[index].Set(r, g, b, a);
}

void PLBmp::SetGreyPalette() {
  int n = GetNumColors();
  if (!m_pPal || n < 2) return;
  // step is 255 for 2 colours and 1 for 256, so both ramps end at 255.
  int step = 255 / (n - 1);
  for (int i = 0; i < n; ++i) {
    auto v = static_cast<PLBYTE>(i * step);
    m_pPal[i].Set(v, v, v, 255);
  }
}

void PLBmp::SetPalette(const PLPixel32* entries) {
  // Copies GetNumColors entries, which the caller's array must hold.
  if (m_pPal && entries) std::memmove(m_pPal, entries, sizeof(PLPixel32) * size_t(GetNumColors()));
}

namespace {

// Source pixel at (x, y) as a 32-bit colour, for 1, 8, 24 and 32 bits.
PLPixel32 ReadPixel(const PLBmp& src, int x, int y) {
  const PLBYTE* row = src.GetLineArray()[y];
  const PLPixel32* pal = src.GetPalette();
  switch (src.GetBitsPerPixel()) {
    case 1: {
      // Bits run from the high bit, so pixel 10 is bit 5 of byte 1.
      int bit = (row[x / 8] >> (7 - x % 8)) & 1;
      if (pal) return pal[bit];
      // Without a palette a set bit is black, as in the 1-bit conversion below.
      return bit ? PLPixel32(0, 0, 0, 255) : PLPixel32(255, 255, 255, 255);
    }
    case 8:
      if (pal) return pal[row[x]];
      return PLPixel32(row[x], row[x], row[x], 255);
    // 24-bit rows store blue, green, red.
    case 24: return PLPixel32(row[x * 3 + 2], row[x * 3 + 1], row[x * 3], 255);
    default: return reinterpret_cast<const PLPixel32*>(row)[x];
  }
}

}  // namespace

void PLBmp::CreateCopy(const PLBmp& source, int wantedBpp) {
  // Locks need a non-const bitmap.
  auto& src = const_cast<PLBmp&>(source);
  int srcBpp = src.GetBitsPerPixel();
  if (wantedBpp == 0 || wantedBpp == srcBpp) {
    // A copy into itself at its own depth has nothing to do and must not reach FreeStorage, which
    // would free the source.
    if (&src == this) return;
    FreeStorage();
    if (!AllocateStorage(src.GetWidth(), src.GetHeight(), srcBpp, src.GetFileBitsPerPixel(), src.GetFileSize(),
                         src.HasAlpha(), src.IsGreyscale()))
      return;
    PLBmpLock srcLock(src, true, false);
    PLBmpLock dstLock(*this, false, true);
    // Only the packed bytes of each row are copied, so row padding is neither read nor needed.
    size_t line = PackedLineBytes(GetWidth(), srcBpp);
    for (int y = 0; y < GetHeight(); ++y) std::memcpy(m_pLineArray[y], src.GetLineArray()[y], line);
    if (srcBpp <= 8 && src.GetPalette()) SetPalette(src.GetPalette());
    m_Resolution = src.GetResolution();
    return;
  }
  if (&src == this) {
    // Converting a bitmap into itself goes through a copy of its pixels.
    PLAnyBmp copy;
    copy.CreateCopy(src, 0);
    // This call has a separate source, so it takes the conversion path.
    CreateCopy(copy, wantedBpp);
    return;
  }
  // Alpha is kept only at 32 bits and greyscale only at 8.
  if (!Create(src.GetWidth(), src.GetHeight(), wantedBpp, src.GetFileBitsPerPixel(), src.GetFileSize(),
              src.HasAlpha() && wantedBpp == 32, src.IsGreyscale() && wantedBpp == 8, PLPoint{}))
    return;
  int w = GetWidth(), h = GetHeight();
  PLBmpLock srcLock(src, true, false);
  PLBmpLock dstLock(*this, false, true);
  switch (wantedBpp) {
    case 1:
      m_pPal[0].Set(255, 255, 255, 255);
      m_pPal[1].Set(0, 0, 0, 255);
      for (int y = 0; y < h; ++y) {
        PLBYTE* dst = m_pLineArray[y];
        // Bits are only ORed in below, so the row starts from zero.
        std::memset(dst, 0, PackedLineBytes(w, 1));
        for (int x = 0; x < w; ++x) {
          PLPixel32 p = ReadPixel(src, x, y);
          // A pixel with all three channels below 128 becomes black: (100, 200, 50) stays white
          // because green is 200.
          if (p.r < 128 && p.g < 128 && p.b < 128) dst[x / 8] |= PLBYTE(0x80 >> (x % 8));
        }
      }
      break;
    case 8:
      if (srcBpp == 32) {
        PLFilterQuantize quantize(m_QuantizationMethod, m_DitherMethod);
        // The quantiser fills this bitmap's palette and indices using this bitmap's methods.
        quantize.Apply(&src, this);
      } else if (srcBpp == 1) {
        const PLPixel32* pal = src.GetPalette();
        for (int i = 0; i < 2; ++i) {
          PLPixel32 c = pal ? pal[i] : (i ? PLPixel32(0, 0, 0) : PLPixel32(255, 255, 255));
          m_pPal[i].Set(c.r, c.g, c.b, 255);
        }
        for (int y = 0; y < h; ++y) {
          const PLBYTE* s = src.GetLineArray()[y];
          // Each bit becomes index 0 or 1, which the two entries written above cover; entries 2
          // and up keep the grey ramp.
          for (int x = 0; x < w; ++x) m_pLineArray[y][x] = (s[x / 8] >> (7 - x % 8)) & 1;
        }
      } else {
        // Other sources are quantised like a 32-bit one.
        PLAnyBmp wide;
        // Equal depths, 32-bit and 1-bit sources are handled above, so the source here is 24 bits.
        wide.CreateCopy(src, 32);
        PLFilterQuantize quantize(m_QuantizationMethod, m_DitherMethod);
        quantize.Apply(&wide, this);
      }
      break;
    case 24:
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          PLPixel32 p = ReadPixel(src, x, y);
          PLBYTE* d = m_pLineArray[y] + x * 3;
          d[0] = p.b; d[1] = p.g; d[2] = p.r;
        }
      break;
    case 32:
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          // Only a 32-bit source passes its own alpha through; ReadPixel gives every other source
          // 255.
          GetLineArray32()[y][x] = ReadPixel(src, x, y);
        }
      break;
    default:
      break;
  }
  // Set last because Create wrote an empty resolution.
  m_Resolution = src.GetResolution();
}
