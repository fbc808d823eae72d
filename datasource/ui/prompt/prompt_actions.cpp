/*
 * Runs the dialog behind the "..." button of a prompt row, chosen by the row's type. Record
 * selection and MaxiCode entry are handled in this file, while long text and application
 * identifiers come from a table installed into a file-level pointer. A record choice also updates
 * the print dialog's quantity edit and the note under it through ShowRecordQuantitySource.
 */
#include "datasource/ui/prompt/prompt_actions.h"

#include <cstdio>
#include <cstdlib>

#include "ui/ui_language.h"
#include "datasource/db_bindings.h"
#include "datasource/ui/prompt/field_data_entry_dlg.h"
#include "datasource/ui/prompt/prompt_list.h"
#include "datasource/ui/records/record_select_dlg.h"

namespace {

// Read by every call of RunPromptRowAction; null until SetPromptRowDialogs installs a table, which
// this file does not own.
const PromptRowDialogs* g_dialogs = nullptr;

// The quantity edit of the print dialog, and the note under it.
constexpr int kQuantityEdit = 1238;
constexpr int kQuantitySource = 1250;

// Sixteen characters hold any int in decimal, sign and terminator included.
void SetQuantityText(HWND edit, int quantity) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", quantity);
  ::SetWindowTextA(edit, text);
}

// The print dialog's quantity after a record selection of `records`
// records and `labels` labels.
void FollowRecordChoice(HWND dialog, CLabelSetup& setup, int records, int labels) {
  // Does nothing when the parent has no quantity edit.
  HWND edit = ::GetDlgItem(dialog, kQuantityEdit);
  if (!edit) return;
  // Two or more records, or a selection already held by the database bindings, lock the quantity
  // edit.
  const bool several = records >= 2 || DbBindingsHaveSelection(setup.dbBindings);
  ::EnableWindow(edit, !several);
  char text[16] = {};
  ::GetWindowTextA(edit, text, sizeof text);
  // Text that is not a number reads as 0 and is raised to labels below.
  const int shown = std::atoi(text);
  // Example: shown 5 with one record of 8 labels becomes 8 with the one-record note; shown 12
  // stays 12 with the kept note naming 8.
  if (shown < labels) SetQuantityText(edit, labels);
  if (several) {
    // Replaces any raised value with the largest selection's quantity.
    SetQuantityText(edit, GetMaxDbSelectionQuantity(setup.dbBindings));
    ShowRecordQuantitySource(dialog, RecordQuantitySource::kSeveralRecords, 0);
  } else if (records == 1) {
    ShowRecordQuantitySource(
        dialog, shown > labels ? RecordQuantitySource::kKeptAboveRecord : RecordQuantitySource::kOneRecord, labels);
  } else {
    ShowRecordQuantitySource(dialog, RecordQuantitySource::kNone, 0);
  }
}

// Returns IDCANCEL without a dialog when the row lacks its label setup or field. On OK the row's
// text shows the record count and total quantity, and the parent's quantity controls follow the
// choice.
int ChooseRecords(CWnd* parent, CPromptItem& row) {
  if (!row.m_labelSetup || !row.m_field) return IDCANCEL;
  CDbRecordSelectDlg dialog(parent);
  dialog.m_setup = row.m_labelSetup;
  dialog.m_field = row.m_field;
  if (row.m_fieldList) dialog.m_fields = *row.m_fieldList;
  if (dialog.DoModal() != IDOK) return IDCANCEL;
  row.m_text = FormatRecordsQty(dialog.m_records, dialog.m_totalQuantity);
  if (parent && parent->m_hWnd) FollowRecordChoice(parent->m_hWnd, *row.m_labelSetup, dialog.m_records,
                                                    dialog.m_totalQuantity);
  return IDOK;
}

int EnterMaxiCode(CWnd* parent, CPromptItem& row) {
  // A row whose field is missing or not a barcode gets no dialog.
  if (!row.m_field || !row.m_field->IsKind(FieldKind::kBarcode)) return IDCANCEL;
  return RunMaxiCodeEntry(parent, static_cast<CBarcodeField&>(*row.m_field));
}

}  // namespace

void ShowRecordQuantitySource(HWND printDialog, RecordQuantitySource source, int recordLabels) {
  HWND note = ::GetDlgItem(printDialog, kQuantitySource);
  if (!note) return;
  AString text;
  switch (source) {
    // Leaves the text empty, so the note is cleared.
    case RecordQuantitySource::kNone: break;
    case RecordQuantitySource::kSeveralRecords: text = TranslateUiString("Labels of all records chosen"); break;
    case RecordQuantitySource::kOneRecord: text = TranslateUiString("Labels of the record chosen"); break;
    case RecordQuantitySource::kKeptAboveRecord:
      // The translated string must keep its %d, which receives recordLabels.
      text.Format(TranslateUiString("Kept; the record chosen takes %d").GetData(), recordLabels);
      break;
  }
  ::SetWindowTextW(note, UiTextToWide(text).c_str());
}

void SetPromptRowDialogs(const PromptRowDialogs* dialogs) { g_dialogs = dialogs; }
const PromptRowDialogs* GetPromptRowDialogs() { return g_dialogs; }

int RunPromptRowAction(CPromptItem& row) {
  // The window that holds the row's list; null when the row has no list.
  CWnd* parent = row.m_list ? row.m_list->GetParent() : nullptr;
  using Run = int (*)(CWnd*, CPromptItem&);
  Run run = nullptr;
  switch (row.m_type) {
    case PromptRowType::kRecords: run = &ChooseRecords; break;
    // Long-text and identifier rows do nothing while no table is installed or its entry is null.
    case PromptRowType::kLongText: run = g_dialogs ? g_dialogs->longText : nullptr; break;
    case PromptRowType::kMaxiCode: run = &EnterMaxiCode; break;
    case PromptRowType::kAi: run = g_dialogs ? g_dialogs->applicationIdentifiers : nullptr; break;
    default: break;
  }
  return run ? run(parent, row) : IDCANCEL;
}
