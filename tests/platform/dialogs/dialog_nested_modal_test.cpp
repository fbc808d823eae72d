// A modal dialog that opens a second one owned by the same (already
// disabled) main window, as a message box raised from a dialog's command
// is: when the second ends, the main window stays disabled and the first
// dialog is active again and takes the keyboard.
#include <gtest/gtest.h>

#include <string>

#include "platform/testing/ui.h"
#include "platform/win.h"

namespace {

constexpr int kNavigation = 1000;  // an edit (101), OK and Cancel
constexpr UINT kOpenSecond = WM_APP, kType = WM_APP + 1;

HWND g_main = nullptr;
struct Seen {
  bool mainEnabledAfterSecond = true;
  HWND activeAfterSecond = nullptr;
  bool focusInFirstAfterSecond = false;
  std::u16string typed;
} g_seen;

HWND g_first = nullptr;

// Each dialog, once shown, hears kOpenSecond.
void WhenShown(HWND dialog, void*) { PostMessageW(dialog, kOpenSecond, 0, 0); }

// The second dialog ends as soon as it is up (as an OK on a message box).
INT_PTR Second(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message == WM_INITDIALOG) return TRUE;
  if (message == kOpenSecond) {
    EndDialog(dialog, IDOK);
    return TRUE;
  }
  return FALSE;
}

INT_PTR First(HWND dialog, UINT message, WPARAM, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: g_first = dialog; return TRUE;
    case kOpenSecond:
      user::SetModalDialogHook(WhenShown, nullptr);
      DialogBoxParamW(nullptr, MAKEINTRESOURCEW(kNavigation), g_main, Second, 0);
      g_seen.mainEnabledAfterSecond = IsWindowEnabled(g_main) != FALSE;
      g_seen.activeAfterSecond = GetActiveWindow();
      g_seen.focusInFirstAfterSecond = GetFocus() && IsChild(dialog, GetFocus());
      PostMessageW(dialog, kType, 0, 0);
      return TRUE;
    case kType: {
      // The keys typed after the second dialog reach the first one's edit.
      HWND edit = GetDlgItem(dialog, 101);
      SetWindowTextW(edit, u"");
      uitest::Click(edit);
      uitest::TypeText(std::u16string_view(u"42"));
      char16_t text[16] = {};
      GetWindowTextW(edit, text, 16);
      g_seen.typed = text;
      EndDialog(dialog, IDOK);
      return TRUE;
    }
    default: return FALSE;
  }
}

TEST(NestedModal, TheFirstDialogIsActiveAndTypedIntoAfterASecondOneOfTheSameOwner) {
  g_main = uitest::CreateTestWindow({u"NestedModalMain", DefWindowProcW, COLOR_WINDOW}, u"main",
                                    WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 500, 400);
  ASSERT_TRUE(g_main);
  g_seen = {};
  user::SetModalDialogHook(WhenShown, nullptr);
  EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(kNavigation), g_main, First, 0), IDOK);
  EXPECT_FALSE(g_seen.mainEnabledAfterSecond) << "the main window stays disabled behind the first dialog";
  EXPECT_EQ(g_seen.activeAfterSecond, g_first);
  EXPECT_TRUE(g_seen.focusInFirstAfterSecond);
  EXPECT_EQ(g_seen.typed, u"42");
  // With the first dialog gone the main window is enabled and active again.
  EXPECT_TRUE(IsWindowEnabled(g_main));
  EXPECT_EQ(GetActiveWindow(), g_main);
  DestroyWindow(g_main);
  uitest::RunUntilIdle();
}

}  // namespace
