/*
 * Holds a bitmap in memory as one block of unpadded rows stored top to bottom, with a separately
 * allocated palette for depths up to 8. AllocateStorage, FreeStorage and BuildLineArray provide
 * the storage that PLBmp's Create and CreateCopy call through. The default constructor starts from
 * a 16 x 16 8-bit bitmap.
 */
#include "image/bitmap/planybmp.h"

#include <cstring>
#include <new>

PLAnyBmp::PLAnyBmp() { AllocateStorage(16, 16, 8, 0, 0, false, false); }

PLAnyBmp::~PLAnyBmp() { FreeStorage(); }

PLAnyBmp& PLAnyBmp::operator=(const PLBmp& source) {
  if (&source != this) CreateCopy(source, 0);
  return *this;
}

// Rows carry no padding here, so a 10-pixel 24-bit row takes 30 bytes.
long PLAnyBmp::GetLineSize() { return long(PackedLineBytes(m_Size.x, m_bpp)); }

long PLAnyBmp::GetMemoryUsed() {
  // 4 bytes per palette colour, so an 8-bit bitmap adds 1024.
  long palette = m_bpp < 16 ? 4L << m_bpp : 0;
  return GetLineSize() * m_Size.y + palette + 124;
}

int PLAnyBmp::AllocateStorage(int width, int height, int bpp, int fileBpp, int fileSize, bool alpha,
                              bool greyscale) {
  if (!IsValidGeometry(width, height, bpp)) return 0;
  size_t bytes = PackedLineBytes(width, bpp) * size_t(height);
  // IsValidGeometry bounded the padded size by kMaxImageBytes, and a packed row is never larger
  // than a padded one, so bytes stays within that limit.
  m_pBits = new (std::nothrow) PLBYTE[bytes];
  if (!m_pBits) return 0;
  // Rows are zeroed unless CreateToFill has said that the caller writes all of them.
  if (!m_rowsWrittenNext) std::memset(m_pBits, 0, bytes);
  if (bpp <= 8) {
    m_pPal = new (std::nothrow) PLPixel32[size_t(1) << bpp];
    if (!m_pPal) {
      // FreeStorage also releases the pixel block and clears the description, so every failure
      // leaves an empty bitmap.
      FreeStorage();
      return 0;
    }
  }
  InitBitmap(width, height, bpp, fileBpp, fileSize, alpha, greyscale);
  // BuildLineArray leaves the array null when its allocation fails.
  if (!m_pLineArray) {
    FreeStorage();
    return 0;
  }
  return 1;
}

void PLAnyBmp::FreeStorage() {
  delete[] m_pBits;
  m_pBits = nullptr;
  delete[] m_pPal;
  m_pPal = nullptr;
  delete[] m_pLineArray;
  m_pLineArray = nullptr;
  SetInfo(PLPoint{}, 0, m_FileBpp, m_FileSize, m_Resolution, false, false);
}

void PLAnyBmp::BuildLineArray() {
  delete[] m_pLineArray;
  m_pLineArray = new (std::nothrow) PLBYTE*[size_t(m_Size.y)];
  if (!m_pLineArray) return;
  size_t line = PackedLineBytes(m_Size.x, m_bpp);
  // Row y starts y packed lines into the block, so row 0 is the first row in memory.
  for (int y = 0; y < m_Size.y; ++y) m_pLineArray[y] = m_pBits + size_t(y) * line;
}
