// Turning a paragraph or rich-text field into an image field of its picture:
// the "File Name" prompt proposes the first free "<name>_Cvt<9 digits>.bmp"
// of the image folder, and the picture is written where the user says.
#pragma once

#include <memory>

#include "fields/model/field_kinds.h"
#include "fields/services/label_setup.h"
#include "platform/framework.h"

// The new image field, or null when the user cancels the prompt (ask set),
// the field is of no kind that converts, or the picture cannot be written.
// Without ask the proposed name is taken as it stands.
std::unique_ptr<CImageField> ConvertFieldToImageAsking(CWnd* parent, const CLabelSetup& setup, CField& field, bool ask);
