// Property sheets: pages from templates in memory and in resources, page
// changes, OK, Apply and Cancel with the notifications each page receives,
// as tables of cases driven through the test API, and a picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/testing/ui.h"
#include "platform/user/dialogs/template_writer.h"
#include "platform/win.h"
#include "tests/platform/comctl/event_parent.h"
#include "tests/platform/comctl/sheet_pages.h"

namespace {

// Control ID of each page's edit box in PageTemplate; TypeInPage and the Tab test find the edit by
// it, while the check box uses the literal 202.
constexpr int kEditId = 201;

// What the pages heard, as "page:NOTE" strings, and how they answer.
struct Script {
  // Entries are appended in arrival order. The expected lists also hold "n:INIT" entries, and
  // PageProc writes those only through NotePageInit.
  std::vector<std::string> log;
  // The default of -1 matches none of the page numbers the logs use (0, 1, 2, 7), so no page
  // refuses unless a test sets this.
  int refuseLeaving = -1;   // this page answers PSN_KILLACTIVE with TRUE
  int refuseApply = -1;     // this page answers PSN_APPLY with `applyAnswer`
  // With this default answer the "refusing to apply" case expects the sheet to stay open, so
  // Cancel is still needed to end it.
  LRESULT applyAnswer = PSNRET_INVALID_NOCHANGEPAGE;
  // It is cleared after the first refusal, so a second PSN_QUERYCANCEL is accepted. That is how
  // the close-box case logs QUERYCANCEL twice.
  bool refuseCancel = false;  // the shown page answers PSN_QUERYCANCEL with TRUE (once)
};
// PageProc has no context of its own and reads this without a null check, so every test points it
// at a local Script before PropertySheetW runs.
Script* g_script = nullptr;

// Logs every page notification and answers it from g_script, so each test can script refusals and
// then compare the whole log.
INT_PTR PageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    sheettest::NotePageInit(page, lParam, g_script->log);
    return TRUE;
  }
  // Computed for every message except WM_INITDIALOG, including ones that end up ignored.
  const int number = sheettest::PageNumber(page);
  // Typing in the edit sends PSM_CHANGED with the page's handle to the sheet; that is what enables
  // Apply in the "a change enables Apply" case.
  if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE) {
    SendMessageW(GetParent(page), PSM_CHANGED, reinterpret_cast<WPARAM>(page), 0);
    return TRUE;
  }
  // Other messages return FALSE, which leaves them to the default dialog handling.
  if (message != WM_NOTIFY) return FALSE;
  const auto* n = reinterpret_cast<const PSHNOTIFY*>(lParam);
  std::string note = std::to_string(number) + ":" + sheettest::NoteName(n->hdr.code);
  // For PSN_APPLY, lParam is nonzero when OK was pressed and 0 for Apply, hence APPLY(0) after
  // Apply. For PSN_RESET it is nonzero for the close box, hence RESET(1) after WM_CLOSE.
  if (n->hdr.code == PSN_APPLY || n->hdr.code == PSN_RESET) note += n->lParam ? "(1)" : "(0)";
  g_script->log.push_back(note);
  LRESULT answer = 0;
  if (n->hdr.code == PSN_KILLACTIVE && number == g_script->refuseLeaving) answer = TRUE;
  if (n->hdr.code == PSN_APPLY && number == g_script->refuseApply) answer = g_script->applyAnswer;
  if (n->hdr.code == PSN_QUERYCANCEL && g_script->refuseCancel) {
    g_script->refuseCancel = false;
    answer = TRUE;
  }
  // A dialog procedure gives its WM_NOTIFY answer through DWLP_MSGRESULT, and returning TRUE makes
  // the sheet read it. An answer of 0 accepts.
  SetWindowLongPtrW(page, DWLP_MSGRESULT, answer);
  return TRUE;
}

// A page template in memory: a label, an edit and a check box.
std::vector<uint32_t> PageTemplate(const char16_t* caption, short cx, short cy) {
  // Each page template holds a static label (ID -1, not addressed), the edit kEditId and a check
  // box 202 whose text repeats the caption.
  dialogs::TemplateWriter t(DS_CONTROL | WS_CHILD | WS_CAPTION, 0, 0, 0, cx, cy, caption);
  t.Add(0x82, WS_CHILD | WS_VISIBLE, 0, 7, 9, 40, 8, static_cast<DWORD>(-1), u"&Text:");
  t.Add(0x81, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, 50, 7, 100, 12, kEditId, u"");
  t.Add(0x80, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 7, 26, 90, 10, 202, caption);
  return t.words();
}

// The sizes differ so that the sheet's display area is 220 wide (Barcode) and 110 high (General);
// the picture test checks these numbers after MapDialogRect.
struct SheetTemplates {
  std::vector<uint32_t> general = PageTemplate(u"General", 200, 110);
  std::vector<uint32_t> barcode = PageTemplate(u"Barcode", 220, 100);
};

// The resource template says "Printing"; the page's title wins.
struct Sheet : SheetTemplates, sheettest::ThreePages {
  // SheetTemplates is listed as the first base, so its vectors are built before ThreePages is
  // constructed from them.
  explicit Sheet(HWND owner, DWORD flags = 0)
      : ThreePages(general, barcode, PageProc, owner, flags, u"Label", u"Print") {}
};

using Driver = void (*)(HWND sheet);
HWND Button(HWND sheet, int id) { return GetDlgItem(sheet, id); }
HWND Tab(HWND sheet) { return reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0)); }
// Clicks the centre of the item's rectangle as TCM_GETITEMRECT reports it. For example, left 10
// and right 70 give x = 40.
void ClickTab(HWND sheet, int index) {
  RECT r{};
  SendMessageW(Tab(sheet), TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
  uitest::Click(Tab(sheet), POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}
HWND CurrentPage(HWND sheet) { return reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)); }
// Focuses the shown page's edit and types "12". The resulting EN_CHANGE makes PageProc send
// PSM_CHANGED.
void TypeInPage(HWND sheet) {
  SetFocus(GetDlgItem(CurrentPage(sheet), kEditId));
  uitest::TypeText("12");
}

TEST(PropertySheet, ButtonsAndPagesTable) {
  // result is what PropertySheetW returns: 1 after OK or after a successful Apply, 0 after Cancel.
  // log is the exact sequence PageProc must record.
  struct Case {
    const char* what;
    Driver drive;
    int refuseLeaving, refuseApply;
    bool refuseCancel;
    INT_PTR result;
    std::vector<std::string> log;
  } const cases[] = {
      {"OK at once", [](HWND s) { uitest::Click(Button(s, IDOK)); }, -1, -1, false, 1,
       {"0:INIT", "0:SETACTIVE", "0:KILLACTIVE", "0:APPLY(1)"}},
      {"Cancel at once", [](HWND s) { uitest::Click(Button(s, IDCANCEL)); }, -1, -1, false, 0,
       {"0:INIT", "0:SETACTIVE", "0:QUERYCANCEL", "0:RESET(0)"}},
      {"another page, then OK: only pages made apply",
       [](HWND s) {
         // Page 1 is skipped and never created, so only pages 0 and 2 log INIT and APPLY.
         ClickTab(s, 2);
         uitest::Click(Button(s, IDOK));
       },
       -1, -1, false, 1,
       {"0:INIT", "0:SETACTIVE", "0:KILLACTIVE", "2:INIT", "2:SETACTIVE", "2:KILLACTIVE", "0:APPLY(1)", "2:APPLY(1)"}},
      {"a page that will not be left keeps the sheet on it",
       [](HWND s) {
         ClickTab(s, 1);
         // Page 0 answered PSN_KILLACTIVE with TRUE, so the selection stays at 0 and page 1 never
         // logs INIT.
         EXPECT_EQ(SendMessageW(Tab(s), TCM_GETCURSEL, 0, 0), 0);
         uitest::Click(Button(s, IDCANCEL));
       },
       0, -1, false, 0, {"0:INIT", "0:SETACTIVE", "0:KILLACTIVE", "0:QUERYCANCEL", "0:RESET(0)"}},
      {"a change enables Apply; Apply then Cancel counts as saved",
       [](HWND s) {
         EXPECT_FALSE(IsWindowEnabled(Button(s, ID_APPLY_NOW)));
         TypeInPage(s);
         EXPECT_TRUE(IsWindowEnabled(Button(s, ID_APPLY_NOW)));
         uitest::Click(Button(s, ID_APPLY_NOW));
         // Applying clears the changed state, so Apply is disabled again. The later Cancel still
         // returns 1 because something was saved.
         EXPECT_FALSE(IsWindowEnabled(Button(s, ID_APPLY_NOW))) << "applied";
         uitest::Click(Button(s, IDCANCEL));
       },
       -1, -1, false, 1,
       {"0:INIT", "0:SETACTIVE", "0:KILLACTIVE", "0:APPLY(0)", "0:QUERYCANCEL", "0:RESET(0)"}},
      {"a page refusing to apply keeps the sheet open",
       [](HWND s) {
         // Page 1 rejects the apply with PSNRET_INVALID_NOCHANGEPAGE, so the sheet stays on page
         // 1. Its QUERYCANCEL comes from 1, and RESET goes to both created pages.
         ClickTab(s, 1);
         uitest::Click(Button(s, IDOK));
         EXPECT_TRUE(IsWindow(s));
         uitest::Click(Button(s, IDCANCEL));
       },
       -1, 1, false, 0,
       {"0:INIT", "0:SETACTIVE", "0:KILLACTIVE", "1:INIT", "1:SETACTIVE", "1:KILLACTIVE", "0:APPLY(1)", "1:APPLY(1)",
        "1:QUERYCANCEL", "0:RESET(0)", "1:RESET(0)"}},
      {"a refused cancel, then the close box",
       [](HWND s) {
         // The first Cancel is refused. WM_CLOSE then asks again, is accepted, and gives RESET(1).
         uitest::Click(Button(s, IDCANCEL));
         EXPECT_TRUE(IsWindow(s));
         SendMessageW(s, WM_CLOSE, 0, 0);
       },
       -1, -1, true, 0, {"0:INIT", "0:SETACTIVE", "0:QUERYCANCEL", "0:QUERYCANCEL", "0:RESET(1)"}},
  };
  // Each case gets a new owner and Script, so logs and refusals never carry over between cases.
  for (const Case& c : cases) {
    const HWND owner = eventtest::MakeParent();
    Script script;
    script.refuseLeaving = c.refuseLeaving;
    script.refuseApply = c.refuseApply;
    script.refuseCancel = c.refuseCancel;
    g_script = &script;
    Sheet sheet(owner);
    // The captureless driver goes through the hook's void* context. The hook calls it with the
    // sheet's handle while PropertySheetW is running.
    user::SetModalDialogHook([](HWND s, void* drive) { reinterpret_cast<Driver>(drive)(s); },
                             reinterpret_cast<void*>(c.drive));
    EXPECT_EQ(PropertySheetW(&sheet.header), c.result) << c.what;
    EXPECT_EQ(script.log, c.log) << c.what;
    // The modal sheet disables its owner while it runs, and it must enable it again on every way
    // out.
    EXPECT_TRUE(IsWindowEnabled(owner)) << c.what << ": the owner is enabled again";
    DestroyWindow(owner);
    g_script = nullptr;
  }
}

TEST(PropertySheet, SheetMessagesAndPicture) {
  const HWND owner = eventtest::MakeParent();
  Script script;
  g_script = &script;
  // With PSH_PROPTITLE the caption "Label" is shown as "Properties for Label".
  Sheet sheet(owner, PSH_PROPTITLE);
  user::SetModalDialogHook(
      [](HWND s, void*) {
        WCHAR title[64]{};
        GetWindowTextW(s, title, 64);
        EXPECT_EQ(std::u16string(title), u"Properties for Label");
        const HWND tab = Tab(s);
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0), 3);
        WCHAR text[32]{};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = 32;
        SendMessageW(tab, TCM_GETITEMW, 2, reinterpret_cast<LPARAM>(&item));
        EXPECT_EQ(std::u16string(text), u"Print") << "PSP_USETITLE";
        SendMessageW(tab, TCM_GETITEMW, 1, reinterpret_cast<LPARAM>(&item));
        EXPECT_EQ(std::u16string(text), u"Barcode") << "the template's caption";
        // Pages are created lazily, so page 1 has no window until it is first shown.
        EXPECT_EQ(SendMessageW(s, PSM_INDEXTOHWND, 1, 0), 0) << "not made before it is shown";
        // Selecting page 2 creates it, which gives the INDEXTOHWND and HWNDTOINDEX checks a window
        // to match.
        EXPECT_TRUE(SendMessageW(s, PSM_SETCURSEL, 2, 0));
        const HWND page = CurrentPage(s);
        EXPECT_EQ(SendMessageW(s, PSM_INDEXTOHWND, 2, 0), reinterpret_cast<LRESULT>(page));
        EXPECT_EQ(SendMessageW(s, PSM_HWNDTOINDEX, reinterpret_cast<WPARAM>(page), 0), 2);
        EXPECT_NE(GetDlgItem(page, 202), nullptr) << "the resource page's controls";
        // The page fills the tab's display area, the largest page's size.
        RECT pageRect, tabRect, display;
        GetWindowRect(page, &pageRect);
        GetWindowRect(tab, &tabRect);
        display = tabRect;
        // With FALSE, TCM_ADJUSTRECT shrinks the tab's window rectangle to its display area, and
        // the page's top-left must sit there.
        SendMessageW(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
        EXPECT_EQ(pageRect.left, display.left);
        EXPECT_EQ(pageRect.top, display.top);
        // These are dialog units: width 220 from Barcode and height 110 from General.
        // MapDialogRect turns them into pixels with the sheet's font.
        RECT largest{0, 0, 220, 110};
        MapDialogRect(s, &largest);
        EXPECT_EQ(pageRect.right - pageRect.left, largest.right);
        EXPECT_EQ(pageRect.bottom - pageRect.top, largest.bottom);
        ClickTab(s, 1);
        // Shows page 1 and types into it, so the picture has all three tabs and an enabled Apply
        // button.
        TypeInPage(s);
        uitest::RunUntilIdle();
        EXPECT_TRUE(uitest::SaveWindowPng(s, eventtest::PicturePath("property_sheet_three_pages.png")));
        SendMessageW(s, PSM_PRESSBUTTON, PSBTN_OK, 0);
      },
      nullptr);
  EXPECT_EQ(PropertySheetW(&sheet.header), 1);
  // All three pages were created and apply in index order, so page 2's APPLY is last.
  EXPECT_EQ(script.log.back(), "2:APPLY(1)") << "every page made applies, in page order";
  DestroyWindow(owner);
  g_script = nullptr;
}

TEST(PropertySheet, PagesByHandleAndFailures) {
  const HWND owner = eventtest::MakeParent();
  Script script;
  g_script = &script;
  Sheet sheet(owner);
  HPROPSHEETPAGE handles[2] = {CreatePropertySheetPageW(&sheet.pages[0]), CreatePropertySheetPageW(&sheet.pages[2])};
  ASSERT_NE(handles[0], nullptr);
  // dwFlags is replaced rather than extended, so PSH_PROPSHEETPAGE is not set and PropertySheetW
  // reads the handles in phpage.
  PROPSHEETHEADERW header = sheet.header;
  header.dwFlags = PSH_NOAPPLYNOW;
  header.nPages = 2;
  header.phpage = handles;
  user::SetModalDialogHook(
      [](HWND s, void*) {
        EXPECT_EQ(GetDlgItem(s, ID_APPLY_NOW), nullptr) << "PSH_NOAPPLYNOW";
        // Esc for the sheet's own loop, which reads it through IsDialogMessage.
        PostMessageW(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0);
      },
      nullptr);
  EXPECT_EQ(PropertySheetW(&header), 0);
  // Only the first handle's page was shown, so it alone hears Esc's cancel.
  EXPECT_EQ(script.log.back(), "0:RESET(0)");
  EXPECT_TRUE(DestroyPropertySheetPage(handles[0]));
  EXPECT_FALSE(DestroyPropertySheetPage(handles[0])) << "a destroyed page handle is unknown";
  // The header still lists the destroyed handle in the first slot, so the sheet fails to start.
  EXPECT_EQ(PropertySheetW(&header), -1) << "a page handle that is gone";
  DestroyPropertySheetPage(handles[1]);
  header.nPages = 0;
  EXPECT_EQ(PropertySheetW(&header), -1) << "no pages";
  sheet.pages[2].pszTemplate = MAKEINTRESOURCEW(4321);
  EXPECT_EQ(PropertySheetW(&sheet.header), -1) << "a template that is not there";
  DestroyWindow(owner);
  g_script = nullptr;
}

}  // namespace

namespace {

// Global because the modal hook's lambda captures nothing and receives a null context.
HPROPSHEETPAGE g_extra = nullptr;

TEST(PropertySheet, PagesAddedAndRemovedWhileOpen) {
  const HWND owner = eventtest::MakeParent();
  Script script;
  g_script = &script;
  Sheet sheet(owner);
  PROPSHEETPAGEW extra = sheet.pages[1];
  // lParam 7 is how this page appears in the expected log, as "7:INIT" and "7:SETACTIVE".
  extra.lParam = 7;
  extra.dwFlags |= PSP_USETITLE;
  extra.pszTitle = u"Extra";
  g_extra = CreatePropertySheetPageW(&extra);
  user::SetModalDialogHook(
      [](HWND s, void*) {
        const HWND tab = Tab(s);
        EXPECT_TRUE(SendMessageW(s, PSM_ADDPAGE, 0, reinterpret_cast<LPARAM>(g_extra)));
        EXPECT_EQ(SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0), 4);
        EXPECT_TRUE(SendMessageW(s, PSM_SETCURSEL, 0, reinterpret_cast<LPARAM>(g_extra))) << "by its handle";
        // The added page goes last, at index 3, and selecting it by handle shows it.
        EXPECT_EQ(SendMessageW(tab, TCM_GETCURSEL, 0, 0), 3);
        // Removing the page shown moves to its neighbour without asking it.
        EXPECT_TRUE(SendMessageW(s, PSM_REMOVEPAGE, 3, 0));
        EXPECT_EQ(SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0), 3);
        // The expected log confirms this: page 7 never logs KILLACTIVE, and page 2 is created and
        // made active.
        EXPECT_EQ(SendMessageW(tab, TCM_GETCURSEL, 0, 0), 2);
        // Removing index 0 while page 2 is shown shifts the shown page from index 2 to 1.
        EXPECT_TRUE(SendMessageW(s, PSM_REMOVEPAGE, 0, 0));
        EXPECT_EQ(SendMessageW(tab, TCM_GETCURSEL, 0, 0), 1) << "the shown page's index follows";
        // Index 9 is past the three remaining pages, so the removal fails.
        EXPECT_FALSE(SendMessageW(s, PSM_REMOVEPAGE, 9, 0));
        uitest::Click(Button(s, IDOK));
      },
      nullptr);
  EXPECT_EQ(PropertySheetW(&sheet.header), 1);
  // Page 0 was removed before OK, so only page 2 applies. Page 7 left through removal, so it never
  // got KILLACTIVE.
  const std::vector<std::string> expected{"0:INIT", "0:SETACTIVE", "0:KILLACTIVE", "7:INIT", "7:SETACTIVE",
                                          "2:INIT", "2:SETACTIVE", "2:KILLACTIVE", "2:APPLY(1)"};
  EXPECT_EQ(script.log, expected);
  DestroyPropertySheetPage(g_extra);
  DestroyWindow(owner);
  g_script = nullptr;
}

}  // namespace

namespace {

// The three-page sheet shown over its owner, `drive` acting on it while it
// runs; the sheet must end with Cancel.
void CancelledSheet(user::ModalDialogHook drive) {
  const HWND owner = eventtest::MakeParent();
  Script script;
  g_script = &script;
  Sheet sheet(owner);
  user::SetModalDialogHook(drive, nullptr);
  // Every drive passed here must end with Cancel, since a result of 0 is expected.
  EXPECT_EQ(PropertySheetW(&sheet.header), 0);
  DestroyWindow(owner);
  g_script = nullptr;
}

TEST(PropertySheet, CtrlTabTurnsThePages) {
  CancelledSheet([](HWND s, void*) {
    const HWND tab = Tab(s);
    struct Step {
      int key;
      bool shift;
      LRESULT page;
    } const steps[] = {{VK_TAB, false, 1}, {VK_TAB, false, 2}, {VK_TAB, false, 0}, {VK_TAB, true, 2},
                       {VK_PRIOR, false, 1}, {VK_NEXT, false, 2}};
    for (const Step& step : steps) {
      uitest::Key(step.key, step.shift, true);
      EXPECT_EQ(SendMessageW(tab, TCM_GETCURSEL, 0, 0), step.page);
      // The shown page window must follow the tab strip's selection, not only the tab highlight.
      EXPECT_EQ(SendMessageW(s, PSM_HWNDTOINDEX, reinterpret_cast<WPARAM>(CurrentPage(s)), 0), step.page);
    }
    // Page 2 now answers PSN_KILLACTIVE with TRUE, so the next step must leave the selection at 2.
    g_script->refuseLeaving = 2;
    uitest::Key(VK_TAB, false, true);
    EXPECT_EQ(SendMessageW(tab, TCM_GETCURSEL, 0, 0), 2) << "the page would not be left";
    g_script->refuseLeaving = -1;
    uitest::Click(Button(s, IDCANCEL));
  });
}

}  // namespace

namespace {

// Tab and Shift+Tab go through the shown page's controls as part of the
// sheet: from the page's edit box, Tab reaches the page's check box, the
// sheet's buttons and its tab strip and comes back; Shift+Tab goes the
// same way backwards; a page's mnemonic is found from the sheet's buttons.
// A key as the sheet's own loop reads it: through its dialog manager.
void SheetKey(HWND sheet, UINT message, WPARAM key, bool shift) {
  // Shift is held as a real key, since the dialog manager reads the key state rather than the
  // message. RunUntilIdle lets the key change take effect first.
  if (shift) uitest::KeyDown(VK_SHIFT);
  uitest::RunUntilIdle();
  // The message goes straight to IsDialogMessageW, addressed to the focused window, instead of
  // being posted to the queue.
  MSG msg{GetFocus(), message, key, 0, 0, {}};
  IsDialogMessageW(sheet, &msg);
  if (shift) uitest::KeyUp(VK_SHIFT);
  uitest::RunUntilIdle();
}

TEST(PropertySheet, TabGoesThroughThePagesControls) {
  CancelledSheet([](HWND s, void*) {
    const HWND edit = GetDlgItem(CurrentPage(s), kEditId);
    auto cycle = [&](bool shift) {
      std::vector<HWND> seen;
      SetFocus(edit);
      // At most 20 presses, so a cycle that never returns to the edit ends and fails the
      // expectation below instead of looping.
      for (int i = 0; i < 20; ++i) {
        SheetKey(s, WM_KEYDOWN, VK_TAB, shift);
        if (GetFocus() == edit) break;
        seen.push_back(GetFocus());
      }
      EXPECT_EQ(GetFocus(), edit) << "the Tab cycle comes back to the edit box";
      return seen;
    };
    const std::vector<HWND> forward = cycle(false);
    const HWND check = GetDlgItem(CurrentPage(s), 202);
    EXPECT_EQ(forward.empty() ? nullptr : forward.front(), check) << "the page's next control follows its edit box";
    for (const HWND wanted : {Button(s, IDOK), Button(s, IDCANCEL), Tab(s)})
      EXPECT_NE(std::find(forward.begin(), forward.end(), wanted), forward.end());
    const std::vector<HWND> backward = cycle(true);
    // Shift+Tab must visit exactly the same controls in reverse order.
    EXPECT_EQ(std::vector<HWND>(backward.rbegin(), backward.rend()), forward);
    // The page's label "&Text:" hands Alt+T to the edit box after it,
    // from the sheet's own OK button too.
    SetFocus(Button(s, IDOK));
    // WM_SYSCHAR with 't' stands for Alt+T.
    SheetKey(s, WM_SYSCHAR, 't', false);
    EXPECT_EQ(GetFocus(), edit) << "Alt+T reaches the page's edit box";
    uitest::Click(Button(s, IDCANCEL));
  });
}

}  // namespace
