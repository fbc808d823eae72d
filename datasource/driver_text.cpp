/*
 * Converts UTF-8 database text to a Windows code page. Empty text, all-ASCII text, and bytes that
 * MultiByteToWideChar rejects as invalid UTF-8 are returned unchanged. Anything else is decoded to
 * UTF-16, then encoded in the requested code page or in the process's ANSI code page.
 */
#include "datasource/driver_text.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/nls/nls.h"
#include "platform/nls/nls_text.h"

AString DriverTextInCodePage(const AString& value, int codePage) {
  if (value.IsEmpty()) return value;
  const std::string_view text(value.GetData(), static_cast<size_t>(value.GetLength()));
  const auto bytes = static_cast<int>(text.size());
  const bool ascii =
      std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii || MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), bytes, nullptr, 0) <= 0)
    return value;
  const std::string converted =
      nls::FromUtf16(codePage < 0 ? GetACP() : static_cast<UINT>(codePage), nls::ToUtf16(CP_UTF8, text));
  return AString(static_cast<int>(converted.size()), converted.data());
}
