/*
 * Builds the choice lists (display text plus an int data value) and the per-symbology rules that
 * the barcode pages use to fill their combo boxes and to decide which rows show. Each list
 * function returns a fresh vector, and FillChoices turns it into combo items. The pages select and
 * read back the data value, not the item's position. Dot counts get their unit word from the
 * interface language, and the size and mode lists come from the barcode library's tables.
 */
#include "dialogs/barcode/barcode_lists.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "barcode/kalvo.h"
#include "ui/ui_message_text.h"

namespace {

// Symbology codes offered in the list, in this order; 31 sits before 28, so the order is not
// numeric. A HIBC field is offered only kOfferedHibc.
constexpr std::array kOffered = {0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 18, 19, 20, 21, 22, 24, 26, 27, 31, 28, 29, 33};
static_assert(kOffered.size() == 23);
constexpr std::array kOfferedHibc = {1, 4};

constexpr int kPosnet = 24;
constexpr int kPlessey = 12;
constexpr int kMsi = 26;
constexpr int kPdf417 = 27;
constexpr int kCode49 = 30;
constexpr int kMicroPdf = 31;

// snprintf cuts any text longer than the 64-byte buffer.
std::string Format(const char* format, int a) {
  char text[64];
  std::snprintf(text, sizeof text, format, a);
  return text;
}

std::vector<ListChoice> Numbered(const char* format, int from, int to) {
  std::vector<ListChoice> out;
  for (int n = from; n <= to; ++n) out.push_back({Format(format, n), n});
  return out;
}

// "%d dots" for each count, with its unit in the interface's language (the
// format is looked up once for the whole list).
std::vector<ListChoice> NumberedDots(int from, int to) {
  // The format is looked up once, then each count is put into it as a UI argument.
  const AString format = UiTextFormat("%d dots", false);
  std::vector<ListChoice> out;
  for (int n = from; n <= to; ++n) {
    const UiArg count(n);
    out.push_back({FormatWithArgs(format.GetData(), &count, 1).GetData(), n});
  }
  return out;
}

}  // namespace

std::span<const int> OfferedSymbologies(bool hibc) {
  if (hibc) return kOfferedHibc;
  return kOffered;
}

std::vector<ListChoice> NarrowBarChoices(int symbology, int dpi) {
  if (symbology == kPosnet) {
    // Posnet offers up to dpi × 2.375 / 100 dots, rounded, and at least 1. At 203 dpi, 482.125 /
    // 100 rounds to 5, so the list runs from 1 to 5 dots.
    const int last = std::max(static_cast<int>(std::lround(dpi * 2.375 / 100.0)), 1);
    return NumberedDots(1, last);
  }
  // Other symbologies offer 1 to max(dpi / 10, 18) − 1 dots: 203 dpi gives 1 to 19, and 150 dpi
  // gives 1 to 17.
  return NumberedDots(1, std::max(dpi / 10, 18) - 1);
}

std::vector<ListChoice> RatioChoices(int symbology) {
  // Data values are the ratio × 100, as the labels show: 200 for 2:1, 300 for 3:1 and 250 for 5:2.
  if (symbology == kPlessey) return {{"3:1", 300}};
  if (symbology == kMsi) return {{"2:1", 200}};
  if (symbology == 0 || Is39Group(symbology) || IsI25Group(symbology))
    return {{"2:1", 200}, {"3:1", 300}, {"5:2", 250}};
  return {};
}

// Folds any stored ratio onto a listed value: 300 stays 300, anything else above 200 becomes 250
// (275 becomes 250), and 200 or less becomes 200.
int RatioChoiceFor(int ratio) { return ratio == 300 ? 300 : ratio > 200 ? 250 : 200; }

std::vector<ListChoice> ModuleSizeChoices(int symbology, int moduleSize) {
  if (symbology == kPdf417 || symbology == kMicroPdf) return NumberedDots(1, 64);
  if (symbology == kCode49) return Numbered("%d", 1, 16);
  // A size above 519 stretches the list to size + 100, so the current value is among the choices
  // (700 gives 1 to 800). Otherwise the list runs from 1 to 620.
  const int count = moduleSize > 519 ? moduleSize + 100 : 620;
  return NumberedDots(1, count);
}

std::vector<ListChoice> RowFactorChoices(int symbology) {
  // MicroPDF starts at 2 X, the others at 1 X.
  return Numbered("%d X", symbology == kMicroPdf ? 2 : 1, 22);
}

std::vector<ListChoice> Pdf417LevelChoices() {
  // The "auto" entry carries -1, and levels 0 to 8 follow with their own numbers as data.
  std::vector<ListChoice> out{{"auto", -1}};
  for (const ListChoice& c : Numbered("%d", 0, 8)) out.push_back(c);
  return out;
}

std::vector<ListChoice> Pdf417ColumnChoices() {
  std::vector<ListChoice> out{{"auto", 0}};
  for (const ListChoice& c : Numbered("%d", 1, 30)) out.push_back(c);
  return out;
}

std::vector<ListChoice> DatamatrixSizeChoices() {
  std::vector<ListChoice> out{{"Auto", -1}};
  const int count = GetDatamatrixDimensionsCount();
  for (int i = 0; i < count; ++i) {
    const POINT size = GetDatamatrixNthDimension(i);
    char text[32];
    // The text puts y before x, and the data is the table index, not the size.
    std::snprintf(text, sizeof text, "%d x %d", static_cast<int>(size.y), static_cast<int>(size.x));
    out.push_back({text, i});
  }
  return out;
}

std::vector<ListChoice> MicroPdfModeChoices() {
  std::vector<ListChoice> out;
  for (int index = 0; index < 34; ++index) {
    POINT size{};
    // Each of the 34 indices is labelled with the number GetColRowFromMode returns and the two
    // values it writes into size. The data is the index.
    const int mode = GetColRowFromMode(index, &size, nullptr, 1);
    char text[48];
    std::snprintf(text, sizeof text, "%d     (%d x %d)", mode, static_cast<int>(size.x), static_cast<int>(size.y));
    out.push_back({text, index});
  }
  return out;
}

std::vector<ListChoice> QrLevelChoices() {
  return {{"L   (7%   Recovery)", 0}, {"M   (15%  Recovery)", 1}, {"Q   (25%  Recovery)", 2}, {"H   (30%  Recovery)", 3}};
}

std::vector<ListChoice> MaxiModeChoices() { return {{"2 - UPS (US)", 2}, {"3 - UPS (International)", 3}}; }

// Symbologies without any of these rows get an empty label.
const char* SubtypeLabel(int symbology) {
  if (Is39Group(symbology) || symbology == 10) return "Check Digit";
  if (IsUPCEANGroup_nonSunrise(symbology)) return "Supplemental";
  if (symbology == 20) return "Start with";
  if (symbology == 4) return "Sub-type";
  return "";
}

bool ShowsRatio(int symbology, int subType) {
  // These codes and the UPC/EAN and CD128 groups get no ratio row even when RatioChoices has
  // entries. Any other symbology shows the row exactly when its ratio list is not empty.
  if (symbology == 3 || symbology == kPosnet || symbology == 20) return false;
  if (IsUPCEANGroup(symbology) || IsCD128Group(symbology, subType)) return false;
  return !RatioChoices(symbology).empty();
}

bool AcceptsSpecialCharacters(int symbology, int subType) {
  // Symbology 4 accepts special characters only with sub-type 0 or 1.
  return symbology == 2 || (symbology == 4 && (subType == 0 || subType == 1)) || symbology == 19 || symbology == 7 ||
         symbology == kPdf417;
}

int DefaultNarrowBar(int symbology, int dpi, bool hibc) {
  // At 300 dpi this gives 3 dots, or 4 for UPC/EAN, which is tested before HIBC, or 2 for HIBC. At
  // 100 dpi HIBC gives 0, which is raised to 1.
  int dots = dpi / 100;
  if (IsUPCEANGroup(symbology)) dots = dpi / 100 + 1;
  else if (hibc) dots = dpi / 140;
  return std::max(dots, 1);
}

int LongestValidLength(int symbology, int subTypeOrMode) {
  unsigned short lengths[64] = {};
  int isMaximum = 0;
  char text[1024] = {};
  // Only the count and the lengths array are used. The last length is returned, with the count
  // capped at the array's 64 entries, and a count of zero or less gives 0.
  const int count = GetBCodeValidLens(symbology, subTypeOrMode, lengths, &isMaximum, text);
  if (count <= 0) return 0;
  return lengths[std::min(count, 64) - 1];
}
