/*
 * Holds a bitmap as a single Windows DIB block: a 40-byte BITMAPINFOHEADER, a palette of 4 bytes
 * per colour for depths up to 8, then rows padded to 4 bytes and stored bottom to top. m_pPal and
 * m_pBits point into that block, set by SetDIBPointers, and the line array maps row 0 to the last
 * stored row, so PLBmp code sees rows top-down. A block can be made empty, copied from a DIB in
 * memory or a bitmap resource, or read from an HBITMAP, and it can be drawn through GDI or copied
 * into a movable global memory block.
 */
#include "image/bitmap/plwinbmp.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>
#include <span>
#include <vector>

#include "image/bitmap/pltextexception.h"
#include "platform/gdi/dib_header.h"
#include "platform/kernel/kernel.h"
#include "platform/resource/resource.h"

namespace {

constexpr size_t kHeaderBytes = 40;

// 8 bytes at 1 bit and 1024 at 8 bits; 24 and 32 bits have no palette.
size_t PaletteBytes(int bpp) { return bpp < 16 ? size_t(4) << bpp : 0; }

void FillHeader(BITMAPINFOHEADER* h, int width, int height, int bpp) {
  std::memset(h, 0, sizeof *h);
  // Zeroing leaves the colour counts at 0, which for a BI_RGB DIB means the full palette of the
  // depth.
  h->biSize = 40;
  h->biWidth = width;
  h->biHeight = height;
  h->biPlanes = 1;
  h->biBitCount = static_cast<WORD>(bpp);
  h->biCompression = BI_RGB;
}

}  // namespace

PLWinBmp::PLWinBmp() {
  m_bWindowsDIB = 1;
  // The flag is set before allocating, so IsWindowsDIB is true from the start.
  AllocateStorage(16, 16, 8, 0, 0, false, false);
}

PLWinBmp::~PLWinBmp() { FreeStorage(); }

PLWinBmp& PLWinBmp::operator=(const PLBmp& source) {
  if (&source != this) CreateCopy(source, 0);
  return *this;
}

long PLWinBmp::GetLineSize() { return long(PaddedLineBytes(m_Size.x, m_bpp)); }

long PLWinBmp::GetMemoryUsed() {
  return long(kHeaderBytes + PaletteBytes(m_bpp)) + GetLineSize() * m_Size.y + 66;
}

size_t PLWinBmp::GetDIBSize() const {
  // A 16 x 16 8-bit bitmap takes 40 + 1024 + 256 = 1320 bytes.
  return kHeaderBytes + PaletteBytes(m_bpp) + PaddedLineBytes(m_Size.x, m_bpp) * size_t(m_Size.y);
}

int PLWinBmp::AllocateStorage(int width, int height, int bpp, int fileBpp, int fileSize, bool alpha,
                              bool greyscale) {
  if (!IsValidGeometry(width, height, bpp)) return 0;
  const size_t head = kHeaderBytes + PaletteBytes(bpp);
  const size_t bytes = head + PaddedLineBytes(width, bpp) * size_t(height);
  m_pBMI = new (std::nothrow) PLBYTE[bytes];
  if (!m_pBMI) return 0;
  // Under CreateToFill's flag only the header and palette are cleared, and the rows are left for
  // the caller.
  std::memset(m_pBMI, 0, m_rowsWrittenNext ? head : bytes);
  FillHeader(reinterpret_cast<BITMAPINFOHEADER*>(m_pBMI), width, height, bpp);
  m_bpp = bpp;
  Lock(true, true);
  // The depth is read from the header written just above.
  SetDIBPointers();
  InitBitmap(width, height, bpp, fileBpp, fileSize, alpha, greyscale);
  Unlock();
  // A failed row-pointer allocation gives the block back and leaves the bitmap empty.
  if (!m_pLineArray) {
    FreeStorage();
    return 0;
  }
  return 1;
}

void PLWinBmp::FreeStorage() {
  delete[] m_pBMI;
  m_pBMI = nullptr;
  // m_pBits and m_pPal point into m_pBMI, so they are cleared, not deleted.
  m_pBits = nullptr;
  m_pPal = nullptr;
  delete[] m_pLineArray;
  m_pLineArray = nullptr;
  SetInfo(PLPoint{}, 0, m_FileBpp, m_FileSize, m_Resolution, false, false);
}

void PLWinBmp::SetDIBPointers() {
  if (!m_pBMI) return;
  int bpp = reinterpret_cast<BITMAPINFOHEADER*>(m_pBMI)->biBitCount;
  // The palette follows the 40-byte header directly, and the rows follow the palette.
  m_pPal = bpp < 16 ? reinterpret_cast<PLPixel32*>(m_pBMI + kHeaderBytes) : nullptr;
  m_pBits = m_pBMI + kHeaderBytes + PaletteBytes(bpp);
}

void PLWinBmp::BuildLineArray() {
  delete[] m_pLineArray;
  m_pLineArray = new (std::nothrow) PLBYTE*[size_t(m_Size.y)];
  if (!m_pLineArray) return;
  size_t stride = PaddedLineBytes(m_Size.x, m_bpp);
  // With height 3, row 0 starts 2 strides in and row 2 at the start of the rows.
  for (int y = 0; y < m_Size.y; ++y) m_pLineArray[y] = m_pBits + size_t(m_Size.y - 1 - y) * stride;
}

int PLWinBmp::CreateFromDIB(const BITMAPINFOHEADER* header, int fileBpp, int fileSize) {
  if (!header) return 0;
  int width = header->biWidth, height = header->biHeight, bpp = header->biBitCount;
  // Only uncompressed bottom-up blocks of the depths held here are copied.
  if (header->biCompression != BI_RGB || !IsValidGeometry(width, height, bpp)) return 0;
  // The size is worked out from the header alone, so the caller's block must hold this many bytes.
  size_t bytes = kHeaderBytes + PaletteBytes(bpp) + PaddedLineBytes(width, bpp) * size_t(height);
  auto* block = new (std::nothrow) PLBYTE[bytes];
  if (!block) return 0;
  // The new block is allocated and filled before the old storage is freed, so an early failure
  // leaves the bitmap as it was.
  std::memcpy(block, header, bytes);
  FreeStorage();
  m_pBMI = block;
  auto* h = reinterpret_cast<BITMAPINFOHEADER*>(m_pBMI);
  // Forced to 40 so the header matches the layout that SetDIBPointers uses.
  h->biSize = 40;
  m_bpp = bpp;
  Lock(true, true);
  SetDIBPointers();
  InitBitmap(width, height, bpp, fileBpp, fileSize, false, false);
  // InitBitmap set the grey ramp; the block's own palette is the one wanted.
  if (m_pPal) std::memcpy(m_pPal, reinterpret_cast<const PLBYTE*>(header) + kHeaderBytes, PaletteBytes(bpp));
  Unlock();
  if (!m_pLineArray) {
    FreeStorage();
    return 0;
  }
  return 1;
}

void PLWinBmp::LoadResourceBitmap(HINSTANCE instance, int resourceId) {
  HRSRC res = FindResourceA(instance, MAKEINTRESOURCEA(WORD(resourceId)), RT_BITMAP);
  if (!res) return;
  HGLOBAL loaded = LoadResource(instance, res);
  if (!loaded) return;
  const void* data = LockResource(loaded);
  DWORD size = SizeofResource(instance, res);
  if (!data) return;
  // A bitmap resource is a packed DIB; it is only taken when it is complete.
  const std::span<const BYTE> packed(static_cast<const BYTE*>(data), size);
  const std::optional<DibLayout> dib = ReadPackedDib(packed);
  if (!dib || dib->header.biCompression != BI_RGB || !dib->bottomUp ||
      !IsValidGeometry(dib->width, dib->height, dib->bitCount))
    return;
  // The block CreateFromDIB takes: a 40-byte header, the whole palette of
  // the depth (the resource may list fewer colours), the rows.
  const size_t palette = PaletteBytes(dib->bitCount);
  std::vector<PLBYTE> block(kHeaderBytes + palette + dib->imageSize);
  BITMAPINFOHEADER header = dib->header;
  header.biSize = kHeaderBytes;
  // The block now holds the whole palette of the depth, so no smaller colour count is kept.
  header.biClrUsed = 0;
  std::memcpy(block.data(), &header, kHeaderBytes);
  // At most the depth's palette is copied; entries the resource lacks stay zero from the vector.
  std::memcpy(block.data() + kHeaderBytes, packed.data() + dib->colourTableAt,
              std::min(dib->colourCount * dib->colourEntrySize, palette));
  std::memcpy(block.data() + kHeaderBytes + palette, PackedDibRows(packed, *dib).data(), dib->imageSize);
  // CreateFromDIB copies the block, so the vector may go on return; a failure here leaves the
  // bitmap unchanged.
  CreateFromDIB(reinterpret_cast<const BITMAPINFOHEADER*>(block.data()), 0, 0);
}

int PLWinBmp::Draw(HDC dc, int x, int y, DWORD rop) {
  // Draws at the bitmap's own size.
  return StretchDraw(dc, x, y, m_Size.x, m_Size.y, rop);
}

int PLWinBmp::StretchDraw(HDC dc, int x, int y, int width, int height, DWORD rop) {
  if (!m_pBMI) return 0;
  // The whole bitmap is the source, with the colour table read as RGB values.
  return StretchDIBits(dc, x, y, width, height, 0, 0, m_Size.x, m_Size.y, m_pBits, GetBMI(), DIB_RGB_COLORS, rop);
}

int PLWinBmp::StretchDrawScaled(HDC dc, int x, int y, double factor, DWORD rop) {
  // A factor of 0.5 on a 100 x 60 bitmap draws 50 x 30; the casts truncate.
  return StretchDraw(dc, x, y, int(factor * m_Size.x), int(factor * m_Size.y), rop);
}

int PLWinBmp::DrawRegion(HDC dc, int x, int y, int left, int top, int right, int bottom) {
  if (!m_pBMI) return 0;
  int dibHeight = GetBMI()->bmiHeader.biHeight;
  // Source rows count from the bottom of the DIB: with height 100, top 10 and bottom 40, drawing
  // starts 60 rows up and covers 30 rows.
  return SetDIBitsToDevice(dc, x, y, DWORD(right - left), DWORD(bottom - top), left, dibHeight - bottom, 0,
                           UINT(dibHeight), m_pBits, GetBMI(), DIB_RGB_COLORS);
}

HGLOBAL PLWinBmp::CopyToGlobalMemory() {
  size_t bytes = GetDIBSize();
  // With no block no memory is asked for, which leads to the exception below.
  HGLOBAL memory = m_pBMI ? GlobalAlloc(GMEM_DDESHARE | GMEM_MOVEABLE, bytes) : nullptr;
  void* target = memory ? GlobalLock(memory) : nullptr;
  if (!target) {
    if (memory) GlobalFree(memory);
    // Failure throws instead of returning null; memory that was allocated but could not be locked
    // is freed first.
    throw PLTextException(PL_ERRNO_MEMORY, "Can't allocate global memory block.");
  }
  std::memcpy(target, m_pBMI, bytes);
  GlobalUnlock(memory);
  // The caller owns the returned handle.
  return memory;
}

int PLWinBmp::CreateFromHBitmap(HBITMAP bitmap) {
  HDC dc = GetDC(nullptr);
  if (!dc) return 0;
  // Header and room for 256 colours.
  alignas(BITMAPINFO) PLBYTE info[40 + 256 * 4] = {};
  auto* bmi = reinterpret_cast<BITMAPINFO*>(info);
  bmi->bmiHeader.biSize = 40;
  bmi->bmiHeader.biPlanes = 1;
  int ok = 0;
  // With no bits buffer and a zero depth in the header, GetDIBits fills in only the header, giving
  // the size and depth.
  if (GetDIBits(dc, bitmap, 0, 0, nullptr, bmi, DIB_RGB_COLORS)) {
    int depth = bmi->bmiHeader.biBitCount;
    // Depths are mapped onto those held here: 4 becomes 8, 16 and 24 become 32, and 1 and 8 stay.
    int bpp = depth > 8 ? 32 : (depth < 8 && depth != 1 ? 8 : depth);
    int width = bmi->bmiHeader.biWidth;
    // A negative height marks a top-down bitmap; the storage is always bottom-up with a positive
    // height.
    int height = bmi->bmiHeader.biHeight < 0 ? -bmi->bmiHeader.biHeight : bmi->bmiHeader.biHeight;
    FreeStorage();
    // GetDIBits writes every byte of every row (a printed symbol's rows, two
    // a label): they are not cleared first, unless it fails.
    m_rowsWrittenNext = true;
    const int made = AllocateStorage(width, height, bpp, depth, 0, false, false);
    m_rowsWrittenNext = false;
    if (made) {
      Lock(false, true);
      // GetDIBits converts to the depth in this block's header and returns the rows it copied;
      // anything short of the full height counts as failure.
      ok = GetDIBits(dc, bitmap, 0, UINT(height), m_pBits, GetBMI(), DIB_RGB_COLORS) == height;
      // The rows were never cleared, so they are zeroed when the copy fails.
      if (!ok) std::memset(m_pBits, 0, PaddedLineBytes(width, bpp) * size_t(height));
      Unlock();
    }
  }
  ReleaseDC(nullptr, dc);
  // When the first GetDIBits fails the old storage is kept; after FreeStorage a failed allocation
  // leaves the bitmap empty.
  return ok;
}
