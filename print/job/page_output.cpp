/*
 * Provides the standard page-output slots and the picture-file naming they use. InstallPageOutput
 * fills a table with these callbacks, and AddWriterSlots lets a printer-language writer's filled
 * slots replace them. For each page, PageStartOutput starts a printer page, or in picture mode
 * makes a memory device context and label-sized bitmap once and whitens it. LabelFrameOutput
 * stores the label's origin in the job, and the field slots read it when they draw. PageEndOutput
 * ends the printer page or saves the bitmap as a picture. Any slot that returns 0 leaves its
 * reason in the job's error.
 */
#include "print/job/page_output.h"

#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>

#include "document/layout_shell.h"
#include "document/render/image_export.h"
#include "document/render/image_formats.h"
#include "document/render/label_metafile.h"
#include "document/render/label_render.h"
#include "fields/barcode/barcode_checks.h"
#include "fields/barcode/symbology_catalogue.h"
#include "fields/draw/field_draw.h"
#include "image/bitmap/pltextexception.h"
#include "image/bitmap/plwinbmp.h"
#include "image/filter/agcnvtdither.h"
#include "image/filter/plfiltergrayscale.h"
#include "print/job/abort_flag.h"
#include "print/job/print_context.h"
#include "print/thread/print_thread.h"
#include "platform/gdi/print_document.h"
#include "platform/user/dialogs/dialogs.h"

namespace {

// DrawField gets this flag only for linear barcodes in picture runs; the two purposes tell it
// whether it draws for a printer or a picture file.
constexpr unsigned kBarcodeOwnPicture = 512;
constexpr int kPurposePrinter = 1, kPurposeImage = 2;

// The product is taken in long long and truncated, e.g. 1234 thousandths at 203 dpi gives 250502 /
// 1000 = 250 dots.
int ToDots(long long mils, int dpi) { return static_cast<int>(mils * dpi / 1000); }

// The picture mode's memory context wins over job.dc; both are null in a printer-language job,
// which Draw and LabelFrameOutput treat as nothing to draw.
HDC PageDc(CPrintJob& job) { return job.pageDc ? job.pageDc.get() : job.dc; }

// These slots have no work in the standard set but must succeed, since a 0 would end the run.
int Returns1(CPrintJob&, FILE*) { return 1; }
int Spare(CPrintJob&) { return 1; }
int LabelEnd(CPrintJob&, FILE*) { return 1; }

int Draw(CPrintJob& job, CField& field, unsigned flags, int purpose) {
  if (!PageDc(job)) return 1;  // a printer-language job: its writer sends the fields
  // Each axis of the label origin uses its own resolution, as the label rectangle does.
  const int x = ToDots(job.labelOrigin.x, job.dpiX), y = ToDots(job.labelOrigin.y, job.dpiY);
  DrawField(PageDc(job), field, *job.setup, 0, x, y, job.dpiX, job.dpiY, flags, purpose, 0);
  return 1;
}

bool FileExists(const char* path) {
  struct stat s;
  return ::stat(path, &s) == 0;
}

// The page bitmap as the picture the format and colour choice ask for.
int WritePicture(CPrintJob& job, const AString& name) {
  // A metafile is made straight from the page context and bitmap, with the label's size and the
  // horizontal resolution.
  if (job.imageFormat == kImageFormatEmf)
    return SaveBitmapAsMetafile(name.GetData(), job.pageDc.get(), nullptr, job.pageBitmap.get(), job.setup->labelWidth,
                                job.setup->labelHeight, job.dpiX);
  try {
    PLWinBmp picture;
    // The bitmap leaves the device context while it is read.
    SelectObject(job.pageDc.get(), job.savedBitmap);
    const bool made = picture.CreateFromHBitmap(job.pageBitmap.get());
    // The bitmap goes back into the context before `made` is checked, so a failed read still
    // leaves the next page drawable.
    SelectObject(job.pageDc.get(), job.pageBitmap.get());
    if (!made) return 0;
    // Black and white is Floyd–Steinberg dithered and a failed dither gives 0; grey goes through
    // the grayscale filter; colour is saved as drawn.
    if (job.imageColours == ImageColours::kBlackWhite) {
      AgCnvtDither dither(AG_DITHER_FLOYD_STEINBERG);
      if (!dither.ApplyInPlace(&picture)) return 0;
    } else if (job.imageColours == ImageColours::kGrey) {
      PLFilterGrayscale().ApplyInPlace(&picture);
    }
    return SaveBitmapAsImageFile(name.GetData(), picture, job.imageFormat);
  } catch (const PLTextException&) {
    // A picture-library exception becomes 0, which PageEndOutput reports as a file that could not
    // be written.
    return 0;
  }
}

// Data the symbology refuses would print without bars: the run stops at the
// label and says why. An empty value prints nothing, as it always has.
bool EncodableOrSaid(CPrintJob& job, const CBarcodeField& field) {
  if (field.data.IsEmpty() || ValidateBarcodeData(nullptr, field, 0)) return true;
  AString text;
  text.Format(LayoutShell()->TranslateUiString("Printing stopped at label %d: the data \"%s\" of the field %s cannot be "
                                               "encoded as %s.").GetData(),
              job.labelsDone + 1, field.data.GetData(), field.name.GetData(), SymbologyDisplayName(field.symbology));
  const GivenCheckDigit check = FindGivenCheckDigit(field);
  // When the data carries a check digit of its own, the message adds the digit the symbology
  // wants.
  if (check.given) {
    AString wanted;
    wanted.Format(LayoutShell()->TranslateUiString(" Its check digit must be %c.").GetData(), check.wanted);
    text += wanted;
  }
  job.error = text;
  return false;
}

}  // namespace

AString ImageFileName(const CPrintJob& job) {
  // The path's picture extension, when it has one, gives way to the
  // format's: "tag.png" numbers as "tag_1.png", and a name typed without
  // one still gets it.
  std::string stem = job.layoutPath.GetData();
  const size_t dot = stem.rfind('.');
  // A dot counts only if no '/' follows it, so "out.v2/tag" keeps its folder name whole.
  if (dot != std::string::npos && stem.find('/', dot) == std::string::npos) {
    const std::string given = stem.substr(dot + 1);
    // Only extensions of known picture formats are removed: "tag.txt" becomes "tag.txt.png".
    for (const ImageFormatExtension& e : kImageFormatExtensions)
      if (e.code != 0 && strcasecmp(given.c_str(), e.text) == 0) stem.resize(dot);
  }
  const AString extension = GetImageFormatExtension(job.imageFormat);
  AString name;
  // With labelsDone at 3 this gives "tag_3.png".
  if (job.severalImages) name.Format("%s_%d.%s", stem.c_str(), job.labelsDone, extension.GetData());
  else name.Format("%s.%s", stem.c_str(), extension.GetData());
  return name;
}

void InstallPageOutput(PageOutputTable& table) {
  // Clearing first leaves the seven slots this set does not fill empty, so the job skips them.
  table = PageOutputTable{};
  table.jobStart = Returns1;
  table.labelInit = Returns1;
  table.jobCommands = Returns1;
  table.pageStart = PageStartOutput;
  table.pageEnd = PageEndOutput;
  table.labelStart = LabelFrameOutput;
  table.labelEnd = LabelEnd;
  table.lineField = FieldOutput;
  table.boxField = FieldOutput;
  table.ellipseField = FieldOutput;
  table.textField = FieldOutput;
  table.linearBarcodeField = BarcodeFieldOutput;
  // FieldOutput checks any barcode kind, so two-D data is validated too.
  table.twoDBarcodeField = FieldOutput;
  table.imageField = FieldOutput;
  table.paragraphField = FieldOutput;
  table.richTextField = RichTextFieldOutput;
  table.spare = Spare;
  table.jobEnd = Returns1;
}

void AddWriterSlots(PageOutputTable& table, const PageOutputTable& writer) {
  // Only a non-null writer slot overwrites, so this must follow InstallPageOutput.
  auto take = [](auto& slot, auto filled) {
    if (filled) slot = filled;
  };
  take(table.jobStart, writer.jobStart);
  take(table.fontDownload, writer.fontDownload);
  take(table.labelInit, writer.labelInit);
  take(table.jobCommands, writer.jobCommands);
  take(table.beforeImages, writer.beforeImages);
  take(table.pageStart, writer.pageStart);
  take(table.pageCommands, writer.pageCommands);
  take(table.pageData, writer.pageData);
  take(table.pageEnd, writer.pageEnd);
  take(table.labelStart, writer.labelStart);
  take(table.labelEnd, writer.labelEnd);
  take(table.imageDownload, writer.imageDownload);
  take(table.imageCheck, writer.imageCheck);
  take(table.counters, writer.counters);
  take(table.lineField, writer.lineField);
  take(table.boxField, writer.boxField);
  take(table.ellipseField, writer.ellipseField);
  take(table.textField, writer.textField);
  take(table.linearBarcodeField, writer.linearBarcodeField);
  take(table.twoDBarcodeField, writer.twoDBarcodeField);
  take(table.imageField, writer.imageField);
  take(table.richTextField, writer.richTextField);
  take(table.paragraphField, writer.paragraphField);
  take(table.spare, writer.spare);
  take(table.jobEnd, writer.jobEnd);
}

int PageStartOutput(CPrintJob& job, int, int, int, FILE*) {
  // A printer driven in its own language has no device context: its pages
  // are the writer's commands.
  if (job.IsPrinterTarget() && !job.dc) return 1;
  if (job.IsPrinterTarget()) {
    // A result of zero or less from StartPage is the failure case.
    if (StartPage(job.dc) <= 0) {
      job.error = "The printer did not start a page.";
      return 0;
    }
    return 1;
  }
  if (job.mode != PrintMode::kImages) return 1;  // the preview brings its own device context
  // The page is a single label, since each picture file holds one.
  const RECT page{0, 0, ToDots(job.setup->labelWidth, job.dpiX), ToDots(job.setup->labelHeight, job.dpiY)};
  if (!job.pageDc) {
    {
      WindowDc screen;
      job.pageDc.reset(CreateCompatibleDC(screen.get()));
      // A label with no width or height leaves the bitmap null and takes the failure path below.
      if (page.right > 0 && page.bottom > 0)
        job.pageBitmap.reset(CreateCompatibleBitmap(screen.get(), page.right, page.bottom));
    }
    if (!job.pageDc || !job.pageBitmap) {
      job.pageDc.reset();
      job.pageBitmap.reset();
      job.error = LayoutShell()->TranslateUiString("Out of Memory!");
      LayoutShell()->UiMessageBox(job.error.GetData(), MB_OK);
      // Besides returning 0, the abort flag stops the rest of the run.
      SetPrintAbort();
      return 0;
    }
    // The original bitmap is kept so WritePicture can swap it in while it reads the page bitmap.
    job.savedBitmap = SelectObject(job.pageDc.get(), job.pageBitmap.get());
  }
  // The context survives between pages, so each page is whitened to clear the previous label.
  FillRect(job.pageDc.get(), &page, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  return 1;
}

int LabelFrameOutput(CPrintJob& job, int, int x, int y, FILE*) {
  // The origin stays in thousandths; Draw converts it for each field of this label.
  job.labelOrigin = POINT{x, y};
  if (!PageDc(job)) return 1;
  RECT label{0, 0, ToDots(job.setup->labelWidth, job.dpiX), ToDots(job.setup->labelHeight, job.dpiY)};
  // Across by the horizontal resolution, down by the vertical.
  OffsetRect(&label, ToDots(x, job.dpiX), ToDots(y, job.dpiY));
  DrawLabelBackground(PageDc(job), *job.setup, label, job.dpiX);
  if (job.IsPreviewDrawing()) {
    // The preview outlines each label with a rounded rectangle whose corner is at least 8 dots.
    const int corner = std::max(8, ToDots(job.setup->cornerSize, job.dpiY));
    SelectScope brush(PageDc(job), GetStockObject(NULL_BRUSH));
    RoundRect(PageDc(job), label.left, label.top, label.right, label.bottom, corner, corner);
  }
  return 1;
}

int PageEndOutput(CPrintJob& job, int, int, FILE*) {
  if (job.IsPrinterTarget() && !job.dc) return 1;
  if (job.IsPrinterTarget()) {
    if (EndPage(job.dc) <= 0) {
      job.error = gdi::LastPrintError().c_str();
      return 0;
    }
    return 1;
  }
  if (job.mode != PrintMode::kImages) return 1;
  const AString name = ImageFileName(job);
  // A run writing one picture overwrites without asking; several-picture runs ask only when a file
  // of that name exists.
  if (job.severalImages && job.overwriteAnswer < 0 && FileExists(name.GetData())) {
    // Asked once a run; the answer holds for the rest of it. The status
    // window steps aside for the question and comes back after "yes".
    CPrintThread* thread = ExistingPrintThread();
    // The status window hides for the question, comes back on yes and is stopped on no.
    if (thread) thread->PostShow(false, 1);
    job.overwriteAnswer = LayoutShell()->UiMessageNumber(20002, MB_YESNO) == IDYES ? 1 : 0;
    if (thread) {
      if (job.overwriteAnswer == 1) thread->PostShow(true, 1);
      else thread->PostStop();
    }
    if (job.overwriteAnswer == 0) return 0;
  }
  if (!WritePicture(job, name)) {
    job.error.Format("%s could not be written.", name.GetData());
    return 0;
  }
  return 1;
}

int FieldOutput(CPrintJob& job, CField& field, int, FILE*) {
  // A refused barcode returns 0 with the reason already in job.error.
  if (field.IsKind(FieldKind::kBarcode) && !EncodableOrSaid(job, static_cast<const CBarcodeField&>(field))) return 0;
  return Draw(job, field, 0, job.mode == PrintMode::kImages ? kPurposeImage : kPurposePrinter);
}

// The rich-text slot has no file parameter, so it forwards with a null one.
int RichTextFieldOutput(CPrintJob& job, CField& field, int) { return FieldOutput(job, field, 0, nullptr); }

int BarcodeFieldOutput(CPrintJob& job, CField& field, int, FILE*) {
  if (!EncodableOrSaid(job, static_cast<const CBarcodeField&>(field))) return 0;
  const bool images = job.mode == PrintMode::kImages;
  // A linear barcode in a picture run is drawn with the extra flag; on a printer it gets no flags.
  return Draw(job, field, images ? kBarcodeOwnPicture : 0, images ? kPurposeImage : kPurposePrinter);
}
