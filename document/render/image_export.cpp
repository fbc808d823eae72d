/*
 * Writes bitmaps as picture files, picking the encoder by format code, and turns a bitmap into a
 * Windows bitmap by writing a temporary BMP and decoding it again. Encoder exceptions are caught
 * and any partial output file is removed, so callers see only 1 or 0.
 */
#include "document/render/image_export.h"

#include <cstdio>

#include "document/layout_shell.h"
#include "document/render/image_formats.h"
#include "document/render/pcx_writer.h"
#include "foundation/util/file_names.h"
#include "image/bitmap/pltextexception.h"
#include "image/decode/planydec.h"
#include "image/encode/plbmpencoder.h"
#include "image/encode/plpngencoder.h"
#include "image/encode/pltiffencoder.h"
#include "platform/win.h"

namespace {

// Writes PCX through a C file, treating a non-positive byte count or a failed close as failure and
// deleting the partial file.
int WritePcx(const char* path, PLBmp& bitmap) {
  std::FILE* file = std::fopen(path, "w+b");
  if (!file) return 0;
  const long written = WritePcxFile(file, bitmap);
  const bool closed = std::fclose(file) == 0;
  if (written <= 0 || !closed) {
    std::remove(path);
    return 0;
  }
  return 1;
}

}  // namespace

void SetLabelPngOptions(PLPNGEncoder& encoder) {
  encoder.SetCompressionLevel(kLabelPngCompression);
  encoder.SetRowFilter(PLPNGEncoder::RowFilter::kUp);
}

int SaveBitmapAsImageFile(const char* path, PLBmp& bitmap, int code) {
  if (!path) return 0;
  // Any encoder exception removes whatever was written and yields 0.
  try {
    switch (code) {
      case kImageFormatBmp: return PLBmpEncoder().MakeFileFromBmp(path, &bitmap);
      case kImageFormatPng: {
        PLPNGEncoder png;
        SetLabelPngOptions(png);
        return png.MakeFileFromBmp(path, &bitmap);
      }
      case kImageFormatPcx: return WritePcx(path, bitmap);
      case kImageFormatTiff: return PLTIFFEncoder().MakeFileFromBmp(path, &bitmap);
      default: return 0;
    }
  } catch (const PLTextException&) {
    std::remove(path);
    return 0;
  }
}

AString TempImageFolder() { return LayoutShell()->WorkFolder(); }

std::unique_ptr<PLWinBmp> ConvertToWinBmpViaTempFile(PLBmp& bitmap) {
  // A six-digit numbered name in the work folder; an empty name means none could be made.
  const AString path = MakeNumberedFileName("tmpimg", TempImageFolder().GetData(), "bmp", 6);
  if (path.IsEmpty()) return nullptr;
  auto result = std::make_unique<PLWinBmp>();
  int ok = SaveBitmapAsImageFile(path.GetData(), bitmap, kImageFormatBmp);
  if (ok) {
    try {
      PLAnyPicDecoder decoder;
      ok = decoder.MakeBmpFromFile(path.GetData(), result.get());
    } catch (const PLTextException&) {
      ok = 0;
    }
  }
  // The temporary file is deleted whether or not decoding succeeded.
  ForceDeleteFile(path.GetData());
  if (!ok) return nullptr;
  return result;
}
