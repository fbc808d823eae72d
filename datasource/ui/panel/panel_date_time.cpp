// The Date and Time group: format, offset and offset unit. The clock is
// always the PC's; its list keeps that one entry and stays hidden.
#include <algorithm>
#include <array>

#include "ui/ui_language.h"
#include "datasource/date_time_format.h"
#include "datasource/ui/panel/panel_ids.h"
#include "datasource/ui/panel/panel_sections.h"
#include "datasource/ui/panel/panel_text.h"
#include "fields/barcode/barcode_checks.h"
#include "fields/model/field_kinds.h"
#include "foundation/window_helpers/dialog_helpers.h"

namespace {

constexpr int kLowestOffset = -9999;
// Each unit list pairs an English label, translated when the combo is filled, with the unit value
// stored in the field; dates and times keep separate unit members.
constexpr std::array<ComboChoice, 3> kDateUnits = {{{"Days", kUnitDays}, {"Months", kUnitMonths}, {"Years", kUnitYears}}};
constexpr std::array<ComboChoice, 2> kTimeUnits = {{{"Hours", kUnitHours}, {"Minutes", kUnitMinutes}}};
constexpr std::array<ComboChoice, 1> kClocks = {{{"PC Clock", 0}}};

// The members a text or barcode field keeps for its date or time: the
// format text, the offset, the unit of each kind and the clock.
struct DateTimeMembers {
  AString* format = nullptr;
  int32_t* offset = nullptr;
  int16_t* dateUnit = nullptr;
  int16_t* timeUnit = nullptr;
  int16_t* clock = nullptr;
};

// Returns pointers into a text, barcode or paragraph field; any other kind gets all-null members,
// and callers test only format before using the rest.
DateTimeMembers MembersOf(CField& field) {
  auto take = [](auto& k) { return DateTimeMembers{&k.offsetUnit, &k.dateOffset, &k.dateFormat, &k.timeFormat, &k.clockSource}; };
  if (field.IsKind(FieldKind::kText)) return take(static_cast<CTextField&>(field));
  if (field.IsKind(FieldKind::kBarcode)) return take(static_cast<CBarcodeField&>(field));
  if (field.IsKind(FieldKind::kParagraph)) return take(static_cast<CParagraphField&>(field));
  return {};
}

bool IsTimeType(int type) { return type == static_cast<int>(DataSourceType::kTime); }

}  // namespace

// Forces the clock to 0 and hides its one-entry list, then disables the increment group, which the
// date and time types do not use.
void InitDateTimeControls(HWND dialog, CField& field, int type) {
  const DateTimeMembers m = MembersOf(field);
  if (m.clock) *m.clock = 0;
  FillChoiceCombo(dialog, IDC_DS_CLOCK, kClocks, 0);
  ShowDlgItem(dialog, IDC_DS_CLOCK, SW_HIDE);
  FillDateTimeControls(dialog, field, type);
  EnableIncrementControls(dialog, false, false);
}

// Rebuilds the format list for the current type. Barcode fields drop formats their symbology and
// subtype reject, so each item's data is its index in the full format table, not its position in
// the combo.
void FillDateTimeControls(HWND dialog, const CField& field, int type) {
  const DateTimeMembers m = MembersOf(const_cast<CField&>(field));
  if (!m.format) return;
  const bool isTime = IsTimeType(type);
  ::SendDlgItemMessageW(dialog, IDC_DS_FORMAT, CB_RESETCONTENT, 0, 0);
  const int count = isTime ? TimeFormatCount() : DateFormatCount();
  const auto* barcode = field.IsKind(FieldKind::kBarcode) ? static_cast<const CBarcodeField*>(&field) : nullptr;
  for (int i = 0; i < count; ++i) {
    const char* format = isTime ? TimeFormatAt(i) : DateFormatAt(i);
    if (barcode && !IsDateFormatValidForSymbology(barcode->symbology, barcode->subType, format)) continue;
    AddComboText(dialog, IDC_DS_FORMAT, AString(format), i);
  }
  // Selects the stored format by exact text; a format no longer listed leaves nothing selected.
  SelectComboStringExact(dialog, IDC_DS_FORMAT, m.format->GetData(), -1);
  for (const int id : {IDC_DS_OFFSET, IDC_DS_OFFSET_SPIN, IDC_DS_UNIT, IDC_DS_OFFSET_CAPTION, IDC_DS_UNIT_CAPTION})
    ShowDlgItem(dialog, id, SW_SHOWNA);
  // A stored unit that matches no entry falls back to the first entry of the list.
  const int unit = isTime ? *m.timeUnit : *m.dateUnit;
  if (isTime) FillChoiceCombo(dialog, IDC_DS_UNIT, kTimeUnits, unit);
  else FillChoiceCombo(dialog, IDC_DS_UNIT, kDateUnits, unit);
  // Written only while the edit is empty, so a typed offset survives a type change; offsets below
  // -9999 show as -9999, e.g. -20000 shows -9999.
  if (::GetWindowTextLengthW(::GetDlgItem(dialog, IDC_DS_OFFSET)) == 0)
    ::SetDlgItemInt(dialog, IDC_DS_OFFSET, static_cast<UINT>(std::max(*m.offset, kLowestOffset)), TRUE);
}

int ApplyDateTimeControls(HWND dialog, CField& field, int type) {
  const DateTimeMembers m = MembersOf(field);
  // A field without date members counts as stored.
  if (!m.format) return 1;
  *m.clock = static_cast<int16_t>(GetComboSelData(dialog, IDC_DS_CLOCK, 0));
  *m.offset = GetItemNumber(dialog, IDC_DS_OFFSET, 0);
  const int unitSelection = GetComboSel(dialog, IDC_DS_UNIT);
  AString format;
  const bool hasFormat = GetComboSelText(dialog, IDC_DS_FORMAT, &format);
  // Clock and offset are already written when this refuses. Offset 3 with no format returns 0, and
  // unit and format stay as they were. Offset 0 with no format passes and clears the format.
  if ((unitSelection < 0 || !hasFormat) && *m.offset != 0) return 0;
  if (unitSelection >= 0) {
    const auto unit = static_cast<int16_t>(GetComboSelData(dialog, IDC_DS_UNIT, 0));
    (IsTimeType(type) ? *m.timeUnit : *m.dateUnit) = unit;
  }
  *m.format = hasFormat ? format : AString();
  return 1;
}
