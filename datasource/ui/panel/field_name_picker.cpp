/*
 * Lists the names of a layout's text, barcode and paragraph fields and lets the user insert one
 * into an edit from a popup menu. CollectDataFieldNames builds the list that ShowLinkFieldPicker
 * then offers, so both must see the same vector for a menu command to map back to the right name.
 */
#include "datasource/ui/panel/field_name_picker.h"

#include <strings.h>

#include <string>

#include "fields/model/field_kind.h"
#include "platform/nls/nls_text.h"

namespace {

// Command ids start here so that 0, which TrackPopupMenu returns when the popup is dismissed,
// never matches a name: three names get ids 100, 101 and 102.
constexpr UINT kFirstNameCommand = 100;

// Converts from the ANSI code page using the string's length rather than a terminator.
std::u16string Wide(const AString& text) { return nls::ToUtf16(CP_ACP, std::string_view(text.GetData(), static_cast<size_t>(text.GetLength()))); }

}  // namespace

int CollectDataFieldNames(const CFieldList& list, std::vector<AString>* names, const char* name,
                          std::vector<const CField*>* fields) {
  names->clear();
  if (fields) fields->clear();
  for (const auto& field : list) {
    if (!field->IsKind(FieldKind::kText) && !field->IsKind(FieldKind::kBarcode) && !field->IsKind(FieldKind::kParagraph))
      continue;
    if (name && ::strcasecmp(field->name.GetData(), name) == 0) continue;
    names->push_back(field->name);
    if (fields) fields->push_back(field.get());
  }
  return static_cast<int>(names->size());
}

int ShowLinkFieldPicker(HWND edit, HWND owner, const std::vector<AString>& names) {
  if (!edit || names.empty()) return 0;
  HMENU menu = ::CreatePopupMenu();
  for (size_t i = 0; i < names.size(); ++i)
    ::AppendMenuW(menu, MF_STRING, kFirstNameCommand + static_cast<UINT>(i), Wide(names[i]).c_str());
  POINT at{};
  ::GetCursorPos(&at);
  const auto command =
      static_cast<UINT>(::TrackPopupMenu(menu, TPM_RIGHTBUTTON | TPM_RETURNCMD, at.x, at.y, 0, owner, nullptr));
  ::DestroyMenu(menu);
  ::SetFocus(edit);
  // Command 101 picks names[1]; 0 from a dismissed menu falls below the range and inserts nothing.
  if (command < kFirstNameCommand || command >= kFirstNameCommand + names.size()) return 0;
  const std::u16string text = Wide(names[command - kFirstNameCommand]);
  ::SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
  return 1;
}

void OpenLinkExpressionEditor(HWND) {}
