// Pictures on printed labels: the file and box a picture field or rich-text
// field has on one label of a run. The drawing itself is the design view's
// (the field's picture scaled and turned into its box).
#pragma once

#include "fields/model/field_kinds.h"
#include "fields/services/label_setup.h"
#include "foundation/string/astring.h"

// A value read for the label (a database column, a prompt answer) names the
// picture's or rich text's file; a relative name is taken in the field's
// folder. The copy's cached picture is dropped so that the new file is read.
void SetLabelPictureFile(CField& copy, const AString& value);

// The box a picture covers on a label. A fixed picture keeps the box it was
// given in the designer. A picture that changes per label (database or
// prompt) keeps its own size at the setup's resolution in "original size"
// mode, and its own proportions fitted into the box in "keep aspect" mode.
SIZE PrintedPictureSize(const CImageField& field, const CLabelSetup& setup);
