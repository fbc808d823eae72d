// The documents a printer receives, written page by page as the pages come:
// CUPS raster (for drivers that take raster: label printers) and PDF (one
// image per page at the device's resolution, a 1-bit stencil where the page
// is black and white, so bars keep their exact dots). Both go to a byte
// sink: a job of a queue or a file.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "platform/gdi/print_document.h"

namespace spool {

using ByteSink = std::function<bool(std::span<const uint8_t>)>;

// CupsRasterOneBit: raster whose every page is 1 bit per pixel, as a
// driver that asks for nothing else takes it (grey dithered to black dots).
enum class DocumentFormat { Pdf, CupsRaster, CupsRasterOneBit };
// The MIME type a queue is sent.
const char* MimeTypeOf(DocumentFormat format);

class PageWriter {
 public:
  virtual ~PageWriter() = default;
  virtual bool AddPage(const gdi::PrintedPage& page) = 0;
  // Ends the document (the PDF's trailer); false when the sink failed.
  virtual bool Finish() = 0;
  virtual const std::string& Error() const = 0;
};

std::unique_ptr<PageWriter> MakePageWriter(DocumentFormat format, ByteSink sink);

}  // namespace spool
