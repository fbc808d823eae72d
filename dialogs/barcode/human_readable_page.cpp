/*
 * Keeps the human-readable text settings of a barcode field in step with its page. OnInitDialog
 * binds to the sheet's field, tells the data page that this page was opened, and fills the
 * controls. OnSetActive refills them on every later visit, because the data page may have changed
 * the symbology in between. Fill sets the check boxes, then Arrange shows the rows that fit the
 * symbology and calls ArrangeTemplate last. Some choices go into the field at once (showHr,
 * designerDrawsText and the UCC/EAN template choice), and OnKillActive writes the rest.
 */
#include "dialogs/barcode/human_readable_page.h"

#include <algorithm>

#include "ui/controls/input_helpers.h"
#include "barcode/kalvo.h"
#include "dialogs/barcode/barcode_data_page.h"
#include "dialogs/barcode/barcode_ids.h"
#include "dialogs/barcode/page_controls.h"
#include "dialogs/setup/font_data_ids.h"
#include "fields/services/label_setup.h"

namespace {

constexpr int kPosnet = 24;
constexpr int kItf14 = 11;
constexpr int kCodabar = 0;
constexpr int kUccEanMulti = 20;
constexpr int kTipHumanReadable = 35005;
// Stored in aiParentheses when a template takes the place of the parentheses choice. Arrange folds
// it back to 1.
constexpr uint8_t kTemplateChoiceUsed = 255;

const std::vector<ListChoice> kCodabarCodes = {{"a", 0}, {"b", 1}, {"c", 2}, {"d", 3}};

}  // namespace

BEGIN_MESSAGE_MAP(CHumanReadablePage, CFontDataPage)
ON_BN_CLICKED(IDC_HR_SHOW, OnShowClicked)
ON_BN_CLICKED(IDC_HR_TEMPLATE, OnTemplateClicked)
ON_BN_CLICKED(IDC_HR_START_STOP, OnStartStopClicked)
ON_CBN_SELCHANGE(IDC_HR_UCC_TEMPLATE, OnUccTemplateChanged)
ON_MESSAGE(WM_VSCROLL, OnSpin)
END_MESSAGE_MAP()

CHumanReadablePage::CHumanReadablePage() : CFontDataPage(IDD_HUMAN_READABLE_PAGE) {}

CHumanReadablePage::~CHumanReadablePage() = default;

void CHumanReadablePage::Bind() {
  setup_ = m_context.setup;
  field_ = BarcodeFieldOf(m_context);
}

void CHumanReadablePage::DoDataExchange(CDataExchange* dx) {
  CFontDataPage::DoDataExchange(dx);
  DDX_Control(dx, IDC_HR_TIP, tip_);
}

BOOL CHumanReadablePage::OnInitDialog() {
  // While this is set, OnSetActive skips Fill, so the controls are filled once, here.
  initialising_ = true;
  CFontDataPage::OnInitDialog();
  Bind();
  if (field_ && setup_) {
    // Converts the shown lengths: one thousandth of an inch is 0.0254 mm or 0.001 in.
    edits_.SetFactor(setup_->DefaultUnits == kUnitMillimetres ? 0.0254 : 0.001);
    // Tells page 0 through NoteHumanReadableOpened. The cast yields null, and the call is skipped,
    // when page 0 is not a CBarcodeDataPage.
    if (auto* data = dynamic_cast<CBarcodeDataPage*>(GetSheetPage(0))) data->NoteHumanReadableOpened();
    Fill();
    FillChoices(m_hWnd, IDC_HR_START, kCodabarCodes, Words::kAsTheyStand);
    FillChoices(m_hWnd, IDC_HR_STOP, kCodabarCodes, Words::kAsTheyStand);
    SelectData(m_hWnd, IDC_HR_START, field_->codabarStart);
    SelectData(m_hWnd, IDC_HR_STOP, field_->codabarStop);
    tip_.SetTipMessage(kTipHumanReadable);
  }
  initialising_ = false;
  return TRUE;
}

BOOL CHumanReadablePage::OnSetActive() {
  if (!initialising_ && field_ && m_hWnd) Fill();
  return CFontDataPage::OnSetActive();
}

void CHumanReadablePage::Fill() {
  const HWND page = m_hWnd;
  const int code = field_->symbology;
  // Posnet and two-dimensional symbols print no text, so showHr is cleared in the field itself,
  // not only in the disabled box.
  const bool impossible = code == kPosnet || Is2DBCode(code, field_->subType);
  if (impossible) field_->showHr = 0;
  EnableControls(page, {IDC_HR_SHOW}, !impossible);
  SetChecked(page, IDC_HR_SHOW, field_->showHr != 0);
  SetChecked(page, IDC_HR_TEMPLATE, field_->useTextMask != 0);
  SetChecked(page, IDC_HR_STARS, field_->textShowsStars != 0);
  SetChecked(page, IDC_HR_START_STOP, field_->textShowsStartStop != 0);
  SetChecked(page, IDC_HR_UPPER_START_STOP, field_->codabarUpper != 0);
  SetChecked(page, IDC_HR_CHECK_DIGIT, field_->textShowsCheck != 0);
  // The data values -1, 0 and 1 are stored textAlign values. Both lists are refilled on every
  // visit, and Arrange selects in them.
  FillChoices(page, IDC_HR_JUSTIFY, {{"Left", -1}, {"Center", 0}, {"Right", 1}}, Words::kTranslated);
  FillChoices(page, IDC_HR_POSITION, {{"Below", 0}, {"Above", 1}}, Words::kTranslated);
  edits_.Show(page, IDC_HR_GAP, field_->textGap);
  Arrange();
}

void CHumanReadablePage::Arrange() {
  const HWND page = m_hWnd;
  const int code = field_->symbology;
  const bool on = IsChecked(page, IDC_HR_SHOW);
  const bool upcEan = IsUPCEANGroup(code) != 0;
  ShowControls(page, {IDC_HR_JUSTIFY_LABEL, IDC_HR_JUSTIFY}, on && !upcEan);
  ShowControls(page, {IDC_HR_POSITION_LABEL, IDC_HR_POSITION, IDC_HR_GAP_LABEL, IDC_HR_GAP, IDC_HR_GAP_SPIN,
                      IDC_HR_POSITION_FRAME},
               on);
  // A stored textAlign outside -1..1 is clamped, so 5 selects Right. If no entry matches, index 1,
  // which is Center, is selected.
  if (!SelectData(page, IDC_HR_JUSTIFY, std::clamp(static_cast<int>(field_->textAlign), -1, 1)))
    SelectIndex(page, IDC_HR_JUSTIFY, 1);
  SelectData(page, IDC_HR_POSITION, field_->hrAbove ? 1 : 0);
  // Follows the check box at once, before any OK.
  field_->designerDrawsText = on ? 1 : 0;
  // Turning the text off also unchecks the template.
  if (!on) SetChecked(page, IDC_HR_TEMPLATE, false);
  const bool multi = code == kUccEanMulti && on;
  ShowControls(page, {IDC_HR_UCC_TEMPLATE_LABEL, IDC_HR_UCC_TEMPLATE}, multi);
  if (multi) {
    FillChoices(page, IDC_HR_UCC_TEMPLATE, {{"None", 0}, {"Parentheses", 1}}, Words::kTranslated);
    // Values above 1, such as the 255 that marks a template, fold to 1 (Parentheses).
    if (field_->aiParentheses > 1) field_->aiParentheses = 1;
    SelectData(page, IDC_HR_UCC_TEMPLATE, field_->aiParentheses);
  }
  ShowControls(page, {IDC_HR_FONT_FRAME, IDC_FONT_PRINTER, IDC_FONT_TRUETYPE, IDC_FONT_TRUETYPE_LIST,
                      IDC_FONT_PRINTER_LIST, IDC_FONT_PRINTER_NOTE, IDC_FONT_SIZE_LABEL, IDC_FONT_SIZE,
                      IDC_FONT_SCRIPT_LABEL, IDC_FONT_SCRIPT, IDC_FONT_WIDTH_LABEL, IDC_FONT_WIDTH, IDC_FONT_BOLD,
                      IDC_FONT_ITALIC, IDC_FONT_UNDERLINE, IDC_FONT_STRIKEOUT, IDC_FONT_SAMPLE},
               on);
  if (on) ArrangeFontControls();
  ShowControls(page, {IDC_HR_STARS}, on && Is39Group(code));
  const bool codabar = on && code == kCodabar;
  ShowControls(page, {IDC_HR_START_STOP}, codabar);
  // Must come after the ShowControls call above, because it reads whether the start/stop box is
  // now visible.
  OnStartStopClicked();
  // The check digit option exists for the I25 or Code 39 group with sub-type 1, and for ITF-14.
  const bool checkDigit = (IsI25Group(code) && field_->subType == 1) || code == kItf14 ||
                          (Is39Group(code) && field_->subType == 1);
  ShowControls(page, {IDC_HR_CHECK_DIGIT}, on && checkDigit);
  if (upcEan) SetChecked(page, IDC_HR_TEMPLATE, false);
  ShowControls(page, {IDC_HR_TEMPLATE, IDC_HR_TEMPLATE_TEXT}, on && !upcEan);
  // Runs last, because it checks whether the template box has just been shown before it shows the
  // tip.
  ArrangeTemplate();
}

void CHumanReadablePage::ArrangeTemplate() {
  const HWND page = m_hWnd;
  const bool on = IsChecked(page, IDC_HR_TEMPLATE);
  EnableControls(page, {IDC_HR_TEMPLATE_TEXT}, on);
  ::SetDlgItemTextA(page, IDC_HR_TEMPLATE_TEXT, on ? field_->textMask.GetData() : "");
  ShowControls(page, {IDC_HR_TIP}, on && IsShown(page, IDC_HR_TEMPLATE));
  // For UCC/EAN 128 Multi, a template and the parentheses choice exclude each other. The choice is
  // disabled and blanked while a template is on. When the template is off, the choice is
  // reselected from aiParentheses, with 255 showing as 1.
  if (field_->symbology != kUccEanMulti) return;
  EnableControls(page, {IDC_HR_UCC_TEMPLATE}, !on);
  if (on) SelectIndex(page, IDC_HR_UCC_TEMPLATE, -1);
  else SelectData(page, IDC_HR_UCC_TEMPLATE, std::min<int>(field_->aiParentheses, 1));
}

void CHumanReadablePage::OnShowClicked() {
  // Written at once, so that Fill keeps this state on a later visit.
  field_->showHr = IsChecked(m_hWnd, IDC_HR_SHOW) ? 1 : 0;
  Arrange();
}

void CHumanReadablePage::OnTemplateClicked() { ArrangeTemplate(); }

void CHumanReadablePage::OnStartStopClicked() {
  const bool rows = IsShown(m_hWnd, IDC_HR_START_STOP) && IsChecked(m_hWnd, IDC_HR_START_STOP);
  ShowControls(m_hWnd, {IDC_HR_UPPER_START_STOP, IDC_HR_START_LABEL, IDC_HR_START, IDC_HR_STOP_LABEL, IDC_HR_STOP},
               rows);
}

void CHumanReadablePage::OnUccTemplateChanged() {
  // The value is -1 when nothing is selected, and then the field is left as it is.
  const int choice = SelectedData(m_hWnd, IDC_HR_UCC_TEMPLATE, -1);
  if (choice >= 0) field_->aiParentheses = static_cast<uint8_t>(choice);
}

LRESULT CHumanReadablePage::OnSpin(WPARAM wParam, LPARAM lParam) {
  const UINT code = LOWORD(wParam);
  // Direction is 0 for a step up and 1 for a step down. Other scroll codes, and scrolls without a
  // control (lParam 0), do nothing.
  const int direction = code == SB_LINEUP ? 0 : code == SB_LINEDOWN ? 1 : -1;
  if (direction >= 0 && lParam && ::GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) == IDC_HR_GAP_SPIN && setup_) {
    const int unit = setup_->DefaultUnits == kUnitMillimetres ? kUnitMillimetres : kUnitInches;
    // Keeps the gap between 0 and 10000 × factor, which is 254 in millimetres or 10 in inches.
    SpinUnitEdit(direction, IDC_HR_GAP, 0.0, 10000 * edits_.Factor(), unit, this, 1);
  }
  return 0;
}

BOOL CHumanReadablePage::OnKillActive() {
  if (!m_hWnd || !field_) return TRUE;
  const HWND page = m_hWnd;
  const bool on = IsChecked(page, IDC_HR_SHOW);
  field_->showHr = on ? 1 : 0;
  if (on) {
    field_->textAlign = SelectedData(page, IDC_HR_JUSTIFY, field_->textAlign);
    field_->hrAbove = SelectedData(page, IDC_HR_POSITION, field_->hrAbove);
    // Read only when the text was edited. A negative or unreadable entry becomes 0.
    if (edits_.Edited(page, IDC_HR_GAP)) field_->textGap = std::max(0, edits_.Read(page, IDC_HR_GAP).value_or(0));
    field_->textShowsStars = IsChecked(page, IDC_HR_STARS) ? 1 : 0;
    field_->textShowsStartStop = IsChecked(page, IDC_HR_START_STOP) ? 1 : 0;
    field_->codabarUpper = IsChecked(page, IDC_HR_UPPER_START_STOP) ? 1 : 0;
    field_->textShowsCheck = IsChecked(page, IDC_HR_CHECK_DIGIT) ? 1 : 0;
    const bool useTemplate = IsChecked(page, IDC_HR_TEMPLATE);
    field_->useTextMask = useTemplate ? 1 : 0;
    if (useTemplate) GetWindowString(::GetDlgItem(page, IDC_HR_TEMPLATE_TEXT), &field_->textMask);
    // 255 records that the template is used. Otherwise the selected choice is stored, or 1 when
    // nothing is selected.
    if (field_->symbology == kUccEanMulti)
      field_->aiParentheses = useTemplate ? kTemplateChoiceUsed
                                          : static_cast<uint8_t>(SelectedData(page, IDC_HR_UCC_TEMPLATE, 1));
  } else {
    // With no text shown, justification, position and gap go back to 1, 0 and 10.
    field_->textAlign = 1;
    field_->hrAbove = 0;
    field_->textGap = 10;
  }
  // Codabar start and stop codes are kept whether or not the text is shown.
  if (field_->symbology == kCodabar) {
    field_->codabarStart = static_cast<uint8_t>(SelectedData(page, IDC_HR_START, field_->codabarStart));
    field_->codabarStop = static_cast<uint8_t>(SelectedData(page, IDC_HR_STOP, field_->codabarStop));
  }
  return CFontDataPage::OnKillActive();
}
