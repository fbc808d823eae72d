// The keyboard, the clipboard, the stacking order, Select All, Refresh,
// the context menu, and the executor of the document's undo steps.
#include <algorithm>

#include "document/core/rvo_doc.h"
#include "document/layout_shell.h"
#include "document/view/design_view.h"
#include "document/view/design_view_ids.h"
#include "document/view/field_sheets.h"
#include "document/file/label_clipboard.h"
#include "document/view/undo_copies.h"
#include "fields/design/design_values.h"
#include "fields/geometry/field_geometry.h"
#include "fields/geometry/field_outline.h"
#include "fields/lifecycle/field_lifecycle.h"
#include "fields/measure/text_measure.h"

namespace {

// The high bit of GetKeyState is set while the key is down, whatever its toggle state.
bool KeyHeld(int key) { return (::GetKeyState(key) & 0x8000) != 0; }

// Returns the other rectangle as is when either one is empty, so an accumulator that starts at {0,
// 0, 0, 0} simply takes the first real area.
RECT Join(const RECT& a, const RECT& b) {
  RECT r;
  if (::IsRectEmpty(&a)) return b;
  if (::IsRectEmpty(&b)) return a;
  ::UnionRect(&r, &a, &b);
  return r;
}

}  // namespace

// ---- Keys --------------------------------------------------------------------

void CDesignVu::OnKeyDown(UINT ch, UINT repeat, UINT flags) {
  const bool ctrl = KeyHeld(VK_CONTROL);
  // Page Up and Page Down count as a held Shift, so they nudge by the large step in KeyArrow just
  // as Shift+Up or Shift+Down would.
  const bool shift = KeyHeld(VK_SHIFT) || ch == VK_PRIOR || ch == VK_NEXT;
  // Captured before the key acts so that KeyEnd can repaint the area the selection covered.
  GetSelectionRect(m_oldSelection);
  switch (ch) {
    case VK_CONTROL:
    // A lone Control or middle-button key returns here and is never passed to CView::OnKeyDown.
    case VK_MBUTTON: return;
    case VK_RETURN:
      if (m_selection.Count() == 1) OpenFieldProperties(*m_selection.Fields().front());
      break;
    case VK_UP:
    case VK_PRIOR:
    case VK_DOWN:
    case VK_NEXT:
    case VK_LEFT:
    case VK_RIGHT: KeyArrow(ch, shift || ctrl); break;
    case VK_HOME: KeyHome(ctrl, shift); break;
    case VK_END: KeyEnd(ctrl, shift); break;
    case VK_DELETE: {
      if (m_selection.IsEmpty()) break;
      RECT r = DeleteSelection();
      InvalidateRectNoErase(r);
      // The repaint works in client coordinates. NotifyChanged gets the same rectangle shifted by
      // the scroll origin.
      const POINT o = GetScrollOrigin();
      ::OffsetRect(&r, o.x, o.y);
      NotifyChanged(&r);
      break;
    }
    default: break;
  }
  CView::OnKeyDown(ch, repeat, flags);
}

void CDesignVu::KeyArrow(UINT key, bool large) {
  if (m_selection.IsEmpty()) return;
  // The step size comes from the visible label width. large is set by Shift, Ctrl, Page Up or Page
  // Down.
  const int step = designview::NudgeStep(GetVisibleLabelExtent().cx, large);
  int dx = 0, dy = 0;
  if (key == VK_UP || key == VK_PRIOR) dy = -step;
  if (key == VK_DOWN || key == VK_NEXT) dy = step;
  if (key == VK_LEFT) dx = -step;
  if (key == VK_RIGHT) dx = step;
  // While resizing, an arrow moves the real mouse cursor by the step and redraws the drag outline
  // at the new offset from m_mouseDown, so the resize follows as though the mouse had moved.
  if (m_editMode == kModeResize) {
    POINT cursor;
    ::GetCursorPos(&cursor);
    cursor.x += dx;
    cursor.y += dy;
    ::SetCursorPos(cursor.x, cursor.y);
    ::ScreenToClient(m_hWnd, &cursor);
    const POINT o = GetScrollOrigin();
    WindowDc dc(m_hWnd);
    RedrawDragArea(dc.get(), cursor.x + o.x - m_mouseDown.x, cursor.y + o.y - m_mouseDown.y, m_handleCode);
    return;
  }
  // Any other active mode ignores arrows. Only the idle mode moves the selection itself.
  if (m_editMode != kModeIdle) return;
  // The whole visible label, plus one pixel, is repainted only when something actually moved.
  if (MoveOrResizeSelection(dx, dy, 0)) {
    const SIZE label = GetVisibleLabelExtent();
    const RECT area{0, 0, label.cx + 1, label.cy + 1};
    InvalidateRectNoErase(area);
    NotifyChanged(nullptr);
  }
}

// Home puts the bars at the start; the picture follows them.
void CDesignVu::KeyHome(bool ctrl, bool shift) {
  const POINT o = GetScrollOrigin();
  SetScrollPos(SB_HORZ, 0, TRUE);
  if (ctrl) SetScrollPos(SB_VERT, 0, TRUE);
  // Suppose the origin is (120, 0) and plain Home is pressed: x scrolls to 0, moved is true and
  // the client repaints. At origin (0, 40), plain Home repaints nothing unless Shift is held.
  const bool moved = o.x != 0 || (ctrl && o.y != 0);
  if (moved || shift) {
    InvalidateClient(ctrl);
    if (IDesignViewHost* host = Host()) host->SyncSplitterViews(this, nullptr);
  }
}

void CDesignVu::KeyEnd(bool ctrl, bool shift) {
  // Without Shift, the area the selection covered before the key is repainted.
  if (!shift) InvalidateRectNoErase(m_oldSelection);
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  const POINT o = GetScrollOrigin();
  const SIZE label = GetLabelSizePixels();
  // Ctrl+End scrolls down only when the label is taller than the client area.
  if (ctrl && label.cy > client.bottom) SetScrollPos(SB_VERT, label.cy, TRUE);
  // ScrollWindow shifts the pixels already drawn by the old origin, so only the strip it uncovers
  // needs painting.
  if (o.x > 0) {
    SetScrollPos(SB_HORZ, 0, TRUE);
    ::ScrollWindow(m_hWnd, o.x, 0, nullptr, nullptr);
  }
  // The origin is read again because SetScrollPos may have changed it. A full repaint follows Ctrl
  // or any vertical change.
  if (ctrl || GetScrollOrigin().y != o.y) {
    InvalidateClient(false);
    ::UpdateWindow(m_hWnd);
  }
  if (IDesignViewHost* host = Host()) host->SyncSplitterViews(this, nullptr);
}

void CDesignVu::OnChar(UINT ch, UINT repeat, UINT flags) {
  // Escape without Ctrl ends the current edit mode instead of reaching the base view.
  if (ch == VK_ESCAPE && !KeyHeld(VK_CONTROL)) {
    EndMode();
    return;
  }
  // In reader mode every other character is swallowed.
  if (LayoutShell()->IsReaderMode()) return;
  CView::OnChar(ch, repeat, flags);
}

// ---- Deleting, copying, pasting ------------------------------------------------

RECT CDesignVu::DeleteSelection() {
  // The selection area is captured before the fields go, because the caller repaints it
  // afterwards.
  RECT affected{0, 0, 0, 0};
  GetSelectionRect(affected);
  UndoRecord step;
  step.kind = UndoKind::kRemoved;
  CFieldList& fields = Fields();
  // i advances only when nothing is erased, because erase shifts the next field into place i.
  for (size_t i = 0; i < fields.size();) {
    if (!m_selection.Contains(fields[i].get())) {
      ++i;
      continue;
    }
    UndoFieldEntry entry;
    // Each index is the position at the moment of removal, after earlier removals. If fields 1 and
    // 3 are selected, the recorded indices are 1 and 2. Undo walks the entries backwards,
    // inserting at 2 and then at 1, which restores the original order.
    entry.index = static_cast<int32_t>(i);
    // ForgetField runs while the field is still in the list, before its ownership moves.
    ForgetField(fields[i].get());
    // From here on the undo record owns the removed field through this raw pointer.
    entry.field = fields[i].release();
    fields.erase(fields.begin() + static_cast<std::ptrdiff_t>(i));
    step.entries.push_back(entry);
  }
  m_selection.Clear();
  m_anchor = nullptr;
  ::InflateRect(&affected, 10, 10);
  // An empty selection records no undo step and leaves the document unmodified.
  if (!step.entries.empty()) {
    GetDocument()->RecordUndo(step);
    GetDocument()->SetModifiedFlag(TRUE);
  }
  return affected;
}

bool CDesignVu::CopySelection() {
  CWaitCursor wait;
  CFieldList copies;
  // Copies are taken in list order, so the clipboard keeps the stacking order. A field that
  // CopyFieldForUndo cannot copy is left out.
  for (const auto& f : Fields())
    if (m_selection.Contains(f.get()))
      if (auto c = CopyFieldForUndo(*f)) copies.push_back(std::move(c));
  return SaveLabelToClipboardFile(Setup(), copies) != 0;
}

void CDesignVu::OnEditCut() {
  // When saving to the clipboard fails, nothing is deleted.
  if (!CopySelection()) return;
  RECT r = DeleteSelection();
  InvalidateRectNoErase(r);
  UpdateScrollSizes();
  const POINT o = GetScrollOrigin();
  ::OffsetRect(&r, o.x, o.y);
  NotifyChanged(&r);
}

void CDesignVu::OnEditPaste() {
  if (LayoutShell()->IsReaderMode()) return;
  CWaitCursor wait;
  Paste(false, {0, 0});
}

void CDesignVu::OnEditDelete() {
  RECT r = DeleteSelection();
  InvalidateRectNoErase(r);
  const POINT o = GetScrollOrigin();
  ::OffsetRect(&r, o.x, o.y);
  NotifyChanged(&r);
}

bool CDesignVu::Paste(bool atPoint, POINT point) {
  m_anchor = nullptr;
  m_repaintRect = {0, 0, 0, 0};
  // The clipboard's label setup is loaded into a scratch object that is then dropped. Only the
  // pasted fields are used.
  CLabelSetup scratch;
  CFieldList pasted;
  // An empty or unreadable clipboard returns false before the selection is touched.
  if (!LoadLabelFromClipboardFile(scratch, GetDocument(), pasted, nullptr) || pasted.empty()) return false;
  // The group's bounding rectangle: dx and dy move its top-left to the target, shifting every
  // field by the same amount.
  const RECT g = GetFieldListBoundingRect(pasted, 0, 0, 0, 0);
  POINT target;
  // At a point, such as the context menu's position, the client point plus the scroll origin is
  // converted to layout units and becomes the group's new top-left.
  if (atPoint) {
    const POINT o = GetScrollOrigin();
    target = {point.x + o.x, point.y + o.y};
    PixelToLayout(target, true);
  } else {
    // Repeated pastes of content with the same top-left share m_pasteOrigin and cascade by
    // m_pasteCount. Content with a different top-left restarts the count at 1.
    if (g.left != m_pasteOrigin.x || g.top != m_pasteOrigin.y) {
      m_pasteOrigin = {g.left, g.top};
      m_pasteCount = 1;
    } else {
      ++m_pasteCount;
    }
    target = designview::PasteCascadeTarget(g, m_pasteOrigin, m_pasteCount, Setup().labelWidth, Setup().labelHeight);
  }
  const int dx = target.x - g.left, dy = target.y - g.top;
  RECT oldSelection{0, 0, 0, 0};
  GetSelectionRect(oldSelection);
  InvalidateRectNoErase(oldSelection);
  m_selection.Clear();
  UndoRecord step;
  step.kind = UndoKind::kAdded;
  CFieldList& fields = Fields();
  for (auto& f : pasted) {
    f->offset.x += dx;
    f->offset.y += dy;
    // The field is named against the document list, which already holds the fields pasted before
    // it in this loop.
    AssignDefaultFieldName(*f, fields);
    UndoFieldEntry entry;
    // The index the field will occupy after push_back. A kAdded entry carries no field, because
    // undo takes the field from this index.
    entry.index = static_cast<int32_t>(fields.size());
    m_selection.Add(f.get());
    // m_repaintRect is built with a zero offset, matching oldSelection once it is shifted by the
    // scroll origin below.
    m_repaintRect = Join(m_repaintRect, GetFieldBoundingRect(*f, 0, 0, m_zoomX, m_zoomY));
    fields.push_back(std::move(f));
    step.entries.push_back(entry);
  }
  if (!step.entries.empty()) GetDocument()->RecordUndo(step);
  const POINT o = GetScrollOrigin();
  ::OffsetRect(&oldSelection, o.x, o.y);
  m_repaintRect = Join(m_repaintRect, oldSelection);
  ::InflateRect(&m_repaintRect, 30, 30);
  // A paste at a point repaints the whole client and posts Refresh, which re-measures every field.
  if (atPoint) {
    InvalidateClient(false);
    PostMessage(WM_COMMAND, viewcmd::kRefresh, 0);
  }
  GetDocument()->SetModifiedFlag(TRUE);
  NotifyChanged(&m_repaintRect);
  return true;
}

void CDesignVu::CopyAndDrop() {
  if (m_selection.IsEmpty()) return;
  CopySelection();
  RECT r{0, 0, 0, 0};
  ForEachSelected(nullptr, &r, 0, nullptr);
  // The grab point lies a third of the way into the selection's bounds. For a 90×60 area it is 30,
  // 20 from the top-left.
  m_dropOffset = {(r.right - r.left) / 3, (r.bottom - r.top) / 3};
  const POINT o = GetScrollOrigin();
  // m_mouseDown is stored in scrolled coordinates, like the other mouse positions of the view.
  m_mouseDown = {r.left + o.x + m_dropOffset.cx, r.top + o.y + m_dropOffset.cy};
  m_editMode = kModeDrop;
  ::SetCursor(::LoadCursorA(nullptr, IDC_SIZEALL));
}

// ---- Stacking order ----------------------------------------------------------

namespace {

// Records a restacking as changed fields: every place of the list that now
// holds another field keeps a copy of the one it held, so that undoing puts
// the same contents back at every index.
void RecordRestack(CRvoDoc& doc, const std::vector<CField*>& before) {
  UndoRecord step;
  step.kind = UndoKind::kChanged;
  for (size_t i = 0; i < before.size(); ++i) {
    // Places whose occupant did not change are skipped. If B of [A, B, C] goes to the front, the
    // list becomes [A, C, B], with entries at index 1 (a copy of B) and index 2 (a copy of C).
    if (doc.fieldList[i].get() == before[i]) continue;
    UndoFieldEntry entry;
    entry.index = static_cast<int32_t>(i);
    // A copy is stored because the field itself stays in the list.
    entry.field = CopyFieldForUndo(*before[i]).release();
    step.entries.push_back(entry);
  }
  if (!step.entries.empty()) {
    doc.RecordUndo(step);
    doc.SetModifiedFlag(TRUE);
  }
}

}  // namespace

void CDesignVu::BringToFront() {
  CFieldList& fields = Fields();
  std::vector<CField*> before;
  for (const auto& f : fields) before.push_back(f.get());
  // stable_partition puts the unselected fields first and keeps the relative order within each
  // group, so the selected fields end up at the end of the list.
  std::stable_partition(fields.begin(), fields.end(), [&](const auto& f) { return !m_selection.Contains(f.get()); });
  RecordRestack(*GetDocument(), before);
  InvalidateSelection();
}

void CDesignVu::PutToBack() {
  CFieldList& fields = Fields();
  std::vector<CField*> before;
  for (const auto& f : fields) before.push_back(f.get());
  // The selected fields move to the start of the list, in their relative order.
  std::stable_partition(fields.begin(), fields.end(), [&](const auto& f) { return m_selection.Contains(f.get()); });
  RecordRestack(*GetDocument(), before);
  InvalidateSelection();
}

// ---- Undo and redo -------------------------------------------------------------

void CDesignVu::OnUpdateEditUndo(CCmdUI* ui) { ui->Enable(GetDocument() && GetDocument()->GetNextUndo() >= 0); }

void CDesignVu::OnUpdateEditRedo(CCmdUI* ui) { ui->Enable(GetDocument() && GetDocument()->GetRedoPosition() >= 0); }

// Applies each entry of step to the field list and appends to inverse the entry that reverses it,
// so storing the inverse lets the next run go the other way. Entries with a bad index or no field
// are skipped, leave nothing in the inverse and are not counted.
int CDesignVu::ApplyUndoEntries(UndoRecord& step, UndoRecord& inverse) {
  CFieldList& fields = Fields();
  const int zx = m_zoomX, zy = m_zoomY;
  auto area = [&](const CField& f) { return GetFieldBoundingRect(f, 0, 0, zx, zy); };
  int applied = 0;
  // Entries are applied last to first, reversing the order in which DeleteSelection and Paste
  // recorded them, so each index refers to the list as it was when recorded.
  for (auto e = step.entries.rbegin(); e != step.entries.rend(); ++e) {
    const auto at = static_cast<size_t>(e->index);
    UndoFieldEntry back;
    back.index = e->index;
    switch (step.kind) {
      case UndoKind::kMoved: {
        inverse.kind = UndoKind::kMoved;
        if (e->index < 0 || at >= fields.size()) continue;
        CField& f = *fields[at];
        // The current position and rotation are saved first so that the inverse can move the field
        // back.
        back.point = {f.offset.x, f.offset.y};
        back.value = f.rotation;
        m_repaintRect = Join(m_repaintRect, area(f));
        f.offset = {e->point.x, e->point.y};
        f.SetRotation(e->value);
        // Text and paragraph sizes come from measuring, so they are measured again after the
        // rotation changes.
        if (f.IsKind(FieldKind::kText) || f.IsKind(FieldKind::kParagraph)) {
          const SIZE s = MeasureTextField(f, fields, Setup(), 0);
          f.width = s.cx;
          f.height = s.cy;
        }
        m_repaintRect = Join(m_repaintRect, area(f));
        break;
      }
      case UndoKind::kAdded: {
        // Undoing an addition takes the field out. The inverse holds it as a removal at the same
        // index.
        inverse.kind = UndoKind::kRemoved;
        if (e->index < 0 || at >= fields.size()) continue;
        m_repaintRect = Join(m_repaintRect, area(*fields[at]));
        ForgetField(fields[at].get());
        back.field = fields[at].release();
        fields.erase(fields.begin() + static_cast<std::ptrdiff_t>(at));
        break;
      }
      case UndoKind::kChanged: {
        inverse.kind = UndoKind::kChanged;
        // Swaps the stored copy into the slot. The field that was there goes into the inverse,
        // which repeats the same swap next time.
        if (e->index < 0 || at >= fields.size() || !e->field) continue;
        m_repaintRect = Join(m_repaintRect, area(*fields[at]));
        ForgetField(fields[at].get());
        back.field = fields[at].release();
        fields[at].reset(e->field);
        // Nulling the pointer stops the old step from also owning the field that now lives in the
        // list.
        e->field = nullptr;
        m_repaintRect = Join(m_repaintRect, area(*fields[at]));
        break;
      }
      case UndoKind::kRemoved: {
        inverse.kind = UndoKind::kAdded;
        if (!e->field) continue;
        // A negative index appends, and an index past the end is clamped. With 3 fields and index
        // 5, the field goes in at 3, and back records 3 so that the inverse removes the right
        // field.
        const size_t place = e->index < 0 ? fields.size() : std::min(at, fields.size());
        back.index = static_cast<int32_t>(place);
        fields.insert(fields.begin() + static_cast<std::ptrdiff_t>(place), std::unique_ptr<CField>(e->field));
        e->field = nullptr;
        m_repaintRect = Join(m_repaintRect, area(*fields[place]));
        break;
      }
    }
    inverse.entries.push_back(back);
    ++applied;
  }
  return applied;
}

bool CDesignVu::ExecuteUndoStep(bool isUndo) {
  CWaitCursor wait;
  m_anchor = nullptr;
  CRvoDoc* doc = GetDocument();
  UndoList& list = doc->undoList;
  // Undo takes the step at NextUndo and redo the one at RedoPosition. A negative index means there
  // is none, so the view only beeps.
  const int index = isUndo ? list.NextUndo() : list.RedoPosition();
  if (index < 0) {
    LayoutShell()->Beep();
    ChooseAnchorField();
    return false;
  }
  // The old selection is painted before the fields change.
  InvalidateSelection();
  m_repaintRect = {0, 0, 0, 0};
  UndoRecord& step = list.At(index);
  UndoRecord inverse;
  inverse.kind = step.kind;
  ApplyUndoEntries(step, inverse);
  // Fields that the step owned now live in the list, and the inverse owns
  // what left it: the swap keeps each field in one owner.
  step = std::move(inverse);
  list.SetUndoPosition(isUndo ? index : index + 1);
  doc->SetModifiedFlag(TRUE);
  ::InflateRect(&m_repaintRect, m_handleSize, m_handleSize);
  NotifyChanged(&m_repaintRect);
  return true;
}

void CDesignVu::Refresh() {
  // Every field is re-measured against the label setup before the synchronous redraw, and then the
  // split views follow.
  RemeasureFieldList(Fields(), Setup(), this, 0);
  ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  if (IDesignViewHost* host = Host()) host->SyncSplitterViews(this, nullptr);
}

// ---- Mouse buttons that open things -------------------------------------------

void CDesignVu::OnLButtonDblClk(UINT, CPoint point) {
  const POINT o = GetScrollOrigin();
  CField* field = nullptr;
  // Only a hit result of 1 with a field opens that field's properties. A double-click anywhere
  // else posts the layout setup command.
  if (HitTestFields(point.x + o.x, point.y + o.y, &field) == 1 && field) {
    OpenFieldProperties(*field);
    return;
  }
  PostMessage(WM_COMMAND, viewcmd::kLayoutSetup, 0);
}

void CDesignVu::OnRButtonDown(UINT, CPoint point) {
  const POINT o = GetScrollOrigin();
  if (CFrameWnd* frame = GetParentFrame()) frame->BringWindowToTop();
  CField* field = nullptr;
  // Right-clicking an unselected field makes it the only selection and the anchor. A field that is
  // already selected keeps the whole selection, so the menu acts on all of it.
  if (HitTestFields(point.x + o.x, point.y + o.y, &field) == 1 && field && !m_selection.Contains(field)) {
    RECT before{0, 0, 0, 0};
    ForEachSelected(nullptr, &before, 0, nullptr);
    m_selection.Clear();
    m_selection.Add(field);
    m_anchor = field;
    // An offset of minus the scroll origin gives client coordinates for RedrawWindow. Both areas
    // are widened by 30 pixels for the handles.
    RECT now = GetFieldBoundingRect(*field, -o.x, -o.y, m_zoomX, m_zoomY);
    ::InflateRect(&now, 30, 30);
    ::InflateRect(&before, 30, 30);
    ::RedrawWindow(m_hWnd, &now, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ::RedrawWindow(m_hWnd, &before, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  }
  ChooseAnchorField();
  ContextMenuAt(point);
}

void CDesignVu::OnContextMenuKey() {
  POINT p;
  ::GetCursorPos(&p);
  ::ScreenToClient(m_hWnd, &p);
  // The context-menu key acts as a right-click at the mouse cursor's position.
  OnRButtonDown(MK_RBUTTON, CPoint(p.x, p.y));
}

void CDesignVu::ContextMenuAt(POINT client) {
  struct Item {
    const char* text;
    UINT command;
  };
  // An item with empty text becomes a separator.
  static constexpr Item kNone[] = {{"Barcode Layout Setup...", viewcmd::kLayoutSetup}, {"", 0},
                                   {"Paste", viewcmd::kEditPaste}};
  static constexpr Item kSome[] = {{"Cut", viewcmd::kEditCut},
                                   {"Copy && Drop", viewcmd::kCopyAndDrop},
                                   {"Copy", viewcmd::kEditCopy},
                                   {"Paste", viewcmd::kEditPaste},
                                   {"Delete", viewcmd::kDelete},
                                   {"", 0},
                                   {"Set Position...", viewcmd::kSetPosition},
                                   {"Lock Position", viewcmd::kLockPosition},
                                   {"Bring to Front", viewcmd::kBringToFront},
                                   {"Put to Back", viewcmd::kPutToBack},
                                   {"", 0},
                                   {"Properties...", viewcmd::kProperties},
                                   {"", 0},
                                   {"Barcode Layout Setup...", viewcmd::kLayoutSetup}};
  HMENU menu = ::CreatePopupMenu();
  if (!menu) return;
  CLayoutShell* shell = LayoutShell();
  auto add = [&](const Item& item) {
    if (!*item.text) ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    else {
      // Properties is grayed unless exactly one field is selected and its kind has an installed
      // sheet.
      const UINT state = item.command == viewcmd::kProperties && !SelectionHasProperties() ? MF_GRAYED : 0;
      ::AppendMenuA(menu, MF_STRING | state, item.command, shell->TranslateUiString(item.text).GetData());
    }
  };
  if (m_selection.IsEmpty())
    for (const Item& item : kNone) add(item);
  else
    for (const Item& item : kSome) add(item);
  POINT screen = client;
  ::ClientToScreen(m_hWnd, &screen);
  m_contextPoint = client;
  // An arrow cursor shows while the menu tracks, and the previous cursor is restored afterwards.
  HCURSOR previous = ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
  // With TPM_RETURNCMD the chosen id comes back as the result instead of being posted. The result
  // is 0 when the menu is dismissed.
  const UINT chosen = static_cast<UINT>(
      ::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x, screen.y, 0, m_hWnd, nullptr));
  ::SetCursor(previous);
  ::DestroyMenu(menu);
  // Paste runs at once at the clicked point. Other commands are posted and go through the normal
  // command routing.
  if (chosen == viewcmd::kEditPaste) Paste(true, client);
  else if (chosen) PostMessage(WM_COMMAND, chosen, 0);
}

bool CDesignVu::SelectionHasProperties() const {
  if (m_selection.Count() != 1) return false;
  return HasFieldSheetFor(*m_selection.Fields().front());
}

// The kind's dialog on the field; on OK the field as it was becomes an undo
// step, the old and the new area are repainted and the document is modified.
int CDesignVu::EditFieldProperties(CField& field) {
  CRvoDoc* doc = GetDocument();
  const int index = doc->IndexOfField(&field);
  // A field that is not in the document's list, or that has no sheet, returns 0 without opening
  // anything.
  if (index < 0 || !HasFieldSheetFor(field)) return 0;
  std::unique_ptr<CField> before;
  if (!RunFieldSheetFor(field, *doc, &before)) return 0;
  const POINT o = GetScrollOrigin();
  RECT area = GetFieldBoundingRect(field, -o.x, -o.y, m_zoomX, m_zoomY);
  // before stays null when the runner hands back no undo copy. The edit is then not recorded, but
  // it is still repainted and marks the document modified.
  if (before) {
    const RECT old = GetFieldBoundingRect(*before, -o.x, -o.y, m_zoomX, m_zoomY);
    ::UnionRect(&area, &area, &old);
    UndoRecord step;
    step.kind = UndoKind::kChanged;
    UndoFieldEntry entry;
    entry.index = index;
    entry.field = before.release();
    step.entries.push_back(entry);
    doc->RecordUndo(step);
  }
  ::InflateRect(&area, m_handleSize + 12, m_handleSize + 12);
  ::InvalidateRect(m_hWnd, &area, FALSE);
  doc->SetModifiedFlag(TRUE);
  return 1;
}

void CDesignVu::OnProperties() {
  if (m_selection.Count() == 1) OpenFieldProperties(*m_selection.Fields().front());
}

// A field without a dialog only beeps.
void CDesignVu::OpenFieldProperties(CField& field) {
  if (!HasFieldSheetFor(field)) {
    LayoutShell()->Beep();
    return;
  }
  if (EditFieldProperties(field)) NotifyChanged(nullptr);
}

namespace {

// Only kinds 2, 4 and 6 map to setup-sheet runners. The call sites send kind 3 to the barcode
// runner instead.
FieldSheetRunner SheetRunnerFor(int kind) {
  switch (kind) {
    case 2: return InstalledSheet(&FieldSheetRunners::runTextSetupSheet);
    case 4: return InstalledSheet(&FieldSheetRunners::runImageSetupSheet);
    case 6: return InstalledSheet(&FieldSheetRunners::runParagraphSetupSheet);
    default: return nullptr;
  }
}

// Any kind other than 2, 3 or 4 is placed in paragraph mode.
int PlaceModeFor(int kind) {
  switch (kind) {
    case 2: return kModePlaceText;
    case 3: return kModePlaceBarcode;
    case 4: return kModePlaceImage;
    default: return kModePlaceParagraph;
  }
}

// Any command other than text, paragraph or image maps to kind 3.
int KindOfAddCommand(UINT id) {
  switch (id) {
    case viewcmd::kAddText: return 2;
    case viewcmd::kAddParagraph: return 6;
    case viewcmd::kAddImage: return 4;
    default: return 3;
  }
}

}  // namespace

void CDesignVu::OnUpdateAddField(CCmdUI* ui) {
  const int kind = KindOfAddCommand(ui->m_nID);
  const bool installed = kind == 3 ? InstalledSheet(&FieldSheetRunners::runBarcodeSetupSheet) != nullptr
                                   : SheetRunnerFor(kind) != nullptr;
  ui->Enable(installed && !LayoutShell()->IsReaderMode());
}

// The sheet makes the field; it joins the document only where the next click
// places it, so a cancelled sheet leaves nothing behind.
void CDesignVu::AddFieldThroughSheet(int kind, int hibc) {
  if (LayoutShell()->IsReaderMode()) return;
  CRvoDoc* doc = GetDocument();
  CField* made = nullptr;
  int ok = 0;
  if (kind == 3) {
    // made is null, so the sheet creates a new field. hibc is passed through and no undo copy is
    // asked for.
    if (BarcodeSheetRunner run = InstalledSheet(&FieldSheetRunners::runBarcodeSetupSheet))
      ok = run(&doc->labelSetup, &made, hibc, doc->fieldList, nullptr);
  } else if (FieldSheetRunner run = SheetRunnerFor(kind)) {
    ok = run(&doc->labelSetup, &made, doc->fieldList, nullptr);
  }
  // Taken into a unique_ptr at once, so a field returned without OK is freed.
  std::unique_ptr<CField> field(made);
  if (!ok || !field) return;
  StartPlacingField(PlaceModeFor(kind), std::move(field));
}

void CDesignVu::OnUpdateBorderSetup(CCmdUI* ui) {
  ui->Enable(InstalledSheet(&FieldSheetRunners::runBorderDialog) != nullptr && !LayoutShell()->IsReaderMode());
}

void CDesignVu::OnBorderSetup() {
  if (LayoutShell()->IsReaderMode()) return;
  auto run = InstalledSheet(&FieldSheetRunners::runBorderDialog);
  if (!run) return;
  CRvoDoc* doc = GetDocument();
  // The document is modified only on OK, but the view repaints in either case.
  if (run(doc->labelSetup)) doc->SetModifiedFlag(TRUE);
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
  ::UpdateWindow(m_hWnd);
}
