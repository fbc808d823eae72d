/*
 * Checks and adjusts the data of barcode fields against the valid characters, allowed lengths and
 * check digit that the barcode library reports for each symbology and sub-type.
 * ValidateBarcodeData runs the checks in a fixed order (empty data, typed check digit, character
 * set, length), stops at the first failure and can show a message for it. FitBarcodeData and
 * FitDigits repair data instead of rejecting it, and NormalizeBarcodeData and
 * SetNewBarcodeDefaults set field values. ValidateUpsFields checks the structured parts in table
 * order.
 */
#include "fields/barcode/barcode_checks.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "barcode/kalvo.h"
#include "fields/barcode/structured_parts.h"
#include "fields/barcode/symbology_catalogue.h"
#include "fields/services/label_setup.h"
#include "fields/services/ui_messages.h"

namespace {

using kalvo::Symbology;

// lengths lists the allowed lengths. When range is set, its last entry is the maximum. text is the
// library's description, used in messages.
struct ValidLengths {
  std::vector<int> lengths;
  bool range = false;
  std::string text;
};

ValidLengths LengthsOf(int symbology, int subType) {
  ValidLengths v;
  unsigned short lengths[64] = {};
  int isMaximum = 0;
  char text[512] = {};
  const int n = GetBCodeValidLens(symbology, subType, lengths, &isMaximum, text);
  // The count the library returns is clamped to 0..64 so the loop never reads past the buffer.
  for (int i = 0; i < std::clamp(n, 0, 64); ++i) v.lengths.push_back(lengths[i]);
  v.range = isMaximum != 0;
  // A terminator is forced so that the copy into std::string stops inside the buffer.
  text[sizeof text - 1] = 0;
  v.text = text;
  return v;
}

std::string ValidChars(int symbology, int subType) {
  std::vector<char> chars(1100, 0);
  GetBCodeValidStr(symbology, subType, chars.data(), 1);
  // Terminated at index 1024, so the string stops there even if the library filled more.
  chars[1024] = 0;
  return chars.data();
}

bool AlwaysValid(int symbology) {
  return kalvo::IsOneOf(symbology, {Symbology::UccEan128Ais, Symbology::MaxiCode, Symbology::DataMatrix,
                                    Symbology::QrCode});
}

// The library tests these symbologies' data by length alone (or not at
// all): any character is theirs to encode.
bool TakesAnyCharacter(int symbology) {
  return AlwaysValid(symbology) || kalvo::IsOneOf(symbology, {Symbology::Pdf417, Symbology::MicroPdf417});
}

}  // namespace

// Returns the first disallowed character as an unsigned value, or 0 when every character passes,
// so 0 means valid.
int IsDataCharsetValid(const CBarcodeField& f) {
  if (TakesAnyCharacter(f.symbology)) return 0;
  const std::string data(f.data.GetData(), static_cast<size_t>(f.data.GetLength()));
  if (f.symbology == kalvo::CodeOf(Symbology::Code39FullAscii)) {
    for (size_t i = 1; i < data.size(); ++i)
      if (static_cast<unsigned char>(data[i]) >= 0x80) return static_cast<unsigned char>(data[i]);
    return 0;
  }
  const std::string valid = ValidChars(f.symbology, f.subType);
  for (size_t i = 0; i < data.size(); ++i) {
    const char c = data[i];
    // An empty list of valid characters from the library accepts every character.
    if (!valid.empty() && valid.find(c) == std::string::npos) return static_cast<unsigned char>(c);
    const bool inner = i > 0 && i + 1 < data.size();
    // The Codabar letters A to D, in either case, are rejected only inside the data. 'A123B'
    // passes this test, while '1A23' fails it at 'A'.
    if (f.symbology == kalvo::CodeOf(Symbology::Codabar) && inner && std::strchr("ABCDabcd", c) && c != 0)
      return static_cast<unsigned char>(c);
  }
  return 0;
}

int IsDataLengthValid(const CBarcodeField& f) {
  const int n = f.data.GetLength();
  if (f.symbology == kalvo::CodeOf(Symbology::Pdf417)) return n >= 1 && n <= 929;
  if (f.symbology == kalvo::CodeOf(Symbology::MicroPdf417)) return n >= 1 && n <= 366;
  const ValidLengths v = LengthsOf(f.symbology, f.subType);
  // When the library gives no lengths, any length passes.
  if (v.lengths.empty()) return 1;
  // A range accepts lengths from 1 up to the last entry. With a maximum of 48, lengths 0 and 49
  // fail.
  if (v.range) return n >= 1 && n <= v.lengths.back();
  return std::find(v.lengths.begin(), v.lengths.end(), n) != v.lengths.end();
}

GivenCheckDigit FindGivenCheckDigit(const CBarcodeField& f) {
  GivenCheckDigit g;
  if (!kalvo::IsOneOf(f.symbology, {Symbology::Ean8, Symbology::Ean13, Symbology::UpcA, Symbology::UpcE})) return g;
  const ValidLengths v = LengthsOf(f.symbology, f.subType);
  const int n = f.data.GetLength();
  // Applies only to a single fixed length, with the data exactly one digit longer. For example, a
  // fixed length of 12 needs 13 digits, and the extra digit is taken as the typed check digit.
  if (v.lengths.size() != 1 || v.range || n != v.lengths.front() + 1) return g;
  for (int i = 0; i < n; ++i)
    if (f.data.GetData()[i] < '0' || f.data.GetData()[i] > '9') return g;
  const int addOn = IsPlus2(f.symbology, f.subType) ? 2 : IsPlus5(f.symbology, f.subType) ? 5 : 0;
  // The typed digit sits just before any 2- or 5-digit add-on. With n = 15 and a 2-digit add-on,
  // at = 12, and digits joins the first 12 characters with the last 2.
  const int at = n - addOn - 1;
  g.typed = f.data.GetData()[at];
  g.digits = f.data.Left(at) + f.data.Mid(at + 1);
  // The library sets the add-on aside by the sub-type itself.
  char check[32] = {};
  GetChkdgtCd(f.symbology, f.subType, check, g.digits);
  g.wanted = check[0];
  // given is false when the library computes no check digit, and the data then falls through to
  // the other checks.
  g.given = g.wanted != 0;
  return g;
}

AString EncoderData(const CBarcodeField& f) {
  const GivenCheckDigit g = FindGivenCheckDigit(f);
  // The typed check digit is stripped only when Right() holds. Otherwise the encoder gets the data
  // unchanged.
  return g.Right() ? g.digits : f.data;
}

int ValidateBarcodeData(HWND owner, const CBarcodeField& f, int showMessages) {
  // These symbologies pass without any check, even on empty data.
  if (AlwaysValid(f.symbology)) return 1;
  if (f.data.IsEmpty()) {
    if (showMessages) UiMessageBox(owner, kMsgDataEmpty, 0, {"Data"});
    return 0;
  }
  if (const GivenCheckDigit g = FindGivenCheckDigit(f); g.given) {
    if (g.Right()) return 1;
    if (showMessages)
      UiMessageBox(owner, kMsgWrongCheckDigit, 0,
                   {f.data.GetData(), SymbologyDisplayName(f.symbology), std::string(1, g.wanted)});
    return 0;
  }
  if (const int bad = IsDataCharsetValid(f)) {
    if (showMessages) UiMessageBox(owner, kMsgInvalidCharacter, 0, {std::string(1, static_cast<char>(bad))});
    return 0;
  }
  if (!IsDataLengthValid(f)) {
    if (showMessages)
      UiMessageBox(owner, kMsgInvalidLength, 0,
                   {std::to_string(f.data.GetLength()), LengthsOf(f.symbology, f.subType).text});
    return 0;
  }
  return 1;
}

int GetBarcodeMaxDataLength(const CBarcodeField& f) {
  const bool micro = f.symbology == kalvo::CodeOf(Symbology::MicroPdf417);
  // MicroPDF417 asks the library for lengths by its mode rather than its sub-type, and allows two
  // thirds of the last length: 150 gives 100.
  const ValidLengths v = LengthsOf(f.symbology, micro ? f.microPdfMode : f.subType);
  if (v.lengths.empty()) return -1;
  if (micro) return v.lengths.back() * 2 / 3;
  // -1 stands for no single maximum being given.
  if (Is2DBCode(f.symbology, f.subType)) return -1;
  if (f.symbology == kalvo::CodeOf(Symbology::Postnet)) return 11;
  return v.lengths.back();
}

int FitBarcodeData(CBarcodeField& f) {
  AString data = f.data;
  const std::string valid = TakesAnyCharacter(f.symbology) ? std::string() : ValidChars(f.symbology, f.subType);
  // Characters outside the valid set are replaced with '0'.
  if (!valid.empty())
    for (int i = 0; i < data.GetLength(); ++i)
      if (valid.find(data.GetData()[i]) == std::string::npos) data.SetAt(i, '0');
  int change = 0;
  const ValidLengths v = LengthsOf(f.symbology, f.subType);
  // Only a list of fixed lengths is fitted. A range, or no list at all, leaves the length alone.
  if (!v.lengths.empty() && !v.range) {
    const int n = data.GetLength();
    const bool listed = std::find(v.lengths.begin(), v.lengths.end(), n) != v.lengths.end();
    const auto above = std::find_if(v.lengths.begin(), v.lengths.end(), [n](int l) { return l > n; });
    // Data that is too short gets leading zeros up to the next listed length. Data that is too
    // long for every length is cut from the right. With lengths {7, 12}, 9 characters get 3 zeros
    // and return 3, while 14 characters are cut to 12 and return -2.
    if (!listed && above != v.lengths.end()) {
      change = *above - n;
      data = AString('0', change) + data;
    } else if (n > v.lengths.back()) {
      change = v.lengths.back() - n;
      data = data.Left(v.lengths.back());
    }
  }
  // The return value is positive for zeros added, negative for characters removed and 0 for no
  // change in length.
  f.data = data;
  return change;
}

int NormalizeBarcodeData(CBarcodeField& f) {
  if (f.data.IsEmpty()) return 0;
  const int s = f.symbology;
  // Symbologies 1 and 3, and 4 with sub-type 1, are upper-cased. 4 with sub-type 3 gets a leading
  // zero to reach an even length, so '123' becomes '0123'.
  if (s == 1 || s == 3 || (s == 4 && f.subType == 1)) f.data.MakeUpper();
  if (s == 4 && f.subType == 3 && f.data.GetLength() % 2 != 0) f.data.Insert(0, '0');
  return 1;
}

void SetNewBarcodeDefaults(CBarcodeField& f, const CLabelSetup& setup) {
  // One dot of narrow bar per 100 dpi, with a minimum of 1: 203 dpi gives 2 and 96 gives 1.
  f.narrowBar = static_cast<int16_t>(std::max(1, setup.dpiX / 100));
  f.showHr = 1;
  if (setup.driverFlag) {
    f.designerDrawsText = 1;
    f.hrFontSet = 1;
    f.hrSeparate = 0;
    f.hrFontFace = "Arial";
    // Copies "Arial" with its terminator, well within the face-name buffer.
    std::strncpy(f.hrLogFont.lfFaceName, "Arial", LF_FACESIZE - 1);
    f.hrLogFont.lfHeight = 9;
    f.hrLogFont.lfWidth = 0;
  }
}

int TestBarcodeHrForPrinter(const CBarcodeField& f) {
  // A nonzero hrSeparate always returns 0.
  if (f.hrSeparate != 0) return 0;
  const int s = f.symbology;
  if (Is39Group(s) || IsI25Group(s)) return f.designerDrawsText && f.subType == 1;
  if (IsUPCEANGroup(s)) return f.designerDrawsText ? 1 : 0;
  if (IsCD128Group(s, f.subType)) {
    // Of the 128 group, codes 4, 7, 19 and 9 return 1 only for 4 with sub-type 4. The rest of the
    // group always returns 1.
    if (s == 4 || s == 7 || s == 19 || s == 9) return s == 4 && f.subType == 4;
    return 1;
  }
  // Outside these groups, only symbology 0 returns 1.
  return s == 0;
}

int IsDateFormatValidForSymbology(int symbology, int subType, const char* format) {
  const std::string fmt = format ? format : "";
  // Formats that contain "mmm", "www" or "12" are counted as named and are rejected by the
  // stricter symbologies below.
  const bool named = fmt.find("mmm") != std::string::npos || fmt.find("www") != std::string::npos ||
                     fmt.find("12") != std::string::npos;
  auto hasAny = [&](const char* set) { return fmt.find_first_of(set) != std::string::npos; };
  // These symbologies reject named formats and any slash, colon, dash, comma, dot, semicolon or
  // space.
  if (IsUPCEANGroup(symbology) || IsI25Group(symbology) || (symbology == 4 && subType == 3) ||
      kalvo::IsOneOf(symbology, {Symbology::Plessey, Symbology::UpcShipping, Symbology::Postnet, Symbology::Msi}))
    return !named && !hasAny("/:-,.; ");
  // 1 and 3 reject only colon, comma and semicolon. 0 rejects named formats, comma, semicolon and
  // space. All other symbologies accept any format.
  if (symbology == 1 || symbology == 3) return !hasAny(":,;");
  if (symbology == 0) return !named && !hasAny(",; ");
  return 1;
}

int ValidateUpsFields(HWND owner, const CBarcodeField& f, int* failedIndex, int useBackup) {
  for (size_t i = 0; i < kUpsParts.size(); ++i) {
    const uint8_t source = useBackup ? f.upsSourceBackup[i] : f.upsSource[i];
    // Parts with a nonzero source are not checked. useBackup selects which source array decides
    // this.
    if (source != 0) continue;
    const PartRule& part = kUpsParts[i];
    const AString& text = f.upsField[i];
    const int n = text.GetLength();
    bool ok = true;
    std::vector<std::string> args{part.name};
    UINT message = 0;
    if (i == 0) {
      // Mode 2 needs at least 9 leading digits with no digit straight after them, so '123456789'
      // and '123456789-1234' pass. Mode 3 needs exactly 6 characters, and other modes pass part 0.
      if (f.maxiMode == 2) {
        ok = n >= 9;
        for (int k = 0; ok && k < 9; ++k) ok = text.GetData()[k] >= '0' && text.GetData()[k] <= '9';
        ok = ok && (n == 9 || text.GetData()[9] < '0' || text.GetData()[9] > '9');
      } else if (f.maxiMode == 3) {
        ok = n == 6;
      }
      message = kMsgPostalCodeLength;
      args.push_back(f.maxiMode == 2 ? "9" : "6");
    } else if (i == 9) {
      // Part 9 must be the single character Y or N.
      ok = n == 1 && (text.GetData()[0] == 'Y' || text.GetData()[0] == 'N');
      message = kMsgAddressValidation;
    } else if (part.minimum == part.maximum) {
      ok = n == part.minimum;
      message = kMsgPartLength;
      args.push_back(std::to_string(part.minimum));
    } else {
      ok = n >= part.minimum && n <= part.maximum;
      message = kMsgPartLengthRange;
      args.push_back(std::to_string(part.minimum));
      args.push_back(std::to_string(part.maximum));
    }
    // Stops at the first failing part, shows its message and reports the part's index.
    if (!ok) {
      UiMessageBox(owner, message, 0, args);
      if (failedIndex) *failedIndex = static_cast<int>(i);
      return 0;
    }
  }
  return 1;
}

// mode 0 keeps every character, 1 turns non-digits into '0' and any other nonzero mode into 'X'.
// The string is then padded left with zeros to padTo and cut to cutTo when cutTo is not negative.
// With mode 1, padTo 5 and cutTo 4, 'a1' becomes '01', then '00001', then '0000'.
void FitDigits(AString& s, int mode, int padTo, int cutTo) {
  if (mode)
    for (int i = 0; i < s.GetLength(); ++i)
      if (s.GetData()[i] < '0' || s.GetData()[i] > '9') s.SetAt(i, mode == 1 ? '0' : 'X');
  if (s.GetLength() < padTo) s = AString('0', padTo - s.GetLength()) + s;
  if (cutTo >= 0 && s.GetLength() > cutTo) s = s.Left(cutTo);
}
