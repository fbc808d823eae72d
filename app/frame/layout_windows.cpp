/*
 * Fits the layout document and design view classes to what the main frame asks. Each call uses
 * dynamic_cast, acting on a CDesignVu or CRvoDoc, falling back to plain CScrollView calls or doing
 * nothing. Watch wraps a child and its CRvoDoc in DocumentWatch, which maps the outside-change
 * bookkeeping onto the document's fields and hands reloads to the main frame. Layout children are
 * recognised by run-time class name through IsKindOfName.
 */
#include "app/frame/layout_windows.h"

#include <cstring>

#include "app/frame/main_frame.h"
#include "document/core/rvo_doc.h"
#include "document/setup/last_printer.h"
#include "document/view/design_view.h"

namespace {

// The outside-change bookkeeping a layout document keeps.
class DocumentWatch : public CLayoutFileWatch {
 public:
  // Holds raw pointers and owns neither, so it may be used only while the child and its document
  // live.
  DocumentWatch(CMDIChildWnd* child, CRvoDoc* doc) : child_(child), doc_(doc) {}
  std::string Path() const override { return doc_->GetPathName().GetString(); }
  LayoutFileStatus KeptStatus() const override { return doc_->fileStatus; }
  void SetKeptStatus(const LayoutFileStatus& status) override { doc_->fileStatus = status; }
  std::optional<LayoutFileStatus> DeclinedStatus() const override {
    // A declined status exists only once noted; the flag is set by SetDeclinedStatus and not
    // cleared here.
    if (!doc_->outsideChangeNoted) return std::nullopt;
    return doc_->outsideChangeStatus;
  }
  void SetDeclinedStatus(const LayoutFileStatus& status) override {
    doc_->outsideChangeStatus = status;
    doc_->outsideChangeNoted = 1;
  }
  bool IsModified() const override { return doc_->IsModified() != FALSE; }
  void SetLocked(bool locked) override { doc_->locked = locked ? 1 : 0; }
  void Reload(const LayoutFileStatus& now) override {
    // The main frame closes the child and reopens the file, so this watch's child and document
    // pointers must not be used afterwards.
    if (CMainFrame* frame = CMainFrame::Get()) frame->ReloadLayout(child_, now);
  }

 private:
  CMDIChildWnd* child_;
  CRvoDoc* doc_;
};

}  // namespace

// Walks the run-time class chain through m_pBaseClass, comparing names exactly and
// case-sensitively; a null object is never a match.
bool IsKindOfName(const CObject* object, const char* className) {
  if (!object) return false;
  for (const CRuntimeClass* c = object->GetRuntimeClass(); c; c = c->m_pBaseClass)
    if (std::strcmp(c->m_lpszClassName, className) == 0) return true;
  return false;
}

bool CLayoutWindows::IsLayoutChild(CWnd* child) const { return IsKindOfName(child, "CDocFrmWnd"); }

std::unique_ptr<CLayoutFileWatch> CLayoutWindows::Watch(CMDIChildWnd* child) const {
  auto* doc = dynamic_cast<CRvoDoc*>(child ? child->GetActiveDocument() : nullptr);
  // No active document, or one that is not a CRvoDoc, gives null.
  if (!doc) return nullptr;
  return std::make_unique<DocumentWatch>(child, doc);
}

POINT CLayoutWindows::ScrollOrigin(CView* view) const {
  // CDesignVu is tested first, so its own scroll origin is used before any CScrollView fallback.
  if (auto* design = dynamic_cast<CDesignVu*>(view)) return design->GetScrollOrigin();
  if (auto* scroll = dynamic_cast<CScrollView*>(view)) return scroll->GetScrollPosition();
  return POINT{0, 0};
}

SIZE CLayoutWindows::LabelSizePixels(CView* view) const {
  if (auto* design = dynamic_cast<CDesignVu*>(view)) return design->GetLabelSizePixels();
  if (auto* scroll = dynamic_cast<CScrollView*>(view)) return scroll->GetTotalSize();
  return SIZE{0, 0};
}

void CLayoutWindows::ScrollTo(CView* view, POINT position) const {
  if (auto* design = dynamic_cast<CDesignVu*>(view)) {
    const POINT now = design->GetScrollOrigin();
    // Scrolls by the difference: from (100, 40) to (250, 40) scrolls by (150, 0).
    design->OnScrollBy(CSize(position.x - now.x, position.y - now.y), TRUE);
  } else if (auto* scroll = dynamic_cast<CScrollView*>(view)) {
    scroll->ScrollToPosition(position);
  }
}

void CLayoutWindows::RefreshFromSettings(CView* view) const {
  if (auto* design = dynamic_cast<CDesignVu*>(view)) design->RefreshFromSettings();
}

void CLayoutWindows::SetLocked(CDocument* document, bool locked) const {
  if (auto* doc = dynamic_cast<CRvoDoc*>(document)) doc->locked = locked ? 1 : 0;
}

void CLayoutWindows::SaveLastPrinter(CDocument* document) const {
  auto* doc = dynamic_cast<CRvoDoc*>(document);
  if (!doc) return;
  const CLabelSetup& s = doc->labelSetup;
  WriteLastPrinter(s.lastPrinter.GetData(), s.lastPort.GetData(), s.lastPrinterModel.GetData(), s.IsSysPrinter, s.dpiX,
                   s.dpiY);
}

const CLayoutWindows& LayoutWindows() {
  // Created on first call and shared by every caller.
  static const CLayoutWindows windows;
  return windows;
}
