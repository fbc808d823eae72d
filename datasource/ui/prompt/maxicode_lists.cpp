/*
 * Builds, reads and selects the rows of a MaxiCode field's message parts, spread over two chained
 * prompt lists. Parts below kFirstListParts go in the first list; the rest go in the second, at
 * row part minus that count. FillMaxiCodePartLists adds one part row per kUpsParts entry on its
 * first call, and on later calls only refits the postal code row to the mode.
 * ReadMaxiCodePartLists copies row text, and sources when asked, back into the field, and
 * SelectMaxiCodePart moves to a part. Each of them checks Filled first, so none acts until both
 * lists hold a row for every part.
 */
#include "datasource/ui/prompt/maxicode_lists.h"

#include "ui/ui_language.h"
#include "datasource/structured_checks.h"
#include "datasource/ui/prompt/prompt_list.h"
#include "fields/barcode/structured_parts.h"

namespace {

// Parts 0 to 6 stand in the first list.
constexpr size_t kFirstListParts = 7;
// Mode 3 is the only mode whose postal code takes upper-case letters; any other mode limits it to
// digits.
constexpr int kModeWithLetters = 3;

// Example: part 9 falls in list 1, and RowOf reads it at row 9 - 7 = 2.
CPromptList* ListOf(const MaxiCodeLists& lists, size_t part) {
  return lists[part < kFirstListParts ? 0 : 1];
}

// Null when the list is missing or has no such row.
CPromptItem* RowOf(const MaxiCodeLists& lists, size_t part) {
  CPromptList* list = ListOf(lists, part);
  return list ? list->Item(static_cast<int>(part < kFirstListParts ? part : part - kFirstListParts)) : nullptr;
}

// True only when both lists exist and their row counts add up to the number of parts.
bool Filled(const MaxiCodeLists& lists) {
  return lists[0] && lists[1] && lists[0]->RowCount() + lists[1]->RowCount() == static_cast<int>(kUpsParts.size());
}

// Part 0's length follows the mode through MaxiPostalCodeLength; every other part takes its fixed
// maximum from kUpsParts.
int MaximumOf(size_t part, int mode) {
  return part == 0 ? MaxiPostalCodeLength(mode) : kUpsParts[part].maximum;
}

// The row's text in the process code page (a rich edit's comes as UTF-16).
AString TextOf(CPromptItem& row) {
  // GetText marks UTF-16 text as wide; it is turned into the process ANSI code page so the field
  // gets narrow text.
  AString text = row.GetText();
  if (text.IsWide()) text.ConvertToMultiByte(static_cast<int>(::GetACP()));
  text.TrimBoth();
  return text;
}

// The postal code's row after a change of mode: its length, its kind of
// characters and its text.
void FitPostalCode(CPromptItem& row, int mode) {
  row.m_maxLength = MaxiPostalCodeLength(mode);
  HWND edit = row.Editor();
  if (!edit) return;
  // Clears both character styles before adding the mode's one, so switching between mode 3 and
  // another mode leaves exactly one of them.
  LONG style = ::GetWindowLongW(edit, GWL_STYLE) & ~(ES_UPPERCASE | ES_NUMBER);
  style |= mode == kModeWithLetters ? ES_UPPERCASE : ES_NUMBER;
  ::SetWindowLongW(edit, GWL_STYLE, style);
  // Only a fixed part is held to the new length here; a prompted or linked part's editor keeps its
  // limit.
  if (row.m_source == kPartSourceFixed) ::SendMessageW(edit, EM_LIMITTEXT, static_cast<WPARAM>(row.m_maxLength), 0);
  row.SetText(ShapeMaxiPostalCode(TextOf(row), mode, static_cast<uint8_t>(row.m_source)));
}

}  // namespace

// Returns at once unless both lists exist. Rows are built only while the lists are not filled, and
// they are added in part order so each row index agrees with ListOf and RowOf.
void FillMaxiCodePartLists(const MaxiCodeLists& lists, int mode, const CBarcodeField& field, bool keepRows) {
  if (!lists[0] || !lists[1]) return;
  if (!Filled(lists)) {
    for (size_t part = 0; part < kUpsParts.size(); ++part) {
      CPromptList* list = ListOf(lists, part);
      const bool digits = part == 0 ? mode != kModeWithLetters : kUpsParts[part].numeric;
      const bool upper = part == 0 && mode == kModeWithLetters;
      // The row goes into the list before Init, which takes its index from the list's count.
      auto* row = new CPromptItem;
      list->AddItem(row);
      row->Init(TranslateUiString(kUpsParts[part].name), field.upsField[part], -1, field.upsSource[part], PromptRowType::kPart, "", 1024, list, {},
                MaximumOf(part, mode), upper, digits);
    }
    for (CPromptList* list : lists) list->Invalidate();
    return;
  }
  // keepRows leaves built rows as they are, and modes of 4 and up skip the refit as well.
  if (keepRows || mode >= 4) return;
  FitPostalCode(*RowOf(lists, 0), mode);
  lists[0]->Invalidate();
}

// Returns 0 and changes nothing when the lists are not built. With promptedOnly, only prompted
// parts give their typed text and no source changes; otherwise every part's text and source are
// copied.
int ReadMaxiCodePartLists(const MaxiCodeLists& lists, CBarcodeField& field, bool promptedOnly) {
  if (!Filled(lists)) return 0;
  for (size_t part = 0; part < kUpsParts.size(); ++part) {
    CPromptItem& row = *RowOf(lists, part);
    if (promptedOnly) {
      if (row.m_source == kPartSourcePrompt) field.upsField[part] = TextOf(row);
      continue;
    }
    field.upsField[part] = TextOf(row);
    field.upsSource[part] = static_cast<uint8_t>(row.m_source);
  }
  return 1;
}

int SelectMaxiCodePart(const MaxiCodeLists& lists, int n) {
  // Example: n = 8 makes row 1 of the second list current and moves the focus to its window.
  if (!Filled(lists) || n < 0 || n >= static_cast<int>(kUpsParts.size())) return 0;
  CPromptList* list = ListOf(lists, static_cast<size_t>(n));
  list->MakeCurrent(n < static_cast<int>(kFirstListParts) ? n : n - static_cast<int>(kFirstListParts), true);
  return 1;
}
