// A path taken apart into folder, name and extension, and a file name given
// the extension it must have. Both separators, '/' and '\\', end a folder.
#pragma once

#include "foundation/build.h"
#include "foundation/string/astring.h"

FOUNDATION_BEGIN

// The folder is what comes before the last separator (empty without one), the
// extension what follows the last '.' after it (empty without one), the name what
// follows the last separator less "." and the extension. Any output may be
// null. Returns 1 for an absolute path (a drive colon in second place, or a
// leading separator), else 2.
int SplitPath(const char* path, AString* folder, AString* name, AString* extension);

// Appends "." and the extension (given in lower case) unless the path already
// ends in it, compared without case. 1 when it appended, else 0.
int EnsureExtension(AString& path, const char* extension);

FOUNDATION_END
