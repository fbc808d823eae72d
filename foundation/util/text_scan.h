// Small text helpers of the print run and its files: the next line with text
// in a file, a number read from the front of a text, case-blind searches in a
// list and near a place in a text, and a length-prefixed string record.
#pragma once

#include <cstdio>

#include "foundation/build.h"
#include "foundation/containers/aarray.h"
#include "foundation/string/astring.h"

FOUNDATION_BEGIN

// Reads lines (at most size bytes each) until one has text once carriage
// returns, line feeds, blanks and tabs are trimmed from both ends; that text
// is left at the start of the buffer. Returns the lines read, the found one
// included; at the end of the file the buffer holds no text.
int ReadTrimmedLine(char* buffer, int size, FILE* file);

// The decimal value (as atol) of the text's first `length` characters.
int ParsePrefixLong(const char* text, int length);

// The index of the first element equal to the text without regard to case;
// -1 when none is.
int FindStringNoCase(const AArray<AString>& list, const AString& text);

// The string's raw record: a 32-bit little-endian length and that many
// bytes. Reading a negative length, or a length the file does not hold,
// empties the text and returns -1; otherwise the length is returned.
int SerializeString(AString& text, FILE* file, bool reading);

// 1 for '!' to '(' (0x21 to 0x28), else 0.
int IsControlPunct(int c);

// Searches the needle without regard to case at the starts from
// position - needle length up to position (never before 0 or past the last
// start that fits); the first match's start goes into position and 1 is
// returned, else 0. A negative position counts as 0.
int FindNoCaseNear(const AString& text, int& position, const AString& needle);

FOUNDATION_END
