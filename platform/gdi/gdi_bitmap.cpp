// Bitmaps: pixel storage of 1, 4, 8, 24 and 32 bits, colour mapping, and the
// calls that create bitmaps and move device-independent bits in and out.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/gdi/dib_header.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/pixel_stores.h"
#include "platform/gdi/print_document.h"

namespace gdi {
namespace {


std::vector<RGBQUAD> DefaultColours(int bpp) {
  std::vector<RGBQUAD> c;
  // RGBQUAD stores blue, green, red, then a reserved byte, so the lambda takes red-green-blue and
  // writes them in the struct's order with the reserved byte 0.
  auto add = [&](BYTE r, BYTE g, BYTE b) { c.push_back(RGBQUAD{b, g, r, 0}); };
  // 1 bit gets black then white, 4 bits get 16 fixed colours, and 8 bits get 256 entries. Deeper
  // depths get an empty table because their pixels hold colours, not indices.
  switch (bpp) {
    case 1:
      add(0, 0, 0);
      add(255, 255, 255);
      break;
    case 4: {
      static constexpr BYTE kVga[16][3] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                           {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {128, 128, 128},
                                           {192, 192, 192}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                           {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
      for (const auto& v : kVga) add(v[0], v[1], v[2]);
      break;
    }
    case 8: {
      // A 6 x 6 x 6 colour cube, then a grey ramp to fill the rest.
      for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
          for (int b = 0; b < 6; ++b) add(static_cast<BYTE>(r * 51), static_cast<BYTE>(g * 51), static_cast<BYTE>(b * 51));
      // 216 cube entries plus 40 greys make exactly 256.
      for (int i = 0; i < 40; ++i) {
        // The ramp runs from 0 at i = 0 to 255 at i = 39; for example, i = 20 gives 5100 / 39 =
        // 130. Some greys equal cube entries, and NearestIndex then picks the lower index.
        const BYTE v = static_cast<BYTE>(i * 255 / 39);
        add(v, v, v);
      }
      break;
    }
    default: break;
  }
  return c;
}

// 16-bit depths are refused here, so no bitmap is ever stored at that depth.
bool SupportedDepth(int bpp) { return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 24 || bpp == 32; }

// Returns the raw pixel value: an index for 1, 4 and 8 bits, or 0x00RRGGBB for deeper depths,
// since DIB bytes run blue, green, red. For 1 bit the most significant bit comes first: x = 10
// reads byte 1, shifted by 5. For 4 bits an even x is the high nibble.
uint32_t ReadPacked(const BYTE* row, int x, int bpp) {
  switch (bpp) {
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1u;
    case 4: return (x & 1) ? (row[x >> 1] & 0x0Fu) : (row[x >> 1] >> 4);
    case 8: return row[x];
    case 24: {
      const BYTE* p = row + x * 3;
      return p[0] | (p[1] << 8) | (p[2] << 16);
    }
    default: {
      // The default case serves 32 bits; the fourth byte is ignored.
      const BYTE* p = row + x * 4;
      return p[0] | (p[1] << 8) | (p[2] << 16);
    }
  }
}

// The inverse of ReadPacked. Sub-byte depths change only the bits of pixel x and leave the
// neighbouring pixels in the same byte as they were.
void WritePacked(BYTE* row, int x, int bpp, uint32_t v) {
  switch (bpp) {
    case 1: {
      const BYTE bit = static_cast<BYTE>(0x80 >> (x & 7));
      if (v & 1) row[x >> 3] |= bit;
      else row[x >> 3] &= static_cast<BYTE>(~bit);
      break;
    }
    case 4: {
      BYTE& b = row[x >> 1];
      // An odd x takes the low nibble and an even x takes the high one, matching ReadPacked.
      b = (x & 1) ? static_cast<BYTE>((b & 0xF0) | (v & 0x0F)) : static_cast<BYTE>((b & 0x0F) | ((v & 0x0F) << 4));
      break;
    }
    case 8: row[x] = static_cast<BYTE>(v); break;
    case 24: {
      BYTE* p = row + x * 3;
      p[0] = static_cast<BYTE>(v), p[1] = static_cast<BYTE>(v >> 8), p[2] = static_cast<BYTE>(v >> 16);
      break;
    }
    default: {
      BYTE* p = row + x * 4;
      p[0] = static_cast<BYTE>(v), p[1] = static_cast<BYTE>(v >> 8), p[2] = static_cast<BYTE>(v >> 16), p[3] = 0;
      break;
    }
  }
}

COLORREF QuadToColour(const RGBQUAD& q) { return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue); }

// Copies `width` pixels of one format whose values stay as they are (indices
// kept, or both 24 or both 32 bits): whole bytes, the unused bits of a last
// partial byte kept, and the fourth byte of 32-bit pixels cleared as
// WritePacked leaves it.
void CopyPackedRow(BYTE* out, const BYTE* in, int width, int bpp) {
  if (bpp == 32) {
    // The 32-bit path delegates to the pixel stores so that the fourth byte is cleared in the same
    // pass as the copy.
    Stores().copyClearing32(out, in, static_cast<size_t>(width));  // one pass
    return;
  }
  const size_t bits = static_cast<size_t>(width) * bpp;
  std::memcpy(out, in, bits / 8);
  if (bits % 8) {
    // The mask selects the leading bits that belong to pixels. For 5 pixels at 1 bit, bits = 5, no
    // whole byte is copied, and the mask is 0xF8. The top five bits then come from `in`, and the
    // low three bits of `out` stay as they were.
    const BYTE keep = static_cast<BYTE>(0xFF00 >> (bits % 8));
    out[bits / 8] = static_cast<BYTE>((out[bits / 8] & ~keep) | (in[bits / 8] & keep));
  }
}

// Picks the entry with the least squared RGB distance. The strict comparison keeps the lower index
// on a tie, and an exact match ends the search. An empty table yields 0. The largest distance, 3 *
// 255 * 255 = 195075, fits a long.
uint32_t NearestIndex(const std::vector<RGBQUAD>& colours, COLORREF c) {
  uint32_t best = 0;
  long bestDistance = -1;
  for (uint32_t i = 0; i < colours.size(); ++i) {
    const long dr = colours[i].rgbRed - GetRValue(c), dg = colours[i].rgbGreen - GetGValue(c),
               db = colours[i].rgbBlue - GetBValue(c);
    const long d = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || d < bestDistance) {
      bestDistance = d;
      best = i;
      if (d == 0) break;
    }
  }
  return best;
}

// The colour table of a caller's BITMAPINFO: RGB quads, or indices into the
// palette selected into `dc` (the default palette without one).
std::vector<RGBQUAD> ReadColourTable(const BITMAPINFO* info, const DibLayout& dib, UINT usage,
                                     const DeviceContext* dc) {
  std::vector<RGBQUAD> colours;
  // Tables exist only for indexed depths, so deeper DIBs return an empty table.
  if (dib.bitCount > 8) return colours;
  const int count = static_cast<int>(dib.colourCount);
  const BYTE* table = reinterpret_cast<const BYTE*>(info) + dib.colourTableAt;
  // With DIB_PAL_COLORS the table holds 16-bit palette indices, not quads.
  if (usage == DIB_PAL_COLORS) {
    std::shared_ptr<Palette> palette = dc && dc->state.palette ? dc->state.palette
                                                              : Find<Palette>(GetStockObject(DEFAULT_PALETTE), ObjectKind::Palette);
    const std::vector<PALETTEENTRY> entries = palette ? palette->Entries() : std::vector<PALETTEENTRY>{};
    for (int i = 0; i < count; ++i) {
      WORD index;
      // memcpy reads the index without assuming alignment, in host byte order.
      std::memcpy(&index, table + i * 2, 2);
      PALETTEENTRY e{0, 0, 0, 0};
      // An index beyond the palette's entries becomes black.
      if (index < entries.size()) e = entries[index];
      colours.push_back(RGBQUAD{e.peBlue, e.peGreen, e.peRed, 0});
    }
  } else {
    colours.resize(count);
    // RGB tables are copied verbatim, reserved byte included.
    std::memcpy(colours.data(), table, count * sizeof(RGBQUAD));
  }
  // The table is padded with black, or cut, to exactly 2^bitCount entries, so every index a pixel
  // can hold has an entry. For example, a 4-bit DIB with 3 colours gets entries 3 to 15 as black.
  colours.resize(static_cast<size_t>(1) << dib.bitCount, RGBQUAD{0, 0, 0, 0});
  return colours;
}

// The caller's header checked, and of a depth bitmaps here are stored in
// (16-bit DIBs are read by the readers that convert them).
std::optional<DibLayout> UsableHeader(const BITMAPINFO* info, UINT usage) {
  if (!info) return std::nullopt;
  std::optional<DibLayout> dib = CheckDibHeader(info->bmiHeader, usage);
  if (!dib || !SupportedDepth(dib->bitCount)) return std::nullopt;
  return dib;
}

}  // namespace

std::shared_ptr<Bitmap> Bitmap::Make(int width, int height, int bpp, bool bottomUp) {
  if (width <= 0 || height <= 0 || !SupportedDepth(bpp)) return nullptr;
  // The product is formed in 64 bits because width * height can overflow int, as 65536 * 65536
  // would.
  if (static_cast<int64_t>(width) * height > kMaxDibPixels) return nullptr;
  auto b = std::make_shared<Bitmap>();
  b->width = width;
  b->height = height;
  b->bpp = bpp;
  b->stride = DibStride(width, bpp);
  b->bottomUp = bottomUp;
  b->colours = DefaultColours(bpp);
  try {
    b->storage_.resize(static_cast<size_t>(b->stride) * height);
    // One flag per storage row. Every row starts pending, so ClearRow writes the fill when the row
    // is first used; until then resize leaves the storage zeroed.
    b->pending_.assign(static_cast<size_t>(height), 1);
  } catch (const std::bad_alloc&) {
    return nullptr;  // creation fails like any other; nothing throws through the C interface
  }
  // pendingCount_ must always equal the number of set flags, because the band and row clearers
  // update the two together.
  b->pendingCount_ = height;
  return b;
}

// Precondition: the row is pending. The count is decremented unconditionally, so a second call
// would break the invariant; ClearPending checks the flag first.
void Bitmap::ClearRow(int storageRow) {
  BYTE* row = storage_.data() + static_cast<size_t>(storageRow) * stride;
  const auto s = static_cast<size_t>(storageRow);
  // Once ReturnRowToFill has recorded spans, only the row's recorded span is refilled, narrowed
  // further to the block runs of its block words when those are kept.
  if (!drawnFrom_.empty()) {
    auto* pixels = reinterpret_cast<uint32_t*>(row);
    const PrintedPage::Span drawn{drawnFrom_[s], drawnTo_[s]};
    if (drawn.to <= drawn.from) {
      // Nothing of it left to write.
    } else if (drawnBlocks_.empty()) {
      std::fill(pixels + drawn.from, pixels + drawn.to, pendingFill_);
    } else {
      PrintedPage::ForEachBlockRun(drawnBlocks_.data() + s * drawnBlockWords_, drawnBlockWords_,
                                   PrintedPage::kInkBlock, drawn,
                                   [&](int from, int to) { std::fill(pixels + from, pixels + to, pendingFill_); });
    }
  } else if (pendingFill_ == 0) {
    // A zero fill is written with memset over the whole stride.
    std::memset(row, 0, static_cast<size_t>(stride));
  } else {
    // Otherwise the 32-bit fill value is repeated stride / 4 times across the row.
    std::fill_n(reinterpret_cast<uint32_t*>(row), stride / 4, pendingFill_);
  }
  pending_[s] = 0;
  --pendingCount_;
}

// Makes a row pending again so that its next use refills only [from, to), and within that only the
// given blocks, instead of the whole row.
void Bitmap::ReturnRowToFill(int y, int from, int to, std::span<const uint64_t> blocks) {
  const auto s = static_cast<size_t>(StorageRow(y));
  if (pending_[s]) return;  // never used since it was last cleared: what it keeps to clear stands
  if (drawnFrom_.empty()) {
    // Until now every row was cleared whole.
    drawnFrom_.assign(static_cast<size_t>(height), 0);
    drawnTo_.assign(static_cast<size_t>(height), width);
  }
  // The span is clamped to the row; for example, from = -5 and to = 3000 with width 2000 become
  // 0..2000.
  drawnFrom_[s] = std::clamp(from, 0, width);
  drawnTo_[s] = std::clamp(to, 0, width);
  // Block words are kept only while every caller passes the same word count as the first one did.
  if (!blocks.empty() && (drawnBlocks_.empty() || drawnBlockWords_ == blocks.size())) {
    if (drawnBlocks_.empty()) {
      // Every block of the other rows' spans stays to be written.
      drawnBlockWords_ = blocks.size();
      // Rows that never received blocks are set to all ones, meaning their whole span is written.
      drawnBlocks_.assign(drawnBlockWords_ * static_cast<size_t>(height), ~uint64_t{0});
    }
    std::copy(blocks.begin(), blocks.end(), drawnBlocks_.begin() + static_cast<ptrdiff_t>(s * drawnBlockWords_));
  } else if (!drawnBlocks_.empty()) {
    // A row without blocks, or with a differing word count, falls back to its whole span.
    std::fill_n(drawnBlocks_.begin() + static_cast<ptrdiff_t>(s * drawnBlockWords_), drawnBlockWords_, ~uint64_t{0});
  }
  pending_[s] = 1;
  ++pendingCount_;
}

bool Bitmap::FillKeepsRowPending(int y, uint32_t value) const {
  // The row already stands for its fill everywhere: what it keeps to clear
  // is cleared when it is first used, whatever is painted over it before.
  return pendingCount_ != 0 && bpp == 32 && value == pendingFill_ && pending_[static_cast<size_t>(StorageRow(y))];
}

void Bitmap::ClearPending() {
  // The loop stops as soon as the count reaches zero, so any rows left after the last pending one
  // are not scanned.
  for (int s = 0; s < height && pendingCount_ != 0; ++s)
    if (pending_[static_cast<size_t>(s)]) ClearRow(s);
}

void Bitmap::KeepDrawnBlocks(size_t words) {
  // Blocks are kept only for 32-bit bitmaps, and only when words * 64 blocks of kInkBlock pixels
  // cover the row's width. Otherwise drawn_ stays empty.
  if (bpp != 32 || words * 64 * PrintedPage::kInkBlock < static_cast<size_t>(width)) return;
  drawnWords_ = words;
  // All bits start at zero, meaning nothing has been drawn yet.
  drawn_.assign(words * static_cast<size_t>(height), 0);
}

// Precondition: KeepDrawnBlocks has sized drawn_. The span is clamped to the row, and an empty
// span marks nothing.
void Bitmap::MarkDrawn(int storageRow, int from, int to) {
  from = std::max(from, 0), to = std::min(to, width);
  if (from >= to) return;
  constexpr int kBlock = PrintedPage::kInkBlock;
  uint64_t* words = drawn_.data() + static_cast<size_t>(storageRow) * drawnWords_;
  // `last` uses to - 1 because `to` is exclusive, so a span ending exactly on a block boundary
  // does not mark the next block.
  const auto first = static_cast<size_t>(from / kBlock), last = static_cast<size_t>((to - 1) / kBlock);
  for (size_t w = first / 64; w <= last / 64; ++w) {
    const size_t low = w == first / 64 ? first % 64 : 0, high = w == last / 64 ? last % 64 : 63;
    // This sets bits low..high inclusive of word w. For example, low = 3 and high = 5 give 0x3F &
    // ~0x7 = 0x38, which is bits 3, 4 and 5.
    words[w] |= (~uint64_t{0} >> (63 - high)) & (~uint64_t{0} << low);
  }
}

BYTE* Bitmap::RowsToOverwrite(int top, int bottom, ptrdiff_t& step) {
  // The storage rows [low, high) of the band are written whole: none needs
  // its fill first.
  const int low = bottomUp ? height - bottom : top, high = bottomUp ? height - top : bottom;
  const int from = std::max(low, 0), to = std::min(high, height);
  // A whole band counts as drawn on every block.
  if (!drawn_.empty() && from < to)
    std::fill(drawn_.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(from) * drawnWords_),
              drawn_.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(to) * drawnWords_), ~uint64_t{0});
  if (pendingCount_ != 0 && from < to) {
    // A flag a row, 0 or 1: counted and cleared a band at a time, not a row.
    const auto first = pending_.begin() + from, last = pending_.begin() + to;
    pendingCount_ -= static_cast<int>(std::count(first, last, uint8_t{1}));
    std::fill(first, last, uint8_t{0});
  }
  // The step is negative for bottom-up storage, so that from row `top` the caller reaches top + 1
  // by adding it.
  step = bottomUp ? -static_cast<ptrdiff_t>(stride) : stride;
  return storage_.data() + static_cast<size_t>(StorageRow(top)) * stride;
}

uint32_t Bitmap::ReadValue(int x, int y) const { return ReadPacked(Row(y), x, bpp); }
void Bitmap::WriteValue(int x, int y, uint32_t value) { WritePacked(Row(y, x, x + 1), x, bpp, value); }

COLORREF Bitmap::ValueToColour(uint32_t value) const {
  // An index outside the table reads as black. For deeper depths the value is 0x00RRGGBB.
  if (bpp <= 8) return value < colours.size() ? QuadToColour(colours[value]) : 0;
  return RGB(static_cast<BYTE>(value >> 16), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value));
}

uint32_t Bitmap::ColourToValue(COLORREF colour) const {
  // The COLORREF's high byte is dropped before matching.
  colour &= 0xFFFFFF;
  // Indexed depths take the nearest table entry, so a colour that is not in the table changes on
  // the way in.
  if (bpp <= 8) return NearestIndex(colours, colour);
  return (static_cast<uint32_t>(GetRValue(colour)) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
}

bool DibView::Init(const BITMAPINFO* info, UINT usage, const void* data, const DeviceContext* dc) {
  const std::optional<DibLayout> dib = UsableHeader(info, usage);
  if (!dib || !data) return false;
  width = dib->width;
  height = dib->height;
  bpp = dib->bitCount;
  stride = static_cast<int>(dib->stride);
  bottomUp = dib->bottomUp;
  colours = ReadColourTable(info, *dib, usage, dc);
  // The caller's pixel pointer is kept as it is, so the data must stay valid while the view is
  // used.
  bits = static_cast<const BYTE*>(data);
  return true;
}

uint32_t DibView::ReadValue(int x, int y) const { return ReadPacked(Row(y), x, bpp); }

COLORREF DibView::ReadColour(int x, int y) const {
  const uint32_t v = ReadValue(x, y);
  if (bpp <= 8) return v < colours.size() ? QuadToColour(colours[v]) : 0;
  return RGB(static_cast<BYTE>(v >> 16), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v));
}

}  // namespace gdi

using namespace gdi;

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  // Only single-plane bitmaps are made; other plane counts fail with null.
  if (planes != 1) return nullptr;
  // A zero width or height gives a 1 x 1 monochrome bitmap, not a failure.
  if (width == 0 || height == 0) return static_cast<HBITMAP>(AddObject(Bitmap::Make(1, 1, 1, false)));
  auto b = Bitmap::Make(std::abs(width), std::abs(height), static_cast<int>(bitsPerPixel), false);
  if (!b) return nullptr;
  HBITMAP handle = static_cast<HBITMAP>(AddObject(b));
  // SetBitmapBits rows are padded to 16 bits. For example, a width of 10 needs 2 bytes per row at
  // 1 bit and 30 bytes at 24 bits.
  if (bits) SetBitmapBits(handle, static_cast<DWORD>(((b->width * b->bpp + 15) / 16) * 2 * b->height), bits);
  return handle;
}

HBITMAP CreateBitmapIndirect(const BITMAP* bm) {
  if (!bm) return nullptr;
  return CreateBitmap(bm->bmWidth, bm->bmHeight, bm->bmPlanes, bm->bmBitsPixel, bm->bmBits);
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  auto d = FindDC(dc);
  // A null dc is accepted and gets 32 bits, while an unknown non-null handle fails.
  if (dc && !d) return nullptr;
  // A non-positive size gives a 1 x 1 monochrome bitmap.
  if (width <= 0 || height <= 0) return static_cast<HBITMAP>(AddObject(Bitmap::Make(1, 1, 1, false)));
  // A memory device context makes bitmaps like the one it holds; everything
  // else is the screen's (or a page's) 32 bits.
  if (d && d->kind == DcKind::Memory && d->state.bitmap) {
    const auto& like = *d->state.bitmap;
    auto b = Bitmap::Make(width, height, like.bpp, false);
    if (!b) return nullptr;
    // Indexed bitmaps copy the held bitmap's table, so their indices mean the same colours.
    if (like.bpp <= 8) b->colours = like.colours;
    return static_cast<HBITMAP>(AddObject(b));
  }
  return static_cast<HBITMAP>(AddObject(Bitmap::Make(width, height, 32, false)));
}

HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset) {
  // *bits is nulled first, so any failure path leaves the caller a null pointer.
  if (bits) *bits = nullptr;
  const std::optional<DibLayout> dib = UsableHeader(info, usage);
  // Bitmaps backed by a caller's section handle are refused.
  if (!dib || section) return nullptr;
  auto b = Bitmap::Make(dib->width, dib->height, dib->bitCount, dib->bottomUp);
  if (!b) return nullptr;
  b->dibSection = true;
  // A DIB_PAL_COLORS table is resolved against the dc's palette once, when the bitmap is created.
  if (dib->bitCount <= 8) b->colours = ReadColourTable(info, *dib, usage, FindDC(dc).get());
  if (bits) *bits = b->Bits();
  return static_cast<HBITMAP>(AddObject(b));
}

HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* info,
                       UINT usage) {
  const std::optional<DibLayout> dib = header ? CheckDibHeader(*header) : std::nullopt;
  if (!dib) return nullptr;
  // The bitmap takes the dc's depth, not the header's bit count, so SetDIBits below converts the
  // pixels.
  HBITMAP bitmap = CreateCompatibleBitmap(dc, dib->width, dib->height);
  if (bitmap && (init & CBM_INIT) && bits && info) {
    SetDIBits(dc, bitmap, 0, static_cast<UINT>(dib->height), bits, info, usage);
  }
  return bitmap;
}

int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info, UINT usage) {
  auto b = FindBitmap(bitmap);
  if (!b || !info || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER)) return 0;
  auto& h = info->bmiHeader;
  // A zero bit count asks only for the bitmap's size and depth; the return value is its height.
  if (h.biBitCount == 0) {
    // Only the description is asked for.
    h.biWidth = b->width;
    h.biHeight = b->height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(b->bpp);
    h.biCompression = BI_RGB;
    h.biSizeImage = static_cast<DWORD>(DibStride(b->width, b->bpp) * b->height);
    h.biClrUsed = 0;
    h.biClrImportant = 0;
    return b->height;
  }
  // Compressed or 16-bit requests return 0 without filling anything.
  if (!SupportedDepth(h.biBitCount) || h.biCompression != BI_RGB) return 0;
  const int bpp = h.biBitCount;
  const int stride = DibStride(b->width, bpp);
  // The sign of the request's height picks the orientation, and zero counts as bottom-up.
  const bool bottomUp = h.biHeight >= 0;
  h.biWidth = b->width;
  h.biHeight = bottomUp ? b->height : -b->height;
  h.biPlanes = 1;
  h.biSizeImage = static_cast<DWORD>(stride * b->height);
  h.biClrUsed = 0;
  h.biClrImportant = 0;

  // Colour table: the bitmap's own when its indices fit, else a default one.
  std::vector<RGBQUAD> colours;
  // Indices are kept when they fit the requested depth. A 4-bit bitmap read at 8 bits keeps
  // indices 0 to 15, with its table padded to 256 entries.
  const bool keepIndices = bpp <= 8 && b->bpp <= bpp;
  if (bpp <= 8) {
    colours = keepIndices ? b->colours : DefaultColours(bpp);
    colours.resize(static_cast<size_t>(1) << bpp, RGBQUAD{0, 0, 0, 0});
    // Only DIB_RGB_COLORS writes a table back; other usages leave bmiColors untouched.
    if (usage == DIB_RGB_COLORS) std::memcpy(info->bmiColors, colours.data(), colours.size() * sizeof(RGBQUAD));
  }
  // With no buffer the line count is reported without regard to `start`.
  if (!bits) return static_cast<int>(std::min<UINT>(lines, b->height));

  if (start >= static_cast<UINT>(b->height)) return 0;
  const int count = static_cast<int>(std::min<UINT>(lines, b->height - start));
  auto* out = static_cast<BYTE*>(bits);
  for (int i = 0; i < count; ++i) {
    // Scan line numbers count from the bottom for bottom-up requests.
    const int scan = static_cast<int>(start) + i;
    const int y = bottomUp ? b->height - 1 - scan : scan;
    BYTE* row = out + static_cast<size_t>(i) * stride;
    if (bpp == b->bpp && (keepIndices || bpp > 8)) {
      // The pixels' bytes, then the rest of the row cleared.
      const size_t used = (static_cast<size_t>(b->width) * bpp + 7) / 8;
      // CopyPackedRow keeps the destination's bits past the last pixel, so the last byte is zeroed
      // first, which keeps those bits zero.
      if (bpp < 8) row[used - 1] = 0;
      CopyPackedRow(row, b->Row(y), b->width, bpp);
      std::memset(row + used, 0, stride - used);
      continue;
    }
    // The converted path zeroes the row first because WritePacked changes only each pixel's bits,
    // so padding would otherwise keep the caller's bytes.
    std::memset(row, 0, stride);
    for (int x = 0; x < b->width; ++x) {
      const uint32_t v = b->ReadValue(x, y);
      uint32_t o;
      if (keepIndices) {
        o = v;
      } else {
        const COLORREF c = b->ValueToColour(v);
        // Without kept indices each pixel goes through its colour: to the nearest entry of the
        // written table, or to 0x00RRGGBB.
        o = bpp <= 8 ? NearestIndex(colours, c)
                     : (static_cast<uint32_t>(GetRValue(c)) << 16) | (GetGValue(c) << 8) | GetBValue(c);
      }
      WritePacked(row, x, bpp, o);
    }
  }
  return count;
}

int SetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage) {
  auto b = FindBitmap(bitmap);
  DibView src;
  // Stock bitmaps are never written, and a header or depth that UsableHeader refuses returns 0.
  if (!b || b->stock || !src.Init(info, usage, bits, FindDC(dc).get())) return 0;
  // The caller's buffer holds `lines` scan lines starting at scan line `start`
  // (counted from the bottom for bottom-up bits).
  const int total = src.height;
  if (start >= static_cast<UINT>(total)) return 0;
  const int count = static_cast<int>(std::min<UINT>(lines, total - start));
  // Tables count as equal by red, green and blue with the reserved byte ignored; they must also
  // match in length.
  const bool sameIndices = b->bpp <= 8 && b->bpp == src.bpp &&
                           std::equal(b->colours.begin(), b->colours.end(), src.colours.begin(), src.colours.end(),
                                      [](const RGBQUAD& p, const RGBQUAD& q) {
                                        return p.rgbRed == q.rgbRed && p.rgbGreen == q.rgbGreen && p.rgbBlue == q.rgbBlue;
                                      });
  // Source columns beyond the bitmap's width are dropped, and a narrower source leaves the
  // bitmap's remaining pixels as they were.
  const int w = std::min(src.width, b->width);
  ColourMapper map(*b);
  for (int i = 0; i < count; ++i) {
    const int scan = static_cast<int>(start) + i;
    const int y = src.bottomUp ? total - 1 - scan : scan;
    // Source scan lines that fall outside the bitmap are skipped but still counted.
    if (y < 0 || y >= b->height) continue;
    const BYTE* row = src.bits + static_cast<size_t>(i) * src.stride;
    if (sameIndices || (src.bpp > 8 && src.bpp == b->bpp)) {
      // RowToOverwrite is used only when the copy fills the whole stride with no padding bits.
      const bool wholeRow = w == b->width && src.bpp >= 8 && b->stride * 8 == b->width * b->bpp;
      CopyPackedRow(wholeRow ? b->RowToOverwrite(y) : b->Row(y), row, w, src.bpp);
      continue;
    }
    for (int x = 0; x < w; ++x) {
      const uint32_t v = ReadPacked(row, x, src.bpp);
      if (sameIndices) {
        b->WriteValue(x, y, v);
      } else {
        // Other rows go pixel by pixel through COLORREF: source indices are looked up, with
        // out-of-range ones read as black, and then mapped to the bitmap's values.
        COLORREF c = src.bpp <= 8 ? (v < src.colours.size() ? QuadToColour(src.colours[v]) : 0)
                                  : RGB(static_cast<BYTE>(v >> 16), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v));
        b->WriteValue(x, y, map(c));
      }
    }
  }
  return count;
}

LONG GetBitmapBits(HBITMAP bitmap, LONG size, LPVOID bits) {
  auto b = FindBitmap(bitmap);
  if (!b) return 0;
  // These rows are WORD-aligned whatever the storage stride is. With a null buffer the call
  // returns the total size.
  const int rowBytes = ((b->width * b->bpp + 15) / 16) * 2;
  const LONG total = rowBytes * b->height;
  if (!bits) return total;
  const LONG n = std::min(size, total);
  auto* out = static_cast<BYTE*>(bits);
  // Rows are copied from y = 0 downwards. The last chunk can be partial when `size` ends mid-row.
  for (LONG done = 0, y = 0; done < n; ++y) {
    const LONG chunk = std::min<LONG>(rowBytes, n - done);
    std::memcpy(out + done, b->Row(y), chunk);
    done += chunk;
  }
  return n;
}

LONG SetBitmapBits(HBITMAP bitmap, DWORD size, const void* bits) {
  auto b = FindBitmap(bitmap);
  if (!b || b->stock || !bits) return 0;
  const int rowBytes = ((b->width * b->bpp + 15) / 16) * 2;
  const LONG total = rowBytes * b->height;
  const LONG n = std::min<LONG>(static_cast<LONG>(size), total);
  const auto* in = static_cast<const BYTE*>(bits);
  // The mirror of GetBitmapBits: a size that ends mid-row writes only the start of that row.
  for (LONG done = 0, y = 0; done < n; ++y) {
    const LONG chunk = std::min<LONG>(rowBytes, n - done);
    std::memcpy(b->Row(y), in + done, chunk);
    done += chunk;
  }
  return n;
}

UINT GetDIBColorTable(HDC dc, UINT start, UINT count, RGBQUAD* colours) {
  auto d = FindDC(dc);
  // This works only on an indexed bitmap that the dc draws on.
  if (!d || !d->Target() || d->Target()->bpp > 8 || !colours) return 0;
  const auto& table = d->Target()->colours;
  if (start >= table.size()) return 0;
  // The count is clamped to the table; for example, 16 entries with start 10 and count 10 copy 6.
  const UINT n = std::min<UINT>(count, static_cast<UINT>(table.size()) - start);
  std::copy_n(table.begin() + start, n, colours);
  return n;
}

UINT SetDIBColorTable(HDC dc, UINT start, UINT count, const RGBQUAD* colours) {
  auto d = FindDC(dc);
  if (!d || !d->Target() || d->Target()->bpp > 8 || !colours || d->Target()->stock) return 0;
  auto& table = d->Target()->colours;
  if (start >= table.size()) return 0;
  const UINT n = std::min<UINT>(count, static_cast<UINT>(table.size()) - start);
  // Pixels keep their indices, so pixels that use the changed entries show the new colours.
  std::copy_n(colours, n, table.begin() + start);
  return n;
}

BOOL GetBitmapDimensionEx(HBITMAP bitmap, LPSIZE size) {
  auto b = FindBitmap(bitmap);
  if (!b || !size) return FALSE;
  *size = b->dimension;
  return TRUE;
}

// Returns TRUE without doing any work.
BOOL GdiFlush() { return TRUE; }
