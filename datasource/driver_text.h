// Character data as the database layer holds it: the statement reads text
// from the driver in UTF-16 and keeps it in UTF-8, whatever the locale or
// the driver's own character set, while the program's text is in Windows
// code pages. Values stay in UTF-8 inside the database layer (keys go back
// into queries as read); they are converted once where they leave it, for a
// field or for the screen.
#pragma once

#include "foundation/string/astring.h"

// The database text in the code page (a negative one: the process's ANSI
// code page). Characters the code page lacks become its default character;
// bytes that are not UTF-8 are kept as they stand.
AString DriverTextInCodePage(const AString& text, int codePage);
