/*
 * Builds a code-page byte image of UTF-16 text by encoding each unit on its own and recording
 * where each unit's bytes begin. Byte offsets and unit indices then convert both ways, by direct
 * lookup one way and by binary search the other. The character steps (start, length, previous,
 * next) are all built from UnitOfByte and ByteOfUnit. DecodeEditText goes the other way, for a
 * whole byte string.
 */
#include "ui/controls/edit_ex_text.h"

#include <algorithm>

#include "platform/nls/nls.h"

namespace {

// Converts one unit at a time. A unit the code page cannot convert (n of 0) becomes "?", so every
// unit gets at least one byte and starts_ rises strictly.
std::string EncodeUnit(char16_t unit, int codePage) {
  char buffer[8];
  const WCHAR wide = unit;
  const int n = WideCharToMultiByte(static_cast<UINT>(codePage), 0, &wide, 1, buffer, sizeof buffer, nullptr, nullptr);
  return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string("?");
}

}  // namespace

EditExText::EditExText(std::u16string_view units, int codePage) : units_(units) {
  starts_.reserve(units.size());
  for (char16_t unit : units) {
    // The start is recorded before the unit's bytes are appended. For example, "A" followed by a
    // double-byte character gives starts_ {0, 1} and a byte length of 3.
    starts_.push_back(static_cast<int>(bytes_.size()));
    bytes_ += EncodeUnit(unit, codePage);
  }
}

int EditExText::ByteOfUnit(int unit) const {
  if (unit < 0) return 0;
  // Any unit at or past the count maps to the byte length, so the last character's end is always
  // well defined.
  if (unit >= UnitCount()) return ByteLength();
  return starts_[static_cast<size_t>(unit)];
}

int EditExText::UnitOfByte(int byte) const {
  // The end check comes first, so in empty text every byte maps to unit 0, which is also the
  // count.
  if (byte >= ByteLength()) return UnitCount();
  if (byte <= 0) return 0;
  // upper_bound finds the first start after `byte`, and the unit before it holds that byte. With
  // starts {0, 1}, byte 2 gives position 2, so the unit is 1.
  const auto at = std::upper_bound(starts_.begin(), starts_.end(), byte);
  return static_cast<int>(at - starts_.begin()) - 1;
}

char16_t EditExText::UnitAt(int byte) const {
  const int unit = UnitOfByte(byte);
  return unit < UnitCount() ? units_[static_cast<size_t>(unit)] : u'\0';
}

int EditExText::CharStart(int byte) const { return ByteOfUnit(UnitOfByte(byte)); }

int EditExText::CharLength(int byte) const {
  if (byte < 0 || byte >= ByteLength()) return 0;
  const int unit = UnitOfByte(byte);
  // For the last unit, ByteOfUnit(unit + 1) is the byte length, so that character's length is the
  // length minus its start.
  return ByteOfUnit(unit + 1) - ByteOfUnit(unit);
}

std::string_view EditExText::CharAt(int byte) const {
  const int start = CharStart(byte);
  return std::string_view(bytes_).substr(static_cast<size_t>(start), static_cast<size_t>(CharLength(start)));
}

int EditExText::Previous(int byte) const {
  if (byte <= 0) return 0;
  // Clamping first means a position past the end steps back to the start of the last character.
  return CharStart(std::min(byte, ByteLength()) - 1);
}

int EditExText::Next(int byte) const {
  if (byte >= ByteLength()) return ByteLength();
  const int start = CharStart(byte);
  return start + CharLength(start);
}

std::u16string DecodeEditText(std::string_view bytes, int codePage) {
  if (bytes.empty()) return {};
  if (codePage == 1200) {
    // The bytes are taken as little-endian pairs; an odd trailing byte is dropped by the halving.
    std::u16string out(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < out.size(); ++i)
      out[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                     (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    return out;
  }
  const int length = static_cast<int>(bytes.size());
  // The buffer allows one unit per input byte plus one. A failed conversion returns 0 and leaves
  // an empty result.
  std::u16string out(bytes.size() + 1, u'\0');
  const int n = MultiByteToWideChar(static_cast<UINT>(codePage), 0, bytes.data(), length,
                                    reinterpret_cast<LPWSTR>(out.data()), static_cast<int>(out.size()));
  out.resize(static_cast<size_t>(std::max(n, 0)));
  return out;
}
