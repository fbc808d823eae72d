// UTF-16 texts of windows and lists as UTF-8, for a test's comparisons and
// its failure messages.
#pragma once

#include <string>

#include "platform/win.h"

namespace testtext {

inline std::string ToUtf8(const std::u16string& text) {
  if (text.empty()) return {};
  const auto units = static_cast<int>(text.size());
  const auto* wide = reinterpret_cast<LPCWSTR>(text.data());
  const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, wide, units, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(bytes > 0 ? bytes : 0), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide, units, out.data(), bytes, nullptr, nullptr);
  return out;
}

}  // namespace testtext
