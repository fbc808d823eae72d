// Where the print dialog finds what makes its prompt rows: the program
// installs it, so a dialog made without the data sources' rows asks nothing.
#pragma once

#include <memory>

#include "datasource/ui/prompt/print_prompts.h"

using PrintPromptsFactory = std::unique_ptr<CPrintPrompts> (*)();

// Installs what makes the prompt rows (null removes it); without it the
// dialog asks nothing and prompted fields print their stored data.
void SetPrintPromptsFactory(PrintPromptsFactory factory);
PrintPromptsFactory GetPrintPromptsFactory();

// What a field given when printing keeps once the run has printed, by its
// "After Print" choice: the value just used (the next run offers it), its
// own default data, or nothing. A Choose From List field keeps its default
// when "Reset to Default After Print" is set, else the item used. True when
// the field's data changed.
bool KeepAfterPrint(CField& field, const AString& used);

// The run's own copies of the layout's printable fields, appended to `run`:
// each value given before printing (by `prompts`, which may be null) goes
// into its field's copy, which then prints it as fixed data.
void CopyFieldsForRun(const CFieldList& fields, const CLabelSetup& setup, CPrintPrompts* prompts, CFieldList& run);
