/*
 * Edits the picture look of an image field and previews it live. OnInitDialog loads the field into
 * the controls and snapshots the watched controls in m_shown. The handlers keep black-and-white
 * and greyscale apart, clamp brightness and contrast, and redraw the preview from the controls'
 * current values. On each visit OnSetActive asks page 0 for the chosen data-source type, to decide
 * whether the file preview and the colour settings apply. OnKillActive writes back only what
 * changed since the last snapshot, then takes a new one.
 */
#include "dialogs/image/image_options_page.h"

#include "ui/controls/input_helpers.h"
#include "ui/my_prop_sheet.h"
#include "ui/ui_language.h"
#include "datasource/ui/panel/panel_text.h"
#include "dialogs/image/image_ids.h"
#include "dialogs/image/image_page.h"

namespace {

constexpr ComboChoice kDitherChoices[] = {{"Floyd-Steinberg", 0}, {"Bayer", 1}, {"Ordered", 2}, {"Burkes", 3}};
// Controls snapshotted by m_shown. OnKillActive stores a setting only when its control differs
// from the snapshot.
constexpr int kWatchedIds[] = {IDC_IMG_NAME,     IDC_IMG_BLACK_WHITE, IDC_IMG_GRAYSCALE, IDC_IMG_DITHER,
                               IDC_IMG_NEGATIVE, IDC_IMG_BRIGHTNESS,  IDC_IMG_CONTRAST,  IDC_IMG_NO_OUTPUT,
                               IDC_IMG_LOCK};
// What a one-bit picture cannot take.
constexpr int kColourIds[] = {IDC_IMG_GRAYSCALE,  IDC_IMG_BLACK_WHITE, IDC_IMG_BRIGHTNESS,
                              IDC_IMG_BRIGHTNESS_SPIN, IDC_IMG_CONTRAST, IDC_IMG_CONTRAST_SPIN};

void EnableItems(HWND dialog, bool on) {
  for (const int id : kColourIds) ::EnableWindow(::GetDlgItem(dialog, id), on);
}

void ShowItem(HWND dialog, int id, bool shown) {
  // SW_SHOWNA shows the item without activating it. An id with no item is skipped.
  if (HWND item = ::GetDlgItem(dialog, id)) ::ShowWindow(item, shown ? SW_SHOWNA : SW_HIDE);
}

}  // namespace

BEGIN_MESSAGE_MAP(CImageOptionsPage, CFieldSheetPage)
  ON_BN_CLICKED(IDC_IMG_BLACK_WHITE, OnBlackWhite)
  ON_BN_CLICKED(IDC_IMG_GRAYSCALE, OnGrayscale)
  ON_EN_CHANGE(IDC_IMG_BRIGHTNESS, OnBrightness)
  ON_EN_CHANGE(IDC_IMG_CONTRAST, OnContrast)
  ON_BN_CLICKED(IDC_IMG_NEGATIVE, OnLookChange)
  ON_CBN_SELCHANGE(IDC_IMG_DITHER, OnLookChange)
  ON_MESSAGE(WM_VSCROLL, OnSpin)
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CImageOptionsPage::CImageOptionsPage() : CFieldSheetPage(IDD_IMAGE_OPTIONS_PAGE) {}

CImageOptionsPage::~CImageOptionsPage() = default;

// Null when the sheet's field is not an image field. The methods that read the field check for
// this.
CImageField* CImageOptionsPage::Field() const { return dynamic_cast<CImageField*>(m_context.field); }

bool CImageOptionsPage::Checked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED; }

void CImageOptionsPage::SetChecked(int id, bool on) { ::CheckDlgButton(m_hWnd, id, on ? BST_CHECKED : BST_UNCHECKED); }

void CImageOptionsPage::DoDataExchange(CDataExchange* dx) {
  CFieldSheetPage::DoDataExchange(dx);
  DDX_Control(dx, IDC_IMG_PREVIEW, m_preview);
}

BOOL CImageOptionsPage::OnInitDialog() {
  // Set so that the EN_CHANGE messages which SetDlgItemInt sends below neither clamp nor redraw
  // the preview.
  m_initialising = true;
  CFieldSheetPage::OnInitDialog();
  CImageField* field = Field();
  if (!field) return TRUE;
  SetItemFieldText(m_hWnd, IDC_IMG_NAME, field->name);
  m_openingName = field->name;
  const CFieldPicture& look = field->picture;
  FillChoiceCombo(m_hWnd, IDC_IMG_DITHER, kDitherChoices, look.ditherMethod);
  ::SetDlgItemInt(m_hWnd, IDC_IMG_BRIGHTNESS, static_cast<UINT>(look.lightness), TRUE);
  ::SetDlgItemInt(m_hWnd, IDC_IMG_CONTRAST, static_cast<UINT>(look.contrast), TRUE);
  SetChecked(IDC_IMG_BLACK_WHITE, look.pictureOption == 1);
  SetChecked(IDC_IMG_GRAYSCALE, look.pictureOption == 2);
  SetChecked(IDC_IMG_NEGATIVE, look.invert != 0);
  SetChecked(IDC_IMG_NO_OUTPUT, field->doNotPrint != 0);
  SetChecked(IDC_IMG_LOCK, field->lockPosition != 0);
  // Taken after every control is set, so later changes are measured against the opening values.
  m_shown.RememberAll(m_hWnd, kWatchedIds);
  ArrangeDither();
  m_initialising = false;
  return TRUE;
}

// Matches pictureOption: 1 is black and white, 2 is greyscale and 0 is neither. Black and white
// wins when both are checked.
int CImageOptionsPage::ShownMode() const {
  if (Checked(IDC_IMG_BLACK_WHITE)) return 1;
  return Checked(IDC_IMG_GRAYSCALE) ? 2 : 0;
}

bool CImageOptionsPage::OneBitSource() const {
  // False when no picture is loaded into the preview.
  return m_preview.m_picture && m_preview.m_picture->GetFileBitsPerPixel() == 1;
}

// The dithering method belongs to black and white without grey.
void CImageOptionsPage::ArrangeDither() {
  // When both boxes are checked, which a one-bit source allows, the dither list is also hidden.
  const bool dithered = Checked(IDC_IMG_BLACK_WHITE) && !Checked(IDC_IMG_GRAYSCALE);
  ShowItem(m_hWnd, IDC_IMG_DITHER, dithered);
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_IMG_DITHER), dithered);
}

void CImageOptionsPage::OnBlackWhite() {
  // Checking black and white unchecks greyscale, except for a one-bit source. Checking greyscale
  // always unchecks black and white.
  if (Checked(IDC_IMG_BLACK_WHITE) && Checked(IDC_IMG_GRAYSCALE) && !OneBitSource()) SetChecked(IDC_IMG_GRAYSCALE, false);
  ArrangeDither();
  RefreshPreview();
}

void CImageOptionsPage::OnGrayscale() {
  if (Checked(IDC_IMG_GRAYSCALE)) SetChecked(IDC_IMG_BLACK_WHITE, false);
  ArrangeDither();
  RefreshPreview();
}

void CImageOptionsPage::ClampEdit(int id, int lowest, int highest) {
  const int typed = GetItemNumber(m_hWnd, id, 0);
  // A value out of range is replaced by the nearer limit, and typing within range is left alone.
  // The rewrite sends its own EN_CHANGE, which then finds the value in range and stops.
  const int kept = typed < lowest ? lowest : typed > highest ? highest : typed;
  if (kept != typed) ::SetDlgItemInt(m_hWnd, id, static_cast<UINT>(kept), TRUE);
}

void CImageOptionsPage::OnBrightness() {
  if (m_initialising) return;
  ClampEdit(IDC_IMG_BRIGHTNESS, kBrightnessMin, kBrightnessMax);
  RefreshPreview();
}

void CImageOptionsPage::OnContrast() {
  if (m_initialising) return;
  ClampEdit(IDC_IMG_CONTRAST, kContrastMin, kContrastMax);
  RefreshPreview();
}

void CImageOptionsPage::OnLookChange() { RefreshPreview(); }

LRESULT CImageOptionsPage::OnSpin(WPARAM wParam, LPARAM lParam) {
  const UINT code = LOWORD(wParam);
  // Direction is 0 for up and 1 for down, and any other scroll code is ignored.
  const int direction = code == SB_LINEUP ? 0 : code == SB_LINEDOWN ? 1 : -1;
  const int id = ::GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
  if (direction >= 0 && id == IDC_IMG_BRIGHTNESS_SPIN)
    SpinIntEdit(direction, IDC_IMG_BRIGHTNESS, kBrightnessMin, kBrightnessMax, this);
  if (direction >= 0 && id == IDC_IMG_CONTRAST_SPIN)
    SpinIntEdit(direction, IDC_IMG_CONTRAST, kContrastMin, kContrastMax, this);
  return 0;
}

HBRUSH CImageOptionsPage::OnCtlColor(CDC* dc, CWnd* window, UINT kind) {
  // PaintInfoBox paints the info box, and every other control gets the base class colours.
  if (window && window->m_hWnd == ::GetDlgItem(m_hWnd, IDC_IMG_INFO)) return PaintInfoBox(dc->m_hDC);
  return CFieldSheetPage::OnCtlColor(dc, window, kind);
}

void CImageOptionsPage::RefreshPreview() {
  CImageField* field = Field();
  if (!field || m_initialising) return;
  AString path;
  field->GetFilePath(path);
  // Uses the unsaved control values, so the preview shows the choices before OK. Mirror and
  // rotation come from the field.
  const int dither = static_cast<int>(GetComboSelData(m_hWnd, IDC_IMG_DITHER, field->picture.ditherMethod));
  m_preview.SetImageFile(path.GetData(), field->picture.mirror, field->rotation,
                         GetItemNumber(m_hWnd, IDC_IMG_BRIGHTNESS, 0), GetItemNumber(m_hWnd, IDC_IMG_CONTRAST, 0),
                         Checked(IDC_IMG_NEGATIVE) ? 1 : 0, ShownMode(), dither);
}

BOOL CImageOptionsPage::OnSetActive() {
  auto* imagePage = dynamic_cast<CImagePage*>(GetSheet() ? GetSheet()->GetPage(0) : nullptr);
  // Takes the type chosen on page 0 right now, or else the stored data-source type, or else -1.
  const int type = imagePage ? imagePage->ChosenType() : (m_context.field ? m_context.field->dataSourceType : -1);
  const bool file = ShowsPictureFile(type);
  ShowItem(m_hWnd, IDC_IMG_PREVIEW, file);
  ShowItem(m_hWnd, IDC_IMG_INFO, file);
  if (file) {
    ::SetDlgItemTextW(m_hWnd, IDC_IMG_INFO, UiTextToWide(imagePage ? imagePage->InfoText().c_str() : "").c_str());
    RefreshPreview();
    // A one-bit picture takes no grey, dithering, brightness or contrast:
    // the settings stay as stored and cannot be changed.
    EnableItems(m_hWnd, !OneBitSource());
    ArrangeDither();
  } else {
    ShowItem(m_hWnd, IDC_IMG_DITHER, false);
    // Without a file, the colour settings are disabled and the dither list is hidden.
    EnableItems(m_hWnd, false);
  }
  return CFieldSheetPage::OnSetActive();
}

BOOL CImageOptionsPage::OnKillActive() {
  CImageField* field = Field();
  if (!m_hWnd || !field) return TRUE;
  auto* sheet = dynamic_cast<CMyPropSheet*>(GetSheet());
  const bool closing = sheet && sheet->ClosingWithOk();
  // An empty name does not survive OK: the name the field opened with stays.
  const std::string typed = CControlSnapshot::Text(m_hWnd, IDC_IMG_NAME);
  // This applies only when the sheet closes with OK. On a plain page switch, an emptied name is
  // stored if it changed.
  if (closing && typed.empty()) {
    field->name = m_openingName;
    SetItemFieldText(m_hWnd, IDC_IMG_NAME, m_openingName);
  } else if (m_shown.Changed(m_hWnd, IDC_IMG_NAME)) {
    field->name = typed.c_str();
  }
  CFieldPicture& look = field->picture;
  if (m_shown.Changed(m_hWnd, IDC_IMG_DITHER))
    look.ditherMethod = static_cast<uint8_t>(GetComboSelData(m_hWnd, IDC_IMG_DITHER, look.ditherMethod));
  // A change to either box rewrites the whole mode from both.
  if (m_shown.Changed(m_hWnd, IDC_IMG_BLACK_WHITE) || m_shown.Changed(m_hWnd, IDC_IMG_GRAYSCALE))
    look.pictureOption = static_cast<uint8_t>(ShownMode());
  // A box that was not touched, including one left disabled for a one-bit source, keeps the
  // field's value.
  const auto flag = [&](int id, uint8_t& member) {
    if (m_shown.Changed(m_hWnd, id)) member = Checked(id) ? 1 : 0;
  };
  flag(IDC_IMG_NEGATIVE, look.invert);
  flag(IDC_IMG_NO_OUTPUT, field->doNotPrint);
  flag(IDC_IMG_LOCK, field->lockPosition);
  if (m_shown.Changed(m_hWnd, IDC_IMG_BRIGHTNESS)) look.lightness = GetItemNumber(m_hWnd, IDC_IMG_BRIGHTNESS, 0);
  if (m_shown.Changed(m_hWnd, IDC_IMG_CONTRAST)) look.contrast = GetItemNumber(m_hWnd, IDC_IMG_CONTRAST, 0);
  // Takes a new snapshot, so a later visit writes only what changes after this one.
  m_shown.RememberAll(m_hWnd, kWatchedIds);
  return CFieldSheetPage::OnKillActive();
}
