// The bit-block transfers have quick ways for the common cases (rows copied
// as they stand, a symbol combined with the page a row at a time) beside the
// general one, which reads and writes a pixel at a time. The switch makes
// every transfer take the general way, so that the tests can compare what
// the quick ways draw with it dot for dot.
#pragma once

namespace gdi {

bool GeneralBlitOnly();
void SetGeneralBlitOnly(bool general);

}  // namespace gdi
