// Character data as the drivers give it. Both drivers deliver text in UTF-8
// (SQLite keeps its text in UTF-8; PostgreSQL's Unicode driver has the
// server send UTF-8), while the program's text is in Windows code pages.
// Values keep the driver's bytes inside the database layer (keys go back
// into queries as read); they are converted once where they leave it, for a
// field or for the screen.
#pragma once

#include "foundation/string/astring.h"

// The driver's text in the code page (a negative one: the process's ANSI
// code page). Characters the code page lacks become its default character;
// bytes that are not UTF-8 are kept as they stand.
AString DriverTextInCodePage(const AString& text, int codePage);
