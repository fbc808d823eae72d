/*
 * Builds the texts the open dialog's preview shows. ImagePreviewText decodes a picture through the
 * image library and reports its pixel size, colour count and file size. TextPreview reads the
 * start of a file and turns it into UTF-16. Both return nullopt when the file can't be decoded or
 * opened, and the dialog then clears its preview.
 */
#include "ui/open_dialog/file_preview.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "ui/ui_language.h"
#include "image/bitmap/planybmp.h"
#include "image/decode/planydec.h"
#include "platform/win.h"

std::optional<std::string> ImagePreviewText(const std::string& path) {
  PLAnyBmp picture;
  PLAnyPicDecoder decoder;
  if (!decoder.MakeBmpFromFile(path.c_str(), &picture, 0)) return std::nullopt;
  char line[128];
  std::string text;
  std::snprintf(line, sizeof line, " %d x %d pixel\n", picture.GetWidth(), picture.GetHeight());
  text += line;
  const int bits = picture.GetBitsPerPixel();
  if (bits > 0) {
    // The colour count is 2 to the power of the depth, with the shift capped at 48 so it stays
    // inside 64 bits; 24 bits prints "16777216 colors(24 bit)".
    std::snprintf(line, sizeof line, " %.0f colors(%d bit)\n", static_cast<double>(1ULL << std::min(bits, 48)), bits);
    text += line;
  }
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  // When the size can't be read, the line still appears with 0.00 kb.
  std::snprintf(line, sizeof line, " File size: %.2f kb", ec ? 0.0 : static_cast<double>(size) / 1024.0);
  return text + line;
}

std::optional<std::u16string> TextPreview(const std::string& path, size_t limit) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<unsigned char> bytes;
  // Twice the limit plus two bytes holds `limit` UTF-16 units after a two-byte mark; the default
  // 16384 reads up to 32770 bytes.
  bytes.resize(limit * 2 + 2);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<size_t>(in.gcount()));
  std::u16string text;
  if (bytes.size() >= 2 && (bytes[0] == 0xFF && bytes[1] == 0xFE)) {
    // The i + 1 test drops an odd last byte that can't form a whole unit.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) text += static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8);
  } else if (bytes.size() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) text += static_cast<char16_t>(bytes[i] << 8 | bytes[i + 1]);
  } else {
    // The first call only measures how many units the conversion yields, and the second fills the
    // string sized from it.
    const int n = ::MultiByteToWideChar(static_cast<UINT>(UiCodePage()), 0, reinterpret_cast<LPCSTR>(bytes.data()),
                                        static_cast<int>(bytes.size()), nullptr, 0);
    text.resize(static_cast<size_t>(std::max(n, 0)));
    if (n > 0)
      ::MultiByteToWideChar(static_cast<UINT>(UiCodePage()), 0, reinterpret_cast<LPCSTR>(bytes.data()),
                            static_cast<int>(bytes.size()), reinterpret_cast<LPWSTR>(text.data()), n);
  }
  // A narrow code page can give one unit per byte, up to twice the limit plus two, so the result
  // is cut back here.
  if (text.size() > limit) text.resize(limit);
  return text;
}
