#include "print/dialog/print_prompts.h"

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
