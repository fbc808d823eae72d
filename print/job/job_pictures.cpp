/*
 * Sets a label copy's picture or rich-text file from a value read for that label, and works out
 * the box a picture field covers when printed. Only fields fed by the database or a prompt have
 * their file's own pixel size read; it is turned into mils at the setup's resolution.
 */
#include "print/job/job_pictures.h"

#include <algorithm>

#include "fields/geometry/units.h"
#include "fields/measure/field_measure.h"
#include "foundation/util/file_names.h"

namespace {

bool ChangesPerLabel(const CField& f) {
  return f.dataSourceType == ToShort(DataSourceType::kDatabase) ||
         f.dataSourceType == ToShort(DataSourceType::kPromptBeforePrint);
}

}  // namespace

void SetLabelPictureFile(CField& copy, const AString& value) {
  AString* file = nullptr;
  CFieldPicture* picture = nullptr;
  if (copy.IsKind(FieldKind::kImage)) {
    file = &static_cast<CImageField&>(copy).fileName;
    picture = &static_cast<CImageField&>(copy).picture;
  } else if (copy.IsKind(FieldKind::kRtf)) {
    file = &static_cast<CRtfField&>(copy).rtfFile;
    picture = &static_cast<CRtfField&>(copy).picture;
  }
  // A field of any other kind is left unchanged.
  if (!file) return;
  *file = value;
  copy.useFolder = !IsAbsolutePath(value.GetData(), value.GetLength());
  picture->FreeBitmaps(1);
}

SIZE PrintedPictureSize(const CImageField& field, const CLabelSetup& setup) {
  const SIZE box{field.width, field.height};
  if (!ChangesPerLabel(field)) return box;
  AString path;
  field.GetFilePath(path);
  const SIZE pixels = GetImageFileSize(path.GetData());
  // An unreadable file or one with no pixels keeps the designer's box.
  if (pixels.cx <= 0 || pixels.cy <= 0) return box;
  const SIZE own{DeviceToMils(pixels.cx, setup.dpiX), DeviceToMils(pixels.cy, setup.dpiY)};
  if (field.pictureMode == kPictureOriginalSize) return own;
  // Worked case: own 2000x1000, box 1000x1000; 2000*1000 >= 1000*1000, so the result is 1000 wide
  // and 1000*1000/2000 = 500 high. The products are taken in long long so that large sizes cannot
  // overflow.
  if (field.pictureMode != kPictureKeepAspect || own.cx <= 0 || own.cy <= 0) return box;
  // The larger of the two ratios decides: the picture fits the box both ways.
  if (static_cast<long long>(own.cx) * box.cy >= static_cast<long long>(own.cy) * box.cx)
    return SIZE{box.cx, static_cast<LONG>(static_cast<long long>(own.cy) * box.cx / own.cx)};
  return SIZE{static_cast<LONG>(static_cast<long long>(own.cx) * box.cy / own.cy), box.cy};
}
