#include "print/job/print_time_value.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "datasource/counter/counter_text.h"
#include "datasource/data_folders.h"
#include "datasource/db_bindings.h"
#include "document/layout_shell.h"
#include "fields/measure/field_measure.h"
#include "fields/measure/text_measure.h"
#include "fields/model/field_data.h"
#include "fields/model/field_kinds.h"
#include "fields/services/field_services.h"
#include "print/job/job_pictures.h"
#include "print/job/print_context.h"

namespace {

constexpr unsigned kMeasureLabelValue = kMeasureStoredData | kMeasureRawData;

using Source = DataSourceType;

bool Uses(const CField& f, Source s) { return f.UsesDataSource(static_cast<int16_t>(s)) != 0; }

enum class Read { kNone, kValue, kFailed };

// The system's reason for the last failed file operation, when it gave one.
AString SystemReason() { return errno ? AString(std::strerror(errno)) : AString(); }

// The message of a source that failed on label n: the run stops there.
Read Failed(int n, const CField& f, const AString& source, const AString& why, CPrintJob& job) {
  AString text;
  text.Format(LayoutShell()->TranslateUiString("Printing stopped at label %d: the field %s could not read %s.").GetData(),
              n + 1, f.name.GetData(), source.GetData());
  if (!why.IsEmpty()) {
    text += "\n";
    text += why;
  }
  job.error = text;
  return Read::kFailed;
}

// A database or strings-file value longer than the field's maximum length
// loses its leading white space and is then cut to that length. A picture's
// or a rich text's value is a file name, never cut.
void CutToMaxLength(const CField& f, AString* value) {
  if (f.IsKind(FieldKind::kImage) || f.IsKind(FieldKind::kRtf)) return;
  if (f.maxChars <= 0 || value->CountChars() <= f.maxChars) return;
  const bool wide = value->IsWide();
  const int unit = wide ? 2 : 1;
  const auto* bytes = reinterpret_cast<const uint8_t*>(value->GetData());
  const int length = value->GetLength();
  int first = 0;
  for (; first + unit <= length; first += unit) {
    const int c = wide ? bytes[first] | bytes[first + 1] << 8 : bytes[first];
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') break;
  }
  AString cut(std::min(length - first, f.maxChars * unit), value->GetData() + first);
  cut.SetWide(wide);
  *value = cut;
}

// The value of the field's source for label n, when the source gives one.
Read SourceValue(int n, const CField& f, CPrintJob& job, AString* out) {
  AString source;
  // Only a field that links now: fixed data that once was a link is text.
  if (f.dataSourceType == static_cast<int16_t>(Source::kLinkToFile) &&
      (f.IsKind(FieldKind::kBarcode) || f.IsKind(FieldKind::kParagraph))) {
    errno = 0;
    if (ReadLinkedFileText(f, out)) return Read::kValue;
    AString path;
    f.GetFilePath(path);
    source.Format(LayoutShell()->TranslateUiString("the linked file %s").GetData(), path.GetData());
    return Failed(n, f, source, SystemReason(), job);
  }
  if (Uses(f, Source::kDatabase)) {
    if (GetDbFieldValue(job.data, f, n, out)) {
      CutToMaxLength(f, out);
      return Read::kValue;
    }
    if (job.data.failure.IsEmpty()) return Read::kNone;
    source.Format(LayoutShell()->TranslateUiString("the column %s of %s in the database %s").GetData(),
                  f.dbColumn.GetData(), f.dbTable.GetData(), f.dbSource.GetData());
    return Failed(n, f, source, job.data.failure, job);
  }
  if (Uses(f, Source::kStringsInFile)) {
    errno = 0;
    if (GetStringsInFileValue(job.data, f, n, out)) {
      CutToMaxLength(f, out);
      return Read::kValue;
    }
    // A file that was opened and has fewer entries than labels gives no
    // value; one that cannot be opened ends the run.
    if (job.data.stringsFiles.Lookup(f.stringsFile)) return Read::kNone;
    source.Format(LayoutShell()->TranslateUiString("the strings file %s").GetData(), f.stringsFile.GetData());
    return Failed(n, f, source, SystemReason(), job);
  }
  if (Uses(f, Source::kCounterFile)) {
    CCounterFileData counter;
    const AString path = DataFilePath(DataFolder::kCounters, f.counterFile);
    errno = 0;
    if (!ReadCounterFile(path.GetData(), &counter)) {
      source.Format(LayoutShell()->TranslateUiString("the counter file %s").GetData(), path.GetData());
      return Failed(n, f, source, SystemReason(), job);
    }
    *out = counter.value;
    return Read::kValue;
  }
  if (f.dataSourceType == static_cast<int16_t>(Source::kDate) ||
      f.dataSourceType == static_cast<int16_t>(Source::kTime)) {
    int width = 0;
    *out = FormatFieldDateTime(f, &width);
    return Read::kValue;
  }
  return Read::kNone;
}

// The counter on label n, rolled over where it passes its limit.
template <class Field>
void Count(int n, Field& copy, const CField& original, int kind, CPrintJob& job) {
  if (!copy.increment || n <= 0) return;
  // A date or a time is the clock's on every label: an increment kept from
  // before the field showed one does not count it on.
  if (copy.dataSourceType == static_cast<int16_t>(Source::kDate) ||
      copy.dataSourceType == static_cast<int16_t>(Source::kTime))
    return;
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
  const Read read = SourceValue(n, copy, job, &value);
  if (read == Read::kFailed) return -1;
  const bool sourced = read == Read::kValue;
  if (copy.IsKind(FieldKind::kText)) {
    auto& text = static_cast<CTextField&>(copy);
    if (sourced) text.data = value;
    Count(n, text, original, text.counterType, job);
    // The number format and the prefix, as the design view shows them.
    FormatTextFieldValue(text);
  } else if (copy.IsKind(FieldKind::kBarcode)) {
    auto& barcode = static_cast<CBarcodeField&>(copy);
    // A symbol encodes bytes: wide text (a linked UTF-16 file) in the
    // field's data language.
    if (sourced && value.IsWide()) value.ConvertToMultiByte(GetFieldDataCodePage(copy, job.setup));
    if (sourced) barcode.data = value;
    if (barcode.data.IsEmpty()) return 0;
    Count(n, barcode, original, barcode.symbology == 0 ? 0 : barcode.counterType, job);
    ownValue = barcode.increment != 0 && !barcode.showHr;
  } else if (sourced && copy.IsKind(FieldKind::kParagraph)) {
    // The text is the paragraph's own now; the source it came from stays
    // as the previous one.
    static_cast<CParagraphField&>(copy).data = value;
    copy.SetDataSourceType(static_cast<int16_t>(Source::kFixedData), 1);
  } else if (sourced && (copy.IsKind(FieldKind::kImage) || copy.IsKind(FieldKind::kRtf))) {
    SetLabelPictureFile(copy, value);
  }
  // Measured for the value it now carries, as it stands (no design-time
  // sample, no second formatting). A picture is not measured again: its own
  // pixel size is not the box it was given in the designer.
  const SIZE size = copy.IsKind(FieldKind::kImage) ? PrintedPictureSize(static_cast<CImageField&>(copy), *job.setup)
                                                   : MeasureField(copy, {}, *job.setup, kMeasureLabelValue);
  if (size.cx > 0 && size.cy > 0) {
    copy.width = size.cx;
    copy.height = size.cy;
  }
  return ownValue;
}
