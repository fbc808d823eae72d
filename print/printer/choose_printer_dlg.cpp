/*
 * Fills a report list with the installed printers' names, ports and models and selects the row
 * whose name matches the preset name. On OK it copies that row's three texts into the dialog's
 * fields and stores the name and model in the profile. Double-clicking a row takes the same OK
 * path.
 */
#include "print/printer/choose_printer_dlg.h"

#include <strings.h>

#include <string>

#include "ui/controls/translated_columns.h"
#include "document/layout_shell.h"
#include "foundation/system/printers.h"
#include "print/print_ids.h"

namespace {

constexpr CListCtrlEx::Column kColumns[] = {{"Printer Name", 0.4}, {"Port", 0.2}, {"Model", 0}};

}  // namespace

BEGIN_MESSAGE_MAP(CChoosePrinterDlg, CSkinDialog)
  ON_NOTIFY(NM_DBLCLK, IDC_CHOOSE_PRINTER_LIST, OnDoubleClick)
END_MESSAGE_MAP()

CChoosePrinterDlg::CChoosePrinterDlg(CWnd* parent) : CSkinDialog(IDD_CHOOSE_PRINTER, parent) {}

BOOL CChoosePrinterDlg::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  m_list.SubclassDlgItem(IDC_CHOOSE_PRINTER_LIST, this);
  m_list.SetReportStyle();
  InsertTranslatedColumns(m_list, kColumns);
  FillList();
  return TRUE;
}

void CChoosePrinterDlg::FillList() {
  m_list.DeleteAllItems();
  AArray<AString> names, ports, models;
  const int count = EnumPrinterNames(&names, &ports, &models, false);
  // With no printers, or a failed enumeration, the list stays empty and nothing is selected, so OK
  // then shows the "Please select a printer." message.
  if (count <= 0) return;
  int chosen = 0;
  for (int i = 0; i < count; ++i) {
    m_list.AddRow({names[i].GetData(), ports[i].GetData(), models[i].GetData()}, false, 0);
    // Names are compared without regard to case. With no preset name, or none matching, row 0
    // stays selected; if several rows match, the last one wins.
    if (!m_printerName.IsEmpty() && strcasecmp(names[i].GetData(), m_printerName.GetData()) == 0) chosen = i;
  }
  m_list.SelectItem(chosen);
  m_list.SetFocus();
  m_list.EnsureVisible(chosen, FALSE);
}

void CChoosePrinterDlg::OnOK() {
  const int row = m_list.GetSelectedIndex();
  if (row < 0) {
    CLayoutShell* shell = LayoutShell();
    shell->UiMessageBox(shell->TranslateUiString("Please select a printer.").GetData(), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  AString* texts[] = {&m_printerName, &m_printerPort, &m_printerModel};
  // All three fields are read from the same row, so the name, port and model always describe one
  // printer.
  m_list.GetRow(row, texts, nullptr);
  CLayoutShell* shell = LayoutShell();
  shell->WriteProfileString("Config", "lastPrinter", m_printerName.GetData());
  shell->WriteProfileString("Config", "lastPrinterModel", m_printerModel.GetData());
  CSkinDialog::OnOK();
}

void CChoosePrinterDlg::OnDoubleClick(NMHDR*, LRESULT* result) {
  OnOK();
  *result = 0;
}
