// A layout opened in the designer as a user would, in a fresh child process:
// the headless program started with the layout's file, the field selected so
// its handles draw, the design view drawn at the fitted zoom, zoomed in a
// step at a time to four times that, fitted again, and the print dialog's
// preview of it shown and zoomed once. Its time and its peak resident size,
// for the glyph bomb and for the same text at 100 points. On core 4 of the
// loaded machine (load 8-11): at 100 points 0.26-0.49 s and 38-39 MB; the
// glyph bomb 1.77-1.84 s and 60 MB while each paint rendered every glyph
// near the window whole (em squares of 4,096 pixels), 0.36-0.37 s and 33 MB
// with only their parts within the window rendered.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/frame/frame_ids.h"
#include "bench/child_process.h"
#include "bench/designer_folders.h"
#include "bench/glyph_bomb.h"
#include "document/core/rvo_doc.h"
#include "document/file/layout_file.h"
#include "document/view/design_view.h"
#include "fields/lifecycle/field_lifecycle.h"
#include "platform/framework.h"
#include "platform/testing/ui.h"
#include "platform/user/dialogs/dialogs.h"
#include "print/print_ids.h"
#include "program/designer/designer_start.h"

namespace {

// The designer's folders, past the first run's welcome, in English, with
// the layout's file.
class RunFolders : public DesignerFolders {
 public:
  RunFolders() {
    std::filesystem::create_directories(root() / "config/Zorvik");
    for (const char* program : {"tavrendel", "bench_designer_open"}) {
      std::FILE* profile = std::fopen((root() / "config/Zorvik" / (std::string(program) + ".INI")).c_str(), "w");
      if (profile) {
        std::fputs(";Init file for Mirolune\n[Config]\nbFirstTimeRun=0\nAppLanguage=0\n", profile);
        std::fclose(profile);
      }
    }
  }
  std::string Layout() const { return (root() / "glyph_bomb.bcd").string(); }
};

struct OpenReport {
  double seconds = 0;
  long peakKb = 0;
  int zoomSteps = 0;
  bool previewShown = false;
};

// The glyph bomb measured and saved, as the designer leaves it; in a child
// of its own, so that its drawing does not count in the designer's peak.
[[noreturn]] void WriteGlyphBombInChild(const std::string& path, int points, int fd) {
  const CLabelSetup setup = GlyphBombSetup();
  CFieldList label = GlyphBombFields(points);
  RemeasureFieldList(label, setup, nullptr, 0);
  const bool saved = SaveLayoutFile(path.c_str(), setup, label, SaveVersions::kFreshStore) == 1;
  const bool sent = ::write(fd, &saved, sizeof saved) == static_cast<ssize_t>(sizeof saved);
  ::_exit(sent ? 0 : 1);
}

CDesignVu* ActiveDesignView(const CLabelDesignerApp& app) {
  auto* frame = dynamic_cast<CMDIFrameWnd*>(app.m_pMainWnd);
  CMDIChildWnd* child = frame ? frame->MDIGetActive() : nullptr;
  return child ? dynamic_cast<CDesignVu*>(child->GetActiveView()) : nullptr;
}

// The print dialog opens on its preview: one "+" on the preview's bar, then
// the preview closed and the dialog cancelled.
void ClosePreview(HWND dialog, void* context) {
  auto& report = *static_cast<OpenReport*>(context);
  uitest::RunUntilIdle(2000);
  const HWND main = AfxGetMainWnd() ? AfxGetMainWnd()->m_hWnd : nullptr;
  auto* mdi = main ? dynamic_cast<CMDIFrameWnd*>(CWnd::FromHandle(main)) : nullptr;
  CFrameWnd* child = mdi ? mdi->GetActiveFrame() : nullptr;
  const HWND bar = child ? ::GetDlgItem(child->m_hWnd, AFX_IDW_PREVIEW_BAR) : nullptr;
  if (bar) {
    report.previewShown = true;
    ::SendMessageA(::GetDlgItem(bar, IDC_PREVIEW_ZOOM_IN), BM_CLICK, 0, 0);
    uitest::RunUntilIdle(2000);
    ::SendMessageA(::GetDlgItem(bar, IDC_PREVIEW_CLOSE), BM_CLICK, 0, 0);
    uitest::RunUntilIdle(2000);
  }
  ::EndDialog(dialog, IDCANCEL);
}

[[noreturn]] void OpenInDesignerInChild(const std::string& path, int fd) {
  OpenReport report;
  const auto start = std::chrono::steady_clock::now();
  {
    StartedDesigner designer = StartDesigner({path});
    uitest::RunUntilIdle();
    const HWND main = designer.app && designer.app->m_pMainWnd ? designer.app->m_pMainWnd->m_hWnd : nullptr;
    CDesignVu* view = designer.running ? ActiveDesignView(*designer.app) : nullptr;
    if (view) {
      const auto command = [&](UINT id) {
        ::SendMessageA(main, WM_COMMAND, id, 0);
        uitest::RunUntilIdle();
      };
      command(ID_EDIT_SELECT_ALL);
      // From the fitted zoom to four times it, a step at a time, then fitted again.
      const int fitted = view->ZoomX();
      while (view->ZoomX() < 4 * fitted && report.zoomSteps < 40) {
        command(ID_ZOOM_IN);
        ++report.zoomSteps;
      }
      command(ID_FIT_IN_FRAME);
      user::SetModalDialogHook(&ClosePreview, &report);
      command(ID_FILE_PRINT_PREVIEW);
      user::SetModalDialogHook(nullptr, nullptr);
      view->GetDocument()->SetModifiedFlag(FALSE);
    }
    if (main && ::IsWindow(main)) {
      ::SendMessageA(main, WM_CLOSE, 0, 0);
      uitest::RunUntilIdle();
    }
    if (designer.app) designer.app->ExitInstance();
    designer.app.reset();
    CWnd::DeleteTempMap();
    if (!view) ::_exit(1);
  }
  report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  report.peakKb = PeakResidentKb();
  const bool sent = ::write(fd, &report, sizeof report) == static_cast<ssize_t>(sizeof report);
  ::_exit(sent ? 0 : 1);
}

// The glyph bomb in the designer, at its height in points.
void BM_GlyphBombInDesigner(benchmark::State& state) {
  RunFolders folders;
  const std::string path = folders.Layout();
  const int points = static_cast<int>(state.range(0));
  bool saved = false;
  if (!ReportFromChild(saved, [&](int fd) { WriteGlyphBombInChild(path, points, fd); }) || !saved) {
    state.SkipWithError("the layout could not be written");
    return;
  }
  OpenReport report;
  for (auto _ : state) {
    report = {};
    if (!ReportFromChild(report, [&](int fd) { OpenInDesignerInChild(path, fd); })) {
      state.SkipWithError("the designer did not open the layout");
      return;
    }
    state.SetIterationTime(report.seconds);
  }
  state.counters["peak_rss_MB"] = static_cast<double>(report.peakKb) / 1024.0;
  state.counters["zoom_steps"] = report.zoomSteps;
  state.counters["preview"] = report.previewShown ? 1 : 0;
}
BENCHMARK(BM_GlyphBombInDesigner)
    ->ArgName("points")
    ->Arg(100)
    ->Arg(kGlyphBombPoints)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
