/*
 * Turns picture fields and barcodes into bitmaps for a print job. PreparePicture reads and adjusts
 * a field's picture, resizes a per-label field in place, and rotates and scales it into a frame of
 * whole 32-dot words. RenderImageFieldForJob dithers that frame to one bit per pixel, and
 * SetMonoPalette fixes its palette and row order. RenderImageFieldBitmap takes this one-bit route
 * only for printer output without the driver flag and otherwise keeps 32 bits. Callers must expect
 * field.width and field.height to change.
 */
#include "print/job/job_render.h"

#include <algorithm>
#include <memory>

#include "document/render/image_export.h"
#include "fields/barcode/barcode_render.h"
#include "fields/model/field_picture.h"
#include "foundation/util/file_names.h"
#include "image/bitmap/planybmp.h"
#include "image/decode/planydec.h"
#include "image/filter/agcnvtdither.h"
#include "image/filter/plfiltercontrast.h"
#include "image/filter/plfilterflip.h"
#include "image/filter/plfilterlightness.h"
#include "image/filter/plfilterrotate.h"
#include "image/filter/plfiltervideoinvert.h"
#include "print/job/job_pictures.h"

namespace {

constexpr int16_t kSourcePrompt = 2, kSourceDatabase = 8;
constexpr uint8_t kColourBlackWhite = 1, kColourGrey = 2;

// Worked case: 1500 mils at 203 dpi gives 1500*203/1000 = 304 dots, truncated.
int Dots(long long mils, int dpi) { return static_cast<int>(mils * dpi / 1000); }

// Palette 0 white, 1 black: the bits of a picture whose 0 was black are
// inverted; with `flip` its rows are put in the opposite order too.
void SetMonoPalette(PLBmp& bmp, bool flip) {
  PLBmpLock lock(bmp, true, true);
  // A palette whose entry 0 has red 0 is taken as black-first; its bits are inverted so the
  // rewritten palette shows the same image.
  const bool blackFirst = bmp.GetPalette() && bmp.GetPalette()[0].r == 0;
  const size_t line = PLBmp::PackedLineBytes(bmp.GetWidth(), 1);
  PLBYTE** rows = bmp.GetLineArray();
  if (blackFirst)
    for (int y = 0; y < bmp.GetHeight(); ++y)
      for (size_t i = 0; i < line; ++i) rows[y][i] = static_cast<PLBYTE>(~rows[y][i]);
  // Rows are swapped in pairs from both ends; the middle row of an odd height stays.
  if (flip)
    for (int top = 0, bottom = bmp.GetHeight() - 1; top < bottom; ++top, --bottom)
      std::swap_ranges(rows[top], rows[top] + line, rows[bottom]);
  bmp.SetPaletteEntry(0, 255, 255, 255, 255);
  bmp.SetPaletteEntry(1, 0, 0, 0, 255);
}

// The picture of the field prepared as it prints: read, adjusted, sized
// and turned. Null when the picture cannot be read.
std::unique_ptr<PLBmp> PreparePicture(CImageField& field, const CLabelSetup& setup, bool flip, int lightnessBoost,
                                      bool* oneBit) {
  std::unique_ptr<PLBmp> picture = BuildFieldPicture(field);
  if (!picture) return nullptr;
  *oneBit = picture->GetFileBitsPerPixel() == 1;
  double angle = field.rotation / 1000.0;
  if (!*oneBit) {
    const int lightness = field.picture.lightness + lightnessBoost;
    if (lightness != 0) PLFilterLightness(lightness).ApplyInPlace(picture.get());
    if (field.picture.contrast != 0)
      PLFilterContrast((field.picture.contrast + 100) / 100.0, 125).ApplyInPlace(picture.get());
  } else if (flip) {
    // Printed upside down, the picture turns the other way.
    PLFilterFlip().ApplyInPlace(picture.get());
    angle = -angle;
  }
  MirrorFlipBitmap(*picture, field.picture.mirror);
  if (field.picture.invert) PLFilterVideoInvert().ApplyInPlace(picture.get());
  // A picture that changes per label gives the field its size on the label.
  if (field.dataSourceType == kSourcePrompt || field.dataSourceType == kSourceDatabase) {
    // This overwrites the caller's field size, and the sizing below then uses it.
    const SIZE size = PrintedPictureSize(field, setup);
    field.width = size.cx;
    field.height = size.cy;
  }
  // Rows of whole 32-dot words.
  const int width = (std::max(1, Dots(field.width, setup.dpiX)) + 31) / 32 * 32;
  const int height = std::max(1, Dots(field.height, setup.dpiY));
  // Worked case: 1000 mils at 203 dpi is 203 dots, rounded up to (203+31)/32*32 = 224. A frame
  // that differs from the bitmap, or any rotation, sends it through the rotate filter.
  if (angle != 0 || width != picture->GetWidth() || height != picture->GetHeight()) {
    auto turned = std::make_unique<PLAnyBmp>();
    const PLPoint frame{width, height};
    PLFilterRotate(angle, nullptr, &frame).Apply(picture.get(), turned.get());
    // A rotation that yields no width counts as an unreadable picture.
    if (turned->GetWidth() <= 0) return nullptr;
    picture = std::move(turned);
  }
  return picture;
}

}  // namespace

int RenderImageFieldForJob(CPrintJob&, CImageField& field, PLBmp& out, PLWinBmp* target, const CLabelSetup& setup,
                           bool flip) {
  bool oneBit = false;
  // The lightness boost of 15 applies only on this route; RenderImageFieldBitmap passes 0.
  std::unique_ptr<PLBmp> picture = PreparePicture(field, setup, flip, 15, &oneBit);
  if (!picture) return 0;
  PLAnyBmp mono;
  if (oneBit) {
    // Black and white already: any dither keeps it as it is.
    AgCnvtDither(AG_DITHER_FLOYD_STEINBERG).Convert(picture.get(), &mono);
  } else {
    // A greyscale picture keeps its shades as a halftone pattern.
    const int method = field.picture.pictureOption == kColourBlackWhite ? field.picture.ditherMethod
                       : field.picture.pictureOption == kColourGrey   ? AG_DITHER_ORDERED
                                                                      : AG_DITHER_FLOYD_STEINBERG;
    // A failed dither reports 0 like an unreadable picture.
    if (!AgCnvtDither(method).Convert(picture.get(), &mono)) return 0;
  }
  // One-bit pictures were already flipped in PreparePicture, so flipping them here would undo it.
  SetMonoPalette(mono, flip && !oneBit);
  if (target) target->CreateCopy(mono);
  else out.CreateCopy(mono);
  return 1;
}

int RenderImageFieldBitmap(CPrintJob& job, CImageField& field, PLBmp& out, const CLabelSetup& setup, bool flip) {
  // Only printer output without the driver flag takes the one-bit route; previews, files and
  // driver printing get 32 bits per pixel.
  if (!setup.driverFlag && job.IsPrinterOutput()) return RenderImageFieldForJob(job, field, out, nullptr, setup, flip);
  bool oneBit = false;
  const int rotation = field.rotation;
  std::unique_ptr<PLBmp> picture = PreparePicture(field, setup, flip, 0, &oneBit);
  if (!picture) return 0;
  out.CreateCopy(*picture, 32);
  // The driver prints the turned picture in the box it covers.
  if (rotation != 0 && setup.driverFlag && setup.dpiX > 0 && setup.dpiY > 0) {
    // Worked case: 609 dots at 203 dpi gives 609*1000/203 = 3000 mils.
    field.width = static_cast<int32_t>(static_cast<long long>(out.GetWidth()) * 1000 / setup.dpiX);
    field.height = static_cast<int32_t>(static_cast<long long>(out.GetHeight()) * 1000 / setup.dpiY);
  }
  return 1;
}

int RenderBarcodeFieldForJob(PLBmp& out, CBarcodeField& field, const CLabelSetup& setup, int bpp, bool flip) {
  PLAnyBmp symbol;
  POINT size{0, 0};
  // A failed render or an empty symbol returns 0 before any file is made.
  if (!RenderBarcodeToBitmap(&field, setup.dpiX, setup.dpiX, &size, 0, &symbol, setup.lastPrinter.GetData(),
                             setup.lastPrinterModel.GetData(), setup.driverFlag) ||
      symbol.GetWidth() <= 0)
    return 0;
  const AString path = MakeNumberedFileName("tmpimg", TempImageFolder().GetData(), "bmp", 6);
  if (flip) PLFilterFlip().ApplyInPlace(&symbol);
  int ok = SaveBitmapAsImageFile(path.GetData(), symbol, 100);
  if (ok) {
    // Any exception from decoding is turned into a 0 result.
    try {
      PLAnyPicDecoder decoder;
      ok = decoder.MakeBmpFromFile(path.GetData(), &out, bpp) ? 1 : 0;
    } catch (...) {
      ok = 0;
    }
  }
  // The temporary file is removed whether saving or decoding succeeded or not.
  ForceDeleteFile(path.GetData());
  return ok;
}
