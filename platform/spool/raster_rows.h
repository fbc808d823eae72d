// The rows of a CUPS raster page in the compressed (version 2) encoding, for
// pixels of one byte (1-bit and 8-bit grey pages): each line a repeat byte
// (how many times more the line is printed, up to 255) and runs of pixels,
// a run either one pixel printed 1 to 128 times (its count less one, then
// the pixel) or 1 to 128 pixels as they stand (257 less their count, then
// the pixels). libcups' writer compares each pixel with the next through a
// library call, a byte at a time; here the scan is inline. The runs are
// chosen as that writer chooses them, so the files stay the same byte for
// byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace spool {

class CompressedRasterRows {
 public:
  // A new page whose lines are `bytesPerLine` bytes.
  void StartPage(size_t bytesPerLine);
  // The next line of the page (bytesPerLine bytes); its bytes are encoded
  // into `out` once the line after it differs or the page ends.
  void AddLine(std::span<const uint8_t> line, std::vector<uint8_t>& out);
  // Ends the page: its last line into `out`.
  void FinishPage(std::vector<uint8_t>& out);

 private:
  void EncodeHeld(std::vector<uint8_t>& out) const;

  std::vector<uint8_t> held_;  // the line that waits for its repeats
  int repeats_ = 0;            // times the held line is printed; 0: none held
};

}  // namespace spool
