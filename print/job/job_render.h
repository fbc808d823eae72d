// Pictures as a printer driven in its own language takes them: a picture
// field or a barcode made into a bitmap of the printer's dots, ready for a
// writer to send (one bit per pixel unless asked otherwise).
#pragma once

#include "fields/model/field_kinds.h"
#include "fields/services/label_setup.h"
#include "image/bitmap/plbmp.h"
#include "image/bitmap/plwinbmp.h"
#include "print/job/print_context.h"

// The field's picture at the setup's resolution: lightness (raised by 15)
// and contrast for pictures of more than one bit, mirrored, flipped and
// inverted as the field says, sized to the field's box (a picture that
// changes per label sizes the field first, as it prints), turned by the
// field's rotation, its rows a multiple of 32 dots wide, and made one bit
// per pixel (palette 0 white, 1 black): copied when it has one bit, drawn
// halftoned in greyscale mode, else dithered. With `flip` the picture is
// upside down, as printers that build labels from the bottom want it.
// Written into `target` when given, else into `out`. 0 when the picture
// file cannot be read.
int RenderImageFieldForJob(CPrintJob& job, CImageField& field, PLBmp& out, PLWinBmp* target, const CLabelSetup& setup,
                           bool flip);
// The picture a job sends: for a system printer's job (or the preview's
// print of a page) as RenderImageFieldForJob; otherwise the same without
// the raised lightness, in 32 bits per pixel, and a turned field printed by
// the driver takes the turned picture's size.
int RenderImageFieldBitmap(CPrintJob& job, CImageField& field, PLBmp& out, const CLabelSetup& setup, bool flip);
// The barcode rendered at the setup's horizontal resolution for the
// setup's printer, passed through a temporary BMP file of the work folder
// (removed again) into `out` at `bpp` bits per pixel; upside down with
// `flip`. 1; 0 when the barcode could not be rendered.
int RenderBarcodeFieldForJob(PLBmp& out, CBarcodeField& field, const CLabelSetup& setup, int bpp, bool flip);
