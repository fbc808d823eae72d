// The Counter File group, and the increment group the text and barcode pages
// keep (its controls are theirs; the routines are shared).
#include <array>

#include "ui/msg_box.h"
#include "ui/ui_language.h"
#include "datasource/counter_file.h"
#include "datasource/data_folders.h"
#include "datasource/ui/panel/panel_ids.h"
#include "datasource/ui/panel/panel_sections.h"
#include "datasource/ui/panel/panel_text.h"
#include "fields/model/field_data.h"
#include "foundation/window_helpers/dialog_helpers.h"

namespace {

// Each entry pairs the caption shown with the value stored, so the combo order differs from the
// values: "Decimal Only" stores 0 and "Hexadecimal" stores 1.
constexpr std::array<ComboChoice, 3> kNumberBases = {
    {{"Decimal & Alpha", 2}, {"Decimal Only", 0}, {"Hexadecimal", 1}}};

}  // namespace

void InitCounterFileControls(HWND dialog, CField& field) {
  AString note;
  const AString caption = TranslateUiString("Counter files folder");
  const AString folder = GetDataFolder(DataFolder::kCounters);
  note.Format("%s:  %s", caption.GetData(), folder.GetData());
  SetItemCaption(dialog, IDC_DS_FOLDER_NOTE, note);
  // The file list is read from the folder only while the combo is empty, so a later call keeps the
  // list and only reselects the field's file.
  if (::SendDlgItemMessageW(dialog, IDC_DS_COUNTER_FILE, CB_GETCOUNT, 0, 0) <= 0)
    FillFolderFileCombo(dialog, IDC_DS_COUNTER_FILE, folder, ".cntr");
  SelectComboStringExact(dialog, IDC_DS_COUNTER_FILE, field.counterFile.GetData(), -1);
  ShowCounterFileValue(dialog, field);
}

// Writes the chosen name into field.counterFile at once, before OK. With no selection nothing
// changes; an unreadable file blanks both the value and the description.
void ShowCounterFileValue(HWND dialog, CField& field) {
  AString name;
  if (!GetComboSelText(dialog, IDC_DS_COUNTER_FILE, &name)) return;
  field.counterFile = name;
  CCounterFileData data;
  if (!ReadCounterFileContent(DataFilePath(DataFolder::kCounters, name).GetData(), &data)) {
    ::SetDlgItemTextW(dialog, IDC_DS_COUNTER_VALUE, u"");
    ::SetDlgItemTextW(dialog, IDC_DS_COUNTER_DESCRIPTION, u"");
    return;
  }
  SetItemFieldText(dialog, IDC_DS_COUNTER_VALUE, data.value);
  // The description is UTF-16 text.
  data.description.SetWide(true);
  SetItemFieldText(dialog, IDC_DS_COUNTER_DESCRIPTION, data.description);
}

// A missing file is refused with the same message number the database group uses for a missing
// source or table, naming "Counter File".
int ApplyCounterFileControls(HWND dialog, CField& field) {
  AString name;
  if (!GetComboSelText(dialog, IDC_DS_COUNTER_FILE, &name)) {
    UiMessageBox(CWnd::FromHandle(dialog), 50050, kMsgBoxOk, false, TranslateUiString("Counter File"));
    ::SetFocus(::GetDlgItem(dialog, IDC_DS_COUNTER_FILE));
    return 0;
  }
  field.counterFile = name;
  // The value as the file holds it becomes the field's data.
  SetFieldData(field, GetItemNarrowText(dialog, IDC_DS_COUNTER_VALUE, UiCodePage()));
  return 1;
}

// Returns the increment so callers can act on it; an increment of 0 hides the number base combo
// and its button, any other value shows them.
int ShowNumberBaseControls(HWND dialog) {
  const int increment = GetItemNumber(dialog, IDC_DS_INCREMENT, 0);
  const int show = increment != 0 ? SW_SHOWNA : SW_HIDE;
  ShowDlgItem(dialog, IDC_DS_NUMBER_BASE, show);
  ShowDlgItem(dialog, IDC_DS_NUMBER_BASE_BUTTON, show);
  return increment;
}

// The base combo is enabled, and its button shown, only when both enable and withBase hold.
void EnableIncrementControls(HWND dialog, bool enable, bool withBase) {
  for (const int id : {IDC_DS_INCREMENT_CAPTION, IDC_DS_INCREMENT, IDC_DS_DUPLICATES_CAPTION, IDC_DS_DUPLICATES,
                       IDC_DS_INCREMENT_SPIN, IDC_DS_DUPLICATES_SPIN, IDC_DS_INCREMENT_BUTTON})
    if (HWND item = ::GetDlgItem(dialog, id)) ::EnableWindow(item, enable);
  if (HWND base = ::GetDlgItem(dialog, IDC_DS_NUMBER_BASE)) ::EnableWindow(base, enable && withBase);
  ShowDlgItem(dialog, IDC_DS_NUMBER_BASE_BUTTON, enable && withBase ? SW_SHOWNA : SW_HIDE);
}

void FillNumberBaseCombo(HWND dialog, int base) { FillChoiceCombo(dialog, IDC_DS_NUMBER_BASE, kNumberBases, base); }
