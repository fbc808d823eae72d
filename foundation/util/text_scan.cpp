/*
 * Text helpers for reading files and scanning strings: a fgets loop that returns the first line
 * with text, moved to the start of the buffer; an atol of a bounded prefix; case-blind lookups in
 * a list and near a position; and a length-prefixed string record read or written through the
 * file-record helpers. Each function stands alone and keeps no state between calls.
 */
#include "foundation/util/text_scan.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

#include "foundation/string/file_records.h"

FOUNDATION_BEGIN

namespace {

// The set of characters trimmed from both ends of a line, used by strspn and strchr.
constexpr const char* kLineBlanks = "\r\n \t";

}  // namespace

int ReadTrimmedLine(char* buffer, int size, FILE* file) {
  if (!buffer || size <= 0) return 0;
  buffer[0] = '\0';
  if (!file) return 0;
  int lines = 0;
  // A line longer than size - 1 bytes arrives in pieces, and each piece counts as one line.
  while (std::fgets(buffer, size, file)) {
    ++lines;
    const size_t length = std::strlen(buffer);
    size_t first = std::strspn(buffer, kLineBlanks);
    size_t end = length;
    while (end > first && std::strchr(kLineBlanks, buffer[end - 1])) --end;
    if (end > first) {
      std::memmove(buffer, buffer + first, end - first);
      buffer[end - first] = '\0';
      return lines;
    }
  }
  // At end of file or on a read error the buffer may still hold the last blank line, so it is
  // cleared.
  buffer[0] = '\0';
  return lines;
}

int ParsePrefixLong(const char* text, int length) {
  if (!text || length <= 0) return 0;
  // A copy of the prefix: the caller's text is left as it was.
  const std::string prefix(text, strnlen(text, static_cast<size_t>(length)));
  // The copy stops at a zero within length, and atol reads a sign and digits from it, so "42ab"
  // with length 3 gives 42.
  return static_cast<int>(std::atol(prefix.c_str()));
}

int FindStringNoCase(const AArray<AString>& list, const AString& text) {
  for (int i = 0; i < list.GetSize(); ++i) {
    // Whole zero-ended strings are compared, so an element that only begins with the text does not
    // match.
    if (strcasecmp(list[i].GetData(), text.GetData()) == 0) return i;
  }
  return -1;
}

int SerializeString(AString& text, FILE* file, bool reading) {
  if (!reading) {
    const int32_t n = text.GetLength();
    // Returns the length written, or -1 when there is no file or either write fails.
    if (!file || !WriteInt32(file, n) || !WriteBytes(file, text.GetData(), static_cast<size_t>(n))) return -1;
    return n;
  }
  int32_t n = 0;
  AString read;
  // A length the file cannot hold is refused before anything is allocated.
  if (!file || !ReadInt32(file, &n) || n < 0 || !ReadTextRecord(file, n, 0, read)) {
    text.Empty();
    return -1;
  }
  // The text is either the whole record or, after a failure, empty; it is never left half read.
  text = read;
  return n;
}

int IsControlPunct(int c) { return c >= 0x21 && c <= 0x28 ? 1 : 0; }

int FindNoCaseNear(const AString& text, int& position, const AString& needle) {
  const int n = needle.GetLength();
  const int at = std::max(position, 0);
  // For text "abcdef", needle "cd" and position 4, starts 2 to 4 are tried and the match at 2 is
  // stored; a needle longer than the text makes last negative, so no start is tried.
  const int last = std::min(text.GetLength() - n, at);
  for (int start = std::max(0, at - n); start <= last; ++start) {
    if (strncasecmp(text.GetData() + start, needle.GetData(), static_cast<size_t>(n)) == 0) {
      position = start;
      return 1;
    }
  }
  return 0;
}

FOUNDATION_END
