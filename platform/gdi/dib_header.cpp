/*
 * Validates a DIB header and works out where its masks, colour table and pixels sit in a packed
 * block. ReadDibHeader reads the header's fields at their fixed offsets and CheckDibHeader checks
 * them and derives the layout. ReadPackedDib also requires the whole pixel image to be present.
 * Each returns nullopt as soon as any check fails.
 */
#include "platform/gdi/dib_header.h"

#include "platform/kernel/byte_reader.h"

namespace {

bool KnownBitCount(int bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32; }

}  // namespace

std::optional<DibLayout> CheckDibHeader(const BITMAPINFOHEADER& header, UINT usage) {
  if (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS) return std::nullopt;
  if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biSize > kMaxDibHeaderSize) return std::nullopt;
  // A negative height means a top-down image, so the row count is its magnitude, widened to 64
  // bits before the pixel-count product is bounded.
  const int64_t width = header.biWidth, rows = header.biHeight < 0 ? -int64_t{header.biHeight} : header.biHeight;
  if (width <= 0 || rows == 0 || width * rows > kMaxDibPixels) return std::nullopt;
  if (header.biPlanes != 1 || !KnownBitCount(header.biBitCount)) return std::nullopt;
  const int bits = header.biBitCount;
  const bool bitFields = header.biCompression == BI_BITFIELDS;
  // Only uncompressed images pass, plus bit fields at 16 or 32 bits.
  if (header.biCompression != BI_RGB && !(bitFields && (bits == 16 || bits == 32))) return std::nullopt;
  // Up to 8 bits the table holds every value the bits can take unless it
  // says fewer; above, it is an optional table for palette devices.
  const uint64_t most = bits <= 8 ? uint64_t{1} << bits : 256;
  // With 8 bits and biClrUsed 0 the table holds 256 entries; with 24 bits and 0 it holds none;
  // biClrUsed 300 on 8 bits is rejected.
  const uint64_t colours = header.biClrUsed ? header.biClrUsed : (bits <= 8 ? most : 0);
  if (colours > most) return std::nullopt;

  DibLayout dib;
  dib.header = header;
  dib.width = static_cast<int>(width);
  dib.height = static_cast<int>(rows);
  dib.bottomUp = header.biHeight > 0;
  dib.bitCount = bits;
  dib.masksAt = header.biSize;
  // A 40-byte header with bit fields has its three 4-byte masks after it, before the table; longer
  // headers hold the masks themselves.
  dib.colourTableAt = header.biSize + (bitFields && header.biSize == sizeof(BITMAPINFOHEADER) ? 12 : 0);
  dib.colourCount = static_cast<size_t>(colours);
  dib.colourEntrySize = usage == DIB_PAL_COLORS ? 2 : 4;
  dib.bitsAt = dib.colourTableAt + dib.colourCount * dib.colourEntrySize;
  // At most 2^26 pixels of 32 bits: neither the row nor the image can wrap.
  dib.stride = static_cast<size_t>((width * bits + 31) / 32 * 4);
  dib.imageSize = dib.stride * static_cast<size_t>(rows);
  return dib;
}

std::optional<DibLayout> ReadDibHeader(std::span<const BYTE> packed, UINT usage) {
  const ByteReader in(packed.data(), packed.size());
  if (!in.Has(0, sizeof(BITMAPINFOHEADER))) return std::nullopt;
  BITMAPINFOHEADER header{};
  header.biSize = in.U32At(0);
  header.biWidth = in.I32At(4);
  header.biHeight = in.I32At(8);
  header.biPlanes = in.U16At(12);
  header.biBitCount = in.U16At(14);
  header.biCompression = in.U32At(16);
  header.biSizeImage = in.U32At(20);
  header.biXPelsPerMeter = in.I32At(24);
  header.biYPelsPerMeter = in.I32At(28);
  header.biClrUsed = in.U32At(32);
  header.biClrImportant = in.U32At(36);
  std::optional<DibLayout> dib = CheckDibHeader(header, usage);
  if (!dib || !in.Has(0, dib->bitsAt)) return std::nullopt;
  return dib;
}

std::optional<DibLayout> ReadPackedDib(std::span<const BYTE> packed, UINT usage) {
  std::optional<DibLayout> dib = ReadDibHeader(packed, usage);
  // The subtraction cannot wrap because ReadDibHeader already required bitsAt bytes.
  if (!dib || packed.size() - dib->bitsAt < dib->imageSize) return std::nullopt;
  return dib;
}
