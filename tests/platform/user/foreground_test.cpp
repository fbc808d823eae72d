// The foreground window (whose thread the keyboard goes to) when windows of
// two threads take turns: a window another thread shows takes it; a click on
// this thread's active window takes it back; the other thread's window going
// leaves it where it is. (The print thread's status window took it during a
// run; when it went, the print dialog's typed keys went to no thread.)
#include <gtest/gtest.h>

#include <semaphore>
#include <thread>

#include "platform/testing/ui.h"
#include "platform/win.h"

namespace {

TEST(Foreground, ComesBackToTheActiveWindowClickedAndStaysWhenAnotherThreadsWindowGoes) {
  HWND mine = uitest::CreateTestWindow({u"ForegroundMine", DefWindowProcW, COLOR_WINDOW}, u"mine",
                                       WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 300, 200);
  ASSERT_TRUE(mine);
  uitest::RunUntilIdle();
  ASSERT_EQ(GetForegroundWindow(), mine);

  std::binary_semaphore shown{0}, hide{0}, hidden{0}, end{0};
  HWND theirs = nullptr;
  std::thread other([&] {
    theirs = CreateWindowExW(0, u"ForegroundMine", u"theirs", WS_OVERLAPPEDWINDOW, 600, 400, 200, 100, nullptr,
                             nullptr, nullptr, nullptr);
    ShowWindow(theirs, SW_SHOW);
    shown.release();
    hide.acquire();
    ShowWindow(theirs, SW_HIDE);
    hidden.release();
    end.acquire();
    DestroyWindow(theirs);
  });
  shown.acquire();
  EXPECT_EQ(GetForegroundWindow(), theirs);
  EXPECT_EQ(GetActiveWindow(), mine);  // activation is each thread's own

  // A click on this thread's active window.
  uitest::Click(mine, POINT{100, 80});
  EXPECT_EQ(GetForegroundWindow(), mine);

  // The other thread's window goes.
  hide.release();
  hidden.acquire();
  EXPECT_EQ(GetForegroundWindow(), mine);
  end.release();
  other.join();
  DestroyWindow(mine);
  uitest::RunUntilIdle();
}

}  // namespace
