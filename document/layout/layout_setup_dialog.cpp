/*
 * Builds an in-memory dialog for editing a label's size, rotation, shape, background colour and
 * description, then applies the result to the layout. The dialog template is assembled once from a
 * table of controls. Lengths are stored in mils and shown multiplied by `factor`, the label unit's
 * factor. `OnOK` refuses sizes outside the allowed bounds and writes to the setup only after both
 * sizes pass. `RunLayoutSetup` runs the dialog on a copy of the setup, applies an accepted copy,
 * turns the fields by the change in rotation, and returns 0 (cancelled), 1 (size unchanged) or 2
 * (size changed).
 */
#include "document/layout/layout_setup_dialog.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "document/core/rvo_doc.h"
#include "document/layout/quarter_turn.h"
#include "document/layout/unit_values.h"
#include "document/layout_shell.h"
#include "platform/user/dialogs/template_writer.h"

namespace {

// Predefined class atoms that a dialog template uses in place of a class name.
constexpr WORD kButton = 0x80, kEdit = 0x81, kStatic = 0x82, kScrollBar = 0x84, kComboBox = 0x85;
// Spinner steps: ten steps of 10 thousandths of an inch make 0.1 inch (2.54 mm).
constexpr int kSpinStep = 10 * 10;

// One control of the template: its class atom, style, position and size in dialog units, control
// id (-1 for plain labels) and initial text.
struct Item {
  WORD classAtom;  // 0: the rich edit control
  DWORD style;
  short x, y, cx, cy;
  int id;
  const char16_t* text;
};

// Every control is a visible child of the dialog.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// Dialog 174 in dialog units.
constexpr std::array<Item, 17> kItems{{
    {kStatic, kChild, 7, 9, 60, 8, -1, u"Width"},
    {kEdit, kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 70, 7, 60, 12, kWidthEditId, u""},
    {kScrollBar, kChild | SBS_VERT, 131, 7, 10, 12, kWidthSpinId, u""},
    {kStatic, kChild, 7, 25, 60, 8, -1, u"Height"},
    {kEdit, kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 70, 23, 60, 12, kHeightEditId, u""},
    {kScrollBar, kChild | SBS_VERT, 131, 23, 10, 12, kHeightSpinId, u""},
    {kStatic, kChild, 7, 41, 60, 8, -1, u"Rotation"},
    {kComboBox, kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 70, 39, 71, 80, kRotationListId, u""},
    {kStatic, kChild, 7, 57, 60, 8, -1, u"Shape"},
    {kComboBox, kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 70, 55, 71, 60, kShapeListId, u""},
    {kStatic, kChild, 7, 73, 60, 8, -1, u"Background Color"},
    {kButton, kChild | WS_TABSTOP | BS_OWNERDRAW, 70, 71, 71, 12, kBackgroundButtonId, u""},
    {kStatic, kChild, 7, 89, 60, 8, -1, u"Description"},
    {0, kChild | WS_BORDER | WS_TABSTOP | ES_MULTILINE | WS_VSCROLL, 7, 99, 206, 40, kDescriptionEditId, u""},
    {kButton, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 107, 146, 50, 14, IDOK, u"OK"},
    {kButton, kChild | WS_TABSTOP, 163, 146, 50, 14, IDCANCEL, u"Cancel"},
    {kStatic, kChild, 150, 9, 60, 8, -1, u""},
}};

// The dialog's template, made once from the table.
const DLGTEMPLATE* LayoutSetupTemplate() {
  // Built on the first call only, so the returned pointer stays valid for the whole run.
  static const std::vector<uint32_t> words = [] {
    dialogs::TemplateWriter t(DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 0, 220, 166,
                              u"Barcode Layout Setup");
    for (const Item& i : kItems) {
      // The rich edit control has no predefined atom, so it is added by class name.
      if (i.classAtom == 0) {
        t.Add(RICHEDIT_CLASSW, i.style, 0, i.x, i.y, i.cx, i.cy, static_cast<DWORD>(i.id), i.text);
      } else {
        t.Add(i.classAtom, i.style, 0, i.x, i.y, i.cx, i.cy, static_cast<DWORD>(i.id), i.text);
      }
    }
    return t.words();
  }();
  // Storing the template as `uint32_t` words gives it the DWORD alignment a dialog template needs.
  return reinterpret_cast<const DLGTEMPLATE*>(words.data());
}

// Formats with three decimals, so 4.0 becomes "4.000"; `snprintf` truncates anything longer than
// the buffer.
std::string Format3(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3f", v);
  return text;
}

// Reads the control's text as UTF-16 and wraps the raw bytes in an `AString` marked wide, with a
// length in bytes (two per unit).
AString WideText(HWND window) {
  const int n = ::GetWindowTextLengthW(window);
  // One extra unit for the terminator that `GetWindowTextW` writes; it is dropped by the resize
  // below.
  std::u16string units(static_cast<size_t>(n) + 1, u'\0');
  ::GetWindowTextW(window, units.data(), n + 1);
  units.resize(static_cast<size_t>(n));
  AString s(static_cast<int>(units.size() * 2), reinterpret_cast<const char*>(units.data()));
  s.SetWide(true);
  return s;
}

// Turns an `AString` into UTF-16. Each narrow byte becomes the code unit of the same value; a wide
// string's length is in bytes, so it holds `GetLength() / 2` units.
std::u16string UnitsOf(const AString& s) {
  if (!s.IsWide()) {
    std::u16string out;
    for (int i = 0; i < s.GetLength(); ++i) out.push_back(static_cast<unsigned char>(s.GetData()[i]));
    return out;
  }
  std::u16string out(static_cast<size_t>(s.GetLength() / 2), u'\0');
  for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<char16_t>(s.GetUnitAt(static_cast<int>(i)));
  return out;
}

}  // namespace

// Routes the spinners' scroll messages, the owner drawing of the colour swatch and clicks on it.
BEGIN_MESSAGE_MAP(CLayoutSetupDlg, CDialog)
  ON_WM_VSCROLL()
  ON_WM_DRAWITEM()
  ON_BN_CLICKED(kBackgroundButtonId, OnBackgroundColour)
END_MESSAGE_MAP()

CLayoutSetupDlg::CLayoutSetupDlg(CLabelSetup& s, CWnd* parent) : setup(s), factor(UnitFactor(s.DefaultUnits)) {
  // The dialog is created from the table's template when `DoModal` runs.
  InitModalIndirect(LayoutSetupTemplate(), parent);
}

BOOL CLayoutSetupDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CLayoutShell* shell = LayoutShell();
  // The caption and the labels in the interface language: the program's
  // skin translates them and draws them in the language's code page (text
  // set through the ANSI calls here would come out as Latin-1).
  shell->SkinDialog(m_hWnd);
  ::SetDlgItemTextA(m_hWnd, kWidthEditId, Format3(setup.labelWidth * factor).c_str());
  ::SetDlgItemTextA(m_hWnd, kHeightEditId, Format3(setup.labelHeight * factor).c_str());
  // The entries go in quarter-turn order, so the list index equals the rotation code; `% 4` keeps
  // the selection inside the four entries.
  HWND rotation = ::GetDlgItem(m_hWnd, kRotationListId);
  for (const char* degrees : {"0", "90", "180", "270"}) ::SendMessageA(rotation, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(degrees));
  ::SendMessageA(rotation, CB_SETCURSEL, setup.deflt_rotation % 4, 0);
  // The null entry ends the list for `FillTranslatedList`.
  static constexpr const char* kShapes[] = {"Round Rectangle", "Rectangle", "Ellipse", nullptr};
  shell->FillTranslatedList(m_hWnd, kShapeListId, kShapes, setup.deflt_shape);
  const std::u16string description = UnitsOf(setup.description);
  ::SetWindowTextW(::GetDlgItem(m_hWnd, kDescriptionEditId), description.c_str());
  return TRUE;
}

// Shows a length given in mils in the label's unit.
void CLayoutSetupDlg::ShowSize(int editId, int mils) {
  ::SetDlgItemTextA(m_hWnd, editId, Format3(mils * factor).c_str());
}

// One spinner press. The edit's current text is parsed, unreadable text restarts from
// `kMinLabelSize`, and the result is clamped to the allowed range. For example, 4000 mils stepped
// up becomes 4100. Focus goes back to the edit.
void CLayoutSetupDlg::StepSize(int editId, int direction) {
  char text[64] = {};
  ::GetDlgItemTextA(m_hWnd, editId, text, sizeof text);
  const int now = ParseUnitLength(text, factor).value_or(kMinLabelSize);
  ShowSize(editId, std::clamp(now + direction * kSpinStep, kMinLabelSize, kMaxLabelSize));
  ::SetFocus(::GetDlgItem(m_hWnd, editId));
}

// `bar` is null for the dialog's own scroll bar; id 0 then matches neither spinner. Only line up
// and line down change a size.
void CLayoutSetupDlg::OnVScroll(UINT code, UINT position, CScrollBar* bar) {
  const int id = bar ? ::GetDlgCtrlID(bar->m_hWnd) : 0;
  if (id == kWidthSpinId || id == kHeightSpinId) {
    const int edit = id == kWidthSpinId ? kWidthEditId : kHeightEditId;
    if (code == SB_LINEUP) StepSize(edit, +1);
    if (code == SB_LINEDOWN) StepSize(edit, -1);
  }
  CDialog::OnVScroll(code, position, bar);
}

void CLayoutSetupDlg::OnBackgroundColour() {
  // Static, so the custom colours chosen survive between openings of the dialog within one run.
  static COLORREF custom[16] = {};
  CHOOSECOLORA cc{};
  cc.lStructSize = sizeof cc;
  cc.hwndOwner = m_hWnd;
  cc.rgbResult = setup.deflt_bkclr;
  cc.lpCustColors = custom;
  // The picker opens on the current background colour; cancelling leaves it unchanged.
  cc.Flags = CC_RGBINIT;
  if (!ChooseColorA(&cc)) return;
  setup.deflt_bkclr = cc.rgbResult;
  ::InvalidateRect(::GetDlgItem(m_hWnd, kBackgroundButtonId), nullptr, TRUE);
}

// Draws only the colour swatch button: a raised edge, then the colour inset 2 pixels and framed in
// black. Every other item goes to the base class.
void CLayoutSetupDlg::OnDrawItem(int id, LPDRAWITEMSTRUCT item) {
  if (id != kBackgroundButtonId || !item) {
    CDialog::OnDrawItem(id, item);
    return;
  }
  RECT r = item->rcItem;
  ::DrawEdge(item->hDC, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
  ::InflateRect(&r, -2, -2);
  // The brush is created for one fill and deleted straight after.
  HBRUSH brush = ::CreateSolidBrush(setup.deflt_bkclr);
  ::FillRect(item->hDC, &r, brush);
  ::DeleteObject(brush);
  ::FrameRect(item->hDC, &r, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
}

// Both sizes must parse and fall within bounds before any field of the setup is written, so a
// refusal leaves the setup untouched.
void CLayoutSetupDlg::OnOK() {
  char width[64] = {}, height[64] = {};
  ::GetDlgItemTextA(m_hWnd, kWidthEditId, width, sizeof width);
  ::GetDlgItemTextA(m_hWnd, kHeightEditId, height, sizeof height);
  const auto w = ParseUnitLength(width, factor);
  const auto h = ParseUnitLength(height, factor);
  if (!w || !h || !IsLabelSizeInBounds(*w) || !IsLabelSizeInBounds(*h)) {
    // Sizes the spinners cannot reach would divide by zero or overflow in
    // the view and the print job: the dialog stays open.
    CLayoutShell* shell = LayoutShell();
    char text[256];
    // The translated message takes the minimum and maximum, in the label's unit, as its two `%s`
    // arguments.
    std::snprintf(text, sizeof text, shell->TranslateUiString(kLabelSizeRefused).GetData(),
                  Format3(kMinLabelSize * factor).c_str(), Format3(kMaxLabelSize * factor).c_str());
    shell->UiMessageBox(text, MB_OK | MB_ICONWARNING);
    return;
  }
  setup.labelWidth = *w;
  setup.labelHeight = *h;
  // `CB_GETCURSEL` gives -1 when nothing is selected; the old rotation and shape are then kept.
  const LRESULT rotation = ::SendDlgItemMessageA(m_hWnd, kRotationListId, CB_GETCURSEL, 0, 0);
  const LRESULT shape = ::SendDlgItemMessageA(m_hWnd, kShapeListId, CB_GETCURSEL, 0, 0);
  if (rotation >= 0) setup.deflt_rotation = static_cast<uint8_t>(rotation);
  if (shape >= 0) setup.deflt_shape = static_cast<uint8_t>(shape);
  setup.description = WideText(::GetDlgItem(m_hWnd, kDescriptionEditId));
  // Closes the dialog with IDOK only after every value has been stored.
  CDialog::OnOK();
}

// The dialog edits a copy, so cancelling returns 0 and leaves `setup` and `fields` unchanged.
int RunLayoutSetup(CLabelSetup& setup, CFieldList& fields) {
  CLabelSetup work;
  work.CopyFrom(setup, 0);
  CLayoutSetupDlg dialog(work, AfxGetMainWnd());
  if (dialog.DoModal() != IDOK) return 0;
  // Compares the accepted copy's size with the setup before the copy overwrites it.
  const int result = work.labelWidth == setup.labelWidth && work.labelHeight == setup.labelHeight ? 1 : 2;
  // Taken from the old and new rotation before `CopyFrom` replaces `setup.deflt_rotation`.
  const int turns = QuarterTurnsBetween(setup.deflt_rotation, work.deflt_rotation);
  // The turns below turn the setup itself: it starts from the old rotation's
  // width and height as the dialog gave them.
  setup.CopyFrom(work, 0);
  setup.noDataConversion = 0;
  // Each quarter turn rotates the fields and the setup together.
  for (int i = 0; i < turns; ++i) RotateLayoutQuarterTurn(fields, setup);
  LayoutShell()->SetLabelSizePane(setup.labelWidth, setup.labelHeight, setup.DefaultUnits);
  return result;
}

// Marks the document modified and redraws its views only when the dialog was accepted.
int RunLayoutSetup(CRvoDoc& doc) {
  const int result = RunLayoutSetup(doc.labelSetup, doc.fieldList);
  if (result != 0) {
    doc.SetModifiedFlag(TRUE);
    doc.UpdateAllViews(nullptr);
  }
  return result;
}
