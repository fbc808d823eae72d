#include "platform/spool/raster_rows.h"

#include <algorithm>
#include <cstring>

namespace spool {

namespace {
constexpr int kMaxRun = 128;      // pixels of one run
constexpr int kMaxRepeats = 256;  // times one line is printed

// Each byte of the eight from p with the byte after it.
uint64_t NextBytesDiffer(const uint8_t* p) {
  uint64_t a, b;
  std::memcpy(&a, p, 8);
  std::memcpy(&b, p + 1, 8);
  return a ^ b;
}
// Whether any byte of v is 0.
bool HasZeroByte(uint64_t v) { return ((v - 0x0101010101010101u) & ~v & 0x8080808080808080u) != 0; }
}  // namespace

void CompressedRasterRows::StartPage(size_t bytesPerLine) {
  held_.assign(bytesPerLine, 0);
  repeats_ = 0;
}

void CompressedRasterRows::AddLine(std::span<const uint8_t> line, std::vector<uint8_t>& out) {
  if (repeats_ > 0 && repeats_ < kMaxRepeats && std::memcmp(line.data(), held_.data(), held_.size()) == 0) {
    ++repeats_;
    return;
  }
  if (repeats_ > 0) EncodeHeld(out);
  std::memcpy(held_.data(), line.data(), held_.size());
  repeats_ = 1;
}

void CompressedRasterRows::FinishPage(std::vector<uint8_t>& out) {
  if (repeats_ > 0) EncodeHeld(out);
  repeats_ = 0;
}

void CompressedRasterRows::EncodeHeld(std::vector<uint8_t>& out) const {
  const uint8_t* p = held_.data();
  const size_t n = held_.size();
  // At most one count byte a pixel, and the repeat byte.
  const size_t at = out.size();
  out.resize(at + 1 + 2 * n);
  uint8_t* w = out.data() + at;
  *w++ = static_cast<uint8_t>(repeats_ - 1);
  // `last` is the line's last pixel: a run looks at the pixel after its
  // current one only while that one is before `last`.
  const size_t last = n - 1;
  for (size_t i = 0; i < n;) {
    const size_t start = i++;
    if (i == n) {
      // The line's last pixel, alone.
      *w++ = 0;
      *w++ = p[start];
    } else if (p[start] == p[i]) {
      // One pixel repeated: to where the pixel after differs.
      int count = 2;
      // Eight at a time while each is followed by its like (lines are mostly
      // white paper), then one at a time.
      while (count + 8 <= kMaxRun && i + 8 <= last && NextBytesDiffer(p + i) == 0) count += 8, i += 8;
      while (count < kMaxRun && i < last && p[i] == p[i + 1]) ++count, ++i;
      *w++ = static_cast<uint8_t>(count - 1);
      *w++ = p[i++];
    } else {
      // Pixels as they stand: to where two equal pixels begin; the line's
      // last pixel joins them when the run has room.
      int count = 1;
      while (count + 8 <= kMaxRun && i + 8 <= last && !HasZeroByte(NextBytesDiffer(p + i))) count += 8, i += 8;
      while (count < kMaxRun && i < last && p[i] != p[i + 1]) ++count, ++i;
      if (i >= last && count < kMaxRun) ++count, ++i;
      *w++ = static_cast<uint8_t>(257 - count);
      std::memcpy(w, p + start, static_cast<size_t>(count));
      w += count;
    }
  }
  out.resize(static_cast<size_t>(w - out.data()));
}

}  // namespace spool
