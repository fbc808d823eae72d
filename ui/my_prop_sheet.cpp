// The designer's property sheet.
#include "ui/my_prop_sheet.h"

#include "ui/ui_language.h"

BEGIN_MESSAGE_MAP(CPaintCallbackWnd, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

void CPaintCallbackWnd::OnPaint() {
  // CPaintDC begins and ends the paint, so the panel's dirty area is validated even when no
  // callback is set and nothing is drawn.
  CPaintDC dc(this);
  if (callback_) callback_(dc, owner_);
}

BEGIN_MESSAGE_MAP(CMyPropSheet, CPropertySheet)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(kApplyButtonId, OnApplyNow)
ON_MESSAGE(WM_NCPAINT, OnNcPaint)
ON_MESSAGE(WM_NCACTIVATE, OnNcActivate)
ON_WM_NCLBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_NCHITTEST()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CMyPropSheet::CMyPropSheet(CWnd* parent) : CPropertySheet(IDS_PRODUCT_NAME, parent) {}

CMyPropSheet::~CMyPropSheet() = default;

BOOL CMyPropSheet::OnInitDialog() {
  skin_.Attach(this, -1);
  const BOOL result = CPropertySheet::OnInitDialog();
  // The Apply button stays in the sheet but hidden; its command still reaches OnApplyNow.
  if (HWND apply = ::GetDlgItem(m_hWnd, kApplyButtonId)) ::ShowWindow(apply, SW_HIDE);
  if (!IsEnglishUi()) {
    const auto tab = reinterpret_cast<HWND>(SendMessage(PSM_GETTABCONTROL));
    // The tab control is subclassed only when no framework object already owns its handle, since
    // FromHandlePermanent returns that object and a second subclass of the same handle would not
    // attach.
    if (tab && !CWnd::FromHandlePermanent(tab)) tab_.SubclassWindow(tab);
  }
  if (sidePanelMode_) CreateSidePanel();
  CenterWindow();
  return result;
}

void CMyPropSheet::CreateSidePanel() {
  RECT window;
  GetWindowRect(&window);
  const int width = window.right - window.left;
  // The sheet grows by widening_ of its own width, e.g. 500 pixels wide with 0.4 becomes 700.
  const int wider = width + static_cast<int>(width * widening_);
  SetWindowPos(nullptr, 0, 0, wider, window.bottom - window.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  const auto tab = reinterpret_cast<HWND>(SendMessage(PSM_GETTABCONTROL));
  if (!tab) return;
  RECT tabRect;
  ::GetWindowRect(tab, &tabRect);
  // The rectangle is read again because SetWindowPos has just widened the window.
  GetWindowRect(&window);
  const int caption = GetSystemMetrics(SM_CYCAPTION);
  // The panel has the tabs' height and runs from a quarter caption height right of the tabs to a
  // third caption height inside the window's right edge; it is computed on screen and then
  // converted to client coordinates.
  RECT panel{tabRect.right + caption / 4, tabRect.top, window.right - caption / 3, tabRect.bottom};
  ScreenToClient(&panel);
  sidePanelRect_ = panel;
  if (CPropertyPage* first = GetPage(0); first && first->m_hWnd) {
    RECT page;
    first->GetWindowRect(&page);
    // pageOffset_ stays 0 when the first page has no window yet.
    pageOffset_ = page.top - tabRect.top - 3;
  }
  sidePanel_.SetCallback(paintCallback_, this);
  sidePanel_.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, panel, this, kSidePanelId);
}

void CMyPropSheet::RefreshSidePanel() {
  // Without side panel mode the panel is never created, so this does nothing.
  if (!sidePanel_.m_hWnd || !::IsWindow(sidePanel_.m_hWnd)) return;
  sidePanel_.Invalidate(TRUE);
  sidePanel_.UpdateWindow();
}

bool CMyPropSheet::PagePasses(int index) {
  CPropertyPage* page = GetPage(index);
  // A page never shown has nothing to check.
  if (!page || !page->m_hWnd) return true;
  // A page's OnKillActive is its own check; FALSE keeps the sheet open.
  return page->OnKillActive() != FALSE;
}

void CMyPropSheet::OnOK() {
  // While the pages are checked, ClosingWithOk() is true, which lets a page tell a closing check
  // from a tab switch.
  closingWithOk_ = 1;
  const int active = GetActiveIndex();
  // Pages are checked with the active one first, then the others from index 1 up, then page 0
  // last, stopping at the first failure; with three pages and page 2 active the order is 2, 1, 0.
  bool passed = active == 0 || PagePasses(active);
  for (int i = 1; passed && i < GetPageCount(); ++i) {
    if (i != active) passed = PagePasses(i);
  }
  if (passed) passed = PagePasses(0);
  closingWithOk_ = 0;
  if (passed) EndDialog(IDOK);
}

void CMyPropSheet::OnApplyNow() { Default(); }

LRESULT CMyPropSheet::OnNcPaint(WPARAM, LPARAM) {
  return skin_.HandleNcPaint([this] { return Default(); });
}

LRESULT CMyPropSheet::OnNcActivate(WPARAM active, LPARAM) {
  return skin_.HandleNcActivate(active, [this] { return Default(); });
}

void CMyPropSheet::OnNcLButtonDown(UINT, CPoint point) {
  skin_.HandleNcButtonDown(point, [this] { return Default(); });
}

void CMyPropSheet::OnLButtonUp(UINT, CPoint point) {
  skin_.HandleButtonUp(point, [this] { return Default(); });
}

LRESULT CMyPropSheet::OnNcHitTest(CPoint point) {
  return skin_.HandleNcHitTest(point, [this] { return Default(); });
}

void CMyPropSheet::OnDestroy() {
  CPropertySheet::OnDestroy();
  // The skin is detached only after the base class has handled the destroy.
  skin_.Detach();
}
