/*
 * Builds the Image Settings page: it places a data-source panel in a placeholder, fills the
 * rotation, resize and mirror combos, and redraws a preview of the picture file. The preview is
 * redrawn when the panel's type or file controls, the rotation text or the mirror change. The
 * preview uses the field's stored picture settings plus the rotation still shown in the box, so a
 * typed angle is visible before it is stored. Mirror is written to the field at once, while
 * rotation and resize are written in OnKillActive and only when they differ from what was last
 * recorded. On an OK close the page stays open while a file-based source has no loaded picture,
 * and otherwise asks the panel to apply its section.
 */
#include "dialogs/image/image_page.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "ui/my_prop_sheet.h"
#include "ui/ui_language.h"
#include "ui/ui_message_text.h"
#include "datasource/ui/panel/panel_ids.h"
#include "datasource/ui/panel/panel_sections.h"
#include "datasource/ui/panel/panel_text.h"
#include "dialogs/image/image_ids.h"
#include "dialogs/setup/rotation_list.h"
#include "platform/gdi/gdi_owners.h"
#include "fields/model/field_kind.h"

namespace {

// Each entry pairs an untranslated label with the value that OnKillActive writes to the field's
// picture mode.
constexpr ComboChoice kResizeChoices[] = {
    {"Keep Aspect Ratio", kPictureKeepAspect}, {"Any Aspect Ratio", kPictureAnyAspect}, {"Original Size", kPictureOriginalSize}};
// Values 0 to 3 are stored in picture.mirror by OnMirror and passed as they are to the preview.
constexpr ComboChoice kMirrorChoices[] = {
    {"None", 0}, {"Horizontal", 1}, {"Vertical", 2}, {"Horizontal and Vertical", 3}};
// These are the combos whose shown state m_shown tracks; RememberAll records both again after each
// write-back, so later changes are measured from that point.
constexpr int kChoiceIds[] = {IDC_IMG_RESIZE, IDC_IMG_MIRROR};

// The source types are kept as plain ints so they compare directly with what the panel and the
// field report.
constexpr int kFixed = ToShort(DataSourceType::kFixedData);
constexpr int kLinkFile = ToShort(DataSourceType::kLinkToFile);
constexpr int kOnShift = ToShort(DataSourceType::kOnShift);

void ShowItem(HWND dialog, int id, bool shown) {
  // A missing control is skipped; SW_SHOWNA shows a control without activating it.
  if (HWND item = ::GetDlgItem(dialog, id)) ::ShowWindow(item, shown ? SW_SHOWNA : SW_HIDE);
}

}  // namespace

std::string PictureInfoText(const PLBmp* picture) {
  if (!picture) return {};
  // Each line is translated on its own; the box keeps its leading blank and
  // line breaks whatever the language.
  const auto line = [](const AString& shown) { return " " + std::string(shown.GetData()); };
  std::string text = line(FormatUiText("%d x %d pixel", false, picture->GetWidth(), picture->GetHeight())) + "\r\n";
  const int depth = picture->GetFileBitsPerPixel();
  if (depth > 0 && depth < 31) {
    // Depths under 31 fit a long shift, so 8 bit gives 256. From 31 bits up the count is computed
    // as a double, so a 32-bit depth cannot overflow a 32-bit long. A depth of 0 or less adds no
    // colour line.
    text += line(FormatUiText("%ld colors(%d bit)", false, 1L << depth, depth)) + "\r\n";
  } else if (depth >= 31) {
    text += line(FormatUiText("%.0f colors(%d bit)", false, std::ldexp(1.0, depth), depth)) + "\r\n";
  }
  // An unknown or zero file size leaves out the size line, which is the last line and so has no
  // trailing break.
  if (picture->GetFileSize() > 0) {
    text += line(FormatUiText("%s size: %.2f kb", false, TranslateUiString("File"),
                              picture->GetFileSize() / 1024.0));
  }
  return text;
}

int32_t WholeDegreesFromText(const std::string& text) {
  const double degrees = std::strtod(text.c_str(), nullptr);
  // Non-finite values and magnitudes above a million degrees give 0. Otherwise the degrees are
  // truncated toward zero before scaling, so -12.7 becomes -12000 before NormalizeRotation.
  if (!std::isfinite(degrees) || std::fabs(degrees) > 1e6) return 0;
  return NormalizeRotation(static_cast<int64_t>(std::trunc(degrees)) * 1000);
}

bool ShowsPictureFile(int type) { return type == kFixed || type == kLinkFile || type == kOnShift; }

HBRUSH PaintInfoBox(HDC dc) {
  constexpr COLORREF kInfoBack = 0xFFE9E9;
  // The static owner creates the brush once and keeps it for the life of the process, so each
  // colour message can return the same handle.
  static const UniqueBrush back(::CreateSolidBrush(kInfoBack));
  ::SetBkColor(dc, kInfoBack);
  return back.get();
}

BEGIN_MESSAGE_MAP(CImagePage, CFieldSheetPage)
  ON_CBN_SELCHANGE(IDC_IMG_ROTATION, OnRotationChosen)
  ON_CBN_EDITCHANGE(IDC_IMG_ROTATION, OnRotationTyped)
  ON_CBN_SELCHANGE(IDC_IMG_MIRROR, OnMirror)
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CImagePage::CImagePage() : CFieldSheetPage(IDD_IMAGE_PAGE) {}

CImagePage::~CImagePage() = default;

// This is null when the sheet's field is not an image field, and each caller here checks for that.
CImageField* CImagePage::Field() const { return dynamic_cast<CImageField*>(m_context.field); }

void CImagePage::DoDataExchange(CDataExchange* dx) {
  CFieldSheetPage::DoDataExchange(dx);
  DDX_Control(dx, IDC_IMG_PREVIEW, m_preview);
}

BOOL CImagePage::OnInitDialog() {
  CFieldSheetPage::OnInitDialog();
  CImageField* field = Field();
  if (!field) return TRUE;
  // While this flag is set, RefreshPreview does nothing, so filling the controls loads no picture;
  // the first load waits for OnSetActive.
  m_initialising = true;
  m_previewLoaded = false;
  m_panel = std::make_unique<CDataSourcePanel>(DataPageKind::kImage, *field, m_context.setup);
  m_panel->SetFieldList(m_context.fields);
  // The listener is attached only if the panel window was created; without it, panel choices never
  // refresh the preview.
  if (m_panel->CreateInPlaceholder(this, IDC_IMG_PANEL_PLACE))
    m_panel->SetChoiceListener([this](int id) { OnPanelChoice(id); });
  // A new field shows 0 whatever it holds. m_rotationText starts equal to the filled text, so the
  // rotation counts as unchanged until the user edits the box.
  m_rotationShown = FillRotationList(::GetDlgItem(m_hWnd, IDC_IMG_ROTATION), m_context.isNew ? 0 : field->rotation);
  m_rotationText = m_rotationShown;
  FillChoiceCombo(m_hWnd, IDC_IMG_RESIZE, kResizeChoices, field->pictureMode);
  FillChoiceCombo(m_hWnd, IDC_IMG_MIRROR, kMirrorChoices, field->picture.mirror);
  m_shown.RememberAll(m_hWnd, kChoiceIds);
  ArrangeForType();
  m_initialising = false;
  return TRUE;
}

int CImagePage::ChosenType() const {
  // The panel's type wins once its window exists and reports 0 or more; otherwise the field's
  // stored type is used, and -1 means neither is known.
  const int type = m_panel && m_panel->m_hWnd ? m_panel->SelectedType() : -1;
  if (type >= 0) return type;
  return m_context.field ? m_context.field->dataSourceType : -1;
}

const std::string& CImagePage::InfoText() const { return m_infoText; }

void CImagePage::OnPanelChoice(int controlId) {
  // A type change shows or hides the preview first, so RefreshPreview below sees the new type;
  // path, folder and browse changes only reload the picture.
  if (controlId == IDC_DS_TYPE) ArrangeForType();
  if (controlId == IDC_DS_TYPE || controlId == IDC_DS_PATH || controlId == IDC_DS_FOLDER_FILE ||
      controlId == IDC_DS_BROWSE || controlId == IDC_DS_USE_DEFAULT_FOLDER)
    RefreshPreview();
}

// The preview and its note belong to the sources that name a picture file.
void CImagePage::ArrangeForType() {
  const bool file = ShowsPictureFile(ChosenType());
  ShowItem(m_hWnd, IDC_IMG_PREVIEW, file);
  ShowItem(m_hWnd, IDC_IMG_INFO, file);
}

int32_t CImagePage::ShownRotation() const {
  const CImageField* field = Field();
  // While the box still shows its filled text, the field's exact rotation is used, so a stored
  // fraction of a degree is not cut to whole degrees.
  if (m_rotationText == m_rotationShown) return field ? field->rotation : 0;
  return WholeDegreesFromText(m_rotationText);
}

void CImagePage::RefreshPreview() {
  CImageField* field = Field();
  // An empty file name returns before any drawing, leaving the previous preview and note in place.
  if (!field || !m_panel || !m_panel->m_hWnd || m_initialising || !ShowsPictureFile(ChosenType())) return;
  const HWND panel = m_panel->m_hWnd;
  const bool useFolder = ::IsDlgButtonChecked(panel, IDC_DS_USE_DEFAULT_FOLDER) == BST_CHECKED;
  const AString chosen = LinkedFileShown(panel, useFolder);
  if (chosen.IsEmpty()) return;
  // The chosen name is the field's from now on (a name stored wide keeps
  // its bytes while it is the one shown).
  AString stored = field->fileName;
  // The conversion changes only the local copy, so the field keeps its wide name unless the shown
  // name actually differs.
  if (stored.IsWide()) stored.ConvertToMultiByte(UiCodePage());
  if (std::string(stored.GetData()) != chosen.GetData()) field->fileName = chosen;
  field->useFolder = useFolder ? 1 : 0;
  AString path;
  // The path is built from the name and folder flag just set, so the preview loads the file the
  // panel shows.
  field->GetFilePath(path);
  const CFieldPicture& look = field->picture;
  // Any nonzero result counts as loaded.
  m_previewLoaded = m_preview.SetImageFile(path.GetData(), look.mirror, ShownRotation(), look.lightness, look.contrast,
                                           look.invert, look.pictureOption, look.ditherMethod) != 0;
  // A failed load clears the note, and m_previewLoaded stays false, so PictureMissing refuses an
  // OK close.
  m_infoText = m_previewLoaded ? PictureInfoText(m_preview.m_picture.get()) : std::string();
  ::SetDlgItemTextW(m_hWnd, IDC_IMG_INFO, UiTextToWide(m_infoText.c_str()).c_str());
}

void CImagePage::OnRotationChosen() {
  const LRESULT index = ::SendDlgItemMessageA(m_hWnd, IDC_IMG_ROTATION, CB_GETCURSEL, 0, 0);
  // No selection leaves the rotation text as it was.
  if (index < 0) return;
  char text[129] = {};
  // The list item is read rather than the edit text, because the edit part still holds the old
  // text when the selection changes. An item longer than 128 characters is skipped, which leaves
  // the text empty.
  if (::SendDlgItemMessageA(m_hWnd, IDC_IMG_ROTATION, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0) < 128)
    ::SendDlgItemMessageA(m_hWnd, IDC_IMG_ROTATION, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
  m_rotationText = text;
  RefreshPreview();
}

void CImagePage::OnRotationTyped() {
  m_rotationText = CControlSnapshot::Text(m_hWnd, IDC_IMG_ROTATION);
  RefreshPreview();
}

void CImagePage::OnMirror() {
  if (CImageField* field = Field()) {
    // The value is stored straight away so RefreshPreview reads it from the field; remembering it
    // keeps the snapshot in step.
    field->picture.mirror = static_cast<uint8_t>(GetComboSelData(m_hWnd, IDC_IMG_MIRROR, field->picture.mirror));
    m_shown.Remember(m_hWnd, IDC_IMG_MIRROR);
  }
  RefreshPreview();
}

HBRUSH CImagePage::OnCtlColor(CDC* dc, CWnd* window, UINT kind) {
  // Only the info box gets the special background; every other control is left to the base page.
  if (window && window->m_hWnd == ::GetDlgItem(m_hWnd, IDC_IMG_INFO)) return PaintInfoBox(dc->m_hDC);
  return CFieldSheetPage::OnCtlColor(dc, window, kind);
}

BOOL CImagePage::OnSetActive() {
  // The picture is reloaded on each activation, so field settings changed while the page was
  // hidden show in the preview.
  RefreshPreview();
  return CFieldSheetPage::OnSetActive();
}

bool CImagePage::PictureMissing() {
  // Only a file source without a loaded preview fails. Focus goes to the file box that matches the
  // folder check, so the user can correct the name.
  if (!ShowsPictureFile(ChosenType()) || m_previewLoaded) return false;
  const HWND panel = m_panel->m_hWnd;
  const bool useFolder = ::IsDlgButtonChecked(panel, IDC_DS_USE_DEFAULT_FOLDER) == BST_CHECKED;
  ::SetFocus(::GetDlgItem(panel, useFolder ? IDC_DS_FOLDER_FILE : IDC_DS_PATH));
  return true;
}

BOOL CImagePage::OnKillActive() {
  CImageField* field = Field();
  if (!m_hWnd || !field) return TRUE;
  // The typed rotation is written only when it differs from the last stored text, and it then
  // becomes the new baseline, so leaving again writes nothing.
  if (m_rotationText != m_rotationShown) {
    field->SetRotation(WholeDegreesFromText(m_rotationText));
    m_rotationShown = m_rotationText;
  }
  if (m_shown.Changed(m_hWnd, IDC_IMG_RESIZE))
    field->pictureMode = static_cast<uint8_t>(GetComboSelData(m_hWnd, IDC_IMG_RESIZE, field->pictureMode));
  m_shown.RememberAll(m_hWnd, kChoiceIds);
  auto* sheet = dynamic_cast<CMyPropSheet*>(GetSheet());
  // These checks run only on an OK close, so switching pages or cancelling is never blocked;
  // returning FALSE keeps the page open.
  if (m_panel && m_panel->m_hWnd && sheet && sheet->ClosingWithOk()) {
    if (PictureMissing()) return FALSE;
    if (!m_panel->ApplyDataSourceSection()) return FALSE;
  }
  return CFieldSheetPage::OnKillActive();
}
