/*
 * Runs the print status window on its own UI thread, which the printing thread drives through
 * private thread messages. Post numbers each message under answerLock_. Handle acts on it on the
 * status thread, records it in handled_ and raises answeredUpTo_, so WaitFor and WaitForPosted can
 * block until one request, or all posted ones, are done. BeginRun must come first: it starts the
 * thread once and waits until InitInstance reports readiness, after which Post accepts messages.
 * The free functions keep one shared instance and hold back input, commands and quit messages
 * while DrainMessages pumps a run's queue, then repost them.
 */
#include "print/thread/print_thread.h"

#include <algorithm>
#include <chrono>

#include "print/job/abort_flag.h"
#include "print/print_ids.h"
#include "print/thread/print_status_dlg.h"

CPrintThread::CPrintThread() = default;

// Quit joins the thread, so it has ended before the members it uses are destroyed.
CPrintThread::~CPrintThread() { Quit(); }

BOOL CPrintThread::InitInstance() {
  auto dialog = std::make_unique<CPrintStatusDlg>();
  // On failure window_ stays null, and every handler below then leaves the window alone.
  if (dialog->Create(IDD_PRINT_STATUS, nullptr)) {
    m_pMainWnd = dialog.get();
    window_.store(dialog->m_hWnd);
    dialog_ = std::move(dialog);
  }
  hiddenByRequest_ = false;
  // Also without a window: the main thread's wait ends, and the run goes on
  // without a status window.
  {
    // Set under answerLock_ so that a waiter checking it under the same lock cannot miss the
    // notify.
    std::lock_guard<std::mutex> lock(answerLock_);
    initialised_ = true;
  }
  answered_.notify_all();
  return TRUE;
}

int CPrintThread::ExitInstance() {
  m_pMainWnd = nullptr;
  window_.store(nullptr);
  // The window is destroyed here, on the thread that created it, before that thread ends.
  if (dialog_ && dialog_->m_hWnd) dialog_->DestroyWindow();
  dialog_.reset();
  return CWinThread::ExitInstance();
}

BOOL CPrintThread::PreTranslateMessage(MSG* msg) {
  // Only window-less thread messages in the private range are taken here; they never reach a
  // window procedure.
  if (!msg->hwnd && msg->message >= kPrintStatusText && msg->message <= kPrintStatusStop) {
    Handle(*msg);
    return TRUE;
  }
  return CWinThread::PreTranslateMessage(msg);
}

void CPrintThread::Handle(const MSG& msg) {
  HWND window = window_.load();
  std::string shown;
  switch (msg.message) {
    case kPrintStatusText:
      if (window) {
        AString text;
        int selector = 0;
        {
          // Copied under textLock_ because SetStatusText writes these from another thread.
          std::lock_guard<std::mutex> lock(textLock_);
          text = text_;
          selector = selector_;
        }
        shown = text.GetData();
        // Selector 1 names a line the window does not have: nothing shows.
        if (HWND line = ::GetDlgItem(window, IDC_PRINT_STATUS_LINE + (selector != 0 ? 1 : 0)))
          ::SetWindowTextA(line, text.GetData());
      }
      break;
    case kPrintStatusStart:
      if (window) {
        // Start clears any abort flag left from a previous run before the window is shown again.
        ClearPrintAbort();
        ::SetDlgItemTextA(window, IDC_PRINT_STATUS_LINE, "");
        dialog_->ShowAndEnable();
        ::SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        hiddenByRequest_ = false;
      }
      break;
    case kPrintStatusShow:
      if (window && !IsPrintAborted()) {
        if (msg.wParam == 0) {
          // A hide with nonzero lParam marks the window as hidden on request, and a later show
          // then needs a nonzero lParam too. For example, hide(1) then show(0) keeps it hidden,
          // while show(1) brings it back.
          hiddenByRequest_ = msg.lParam != 0;
          ::ShowWindow(window, SW_HIDE);
        } else if (!hiddenByRequest_ || msg.lParam != 0) {
          ::ShowWindow(window, SW_SHOWNA);
          ::SetWindowPos(window, nullptr, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
      }
      break;
    case kPrintStatusStop:
      // The abort flag is raised even without a window; with one, the window is hidden and Abort
      // is greyed out.
      SetPrintAbort();
      if (window) {
        ::ShowWindow(window, SW_HIDE);
        ::EnableWindow(::GetDlgItem(window, IDCANCEL), FALSE);
      }
      break;
    default:
      return;
  }
  {
    std::lock_guard<std::mutex> lock(textLock_);
    handled_.push_back(Handled{msg.message, msg.wParam, msg.lParam, shown});
  }
  // Answered after recording, so a waiter woken by this count already finds the message in
  // handled_.
  Answer();
}

void CPrintThread::Answer() {
  {
    std::lock_guard<std::mutex> lock(answerLock_);
    ++answeredUpTo_;
  }
  answered_.notify_all();
}

bool CPrintThread::Post(UINT message, WPARAM wParam, LPARAM lParam, uint64_t* request) {
  // Before BeginRun, or after Quit, nothing is posted and the result is false.
  if (!started_.load()) return false;
  std::lock_guard<std::mutex> lock(answerLock_);
  // The count rises only on a successful post, under the same lock as answeredUpTo_, so request n
  // is done once answeredUpTo_ reaches n.
  if (!initialised_ || !::PostThreadMessageA(m_nThreadID, message, wParam, lParam)) return false;
  *request = ++posted_;
  return true;
}

bool CPrintThread::WaitForPosted(DWORD milliseconds) {
  // When the thread is not started nothing is outstanding, so the wait counts as done.
  if (!started_.load()) return true;
  return WaitUntil([&] { return answeredUpTo_ >= posted_; }, milliseconds);
}

bool CPrintThread::WaitFor(uint64_t request, DWORD milliseconds) {
  return WaitUntil([&] { return answeredUpTo_ >= request; }, milliseconds);
}

template <class Ready>
bool CPrintThread::WaitUntil(Ready ready, DWORD milliseconds) {
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(answerLock_);
      // Waits in slices of at most 10 ms; with 25 ms the slices are 10, 10 and 5 ms, and then the
      // result is false.
      const auto slice = std::min(end, Clock::now() + std::chrono::milliseconds(10));
      if (answered_.wait_until(lock, slice, ready)) return true;
    }
    if (Clock::now() >= end) return false;
    // Messages another thread sends to this one are answered while waiting.
    MSG msg;
    ::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_NOYIELD);
  }
}

bool CPrintThread::PostAndWait(UINT message, WPARAM wParam, LPARAM lParam, DWORD milliseconds) {
  uint64_t request = 0;
  // False when the post fails or no answer comes in time; a posted message may still be handled
  // later.
  return Post(message, wParam, lParam, &request) && WaitFor(request, milliseconds);
}

bool CPrintThread::BeginRun(HWND owner) {
  owner_.store(owner);
  if (!started_.load()) {
    if (!CreateThread()) return false;
    started_.store(true);
    // If the thread does not report in time, started_ stays true, so a later BeginRun only posts
    // the start and creates no second thread.
    if (!WaitUntil([&] { return initialised_; }, kPrintStatusWaitMs)) return false;
  }
  return HasDialog() && PostAndWait(kPrintStatusStart, 0, 0, kPrintStatusWaitMs);
}

void CPrintThread::SetStatusText(int selector, const AString& text) {
  if (!HasDialog()) return;
  {
    std::lock_guard<std::mutex> lock(textLock_);
    selector_ = selector;
    text_ = text;
  }
  PostAndWait(kPrintStatusText, 0, 0, kPrintStatusTextWaitMs);
  // Pumps about 30 of the caller's own messages so its windows keep painting, while DrainMessages
  // holds back input and commands.
  DrainMessages(30);
}

void CPrintThread::PostShow(bool show, int value) {
  uint64_t request = 0;
  // Show and stop are posted without waiting for an answer.
  Post(kPrintStatusShow, show ? 1 : 0, value, &request);
}

void CPrintThread::PostStop() {
  uint64_t request = 0;
  Post(kPrintStatusStop, 0, 0, &request);
}

void CPrintThread::Quit() {
  // exchange makes a second call, such as the destructor's after an explicit Quit, do nothing.
  if (!started_.exchange(false)) return;
  ::PostThreadMessageA(m_nThreadID, WM_QUIT, 0, 0);
  Join();
}

std::vector<CPrintThread::Handled> CPrintThread::HandledMessages() const {
  std::lock_guard<std::mutex> lock(textLock_);
  return handled_;
}

void CPrintThread::ClearHandled() {
  std::lock_guard<std::mutex> lock(textLock_);
  handled_.clear();
}

namespace {

std::unique_ptr<CPrintThread>& TheThread() {
  static std::unique_ptr<CPrintThread> thread;
  return thread;
}

thread_local std::vector<MSG> t_held;

// Messages that would act on the layout or end the program while a run
// uses it.
bool HeldDuringRun(UINT message) {
  return (message >= WM_KEYFIRST && message <= WM_KEYLAST) || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
         (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK) || message == WM_COMMAND ||
         message == WM_SYSCOMMAND || message == WM_CLOSE || message == WM_QUIT;
}

}  // namespace

CPrintThread* PrintThread() {
  auto& thread = TheThread();
  if (!thread) {
    thread = std::make_unique<CPrintThread>();
    // The unique_ptr owns the object, so the framework must not delete it when the thread ends.
    thread->m_bAutoDelete = FALSE;
  }
  return thread.get();
}

CPrintThread* ExistingPrintThread() { return TheThread().get(); }

// Resetting runs the destructor, which quits and joins the thread.
void EndPrintThread() { TheThread().reset(); }

void ClearPrintAbortForNewRun() {
  // Waits for messages already posted, such as a stop that sets the abort flag, to be handled
  // before clearing the flag, so a late stop from the old run cannot abort the new one.
  if (CPrintThread* running = ExistingPrintThread()) running->WaitForPosted(kPrintStatusWaitMs);
  ClearPrintAbort();
}

int DrainMessages(int n) {
  int removed = 0;
  MSG msg;
  // `removed <= n` lets up to n+1 messages be taken: with n = 30, at most 31.
  while (removed <= n && ::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE | PM_NOYIELD)) {
    ++removed;
    // Held messages count toward the limit and are kept per thread in t_held.
    if (HeldDuringRun(msg.message)) {
      t_held.push_back(msg);
      continue;
    }
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
  return removed;
}

void RepostHeldMessages() {
  std::vector<MSG> held;
  // The swap empties t_held before reposting, so each held message is posted back once, in the
  // order it arrived.
  held.swap(t_held);
  for (const MSG& msg : held) {
    // A held WM_QUIT is posted again with its exit code; held thread messages with no window go
    // back to this thread.
    if (msg.message == WM_QUIT) ::PostQuitMessage(static_cast<int>(msg.wParam));
    else if (msg.hwnd) ::PostMessageA(msg.hwnd, msg.message, msg.wParam, msg.lParam);
    else ::PostThreadMessageA(::GetCurrentThreadId(), msg.message, msg.wParam, msg.lParam);
  }
}
