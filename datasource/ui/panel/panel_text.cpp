/*
 * Moves text between Win32 dialog controls and AString values, and wraps the combo-box messages
 * the panel groups use. Control text is read as UTF-16 units into a wide AString tagged with code
 * page 1200, and narrow results are converted into a given code page, mostly the UI's. The combo
 * helpers add translated choices with item data, select by that data, read back the selection's
 * index, data or text, and list a folder's files. Captions go through the skin when the dialog is
 * a skinned one.
 */
#include "datasource/ui/panel/panel_text.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ui/skin_dialog.h"
#include "ui/ui_language.h"
#include "foundation/codepage/codepage.h"

namespace {

// A missing control gives empty text. The buffer leaves room for the terminator and is cut back to
// the count actually copied, which can be less than the length first reported.
std::u16string ItemUnits(HWND dialog, int id) {
  HWND item = ::GetDlgItem(dialog, id);
  if (!item) return {};
  const int length = ::GetWindowTextLengthW(item);
  std::u16string units(static_cast<size_t>(length) + 1, u'\0');
  const int got = ::GetWindowTextW(item, reinterpret_cast<LPWSTR>(units.data()), length + 1);
  units.resize(static_cast<size_t>(std::max(got, 0)));
  return units;
}

AString WideString(const std::u16string& units) {
  // Byte length is two per UTF-16 unit.
  AString out(static_cast<int>(units.size() * 2), reinterpret_cast<const char*>(units.data()));
  out.SetWide(true);
  out.SetCodePage(1200);
  return out;
}

}  // namespace

AString GetItemWideText(HWND dialog, int id) { return WideString(ItemUnits(dialog, id)); }

AString GetItemNarrowText(HWND dialog, int id, int codePage) {
  AString out;
  const AString wide = GetItemWideText(dialog, id);
  // Empty text skips conversion but is still tagged with the code page.
  if (!wide.IsEmpty()) WideToMultiByte(wide, &out, codePage);
  out.SetCodePage(codePage);
  return out;
}

void SetItemFieldText(HWND dialog, int id, const AString& text) {
  std::u16string units;
  if (text.IsWide()) {
    units.assign(reinterpret_cast<const char16_t*>(text.GetData()), static_cast<size_t>(text.GetLength() / 2));
  } else if (!text.IsEmpty()) {
    // Narrow text is decoded with its own code page, or with the UI code page when none is set or
    // it claims 1200; empty narrow text clears the control.
    const int codePage = text.GetCodePage() > 0 && text.GetCodePage() != 1200 ? text.GetCodePage() : UiCodePage();
    units = DecodeCodePageText(std::string_view(text.GetData(), static_cast<size_t>(text.GetLength())), codePage, 0);
  }
  ::SetDlgItemTextW(dialog, id, reinterpret_cast<LPCWSTR>(units.c_str()));
}

int GetItemNumber(HWND dialog, int id, int fallback) {
  BOOL ok = FALSE;
  // Read as signed, so "-12" gives -12; empty or non-numeric text gives fallback.
  const int value = static_cast<int>(::GetDlgItemInt(dialog, id, &ok, TRUE));
  return ok ? value : fallback;
}

int AddComboText(HWND dialog, int id, const AString& text, LPARAM data) {
  HWND combo = ::GetDlgItem(dialog, id);
  // Returns -1 for a missing control or a failed add; item data is set only when the add succeeds.
  if (!combo) return -1;
  const std::u16string wide = UiTextToWide(text);
  const auto index = static_cast<int>(::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str())));
  if (index >= 0) ::SendMessageW(combo, CB_SETITEMDATA, static_cast<WPARAM>(index), data);
  return index;
}

int FillChoiceCombo(HWND dialog, int id, std::span<const ComboChoice> choices, LPARAM selectData) {
  HWND combo = ::GetDlgItem(dialog, id);
  if (!combo) return 0;
  ::SendMessageW(combo, CB_RESETCONTENT, 0, 0);
  int selection = 0;
  for (const ComboChoice& choice : choices) {
    const int index = AddComboText(dialog, id, TranslateUiString(choice.text), choice.data);
    // The first entry whose data matches wins; with no match, index 0 is selected. Returns the
    // number of choices, or 0 for a missing control.
    if (choice.data == selectData && selection == 0 && index > 0) selection = index;
  }
  ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(selection), 0);
  return static_cast<int>(choices.size());
}

int GetComboSel(HWND dialog, int id) {
  return static_cast<int>(::SendDlgItemMessageW(dialog, id, CB_GETCURSEL, 0, 0));
}

LPARAM GetComboSelData(HWND dialog, int id, LPARAM fallback) {
  const int selection = GetComboSel(dialog, id);
  // Nothing selected returns fallback.
  if (selection < 0) return fallback;
  return ::SendDlgItemMessageW(dialog, id, CB_GETITEMDATA, static_cast<WPARAM>(selection), 0);
}

AString GetComboSelWideText(HWND dialog, int id) {
  const int selection = GetComboSel(dialog, id);
  // Nothing selected gives an empty wide text.
  if (selection < 0) return WideString({});
  const auto length =
      static_cast<int>(::SendDlgItemMessageW(dialog, id, CB_GETLBTEXTLEN, static_cast<WPARAM>(selection), 0));
  std::u16string units(static_cast<size_t>(std::max(length, 0)) + 1, u'\0');
  ::SendDlgItemMessageW(dialog, id, CB_GETLBTEXT, static_cast<WPARAM>(selection),
                        reinterpret_cast<LPARAM>(units.data()));
  units.resize(static_cast<size_t>(std::max(length, 0)));
  return WideString(units);
}

bool GetComboSelText(HWND dialog, int id, AString* out) {
  // False leaves out untouched; a selected empty entry returns true with out empty.
  if (GetComboSel(dialog, id) < 0) return false;
  const AString wide = GetComboSelWideText(dialog, id);
  *out = AString();
  if (!wide.IsEmpty()) WideToMultiByte(wide, out, UiCodePage());
  return true;
}

int FillFolderFileCombo(HWND dialog, int id, const AString& folder, const char* extension) {
  ::SendDlgItemMessageW(dialog, id, CB_RESETCONTENT, 0, 0);
  std::vector<std::string> names;
  // Passing ec makes a missing or unreadable folder yield an empty list instead of throwing.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder.GetData(), ec)) {
    const std::string name = entry.path().filename().string();
    // A case-sensitive suffix match, and the name must be longer than the extension, so an empty
    // extension lists every regular file. Names are then sorted byte by byte and get item data 0.
    if (entry.is_regular_file(ec) && name.size() > std::strlen(extension) &&
        name.compare(name.size() - std::strlen(extension), std::string::npos, extension) == 0)
      names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) AddComboText(dialog, id, AString(name.c_str()), 0);
  return static_cast<int>(names.size());
}

void SetItemCaption(HWND dialog, int id, const AString& text) {
  // Dialogs derived from CSkinDialog take the caption through their skin; others get it as UTF-16
  // through SetDlgItemTextW.
  if (auto* skinned = dynamic_cast<CSkinDialog*>(CWnd::FromHandlePermanent(dialog))) {
    skinned->Skin().SetDlgItemText(id, text.GetData());
    return;
  }
  const std::u16string wide = UiTextToWide(text);
  ::SetDlgItemTextW(dialog, id, reinterpret_cast<LPCWSTR>(wide.c_str()));
}
