#include "print/job/print_time_value.h"

#include "app/counter/counter_text.h"
#include "datasource/data_folders.h"
#include "datasource/db_bindings.h"
#include "fields/measure/field_measure.h"
#include "fields/model/field_kinds.h"
#include "fields/services/field_services.h"
#include "print/job/job_pictures.h"
#include "print/job/print_context.h"

namespace {

using Source = DataSourceType;

bool Uses(const CField& f, Source s) { return f.UsesDataSource(static_cast<int16_t>(s)) != 0; }

// The value of the field's source for label n, when the source gives one.
bool SourceValue(int n, const CField& f, CPrintJob& job, AString* out) {
  if (Uses(f, Source::kDatabase)) return GetDbFieldValue(job.data, f, n, out) != 0;
  if (Uses(f, Source::kStringsInFile)) return GetStringsInFileValue(job.data, f, n, out) != 0;
  if (Uses(f, Source::kCounterFile)) {
    CCounterFileData counter;
    if (!ReadCounterFile(DataFilePath(DataFolder::kCounters, f.counterFile).GetData(), &counter)) return false;
    *out = counter.value;
    return true;
  }
  if (f.dataSourceType == static_cast<int16_t>(Source::kDate) ||
      f.dataSourceType == static_cast<int16_t>(Source::kTime)) {
    int width = 0;
    *out = FormatFieldDateTime(f, &width);
    return true;
  }
  return false;
}

// The counter on label n, rolled over where it passes its limit.
template <class Field>
void Count(int n, Field& copy, const CField& original, int kind, CPrintJob& job) {
  if (!copy.increment || n <= 0) return;
  copy.data = CounterTextAtLabel(copy.data, n, copy.increment, kind, copy.rollover != 0, copy.rolloverLimit,
                                 copy.rolloverResetTo, &job.counterRolls[&original]);
}

}  // namespace

int FieldHasNoJobCounter(const CField& field) {
  if (field.IsKind(FieldKind::kText)) return static_cast<const CTextField&>(field).increment == 0;
  if (field.IsKind(FieldKind::kBarcode)) return static_cast<const CBarcodeField&>(field).increment == 0;
  return 1;
}

int IsLineOrBoxField(const CField& field) { return field.IsKind(FieldKind::kLine) || field.IsKind(FieldKind::kBox); }

int GetPrintTimeValue(int n, CField& copy, CField& original, CPrintJob& job) {
  int ownValue = 0;
  AString value;
  const bool sourced = SourceValue(n, copy, job, &value);
  if (copy.IsKind(FieldKind::kText)) {
    auto& text = static_cast<CTextField&>(copy);
    if (sourced) text.data = value;
    Count(n, text, original, text.counterType, job);
    if (!text.prefix.IsEmpty()) {
      AString prefixed = text.prefix;
      prefixed += text.data;
      text.data = prefixed;
    }
  } else if (copy.IsKind(FieldKind::kBarcode)) {
    auto& barcode = static_cast<CBarcodeField&>(copy);
    if (sourced) barcode.data = value;
    if (barcode.data.IsEmpty()) return 0;
    Count(n, barcode, original, barcode.symbology == 0 ? 0 : barcode.counterType, job);
    ownValue = barcode.increment != 0 && !barcode.showHr;
  } else if (sourced && copy.IsKind(FieldKind::kParagraph)) {
    static_cast<CParagraphField&>(copy).data = value;
  } else if (sourced && (copy.IsKind(FieldKind::kImage) || copy.IsKind(FieldKind::kRtf))) {
    SetLabelPictureFile(copy, value);
  }
  // A picture is not measured again: its own pixel size is not the box it
  // was given in the designer.
  const SIZE size = copy.IsKind(FieldKind::kImage) ? PrintedPictureSize(static_cast<CImageField&>(copy), *job.setup)
                                                   : MeasureField(copy, {}, *job.setup, 0);
  if (size.cx > 0 && size.cy > 0) {
    copy.width = size.cx;
    copy.height = size.cy;
  }
  return ownValue;
}
