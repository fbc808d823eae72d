/*
 * Maps each field kind to the one string member that holds its data, and builds the length,
 * padding, variability, code-page and linked-file answers on that mapping. DataMember is the
 * single switch that reading, writing, counting and the variability checks go through, so a kind
 * it does not list has no data anywhere. Structured barcodes (symbologies 28 and 20, and HIBC) are
 * judged by their per-part source codes before the field's own source type is looked at. Linked
 * files are found by CField::GetFilePath, which tries the layout's folder first;
 * ReadLinkedFileText reports failure through errno.
 */
#include "fields/model/field_data.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "fields/model/field_kinds.h"
#include "fields/services/label_setup.h"
#include "foundation/codepage/codepage.h"
#include "foundation/settings/process_settings.h"
#include "foundation/system/printer_metrics.h"
#include "foundation/util/file_io.h"
#include "foundation/util/file_names.h"

namespace {

// Returns a pointer into the field itself, valid as long as the field is; SetFieldData casts the
// const away to write through it. Kinds not listed get nullptr, which every caller treats as
// having no data.
const AString* DataMember(const CField& f) {
  switch (f.Kind()) {
    case FieldKind::kText: return &static_cast<const CTextField&>(f).data;
    case FieldKind::kBarcode: return &static_cast<const CBarcodeField&>(f).data;
    case FieldKind::kParagraph: return &static_cast<const CParagraphField&>(f).data;
    case FieldKind::kImage: return &static_cast<const CImageField&>(f).fileName;
    case FieldKind::kRtf: return &static_cast<const CRtfField&>(f).rtfFile;
    default: return nullptr;
  }
}

// Only these kinds count their data in characters and pad with spaces; image and RTF members hold
// file names and are counted in bytes.
bool HoldsText(const CField& f) {
  return f.IsKind(FieldKind::kText) || f.IsKind(FieldKind::kBarcode) || f.IsKind(FieldKind::kParagraph);
}

const CBarcodeField* AsBarcode(const CField& f) {
  return f.IsKind(FieldKind::kBarcode) ? static_cast<const CBarcodeField*>(&f) : nullptr;
}

// Folds a row of part source codes into two bits: 1 when any part is Link/Expression, 2 when any
// part is prompted. With names, a part whose name is empty is skipped; for example a prompted part
// with an empty name plus a linked part with a name gives 1, not 3.
template <size_t N>
int PartSourceBits(const std::array<uint8_t, N>& codes, const std::array<AString, N>* names) {
  int bits = 0;
  for (size_t i = 0; i < N; ++i) {
    if (names && (*names)[i].IsEmpty()) continue;
    if (codes[i] == ToShort(DataSourceType::kLinkExpression)) bits |= 1;
    if (codes[i] == ToShort(DataSourceType::kPromptBeforePrint)) bits |= 2;
  }
  return bits;
}

}  // namespace

void GetFieldData(AString& out, const CField& field) {
  const AString* m = DataMember(field);
  out = m ? *m : AString();
}

// Does nothing for kinds without a data member.
void SetFieldData(CField& field, const AString& text) {
  if (auto* m = const_cast<AString*>(DataMember(field))) *m = text;
}

int GetFieldDataLength(const CField& field) {
  const AString* m = DataMember(field);
  if (!m) return 0;
  return HoldsText(field) ? m->CountChars() : m->GetLength();
}

bool IsVariableSourceType(int t) {
  switch (static_cast<DataSourceType>(t)) {
    case DataSourceType::kPromptBeforePrint:
    case DataSourceType::kChooseFromList:
    case DataSourceType::kCounterFile:
    case DataSourceType::kDate:
    case DataSourceType::kTime:
    case DataSourceType::kLinkExpression:
    case DataSourceType::kDatabase:
    case DataSourceType::kPortWatch:
    case DataSourceType::kStringsInFile: return true;
    default: return false;
  }
}

// All 13 parts are read; no names are passed, so every slot counts.
int GetMaxiCodePartSources(const CField& field, int useSaved) {
  const CBarcodeField* b = AsBarcode(field);
  if (!b || b->symbology != 28) return -1;
  return PartSourceBits<13>(useSaved ? b->upsSourceBackup : b->upsSource, nullptr);
}

// N is deduced from the arrays; a part whose aiCode is empty is ignored.
int GetAiPartSources(const CField& field, int useSaved) {
  const CBarcodeField* b = AsBarcode(field);
  if (!b || b->symbology != 20) return -1;
  return PartSourceBits(useSaved ? b->aiSourceBackup : b->aiSource, &b->aiCode);
}

// Unlike HasVariableAiData, a non-zero source counts here even when its entry has no identifier.
int HasAiDataSource(const CField& field) {
  const CBarcodeField* b = AsBarcode(field);
  if (!b) return 0;
  for (uint8_t s : b->aiSource)
    if (s) return 1;
  return 0;
}

int HasVariableAiData(const CField& field) {
  const CBarcodeField* b = AsBarcode(field);
  if (!b) return 0;
  for (size_t i = 0; i < b->aiSource.size(); ++i)
    if (!b->aiCode[i].IsEmpty() && b->aiSource[i]) return 1;
  return 0;
}

// For symbology 28 with useSaved, only a set of parts that are prompted and never linked (bits ==
// 2) counts; without useSaved any linked or prompted part does. A HIBC barcode counts when any AI
// source is set. Past the barcode cases, kinds with no data member are never variable.
int IsVariableDataField(const CField& field, int useSaved) {
  if (const CBarcodeField* b = AsBarcode(field)) {
    if (b->symbology == 28) {
      const int bits = GetMaxiCodePartSources(field, useSaved);
      return useSaved ? bits == 2 : bits != 0;
    }
    if (b->symbology == 20) return HasVariableAiData(field);
    if (b->useHibc) return HasAiDataSource(field);
  }
  if (!DataMember(field)) return 0;
  return IsVariableSourceType(field.dataSourceType) ? 1 : 0;
}

// HIBC barcodes always count as computed. Text, barcode and RTF fields count for source types 2 to
// 11 except On Shift; linked files count for every kind but images; a wide fixed-data text field
// counts when its data language is 0.
int IsFieldDataComputed(const CField& field) {
  const int t = field.dataSourceType;
  if (const CBarcodeField* b = AsBarcode(field)) {
    if (b->useHibc) return 1;
    if (b->symbology == 20) return HasVariableAiData(field);
  }
  const bool producedKind =
      field.IsKind(FieldKind::kText) || field.IsKind(FieldKind::kBarcode) || field.IsKind(FieldKind::kRtf);
  if (producedKind && t >= 2 && t <= 11 && t != ToShort(DataSourceType::kOnShift)) return 1;
  if (t == ToShort(DataSourceType::kLinkToFile) && !field.IsKind(FieldKind::kImage)) return 1;
  if (t == ToShort(DataSourceType::kLinkExpression)) return 1;
  if (field.IsKind(FieldKind::kText) && t == ToShort(DataSourceType::kFixedData) &&
      static_cast<const CTextField&>(field).data.IsWide() && field.dataLanguage == 0)
    return 1;
  return 0;
}

// The first character is the filler: data "AB" with maxChars 5 is 3 short and becomes "ABAAA", and
// 5 is returned. Wide data repeats its first 16-bit unit once per missing character.
int PadFieldDataToMaxLength(CField& field) {
  AString data;
  GetFieldData(data, field);
  const int missing = field.maxChars - GetFieldDataLength(field);
  if (missing <= 0) return missing;
  const bool text = HoldsText(field);
  char fill = text ? ' ' : '9';
  if (!data.IsEmpty()) fill = data.GetData()[0];
  if (data.IsWide()) {
    const WORD unit = static_cast<WORD>(data.GetUnitAt(0));
    for (int i = 0; i < missing; ++i) {
      // One unit as two bytes, low byte first.
      const char bytes[2] = {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
      data.Append(bytes, 2);
    }
  } else {
    data.AppendRepeated(fill, missing);
  }
  SetFieldData(field, data);
  return GetFieldDataLength(field);
}

// GetLength is halved for wide text, so the loop walks 16-bit units, not bytes.
void ReplaceControlChars(AString& text, char c) {
  if (text.IsWide()) {
    for (int i = 0; i < text.GetLength() / 2; ++i)
      if (text.GetUnitAt(i) < 32) text.SetUnitAt(i, static_cast<unsigned char>(c));
    return;
  }
  for (int i = 0; i < text.GetLength(); ++i)
    if (static_cast<unsigned char>(text.GetData()[i]) < 32) text.SetAt(i, c);
}

// The data language wins; otherwise the font's character set picks the language and that the code
// page. The default branch reads a paragraph's font, reached only by paragraphs since HoldsText
// let just three kinds through.
int GetFieldDataCodePage(const CField& field, const CLabelSetup*) {
  if (!HoldsText(field)) return -1;
  const int language = DataLanguageKind(field.dataLanguage);
  if (language == 1) return 936;
  if (language == 2) return 950;
  int charset = 0;
  switch (field.Kind()) {
    case FieldKind::kText: charset = static_cast<const CTextField&>(field).logFont.lfCharSet; break;
    case FieldKind::kBarcode: charset = static_cast<const CBarcodeField&>(field).hrLogFont.lfCharSet; break;
    default: charset = static_cast<const CParagraphField&>(field).logFont.lfCharSet; break;
  }
  return CodePageFromLanguage(LanguageFromCharset(charset), true);
}

// Page dots become mils through a 64-bit product: 2400 dots at 300 dpi give 2400 * 1000 / 300 =
// 8000. A missing printer or a resolution of 0 or less keeps the default size.
SIZE GetPrinterPageSize(const char* printerName) {
  SIZE size{9000, 16000};
  if (!printerName || !*printerName) return size;
  PrinterMetrics m;
  if (!GetPrinterMetrics(printerName, &m) || m.dpiX <= 0 || m.dpiY <= 0) return size;
  size.cx = static_cast<LONG>(static_cast<long long>(m.pageWidth) * 1000 / m.dpiX);
  size.cy = static_cast<LONG>(static_cast<long long>(m.pageHeight) * 1000 / m.dpiY);
  return size;
}

SIZE GetStockSize(const char*, const char* printerName) { return GetPrinterPageSize(printerName); }

// Checks run in order, each leaving errno set on failure: ENOENT for an empty path, stat's own
// error, EISDIR for anything that is not a regular file, then access's error.
bool ReadLinkedFileText(const CField& field, AString* text) {
  AString path;
  field.GetFilePath(path);
  struct stat s;
  if (path.IsEmpty()) {
    errno = ENOENT;
    return false;
  }
  if (::stat(path.GetData(), &s) != 0) return false;
  if (!S_ISREG(s.st_mode)) {
    errno = EISDIR;
    return false;
  }
  if (::access(path.GetData(), R_OK) != 0) return false;
  int bom = 0;
  *text = ReadFileToStringWide(path.GetData(), true, true, &bom);
  // A file that is not empty but gives nothing could not be read whole.
  if (text->IsEmpty() && s.st_size > 0) {
    if (!errno) errno = EIO;
    return false;
  }
  return true;
}

// A relative name is first tried as layoutFolder + name and used if that file exists; otherwise,
// with useFolder, it is joined to the kind's folder (images to the image folder, the rest to the
// linked-text folder), and else returned as stored. Absolute and empty names come back unchanged;
// text fields get an empty path.
void CField::GetFilePath(AString& out) const {
  const AString* m = nullptr;
  FolderKind folder = FolderKind::kLinkedText;
  switch (Kind()) {
    case FieldKind::kParagraph: m = &static_cast<const CParagraphField*>(this)->data; break;
    case FieldKind::kBarcode: m = &static_cast<const CBarcodeField*>(this)->data; break;
    case FieldKind::kRtf: m = &static_cast<const CRtfField*>(this)->rtfFile; break;
    case FieldKind::kImage:
      m = &static_cast<const CImageField*>(this)->fileName;
      folder = FolderKind::kImage;
      break;
    default: out = AString(); return;
  }
  const bool relative = !m->IsEmpty() && !IsAbsolutePath(m->GetData(), m->GetLength());
  if (relative && !layoutFolder.IsEmpty()) {
    AString beside = layoutFolder + *m;
    if (::access(beside.GetData(), F_OK) == 0) {
      out = beside;
      return;
    }
  }
  if (useFolder && relative) {
    out = GetFolder(folder) + *m;
  } else {
    out = *m;
  }
}
