// The Database group: the data source, its table, the output column, the
// key column the records are ordered by and the linked key value; storing
// them into the field and the layout's binding of (source, table).
#include <algorithm>
#include <array>
#include <memory>

#include "ui/msg_box.h"
#include "ui/ui_language.h"
#include "datasource/db_bindings.h"
#include "datasource/db_source_lists.h"
#include "datasource/ui/panel/data_source_panel.h"
#include "datasource/ui/panel/panel_ids.h"
#include "datasource/ui/panel/panel_sections.h"
#include "datasource/ui/panel/panel_text.h"
#include "datasource/ui/records/record_select_dlg.h"
#include "datasource/ui/select_source/password_prompt.h"
#include "datasource/ui/select_source/select_data_source_dlg.h"
#include "fields/model/field_data.h"
#include "fields/model/field_kinds.h"
#include "foundation/window_helpers/dialog_helpers.h"

namespace {

// The source combo's item data holds the file DSN flag given to AddComboText when the source was
// added.
bool SelectedSource(HWND dialog, AString* source, int* isFileDsn) {
  if (!GetComboSelText(dialog, IDC_DS_DB_SOURCE, source)) return false;
  *isFileDsn = static_cast<int>(GetComboSelData(dialog, IDC_DS_DB_SOURCE, 0));
  return true;
}

// With no table no columns are queried: the column list and the key combo are emptied and the key
// controls set from the binding or the checkbox alone.
void ListColumns(HWND dialog, const CLabelSetup* setup, const CField& field, const AString& source, int isFileDsn,
                 const AString& table) {
  std::vector<DbColumnInfo> columns;
  if (!table.IsEmpty()) ListSourceColumns(nullptr, source, isFileDsn, table.GetData(), &columns);
  FillDbColumnList(dialog, columns, field.dbColumn);
  SetupDbKeyControls(dialog, setup, source, table, columns);
}

bool IsChecked(HWND dialog, int id) { return ::IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

}  // namespace

// The source list is filled only while empty. A field source not in the list is added, selected
// and remembered, its file DSN flag taken from its name; a field with no source gets the first
// entry.
void InitDbSourceControls(HWND dialog, const CLabelSetup* setup, const CField& field) {
  if (::SendDlgItemMessageW(dialog, IDC_DS_DB_SOURCE, CB_GETCOUNT, 0, 0) <= 0)
    for (const NamedValue& source : LikelyUsedDbSources())
      AddComboText(dialog, IDC_DS_DB_SOURCE, source.text, source.value);
  if (!field.dbSource.IsEmpty() && SelectComboStringExact(dialog, IDC_DS_DB_SOURCE, field.dbSource.GetData(), -1) < 0) {
    const int isFileDsn = IsFileDsnName(field.dbSource) ? 1 : 0;
    const int index = AddComboText(dialog, IDC_DS_DB_SOURCE, field.dbSource, isFileDsn);
    ::SendDlgItemMessageW(dialog, IDC_DS_DB_SOURCE, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    RememberDbSource(field.dbSource, isFileDsn);
  }
  if (field.dbSource.IsEmpty() && GetComboSel(dialog, IDC_DS_DB_SOURCE) < 0)
    ::SendDlgItemMessageW(dialog, IDC_DS_DB_SOURCE, CB_SETCURSEL, 0, 0);
  FillDbTableCombo(dialog, setup, field);
  FillAlignmentCombo(dialog, IDC_DS_DB_ALIGN, field);
  // The prompt and maximum are filled only while empty, so values the user typed survive a later
  // call; a stored maximum below 1 shows as 1.
  if (::GetWindowTextLengthW(::GetDlgItem(dialog, IDC_DS_DB_PROMPT)) == 0)
    SetItemFieldText(dialog, IDC_DS_DB_PROMPT, field.prompt);
  if (::GetWindowTextLengthW(::GetDlgItem(dialog, IDC_DS_DB_MAX)) == 0)
    ::SetDlgItemInt(dialog, IDC_DS_DB_MAX, std::max<int>(field.maxChars, 1), TRUE);
}

// Rebuilds the tables for the selected source, then the columns and key controls for the chosen
// table. With no source the records button hides and the lists empty.
void FillDbTableCombo(HWND dialog, const CLabelSetup* setup, const CField& field) {
  ::SendDlgItemMessageW(dialog, IDC_DS_DB_TABLE, CB_RESETCONTENT, 0, 0);
  AString source;
  int isFileDsn = 0;
  if (!SelectedSource(dialog, &source, &isFileDsn)) {
    ShowDlgItem(dialog, IDC_DS_RECORDS, SW_HIDE);
    FillDbColumnList(dialog, {}, AString());
    // No source yet: the key controls still follow the linked-key box, so
    // the linked key's note does not stand over the length row.
    SetupDbKeyControls(dialog, setup, AString(), AString(), {});
    return;
  }
  ShowDlgItem(dialog, IDC_DS_RECORDS, SW_SHOWNA);
  AArray<AString> tables;
  // A source that leaves its password out asks for it once per run.
  COdbcConnection connection;
  // Tables are listed only when the connection succeeds; otherwise the table combo stays empty and
  // no table is selected.
  if (ConnectDataSourceAsking(CWnd::FromHandle(dialog), source, isFileDsn != 0, &connection))
    ListDbTableNames(source, isFileDsn != 0, &tables);
  for (int i = 0; i < tables.GetSize(); ++i) AddComboText(dialog, IDC_DS_DB_TABLE, tables[i], 0);
  // The field's table is selected when listed, else the first table when any exist.
  SelectComboStringExact(dialog, IDC_DS_DB_TABLE, field.dbTable.GetData(), tables.GetSize() > 0 ? 0 : -1);
  AString table;
  GetComboSelText(dialog, IDC_DS_DB_TABLE, &table);
  ListColumns(dialog, setup, field, source, isFileDsn, table);
}

void FillDbColumnCombo(HWND dialog, const CLabelSetup* setup, const CField& field) {
  AString source, table;
  int isFileDsn = 0;
  if (!SelectedSource(dialog, &source, &isFileDsn)) return;
  GetComboSelText(dialog, IDC_DS_DB_TABLE, &table);
  ListColumns(dialog, setup, field, source, isFileDsn, table);
}

void FillDbColumnList(HWND dialog, const std::vector<DbColumnInfo>& columns, const AString& selectName) {
  ::SendDlgItemMessageW(dialog, IDC_DS_DB_COLUMN, CB_RESETCONTENT, 0, 0);
  for (const DbColumnInfo& column : columns) AddComboText(dialog, IDC_DS_DB_COLUMN, column.name, column.sqlType);
  SelectComboStringExact(dialog, IDC_DS_DB_COLUMN, selectName.GetData(), columns.empty() ? -1 : 0);
}

// With a binding stored for (source, table), its key column, key value and linked flag fill the
// controls. Without one the checkbox keeps its state and the key combo selects the first column.
// Returns 1 in every path.
int SetupDbKeyControls(HWND dialog, const CLabelSetup* setup, const AString& source, const AString& table,
                       const std::vector<DbColumnInfo>& columns) {
  CDbBinding binding;
  const bool found =
      setup && FindDbBinding(const_cast<CDbBindingMap&>(setup->dbBindings), source, table, &binding) != 0;
  AString keyColumn, keyValue;
  bool checked = false;
  if (found) {
    keyColumn = binding.keyColumn;
    keyValue = binding.keyValueText;
    checked = binding.useLinkedKeyValue != 0;
    if (checked) ::CheckDlgButton(dialog, IDC_DS_DB_LINKED_KEY, BST_CHECKED);
  } else {
    checked = IsChecked(dialog, IDC_DS_DB_LINKED_KEY);
    keyColumn = columns.empty() ? AString() : columns.front().name;
    keyValue = columns.empty() ? table : columns.front().name;
  }
  if (found && checked) SetItemFieldText(dialog, IDC_DS_DB_KEY_VALUE, keyValue);
  ShowLinkedKeyControls(dialog, checked);
  ::SendDlgItemMessageW(dialog, IDC_DS_DB_KEY, CB_RESETCONTENT, 0, 0);
  for (const DbColumnInfo& column : columns) AddComboText(dialog, IDC_DS_DB_KEY, column.name, column.sqlType);
  SelectComboStringExact(dialog, IDC_DS_DB_KEY, keyColumn.GetData(), columns.empty() ? -1 : 0);
  return 1;
}

void ShowLinkedKeyControls(HWND dialog, bool linked) {
  ShowDlgItem(dialog, IDC_DS_DB_KEY_VALUE, linked ? SW_SHOWNA : SW_HIDE);
  ShowDlgItem(dialog, IDC_DS_DB_PROMPT, linked ? SW_HIDE : SW_SHOWNA);
  // The insert row, as far as the page has it (the picture page has no
  // "Function").
  const auto* panel = dynamic_cast<const CDataSourcePanel*>(CWnd::FromHandlePermanent(dialog));
  for (const int id : {IDC_DS_KEY_INSERT_CAPTION, IDC_DS_KEY_FIELD_NAME, IDC_DS_KEY_FUNCTION, IDC_DS_KEY_TEST})
    if (!panel || panel->HasControl(id)) ShowDlgItem(dialog, id, linked ? SW_SHOWNA : SW_HIDE);
  SetPromptCaption(dialog, linked);
}

// With no label setup nothing is stored and 1 is returned. The binding starts from the one already
// stored for the field's source and table, so members not set here keep their values.
int StoreDbBindingFromPage(HWND dialog, CLabelSetup* setup, const CField& field) {
  if (!setup) return 1;
  AString keyColumn;
  GetComboSelText(dialog, IDC_DS_DB_KEY, &keyColumn);
  // A key column name longer than 255 characters is cut to 255.
  keyColumn.Truncate(std::min(keyColumn.GetLength(), 255));
  CDbBinding binding;
  FindDbBinding(setup->dbBindings, field.dbSource, field.dbTable, &binding);
  binding.useLinkedKeyValue = IsChecked(dialog, IDC_DS_DB_LINKED_KEY) ? 1 : 0;
  if (binding.useLinkedKeyValue) {
    binding.keyValueText = GetItemWideText(dialog, IDC_DS_DB_KEY_VALUE);
  } else {
    // Without the linked key, the binding's key value is the field's own data.
    GetFieldData(binding.keyValueText, field);
  }
  binding.keyColumn = keyColumn;
  binding.keyColumnType = static_cast<int32_t>(GetComboSelData(dialog, IDC_DS_DB_KEY, 12));
  // The binding is keyed by field.dbSource and field.dbTable, so these must already hold the new
  // choice, as ApplyDbFieldSelection sets them first.
  setup->dbBindings.SetAt(MakeDbBindingKey(field.dbSource, field.dbTable), binding);
  return 1;
}

// Stores source, table, column, alignment, prompt and maximum into the field, then the binding. A
// refusal can come after some of these are written.
int ApplyDbFieldSelection(HWND dialog, CLabelSetup* setup, CField& field) {
  AString source, table;
  int isFileDsn = 0;
  // A missing source or table is named as such.
  const bool hasSource = SelectedSource(dialog, &source, &isFileDsn);
  if (!hasSource || !GetComboSelText(dialog, IDC_DS_DB_TABLE, &table)) {
    UiMessageBox(CWnd::FromHandle(dialog), 50050, kMsgBoxOk, false, TranslateUiString(hasSource ? "Table" : "Data Source"));
    ::SetFocus(::GetDlgItem(dialog, hasSource ? IDC_DS_DB_TABLE : IDC_DS_DB_SOURCE));
    return 0;
  }
  field.dbSource = source;
  field.dbTable = table;
  AString column;
  GetComboSelText(dialog, IDC_DS_DB_COLUMN, &column);
  field.dbColumn = column;
  field.dbColumnType = static_cast<int32_t>(GetComboSelData(dialog, IDC_DS_DB_COLUMN, 0));
  field.anchor = static_cast<int16_t>(GetAlignmentChoice(dialog, IDC_DS_DB_ALIGN));
  const bool linked = IsChecked(dialog, IDC_DS_DB_LINKED_KEY);
  // The linked key's value is kept in field.prompt when the box is checked; otherwise the prompt
  // edit's text is.
  field.prompt = GetItemWideText(dialog, linked ? IDC_DS_DB_KEY_VALUE : IDC_DS_DB_PROMPT);
  // The maximum is read and checked only while its edit is visible.
  if (HWND max = ::GetDlgItem(dialog, IDC_DS_DB_MAX); max && (::GetWindowLongW(max, GWL_STYLE) & WS_VISIBLE)) {
    const int maximum = GetItemNumber(dialog, IDC_DS_DB_MAX, 0);
    if (maximum <= 0) {
      UiMessageBox(CWnd::FromHandle(dialog), 50058, kMsgBoxOk, false, TranslateUiString("Max"));
      ::SetFocus(max);
      return 0;
    }
    // The value is capped to fit int16_t: 40000 is stored as 32767.
    field.maxChars = static_cast<int16_t>(std::min(maximum, 32767));
  }
  return StoreDbBindingFromPage(dialog, setup, field);
}

// A cancelled dialog or an empty name returns 0 and changes nothing. A new name is remembered,
// added and selected, and one already listed is only selected. Tables are refilled either way.
int AddDbSourceFromDialog(HWND dialog, const CLabelSetup* setup, const CField& field) {
  CSelectDataSourceDlg choose(CWnd::FromHandle(dialog));
  if (choose.DoModal() != IDOK || choose.m_chosenName.IsEmpty()) return 0;
  if (SelectComboStringExact(dialog, IDC_DS_DB_SOURCE, choose.m_chosenName.GetData(), -1) < 0) {
    RememberDbSource(choose.m_chosenName, choose.m_chosenKind);
    const int index = AddComboText(dialog, IDC_DS_DB_SOURCE, choose.m_chosenName, choose.m_chosenKind);
    ::SendDlgItemMessageW(dialog, IDC_DS_DB_SOURCE, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  }
  FillDbTableCombo(dialog, setup, field);
  return 1;
}

// Shows the records for the current choice of source, table and column through a copy, so the
// field itself is not changed. It returns 0 when the field's kind yields no object or no source or
// table is chosen.
int ShowDbRecords(HWND dialog, CLabelSetup* setup, const CField& field) {
  // The records of the source and table chosen now, not yet stored.
  std::unique_ptr<CField> shown = NewFieldOfKind(field.kind);
  if (!shown) return 0;
  shown->CopyFrom(&field, 0);
  int isFileDsn = 0;
  if (!SelectedSource(dialog, &shown->dbSource, &isFileDsn) || !GetComboSelText(dialog, IDC_DS_DB_TABLE, &shown->dbTable))
    return 0;
  GetComboSelText(dialog, IDC_DS_DB_COLUMN, &shown->dbColumn);
  // Without a label setup the viewer gets an empty one that lives for this call only.
  CLabelSetup none;
  CDbRecordSelectDlg records(CWnd::FromHandle(dialog));
  records.m_viewMode = true;
  records.m_setup = setup ? setup : &none;
  records.m_field = shown.get();
  records.m_fields = {shown.get()};
  return records.DoModal() == IDOK ? 1 : 0;
}
