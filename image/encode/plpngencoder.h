// PNG files through libpng.
#pragma once

#include "image/encode/plpicencoder.h"

class PLPNGEncoder : public PLPicEncoder {
 public:
  // zlib level 0 (stored) to 9; the default 0 writes without compression.
  void SetCompressionLevel(int level) { m_CompressionLevel = level; }
  // The filter every row is given before compression; by default libpng
  // tries them all on each row and keeps the one it judges best.
  enum class RowFilter { kChosenPerRow, kNone, kSub, kUp };
  void SetRowFilter(RowFilter filter) { m_RowFilter = filter; }

 protected:
  int DoEncode(PLBmp* bmp, PLDataSink* sink) override;

 private:
  // The libpng part; keeps no object with a destructor, since libpng errors
  // return here by longjmp.
  int Write(PLBmp* bmp);

  PLBmp* m_pBmp = nullptr;
  PLDataSink* m_pSink = nullptr;
  int m_CompressionLevel = 0;
  RowFilter m_RowFilter = RowFilter::kChosenPerRow;
};
