// The insert buttons of the Link/Expression group and of the linked key:
// "Field Name" offers the names of the other data-bearing fields of the
// layout in a popup and inserts the chosen one where the editor's caret
// stands; "Function" would open an expression editor.
#pragma once

#include <vector>

#include "fields/model/field_list.h"
#include "foundation/string/astring.h"
#include "platform/framework.h"

// The names of the text, barcode and paragraph fields of the list, in list
// order, leaving out those named `name` (without regard to case) when it is
// given; the fields themselves into *fields when given. Returns the count.
int CollectDataFieldNames(const CFieldList& list, std::vector<AString>* names, const char* name,
                          std::vector<const CField*>* fields);

// A popup of the names at the mouse; the chosen one replaces the edit's
// selection (undoable, as typing). 1 when a name was inserted, 0 when the
// popup was dismissed. The focus goes back to the edit.
int ShowLinkFieldPicker(HWND edit, HWND owner, const std::vector<AString>& names);

// The program evaluates no expressions and has no editor for them: the
// expression is left as typed (the field prints it as its text).
void OpenLinkExpressionEditor(HWND edit);
