// Input: clicks (activation, hit testing, cursors), double clicks, capture,
// keys and characters, key state, the wheel, carets and the cursor position,
// all driven through the test API as a person would.
#include <gtest/gtest.h>

#include "platform/testing/ui.h"
#include "tests/platform/user/message_log.h"

using namespace usertest;

namespace {

// Messages that Rows is told to drop, so the expected lists hold only activation, button, key,
// capture and wheel rows and not the hit tests, moves, painting and cursor requests that pointer
// movement and redrawing bring.
const std::vector<UINT> kMouseNoise{WM_NCHITTEST, WM_MOUSEMOVE, WM_NCMOUSEMOVE, WM_PAINT, WM_NCPAINT,
                                    WM_ERASEBKGND, WM_GETICON, WM_SETCURSOR};

// Fixture giving each test a visible top-level window labelled "top", a child labelled "child" at
// (10,10), 100 by 50, in top's client area, and a virtual clock that the double-click and caret
// tests advance by hand; the log is emptied after setup, so each test sees only the messages it
// causes.
class Input : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterLogClass();
    clock_ = std::make_unique<uitest::VirtualClock>();
    // Created visible with no other window of the test yet shown, so it becomes the active window;
    // later tests count on top already being active when they click.
    top_ = CreateWindowExW(0, u"LogWindow", u"input", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200, nullptr,
                           nullptr, nullptr, nullptr);
    // WS_EX_NOPARENTNOTIFY keeps the child's creation and button presses from sending
    // WM_PARENTNOTIFY to top, which would otherwise add rows to every expected list; the HMENU
    // argument is the control ID 5.
    child_ = CreateWindowExW(WS_EX_NOPARENTNOTIFY, u"LogWindow", u"child", WS_CHILD | WS_VISIBLE, 10, 10, 100, 50,
                             top_, reinterpret_cast<HMENU>(5), nullptr, nullptr);
    // These labels are what Rows and Label print in place of handles, as in {"child",
    // "WM_LBUTTONDOWN"}.
    MessageLog::Get().Name(top_, "top");
    MessageLog::Get().Name(child_, "child");
    // Creation, showing, activation and first painting are handled here and then cleared, so none
    // of it appears in a test's rows.
    uitest::RunUntilIdle();
    MessageLog::Get().Clear();
  }
  void TearDown() override {
    // Capture and the cursor clip outlive any one window, so they are undone here in case a test
    // stopped at a failed ASSERT before doing it itself.
    ReleaseCapture();
    ClipCursor(nullptr);
    // Destroying top also destroys child and every child window a test made under top_ (plain,
    // beam, focused, sibling); only top-level windows need their own DestroyWindow.
    DestroyWindow(top_);
    uitest::RunUntilIdle();
    // The clock goes last, after the windows and their pending messages are gone.
    clock_.reset();
  }
  std::unique_ptr<uitest::VirtualClock> clock_;
  HWND top_ = nullptr;
  HWND child_ = nullptr;
};

TEST_F(Input, ClickOnAChildOfTheActiveWindow) {
  // A window other than the active one hears of the press first (its default
  // handling asks its parent); the active window stays active.
  uitest::Click(child_, POINT{20, 20});
  // WM_MOUSEACTIVATE reaches the child first and, through its default handling, top; no
  // WM_ACTIVATE follows because top is already active.
  EXPECT_EQ(MessageLog::Get().Rows(kMouseNoise), Expect({
                                                     {"child", "WM_MOUSEACTIVATE"},
                                                     {"top", "WM_MOUSEACTIVATE"},
                                                     {"child", "WM_LBUTTONDOWN"},
                                                     {"child", "WM_LBUTTONUP"},
                                                 }));
  // Entries keeps each message's wParam and lParam, which Rows leaves out.
  const auto& e = MessageLog::Get().Entries();
  const auto down = std::find_if(e.begin(), e.end(), [](auto& l) { return l.message == WM_LBUTTONDOWN; });
  ASSERT_NE(down, e.end());
  // lParam packs x in its low word and y in its high word; the SHORT cast keeps negative
  // coordinates negative. The click at (20,20) arrives as (20,20) in the child's own client
  // coordinates, not (30,30) as it would be in top's.
  EXPECT_EQ(static_cast<SHORT>(LOWORD(down->lParam)), 20);  // client coordinates
  EXPECT_EQ(static_cast<SHORT>(HIWORD(down->lParam)), 20);
  // On a press wParam carries the button state, so MK_LBUTTON must be set.
  EXPECT_EQ(down->wParam & MK_LBUTTON, MK_LBUTTON);
}

TEST_F(Input, ClickOnAnInactiveWindowActivatesIt) {
  // A second top-level window, shown after top, takes activation from it; the ASSERT confirms this
  // before the click.
  HWND other = CreateWindowExW(0, u"LogWindow", u"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 500, 500, 200, 150,
                               nullptr, nullptr, nullptr, nullptr);
  MessageLog::Get().Name(other, "other");
  uitest::RunUntilIdle();
  ASSERT_EQ(GetActiveWindow(), other);
  // Drops the messages from the other window's own creation and activation.
  MessageLog::Get().Clear();
  uitest::Click(child_, POINT{5, 5});
  // WM_MOUSEACTIVATE goes to the child, whose default handling asks its parent.
  EXPECT_EQ(MessageLog::Get().Rows(kMouseNoise), Expect({
                                                     {"child", "WM_MOUSEACTIVATE"},
                                                     {"top", "WM_MOUSEACTIVATE"},
                                                     {"other", "WM_NCACTIVATE"},
                                                     {"other", "WM_ACTIVATE"},
                                                     {"top", "WM_NCACTIVATE"},
                                                     {"top", "WM_ACTIVATE"},
                                                     {"other", "WM_KILLFOCUS"},
                                                     {"top", "WM_SETFOCUS"},
                                                     {"child", "WM_LBUTTONDOWN"},
                                                     {"child", "WM_LBUTTONUP"},
                                                 }));
  // Traced above: the old window is deactivated before top is activated, and the focus moves
  // before the press is delivered.
  EXPECT_EQ(GetActiveWindow(), top_);
  for (const auto& l : MessageLog::Get().Entries()) {
    if (l.window == top_ && l.message == WM_ACTIVATE) {
      // The low word of WM_ACTIVATE's wParam tells mouse activation (WA_CLICKACTIVE) from other
      // activation (WA_ACTIVE).
      EXPECT_EQ(LOWORD(l.wParam), WA_CLICKACTIVE);
    }
  }
  // A top-level window, so TearDown's DestroyWindow(top_) would not take it.
  DestroyWindow(other);
}

TEST_F(Input, DoubleClicksOnlyForClassesThatAskAndWithinTheTime) {
  // The WM_LBUTTONDBLCLK expected on the second press relies on the LogWindow class having
  // CS_DBLCLKS, unlike the NoDoubleClicks class below; the second press still brings its own pair
  // of WM_MOUSEACTIVATE rows.
  uitest::DoubleClick(child_, POINT{20, 20});
  EXPECT_EQ(MessageLog::Get().Rows(kMouseNoise), Expect({
                                                     {"child", "WM_MOUSEACTIVATE"},
                                                     {"top", "WM_MOUSEACTIVATE"},
                                                     {"child", "WM_LBUTTONDOWN"},
                                                     {"child", "WM_LBUTTONUP"},
                                                     {"child", "WM_MOUSEACTIVATE"},
                                                     {"top", "WM_MOUSEACTIVATE"},
                                                     {"child", "WM_LBUTTONDBLCLK"},
                                                     {"child", "WM_LBUTTONUP"},
                                                 }));
  // Two clicks further apart than the double-click time are two clicks.
  MessageLog::Get().Clear();
  uitest::Click(child_, POINT{20, 20});
  // One millisecond past the limit: with a double-click time of 500 ms the second press comes 501
  // ms after the first and is an ordinary WM_LBUTTONDOWN.
  clock_->Advance(GetDoubleClickTime() + 1);
  uitest::Click(child_, POINT{20, 20});
  EXPECT_EQ(MessageLog::Get().Rows(kMouseNoise), Expect({
                                                     {"child", "WM_MOUSEACTIVATE"},
                                                     {"top", "WM_MOUSEACTIVATE"},
                                                     {"child", "WM_LBUTTONDOWN"},
                                                     {"child", "WM_LBUTTONUP"},
                                                     {"child", "WM_MOUSEACTIVATE"},
                                                     {"top", "WM_MOUSEACTIVATE"},
                                                     {"child", "WM_LBUTTONDOWN"},
                                                     {"child", "WM_LBUTTONUP"},
                                                 }));
  // A class without CS_DBLCLKS gets two presses.
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  // wc{} leaves the class style zero, so no CS_DBLCLKS; LogProc still logs the messages.
  wc.lpfnWndProc = LogProc;
  wc.lpszClassName = u"NoDoubleClicks";
  RegisterClassExW(&wc);
  // At x 150 in top's client area, clear of child, which spans x 10 to 110.
  HWND plain = CreateWindowExW(WS_EX_NOPARENTNOTIFY, u"NoDoubleClicks", u"", WS_CHILD | WS_VISIBLE, 150, 10, 50, 50,
                               top_, nullptr, nullptr, nullptr);
  MessageLog::Get().Name(plain, "plain");
  uitest::RunUntilIdle();
  MessageLog::Get().Clear();
  uitest::DoubleClick(plain, POINT{5, 5});
  EXPECT_EQ(MessageLog::Get().Rows(kMouseNoise), Expect({
                                                     {"plain", "WM_MOUSEACTIVATE"},
                                                     {"top", "WM_MOUSEACTIVATE"},
                                                     {"plain", "WM_LBUTTONDOWN"},
                                                     {"plain", "WM_LBUTTONUP"},
                                                     {"plain", "WM_MOUSEACTIVATE"},
                                                     {"top", "WM_MOUSEACTIVATE"},
                                                     {"plain", "WM_LBUTTONDOWN"},
                                                     {"plain", "WM_LBUTTONUP"},
                                                 }));
}

// Takes the capture on a press, lets it go on release.
LRESULT Capturing(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  // Logs first, so the WM_LBUTTONUP row comes before the WM_CAPTURECHANGED that ReleaseCapture
  // causes.
  const LRESULT r = LogProc(w, m, wp, lp);
  if (m == WM_LBUTTONDOWN) SetCapture(w);
  if (m == WM_LBUTTONUP) ReleaseCapture();
  return r;
}

TEST_F(Input, CaptureGetsTheMouseOutsideTheWindow) {
  // Swaps the child's procedure for Capturing; the messages still go through LogProc.
  SetWindowLongPtrW(child_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Capturing));
  // The child is 100 by 50, so (250,150) lies outside it; without capture the later moves and the
  // release would go to the window under the pointer.
  uitest::Drag(child_, POINT{10, 10}, POINT{250, 150}, 3);  // ends outside the child
  std::vector<std::string> moves;
  for (const auto& l : MessageLog::Get().Entries())
    if (l.message == WM_MOUSEMOVE) moves.push_back(MessageLog::Get().Label(l.window));
  // Without this the loop below would pass on an empty list.
  ASSERT_FALSE(moves.empty());
  for (const auto& m : moves) EXPECT_EQ(m, "child");
  EXPECT_EQ(MessageLog::Get().Rows(kMouseNoise), Expect({
                                                     {"child", "WM_MOUSEACTIVATE"},
                                                     {"top", "WM_MOUSEACTIVATE"},
                                                     {"child", "WM_LBUTTONDOWN"},
                                                     {"child", "WM_LBUTTONUP"},
                                                     {"child", "WM_CAPTURECHANGED"},
                                                 }));
  // The release came in the child's coordinates, outside it.
  for (const auto& l : MessageLog::Get().Entries()) {
    if (l.message == WM_LBUTTONUP) {
      // x 250 in the child's client coordinates, past its 100-pixel width.
      EXPECT_EQ(static_cast<SHORT>(LOWORD(l.lParam)), 250);
    }
  }
  // Capturing released the capture on WM_LBUTTONUP, so none remains.
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(Input, TypingMakesKeysAndCharacters) {
  // Gives the child the keyboard; the Clear below drops the focus messages.
  SetFocus(child_);
  MessageLog::Get().Clear();
  uitest::TypeText(std::string_view("aB1"));
  std::u16string typed;
  for (const auto& l : MessageLog::Get().Entries())
    if (l.message == WM_CHAR) typed += static_cast<char16_t>(l.wParam);
  EXPECT_EQ(typed, u"aB1");
  const auto rows = MessageLog::Get().Rows(kMouseNoise);
  // Only the first three rows, the key for 'a', are checked; 'B' also needs Shift, whose key rows
  // come later.
  EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 3), Expect({
                                                                         {"child", "WM_KEYDOWN"},
                                                                         {"child", "WM_CHAR"},
                                                                         {"child", "WM_KEYUP"},
                                                                     }));
  // Characters no key makes come as characters.
  MessageLog::Get().Clear();
  // U+00E9 has no key on the keyboard in use, so it comes as one WM_CHAR with no key rows, in the
  // unfiltered Entries too.
  uitest::TypeText(std::u16string_view(u"\u00E9"));
  ASSERT_EQ(MessageLog::Get().Entries().size(), 1u);
  EXPECT_EQ(MessageLog::Get().Entries()[0].wParam, 0xE9u);
}

// Holds GetKeyState(VK_SHIFT) as read while the X key-down was handled; a set high bit makes the
// SHORT negative, meaning down.
SHORT g_shiftDuringKey = 0;
LRESULT KeyStateProbe(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  // Read before LogProc so the value is the one seen while the message is handled.
  if (m == WM_KEYDOWN && wp == 'X') g_shiftDuringKey = GetKeyState(VK_SHIFT);
  return LogProc(w, m, wp, lp);
}

TEST_F(Input, KeyStateAtMessageTimeAndNow) {
  SetWindowLongPtrW(child_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(KeyStateProbe));
  SetFocus(child_);
  // The second argument is Shift, going by the expectations below.
  uitest::Key('X', true);
  EXPECT_LT(g_shiftDuringKey, 0);  // down while the X was read
  // Once Key returns, Shift has been released in both the thread's key state and the device state.
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
  EXPECT_GE(GetAsyncKeyState(VK_SHIFT), 0);
  uitest::KeyDown(VK_CONTROL);
  // KeyDown changes the device state at once, so GetAsyncKeyState sees Ctrl down; GetKeyState
  // follows only messages this thread has read, so it sees Ctrl up until the queue is run.
  EXPECT_LT(GetAsyncKeyState(VK_CONTROL), 0);  // the device state, before any message is read
  EXPECT_GE(GetKeyState(VK_CONTROL), 0);
  uitest::RunUntilIdle();
  EXPECT_LT(GetKeyState(VK_CONTROL), 0);
  uitest::KeyUp(VK_CONTROL);
  // Releases Ctrl and reads its key-up, so it is not held during the Alt step.
  uitest::RunUntilIdle();
  // Alt with a key is a system key; DefWindowProc passes the character on
  // to the top-level window as WM_SYSCOMMAND SC_KEYMENU (WM_SYSCHAR page of
  // the public documentation).
  MessageLog::Get().Clear();
  // The fourth argument is Alt: with Alt down both keys come as WM_SYSKEYDOWN and WM_SYSKEYUP (one
  // each for Alt and F), and F's character as WM_SYSCHAR.
  uitest::Key('F', false, false, true);
  EXPECT_EQ(MessageLog::Get().Rows(kMouseNoise), Expect({
                                                     {"child", "WM_SYSKEYDOWN"},
                                                     {"child", "WM_SYSKEYDOWN"},
                                                     {"child", "WM_SYSCHAR"},
                                                     {"top", "WM_SYSCOMMAND"},
                                                     {"child", "WM_SYSKEYUP"},
                                                     {"child", "WM_SYSKEYUP"},
                                                 }));
}

TEST_F(Input, WheelGoesToTheFocusAndUpToTheParent) {
  SetFocus(child_);
  MessageLog::Get().Clear();
  // Two notches toward the user; the logged delta is -2 * WHEEL_DELTA, that is -240.
  uitest::Wheel(child_, -2);
  EXPECT_EQ(MessageLog::Get().Rows(kMouseNoise), Expect({
                                                     {"child", "WM_MOUSEWHEEL"},
                                                     {"top", "WM_MOUSEWHEEL"},
                                                 }));
  // The last entry is top's copy, forwarded by the child's default handling with the delta
  // unchanged.
  EXPECT_EQ(static_cast<SHORT>(HIWORD(MessageLog::Get().Entries().back().wParam)), -2 * WHEEL_DELTA);
  UINT lines = 0;
  EXPECT_TRUE(SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0));
  // The default of three lines per notch.
  EXPECT_EQ(lines, 3u);
}

// The wheel turns the window under the pointer, not the focus: a second
// child that has the focus hears nothing of it.
TEST_F(Input, WheelGoesToTheWindowUnderThePointer) {
  // At (150,60) in top's client area, clear of child; control ID 6.
  HWND focused = CreateWindowExW(WS_EX_NOPARENTNOTIFY, u"LogWindow", u"focused", WS_CHILD | WS_VISIBLE, 150, 60, 50,
                                 50, top_, reinterpret_cast<HMENU>(6), nullptr, nullptr);
  MessageLog::Get().Name(focused, "focused");
  SetFocus(focused);
  MessageLog::Get().Clear();
  // Over child while focused has the focus; only child and its parent hear the wheel.
  uitest::Wheel(child_, 1);
  EXPECT_EQ(MessageLog::Get().Rows(kMouseNoise), Expect({
                                                     {"child", "WM_MOUSEWHEEL"},
                                                     {"top", "WM_MOUSEWHEEL"},
                                                 }));
}

TEST_F(Input, ClassCursorIsSetOverTheClientArea) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = DefWindowProcW;
  // With no instance LoadCursorW returns the shared system cursor, so the handle compares equal to
  // what GetCursor returns later.
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_IBEAM));
  wc.lpszClassName = u"BeamWindow";
  RegisterClassExW(&wc);
  HWND beam = CreateWindowExW(WS_EX_NOPARENTNOTIFY, u"BeamWindow", u"", WS_CHILD | WS_VISIBLE, 150, 60, 50, 50, top_,
                              nullptr, nullptr, nullptr);
  uitest::MoveMouse(beam, POINT{10, 10});
  // DefWindowProc's WM_SETCURSOR in the client area sets the class cursor.
  EXPECT_EQ(GetCursor(), wc.hCursor);
  uitest::MoveMouse(child_, POINT{10, 10});
  // The LogWindow child gives the arrow, so its class cursor is expected to be the arrow.
  EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_ARROW));
}

TEST_F(Input, DisabledChildsInputGoesToItsParent) {
  EnableWindow(child_, FALSE);
  MessageLog::Get().Clear();
  uitest::Click(child_, POINT{5, 5});
  // The disabled child hears nothing, not even WM_MOUSEACTIVATE; the press and release go to top.
  EXPECT_EQ(MessageLog::Get().Rows(kMouseNoise), Expect({
                                                     {"top", "WM_LBUTTONDOWN"},
                                                     {"top", "WM_LBUTTONUP"},
                                                 }));
}

TEST_F(Input, CursorPositionAndClipping) {
  EXPECT_TRUE(SetCursorPos(400, 300));
  POINT p;
  GetCursorPos(&p);
  EXPECT_EQ(p.x, 400);
  EXPECT_EQ(p.y, 300);
  RECT clip{100, 100, 200, 150};
  // The right and bottom edges are outside the clip rectangle, so the position (400,300) is pulled
  // to (199,149) and later (0,0) to (100,100).
  ClipCursor(&clip);
  GetCursorPos(&p);
  EXPECT_EQ(p.x, 199);  // pulled inside at once
  EXPECT_EQ(p.y, 149);
  SetCursorPos(0, 0);
  GetCursorPos(&p);
  EXPECT_EQ(p.x, 100);
  EXPECT_EQ(p.y, 100);
  RECT got;
  // GetClipCursor gives back the rectangle as set.
  GetClipCursor(&got);
  EXPECT_TRUE(EqualRect(&got, &clip));
  ClipCursor(nullptr);
  // With no clip the screen bounds apply: x 5000 becomes width minus one and y -10 becomes 0.
  SetCursorPos(5000, -10);
  GetCursorPos(&p);
  EXPECT_EQ(p.x, GetSystemMetrics(SM_CXSCREEN) - 1);
  EXPECT_EQ(p.y, 0);
  uitest::RunUntilIdle();
}

TEST_F(Input, CaretInvertsItsRectangleWhileShown) {
  uitest::RunUntilIdle();
  const COLORREF before = uitest::ClientPixel(child_, 11, 11);
  // A 2 by 12 caret placed at (10,5) covers x 10 to 11 and y 5 to 16, so the pixel at (11,11) lies
  // inside it.
  ASSERT_TRUE(CreateCaret(child_, nullptr, 2, 12));
  SetCaretPos(10, 5);
  EXPECT_EQ(uitest::ClientPixel(child_, 11, 11), before);  // a new caret is hidden
  ShowCaret(child_);
  // A shown caret inverts its rectangle: each RGB channel of the pixel is XORed with 0xFF.
  EXPECT_EQ(uitest::ClientPixel(child_, 11, 11), before ^ 0xFFFFFFu);
  POINT p;
  GetCaretPos(&p);
  EXPECT_EQ(p.x, 10);
  HideCaret(child_);
  EXPECT_EQ(uitest::ClientPixel(child_, 11, 11), before);
  ShowCaret(child_);
  // Painting hides it and shows it again afterwards.
  InvalidateRect(child_, nullptr, TRUE);
  // Painting hides the caret and shows it again afterwards, so the pixel is still inverted after
  // the erase and repaint.
  UpdateWindow(child_);
  EXPECT_EQ(uitest::ClientPixel(child_, 11, 11), before ^ 0xFFFFFFu);
  DestroyCaret();
  EXPECT_EQ(uitest::ClientPixel(child_, 11, 11), before);
  // With no caret, GetCaretPos fails.
  EXPECT_FALSE(GetCaretPos(&p));
}

// The caret blinks on the clock: off after each blink period, on after the
// next; showing or moving it turns it on with a full period ahead; a hidden
// caret stays off whatever the clock does.
TEST_F(Input, CaretBlinksOnTheClock) {
  uitest::RunUntilIdle();
  const COLORREF off = uitest::ClientPixel(child_, 11, 11);
  const COLORREF on = off ^ 0xFFFFFFu;
  // The steps below assume a 530 ms period.
  ASSERT_EQ(GetCaretBlinkTime(), 530u);
  ASSERT_TRUE(CreateCaret(child_, nullptr, 2, 12));
  SetCaretPos(10, 5);
  ShowCaret(child_);
  struct Step {
    DWORD advance;
    bool shown;
  };
  // Each pair is the milliseconds to advance and the expected state; counted from ShowCaret the
  // caret goes off at 530, on at 1060, off at 1590 and on at 2120.
  const Step blinking[] = {{0, true}, {529, true}, {1, false}, {529, false}, {1, true}, {530, false}, {530, true}};
  for (const Step& step : blinking) {
    clock_->Advance(step.advance);
    EXPECT_EQ(uitest::ClientPixel(child_, 11, 11), step.shown ? on : off) << "after " << step.advance << " ms more";
  }
  // 2650 ms from showing, off.
  clock_->Advance(530);  // off
  ASSERT_EQ(uitest::ClientPixel(child_, 11, 11), off);
  SetCaretPos(30, 5);  // moved: on at once, at its new place only
  // The new rectangle covers x 30 to 31, so the pixel to check is (31,11); (11,11) is back to its
  // old colour.
  EXPECT_EQ(uitest::ClientPixel(child_, 31, 11), on);
  EXPECT_EQ(uitest::ClientPixel(child_, 11, 11), off);
  clock_->Advance(529);
  EXPECT_EQ(uitest::ClientPixel(child_, 31, 11), on);
  clock_->Advance(1);
  // 530 ms after the move, a full period, it goes off.
  EXPECT_EQ(uitest::ClientPixel(child_, 31, 11), off);
  HideCaret(child_);
  clock_->Advance(5000);
  // 5000 ms would cover many periods, but a hidden caret does not blink.
  EXPECT_EQ(uitest::ClientPixel(child_, 31, 11), off);
  ShowCaret(child_);
  // Showing turns it on at once with a full period ahead, so the 100 ms period below counts from
  // here.
  EXPECT_EQ(uitest::ClientPixel(child_, 31, 11), on);
  // Another blink time takes effect at once; INFINITE keeps the caret on.
  ASSERT_TRUE(SetCaretBlinkTime(100));
  clock_->Advance(100);
  EXPECT_EQ(uitest::ClientPixel(child_, 31, 11), off);
  ASSERT_TRUE(SetCaretBlinkTime(INFINITE));
  // INFINITE turns a caret that is off back on and keeps it on.
  EXPECT_EQ(uitest::ClientPixel(child_, 31, 11), on);
  clock_->Advance(5000);
  EXPECT_EQ(uitest::ClientPixel(child_, 31, 11), on);
  // A blink time of zero is refused.
  EXPECT_FALSE(SetCaretBlinkTime(0));
  // Puts back the 530 ms period that this test asserts at its start.
  ASSERT_TRUE(SetCaretBlinkTime(530));
  // No WM_TIMER reaches the window for the caret.
  EXPECT_EQ(MessageLog::Get().Rows(kMouseNoise), Expect({}));
  DestroyCaret();
  EXPECT_EQ(uitest::ClientPixel(child_, 31, 11), off);
  clock_->Advance(530);
  // A destroyed caret leaves the pixel at its own colour whatever the clock does.
  EXPECT_EQ(uitest::ClientPixel(child_, 31, 11), off);
}

TEST_F(Input, VirtualKeysAndCharacters) {
  EXPECT_EQ(VkKeyScanW(u'a'), 'A');
  // VkKeyScanW puts the virtual key in the low byte and the shift state in the high byte; 0x100
  // means Shift, so 'A' is Shift plus the A key and '!' is Shift plus 1.
  EXPECT_EQ(VkKeyScanW(u'A'), 'A' | 0x100);
  EXPECT_EQ(VkKeyScanW(u'!'), '1' | 0x100);
  // Map type 0 turns a virtual key into a scan code, type 1 a scan code into a virtual key, and
  // type 2 a virtual key into a character, expected here as lowercase 'a'.
  EXPECT_EQ(MapVirtualKeyW(VK_RETURN, 0), 0x1Cu);
  EXPECT_EQ(MapVirtualKeyW(0x1C, 1), static_cast<UINT>(VK_RETURN));
  EXPECT_EQ(MapVirtualKeyW('A', 2), static_cast<UINT>('a'));
}

}  // namespace

namespace {

// TrackMouseEvent: the tracked window hears WM_MOUSELEAVE once, when the
// pointer leaves its client area (WM_NCMOUSELEAVE for its frame); not at all
// after a cancel; at once when the pointer is not over it.
TEST_F(Input, TrackedWindowHearsThePointerLeave) {
  // Right of child at (150,10), 100 by 50, so a move from child can land in it without passing
  // over top alone.
  const HWND sibling = CreateWindowExW(WS_EX_NOPARENTNOTIFY, u"LogWindow", u"sibling", WS_CHILD | WS_VISIBLE, 150,
                                       10, 100, 50, top_, reinterpret_cast<HMENU>(6), nullptr, nullptr);
  MessageLog::Get().Name(sibling, "sibling");
  // Uses the unfiltered Rows; "MOUSELEAVE" matches both WM_MOUSELEAVE and WM_NCMOUSELEAVE.
  auto onlyLeaves = [] {
    std::vector<std::string> rows;
    for (const auto& row : MessageLog::Get().Rows())
      if (row.find("MOUSELEAVE") != std::string::npos) rows.push_back(row);
    return rows;
  };
  auto track = [](HWND window, DWORD flags) {
    // Fields in order: size, flags, window to track, hover time.
    TRACKMOUSEEVENT t{sizeof t, flags, window, HOVER_DEFAULT};
    return TrackMouseEvent(&t);
  };
  // start chooses where the pointer is when tracking is asked for and end where it then goes; the
  // captureless lambdas in the table convert to these function pointers.
  struct Case {
    const char* what;
    DWORD flags;
    HWND (*start)(HWND child, HWND sibling, HWND top);
    HWND (*end)(HWND child, HWND sibling, HWND top);
    bool cancel;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"into a sibling", TME_LEAVE, [](HWND c, HWND, HWND) { return c; }, [](HWND, HWND s, HWND) { return s; },
       false, Expect({{"child", "WM_MOUSELEAVE"}})},
      {"into the parent", TME_LEAVE, [](HWND c, HWND, HWND) { return c; }, [](HWND, HWND, HWND t) { return t; },
       false, Expect({{"child", "WM_MOUSELEAVE"}})},
      {"cancelled", TME_LEAVE, [](HWND c, HWND, HWND) { return c; }, [](HWND, HWND s, HWND) { return s; }, true,
       {}},
      {"not over it when asked", TME_LEAVE, [](HWND, HWND s, HWND) { return s; },
       [](HWND, HWND s, HWND) { return s; }, false, Expect({{"child", "WM_MOUSELEAVE"}})},
  };
  for (const auto& c : cases) {
    // The pointer is placed before the Clear, so this move's messages are not counted.
    uitest::MoveMouse(c.start(child_, sibling, top_), POINT{5, 5});
    MessageLog::Get().Clear();
    ASSERT_TRUE(track(child_, c.flags)) << c.what;
    if (c.cancel) {
      ASSERT_TRUE(track(child_, c.flags | TME_CANCEL)) << c.what;
    }
    // Two moves into the end window, so a second leave would show; each case expects at most one.
    uitest::MoveMouse(c.start(child_, sibling, top_), POINT{8, 8});
    // (6,40) is inside sibling; in top it is left of child, whose client area starts at x 10, so
    // the pointer is over top itself.
    uitest::MoveMouse(c.end(child_, sibling, top_), POINT{6, 40});
    uitest::MoveMouse(c.end(child_, sibling, top_), POINT{7, 41});
    EXPECT_EQ(onlyLeaves(), c.expected) << c.what;
    TRACKMOUSEEVENT query{sizeof query, TME_QUERY, nullptr, 0};
    ASSERT_TRUE(TrackMouseEvent(&query));
    // A TME_QUERY gives back the window now tracked; after a leave or a cancel there is none.
    EXPECT_EQ(query.hwndTrack, nullptr) << c.what << ": a leave ends the tracking";
  }
  // Tracking shows in a query while the pointer stays.
  uitest::MoveMouse(child_, POINT{5, 5});
  ASSERT_TRUE(track(child_, TME_LEAVE));
  TRACKMOUSEEVENT query{sizeof query, TME_QUERY, nullptr, 0};
  ASSERT_TRUE(TrackMouseEvent(&query));
  EXPECT_EQ(query.hwndTrack, child_);
  // While the pointer stays, the query reports the window and the TME_LEAVE flag as asked.
  EXPECT_EQ(query.dwFlags, TME_LEAVE);
  // The non-client area: from the caption into the client area.
  uitest::MoveMouse(top_, POINT{60, -10});  // on the caption
  MessageLog::Get().Clear();
  ASSERT_TRUE(track(top_, TME_LEAVE | TME_NONCLIENT));
  // (120,100) is in top's own client area, clear of child (x 10 to 110) and of sibling (y 10 to
  // 60), so only the non-client leave is expected.
  uitest::MoveMouse(top_, POINT{120, 100});
  EXPECT_EQ(onlyLeaves(), Expect({{"top", "WM_NCMOUSELEAVE"}}));
  // Hovering is not tracked; a wrong size is refused.
  EXPECT_FALSE(track(top_, TME_HOVER));
  // cbSize four bytes short of the structure; TrackMouseEvent must refuse it.
  TRACKMOUSEEVENT wrong{sizeof wrong - 4, TME_LEAVE, top_, 0};
  EXPECT_FALSE(TrackMouseEvent(&wrong));
  DestroyWindow(sibling);
}

}  // namespace
