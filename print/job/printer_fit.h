// How a layout's labels meet the printer's paper: the paper of the label's
// own size where the printer's queue lists one and the user chose none, and
// the check, before anything prints, that the labels fit the part of the
// paper the printer can print on.
#pragma once

#include <optional>
#include <string>

#include "fields/services/label_setup.h"
#include "foundation/string/astring.h"
#include "platform/spool/devmode.h"

// The settings to make the printer's device context with: `chosen` (may be
// null) as it is when it names a paper; otherwise, when the printer lists a
// paper of the labels' size (within a millimetre), `chosen` with that paper.
// Nothing when `chosen` stays as it is.
std::optional<DEVMODEA> LabelSizedSettings(const std::string& printer, const DEVMODEA* chosen, const CLabelSetup& setup);

// The printer's unprintable left and top edges, thousandths of an inch: the
// page's origin is there, so the label positions move by them.
POINT UnprintableEdgeMils(HDC dc, int dpiX, int dpiY);

// The message for labels that reach past the printable area of the page of
// `dc` (a printer's device context at dpiX x dpiY), naming the printer, the
// label's size, the printable area and what to change; empty when they fit.
AString LabelFitProblem(HDC dc, int dpiX, int dpiY, const CLabelSetup& setup);
