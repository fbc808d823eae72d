// The label print preview: the framework's preview view with pages drawn
// by the print dialog's job. The print dialog lays the pages out; the
// preview shows one or two of them at a time, numbered, moves between them,
// zooms and prints the page it shows through the same dialog. The dialog
// stays hidden behind it and comes back when the preview closes.
#pragma once

#include "fields/services/design_view.h"
#include "platform/framework/print_preview.h"

class CPrintJobDlg;
class CDocFrmWnd;

// The preview's bar, made from a dialog template: its buttons, the page
// edit and the page count.
class CPrntPrevuBar : public CPreviewBar {
  DECLARE_DYNAMIC(CPrntPrevuBar)

 public:
  BOOL CreateFromTemplate(CFrameWnd* frame, UINT templateId);
  CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  CSize size_;
};

// The layout's rulers read the preview as they read a design view: its
// scale is the shown page's, its origin the page's top-left corner.
class CPrntPrevu : public CPreviewView, public IDesignView {
  DECLARE_DYNCREATE(CPrntPrevu)

 public:
  CPrntPrevu();
  ~CPrntPrevu() override;

  // Screen pixels per 1000 units of the first shown page, and the scroll
  // position counted from its corner; 0 and the plain scroll position
  // before the page is placed.
  POINT GetScrollOrigin() const override;
  int ZoomX() const override;
  int ZoomY() const override;
  int HandleSize() const override { return 0; }
  int HandleMargin() const override { return 0; }
  RECT& PendingInvalidRect() override { return pendingInvalid_; }
  void InvalidateRectNoErase(const RECT& r) override { ::InvalidateRect(m_hWnd, &r, FALSE); }

  CSize CalcPageDisplaySize() override;
  void PositionPage(UINT index) override;
  void OnDraw(CDC* dc) override;
  void OnDisplayPageNumber(UINT page, UINT pages) override;

  // The print dialog whose lay-out run the preview shows (set before the
  // preview is shown); null draws nothing.
  CPrintJobDlg* m_pDialog = nullptr;

  void OnNext();
  void OnPrevious();
  void OnLast();
  void OnFirst();
  void OnPrintCurrentPage();
  void OnMultiplePages();
  void OnClose();
  void OnPageEditKillFocus();
  void OnPageEditChange();
  void OnUpdateNext(CCmdUI* ui);
  void OnUpdatePrevious(CCmdUI* ui);
  void OnUpdateLast(CCmdUI* ui);
  void OnUpdateFirst(CCmdUI* ui);
  void OnUpdatePrintCurrentPage(CCmdUI* ui);
  void OnUpdateAlways(CCmdUI* ui);
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  void OnLButtonDown(UINT flags, CPoint point);

  int PageCount() const;
  // Shows `pages` (1 or 2) pages side by side, the current page moved back
  // where they would run past the last page.
  void ShowPages(UINT pages);

 private:
  HWND BarItem(int id) const;
  // The scale a page shown in `page` is drawn at, in screen pixels per
  // 1000 units (the print dialog's lay-out must be there).
  int PageZoom(const CRect& page) const;
  // Tells the frame's rulers when the page's scale or place changed.
  void FollowRulers();
  bool writingPage_ = false;  // the page edit is being written, not typed in
  RECT pendingInvalid_{};
  CDocFrmWnd* layoutFrame_ = nullptr;  // the frame with the rulers, once drawn

  DECLARE_MESSAGE_MAP()
};

// Shows the preview of the dialog's lay-out run in place of `view` in its
// frame. FALSE when there is nothing laid out or no frame.
BOOL OpenLabelPreview(CPrintJobDlg& dialog, CView* view);
