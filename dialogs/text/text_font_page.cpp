/*
 * Binds the counter controls of the data-source panel to the text field. OnInitDialog fills the
 * increment, duplicates and number base, and records the texts and base it showed. OnKillActive
 * writes back only those that differ, then lets the base page decide whether the page may be left.
 * The panel's number-base button opens the Rollover dialog, which writes the field's three
 * rollover members only on OK.
 */
#include "dialogs/text/text_font_page.h"

#include <algorithm>
#include <cstdlib>

#include "ui/my_prop_sheet.h"
#include "datasource/field_sources.h"
#include "datasource/ui/panel/panel_ids.h"
#include "datasource/ui/panel/panel_sections.h"
#include "datasource/ui/panel/panel_text.h"
#include "dialogs/setup/control_snapshot.h"
#include "dialogs/setup/rollover_dlg.h"
#include "dialogs/text/text_ids.h"
#include "fields/model/field_kinds.h"

CTextFontPage::CTextFontPage() : CFontDataPage(IDD_TEXT_FONT_PAGE, IDC_TEXT_PANEL_PLACE, DataPageKind::kText) {}

CTextFontPage::~CTextFontPage() = default;

BOOL CTextFontPage::OnInitDialog() {
  CFontDataPage::OnInitDialog();
  auto* field = dynamic_cast<CTextField*>(m_context.field);
  CDataSourcePanel* panel = Panel();
  // Without a text field or a created panel, the counter controls stay as the base page left them.
  if (!field || !panel || !panel->m_hWnd) return TRUE;
  const HWND group = panel->m_hWnd;
  ::SetDlgItemInt(group, IDC_DS_INCREMENT, static_cast<UINT>(field->increment), TRUE);
  ::SetDlgItemInt(group, IDC_DS_DUPLICATES, static_cast<UINT>(field->duplicates), TRUE);
  FillNumberBaseCombo(group, field->counterType);
  // The snapshots are taken after filling, so a comparison on leaving tells a user edit from the
  // shown value.
  m_shownIncrement = CControlSnapshot::Text(group, IDC_DS_INCREMENT);
  m_shownDuplicates = CControlSnapshot::Text(group, IDC_DS_DUPLICATES);
  m_shownBase = static_cast<int>(GetComboSelData(group, IDC_DS_NUMBER_BASE, -1));
  panel->UpdateIncrementControls();
  panel->SetChoiceListener([this](int id) {
    if (id == IDC_DS_NUMBER_BASE_BUTTON) OnRollover();
  });
  return TRUE;
}

void CTextFontPage::OnRollover() {
  if (auto* field = dynamic_cast<CTextField*>(m_context.field))
    EditRollover(this, field->rollover, field->rolloverLimit, field->rolloverResetTo);
}

BOOL CTextFontPage::OnKillActive() {
  if (!m_hWnd) return TRUE;
  auto* field = dynamic_cast<CTextField*>(m_context.field);
  CDataSourcePanel* panel = Panel();
  if (field && panel && panel->m_hWnd) {
    // What the user changed only, so an untouched page leaves the field as
    // it was.
    const HWND group = panel->m_hWnd;
    const std::string increment = CControlSnapshot::Text(group, IDC_DS_INCREMENT);
    // Typed values are clamped. An increment of "900000" becomes 500000, and a duplicates text
    // with no number reads as 0 and becomes 1.
    if (increment != m_shownIncrement) field->increment = std::clamp(std::atoi(increment.c_str()), -500000, 500000);
    const std::string duplicates = CControlSnapshot::Text(group, IDC_DS_DUPLICATES);
    if (duplicates != m_shownDuplicates) field->duplicates = std::clamp(std::atoi(duplicates.c_str()), 1, 500000);
    const int base = static_cast<int>(GetComboSelData(group, IDC_DS_NUMBER_BASE, -1));
    // A base with no selection (-1) is never stored.
    if (base != m_shownBase && base >= 0) field->counterType = static_cast<uint8_t>(base);
    // The snapshots move to what is now shown, so leaving the page again writes nothing new.
    m_shownIncrement = increment;
    m_shownDuplicates = duplicates;
    m_shownBase = base;
  }
  if (!CFontDataPage::OnKillActive()) return FALSE;
  // A date or a time is no counted text: the counter must not step it.
  auto* sheet = dynamic_cast<CMyPropSheet*>(GetSheet());
  // The increment is cleared only when the sheet is closing with OK, and only after the base page
  // has accepted leaving.
  if (field && sheet && sheet->ClosingWithOk() && !DataSourceHasStoredText(field->dataSourceType)) field->increment = 0;
  return TRUE;
}
