/*
 * Keeps one process-wide pointer to the installed table of dialog runners and sends a field to the
 * entry that matches its kind. HasFieldSheetFor and RunFieldSheetFor use the same kind-to-entry
 * mapping, and the run path calls the check first, so a missing table or entry returns 0 instead
 * of calling through null. Setup sheets are given the document's label setup and field list, and
 * shape dialogs are given the field and the document.
 */
#include "document/view/field_sheets.h"

#include "document/core/rvo_doc.h"
#include "fields/model/field_kinds.h"

namespace {

// Not owned here. The installer keeps the table alive while it is set, and it is null until
// SetFieldSheetRunners is called.
const FieldSheetRunners* g_runners = nullptr;

}  // namespace

void SetFieldSheetRunners(const FieldSheetRunners* runners) { g_runners = runners; }

const FieldSheetRunners* GetFieldSheetRunners() { return g_runners; }

// Any kind outside the seven listed cases reports no sheet.
bool HasFieldSheetFor(const CField& field) {
  if (!g_runners) return false;
  const FieldSheetRunners& r = *g_runners;
  switch (field.Kind()) {
    case FieldKind::kLine: return r.runLineDialog != nullptr;
    case FieldKind::kBox: return r.runBoxDialog != nullptr;
    case FieldKind::kText: return r.runTextSetupSheet != nullptr;
    case FieldKind::kBarcode: return r.runBarcodeSetupSheet != nullptr;
    case FieldKind::kImage: return r.runImageSetupSheet != nullptr;
    case FieldKind::kParagraph: return r.runParagraphSetupSheet != nullptr;
    case FieldKind::kEllipse: return r.runEllipseDialog != nullptr;
    default: return false;
  }
}

int RunFieldSheetFor(CField& field, CRvoDoc& doc, std::unique_ptr<CField>* undoClone) {
  if (!HasFieldSheetFor(field)) return 0;
  const FieldSheetRunners& r = *g_runners;
  // The setup sheets take a CField** so that they can also create fields. Here it always points at
  // the existing field, so they edit it.
  CField* edited = &field;
  switch (field.Kind()) {
    case FieldKind::kLine: return r.runLineDialog(&field, &doc, undoClone);
    case FieldKind::kBox: return r.runBoxDialog(&field, &doc, undoClone);
    case FieldKind::kEllipse: return r.runEllipseDialog(&field, &doc, undoClone);
    case FieldKind::kText: return r.runTextSetupSheet(&doc.labelSetup, &edited, doc.fieldList, undoClone);
    case FieldKind::kImage: return r.runImageSetupSheet(&doc.labelSetup, &edited, doc.fieldList, undoClone);
    case FieldKind::kParagraph:
      return r.runParagraphSetupSheet(&doc.labelSetup, &edited, doc.fieldList, undoClone);
    case FieldKind::kBarcode:
      // The barcode sheet also gets the field's useHibc flag, read through a downcast that relies
      // on the kind having been checked as kBarcode.
      return r.runBarcodeSetupSheet(&doc.labelSetup, &edited, static_cast<CBarcodeField&>(field).useHibc,
                                    doc.fieldList, undoClone);
    default: return 0;
  }
}
