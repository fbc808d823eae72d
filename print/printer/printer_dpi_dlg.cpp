/*
 * Edits the resolution held in the caller's label setup, and m_pSetup must be set before the
 * dialog runs. With a printer named, the printer's reported horizontal dpi is used unless the user
 * checks the change box and types a value; with no printer, the value is typed freely. Choosing or
 * clearing a printer rewrites the setup's name, port and model together, and UpdatePrinterInfo
 * then brings the controls in line with the setup. OK checks the typed value, stores it for both
 * axes and writes it, with the printer, as the last printer.
 */
#include "print/printer/printer_dpi_dlg.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ui/ui_language.h"
#include "document/layout_shell.h"
#include "document/setup/last_printer.h"
#include "fields/services/ui_messages.h"
#include "foundation/system/printer_metrics.h"
#include "print/print_ids.h"
#include "print/printer/choose_printer_dlg.h"

namespace {

// A whole number of dots per inch, nothing after it but blanks; 0 otherwise.
int ParseDpi(const char* text) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  // Text with no leading digits, such as "abc", gives 0.
  if (end == text) return 0;
  while (*end == ' ') ++end;
  // Trailing characters other than blanks, a value of 0 or below, or one above 100000 all give 0,
  // and the OK range check rejects 0. For example, "300 " gives 300 but "300dpi" gives 0; the
  // bound also keeps the long within int.
  return *end == '\0' && value > 0 && value <= 100000 ? static_cast<int>(value) : 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(CPrinterDpiDlg, CSkinDialog)
  ON_BN_CLICKED(IDC_DPI_SELECT_PRINTER, OnSelectPrinter)
  ON_BN_CLICKED(IDC_DPI_UNSELECT_PRINTER, OnUnselectPrinter)
  ON_BN_CLICKED(IDC_DPI_CHANGE, OnChangeDpi)
END_MESSAGE_MAP()

CPrinterDpiDlg::CPrinterDpiDlg(CWnd* parent) : CSkinDialog(IDD_PRINTER_DPI, parent) {}

void CPrinterDpiDlg::DoDataExchange(CDataExchange* dx) {
  CSkinDialog::DoDataExchange(dx);
  // Taken before the skin of a translated dialog takes every push button.
  DDX_Control(dx, IDC_DPI_TIP, tip_);
}

BOOL CPrinterDpiDlg::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  // Fills the combo box with the offered resolutions as decimal text.
  for (int dpi : kOffered) {
    const std::string text = std::to_string(dpi);
    ::SendDlgItemMessageA(m_hWnd, IDC_DPI_VALUE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  // false keeps the dpi stored in the setup instead of replacing it with the printer's.
  UpdatePrinterInfo(false);
  tip_.SetTipMessage(MSG_DPI_HINT);
  return TRUE;
}

void CPrinterDpiDlg::ShowDpi(int dpi) { ::SetDlgItemTextA(m_hWnd, IDC_DPI_VALUE, std::to_string(dpi).c_str()); }

void CPrinterDpiDlg::ShowPrinterControls(bool show) {
  ::ShowWindow(::GetDlgItem(m_hWnd, IDC_DPI_CHANGE), show ? SW_SHOW : SW_HIDE);
  tip_.ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CPrinterDpiDlg::UpdatePrinterInfo(bool takePrinterDpi) {
  CLabelSetup& setup = *m_pSetup;
  const int printerDpi = GetPrinterDpiX(setup.lastPrinter.GetData());
  // A printer that reports no dpi (0 or less) leaves the setup's value unchanged.
  if (takePrinterDpi && printerDpi > 0) setup.dpiX = printerDpi;
  ShowDpi(setup.dpiX);
  const bool named = !setup.lastPrinter.IsEmpty();
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_DPI_UNSELECT_PRINTER), named);
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_DPI_VALUE), !named);
  ShowPrinterControls(named);
  if (!named) {
    ::SetDlgItemTextA(m_hWnd, IDC_DPI_PRINTER_LINE, "");
    return;
  }
  // The box starts checked when the stored dpi is positive and differs from the printer's, so a
  // typed resolution is kept when the dialog is opened again.
  const bool own = !takePrinterDpi && setup.dpiX > 0 && setup.dpiX != printerDpi;
  ::CheckDlgButton(m_hWnd, IDC_DPI_CHANGE, own ? BST_CHECKED : BST_UNCHECKED);
  // Called directly so that the edit's enabled state, and the printer's dpi when the box is
  // unchecked, follow the box just set.
  OnChangeDpi();
  char line[512];
  std::snprintf(line, sizeof line, "%s   (%s: %d)", setup.lastPrinter.GetData(),
                TranslateUiString("Printer DPI").GetData(), printerDpi);
  Skin().SetDlgItemText(IDC_DPI_PRINTER_LINE, line);
}

void CPrinterDpiDlg::OnSelectPrinter() {
  CLabelSetup& setup = *m_pSetup;
  CChoosePrinterDlg choose(this);
  choose.m_printerName = setup.lastPrinter;
  choose.m_printerModel = setup.lastPrinterModel;
  if (choose.DoModal() != IDOK) return;
  // Name, port, model and the system-printer flag describe one printer:
  // they change together, never the name alone.
  setup.lastPrinter = choose.m_printerName;
  setup.lastPort = choose.m_printerPort;
  setup.lastPrinterModel = choose.m_printerModel;
  setup.IsSysPrinter = 1;
  // true: the new printer's reported dpi replaces the setup's value.
  UpdatePrinterInfo(true);
}

void CPrinterDpiDlg::OnUnselectPrinter() {
  CLabelSetup& setup = *m_pSetup;
  // The dpi already shown stays in the edit and can now be changed by hand.
  setup.lastPrinter = AString();
  setup.lastPrinterModel = AString();
  setup.lastPort = AString();
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_DPI_VALUE), TRUE);
  ::SetDlgItemTextA(m_hWnd, IDC_DPI_PRINTER_LINE, "");
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_DPI_UNSELECT_PRINTER), FALSE);
  ::CheckDlgButton(m_hWnd, IDC_DPI_CHANGE, BST_UNCHECKED);
  ShowPrinterControls(false);
}

void CPrinterDpiDlg::OnChangeDpi() {
  const bool own = ::IsDlgButtonChecked(m_hWnd, IDC_DPI_CHANGE) == BST_CHECKED;
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_DPI_VALUE), own);
  // With the box checked, or with no printer, the typed value is left for OK to read.
  if (own || m_pSetup->lastPrinter.IsEmpty()) return;
  if (const int printerDpi = GetPrinterDpiX(m_pSetup->lastPrinter.GetData()); printerDpi > 0) {
    // Only the horizontal value is set here; OK sets both axes from the edit text.
    m_pSetup->dpiX = printerDpi;
    ShowDpi(printerDpi);
  }
}

void CPrinterDpiDlg::OnOK() {
  char text[64] = {};
  ::GetDlgItemTextA(m_hWnd, IDC_DPI_VALUE, text, sizeof text);
  if (text[0] == '\0') {
    UiMessageBox(m_hWnd, MSG_PLEASE_ENTER, MB_OK | MB_ICONEXCLAMATION, {"DPI"});
    return;
  }
  const int dpi = ParseDpi(text);
  // ParseDpi's 0 for unparsable text falls below kLowest, so such text gets this message too, as
  // do values like 20 or 5000.
  if (dpi < kLowest || dpi > kHighest) {
    CLayoutShell* shell = LayoutShell();
    AString message;
    message.Format(shell->TranslateUiString("The resolution must be a whole number from %d to %d dots per inch.")
                       .GetData(),
                   kLowest, kHighest);
    shell->UiMessageBox(message.GetData(), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  CLabelSetup& setup = *m_pSetup;
  setup.dpiX = setup.dpiY = dpi;
  WriteLastPrinter(setup.lastPrinter.GetData(), setup.lastPort.GetData(), setup.lastPrinterModel.GetData(),
                   setup.IsSysPrinter, setup.dpiX, setup.dpiY);
  CSkinDialog::OnOK();
}
