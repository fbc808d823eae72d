/*
 * Keeps the FontItems owned in items_, with m_faceMap mapping each face name to its item for
 * lookup. NewItem adds to both and DeleteItems clears both. The text helpers copy entry or window
 * text into an AString and leave an empty string when there is none.
 */
#include "ui/controls/font_combo_base.h"

#include <algorithm>
#include <cstring>

#include "ui/controls/input_helpers.h"

void CFontComboBase::GetItemText(int index, AString& text) const {
  // The buffer holds the text plus its terminator. The copied count is clamped to 0, so a failed
  // read gives an empty string.
  const int length = GetLBTextLen(index);
  AString result;
  if (length > 0) {
    char* buffer = result.GetBuffer(length + 1);
    const int got = GetLBText(index, buffer);
    result.ReleaseBuffer(std::max(got, 0));
  }
  text = result;
}

void CFontComboBase::GetText(AString& text) const {
  const int at = GetCurSel();
  if (at >= 0) {
    GetItemText(at, text);
    return;
  }
  GetWindowString(GetSafeHwnd(), &text);
}

void CFontComboBase::SelectName(const char* text, bool exact) {
  const int found = exact ? FindStringExact(-1, text) : FindString(-1, text);
  if (found >= 0) {
    SetCurSel(found);
    return;
  }
  SetCurSel(-1);
  SetWindowText(text);
}

BOOL CFontComboBase::LimitText(int n) {
  const BOOL ok = CComboBox::LimitText(n);
  // m_textLimit changes only when the control accepts the limit.
  if (ok) m_textLimit = n;
  return ok;
}

FontItem* CFontComboBase::FindItem(const char* face) const {
  // A null face is looked up as the empty name.
  const auto at = m_faceMap.find(face ? face : "");
  return at == m_faceMap.end() ? nullptr : at->second;
}

FontItem* CFontComboBase::NewItem(const AString& face) {
  auto item = std::make_unique<FontItem>();
  item->faceName = face;
  FontItem* raw = item.get();
  items_.push_back(std::move(item));
  // A face added twice keeps both items in items_, and the map points to the later one.
  m_faceMap[std::string(face.GetData(), static_cast<size_t>(face.GetLength()))] = raw;
  return raw;
}

void CFontComboBase::DeleteItems() {
  m_faceMap.clear();
  items_.clear();
}

int FaceNameEquals(const char* face, const char* text) {
  // A null on either side counts as unequal; the result is 1 or 0.
  return face && text && std::strcmp(face, text) == 0 ? 1 : 0;
}
