#include "print/dialog/print_prompts.h"

#include "datasource/field_sources.h"
#include "fields/draw/field_draw.h"
#include "fields/lifecycle/field_lifecycle.h"
#include "fields/model/field_data.h"

namespace {
PrintPromptsFactory g_factory = nullptr;
}  // namespace

void SetPrintPromptsFactory(PrintPromptsFactory factory) { g_factory = factory; }
PrintPromptsFactory GetPrintPromptsFactory() { return g_factory; }

namespace {
// The choices of the prompt's "After Print" list, in its order.
enum class AfterPrint : uint8_t { kKeepLastUsed = 0, kKeepDefault = 1, kClear = 2 };
}  // namespace

bool KeepAfterPrint(CField& field, const AString& used) {
  AfterPrint choice = AfterPrint::kKeepDefault;
  if (field.dataSourceType == static_cast<int16_t>(DataSourceType::kChooseFromList))
    choice = (field.resetAfterPrint & 1) ? AfterPrint::kKeepDefault : AfterPrint::kKeepLastUsed;
  else if (field.dataSourceType == static_cast<int16_t>(DataSourceType::kPromptBeforePrint) && field.resetAfterPrint <= 2)
    choice = static_cast<AfterPrint>(field.resetAfterPrint);
  AString data;
  GetFieldData(data, field);
  AString kept = data;
  if (choice == AfterPrint::kKeepLastUsed) kept = used;
  else if (choice == AfterPrint::kClear) kept = AString();
  if (kept == data && kept.IsWide() == data.IsWide()) return false;
  SetFieldData(field, kept);
  return true;
}

namespace {

// A value given before printing prints as fixed data in the run's copy of
// its field; the source it came from stays as the copy's previous source, as
// while any print value is in place. Text and paragraphs draw wide text as typed; a symbol encodes bytes in
// the field's data language, and a picture's name is a file name.
void PutPromptedValue(CField& copy, const AString& value, const CLabelSetup& setup) {
  AString data = value;
  if (data.IsWide() && copy.IsKind(FieldKind::kBarcode)) data.ConvertToMultiByte(GetFieldDataCodePage(copy, &setup));
  if (data.IsWide() && copy.IsKind(FieldKind::kImage)) data.ConvertToMultiByte(CP_UTF8);
  SetFieldData(copy, data);
  copy.SetDataSourceType(static_cast<int16_t>(DataSourceType::kFixedData), 1);
  if (data.IsWide()) ConvertFieldDataCodePage(copy, setup);
}

}  // namespace

void CopyFieldsForRun(const CFieldList& fields, const CLabelSetup& setup, CPrintPrompts* prompts, CFieldList& run) {
  for (const auto& f : fields) {
    if (f->doNotPrint && IsGraphicFieldKind(*f)) continue;
    std::unique_ptr<CField> copy = CloneField(f.get(), 0, 1);
    if (!copy) continue;
    AString value;
    if (prompts && prompts->ValueOf(*f, &value)) PutPromptedValue(*copy, value, setup);
    run.push_back(std::move(copy));
  }
}
