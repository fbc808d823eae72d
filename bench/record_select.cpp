// The database record select dialog on SQLite tables of 10,000, 100,000 and
// 1,000,000 records: opening it (the records counted, the first 100 read)
// and going to the last record (Ctrl+End, the rows shown there read), then
// to the middle one, the window farthest from either end (the first jump
// far from the rows held: it may prepare what later ones use), then to a
// quarter of the way, a second such jump, and closing it;
// with the resident memory it adds, its peak, the rows it holds and the
// windows of rows it read. The grid is virtual and the dialog holds a
// bounded number of rows, so time and memory follow the rows shown, not the
// table. Then a search (F3) for the last record's name from the first
// record: the time, the memory and the rows it made the dialog read. And
// Select All then OK: its time, its peak and the memory the stored choice
// keeps.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "datasource/db_bindings.h"
#include "datasource/odbc_connection.h"
#include "datasource/ui/records/record_select_dlg.h"
#include "fields/model/field_kinds.h"
#include "datasource/ui/records/records_ids.h"
#include "platform/testing/ui.h"
#include "platform/user/dialogs/dialogs.h"
#include "tests/datasource/odbc_environment.h"

namespace {

long long StatusBytes(const char* key) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(key, 0) == 0) return std::atoll(line.c_str() + std::char_traits<char>::length(key)) * 1024;
  }
  return 0;
}

bool MakeTable(int rows) {
  COdbcConnection c;
  if (!c.Connect(odbc_test::kSqliteDsn, nullptr, nullptr)) return false;
  c.ExecuteUpdate("DROP TABLE IF EXISTS select_rows");
  c.ExecuteUpdate("CREATE TABLE select_rows (n INTEGER PRIMARY KEY, code VARCHAR(12), name VARCHAR(40))");
  const std::string fill =
      "INSERT INTO select_rows WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r WHERE i < " +
      std::to_string(rows) + ") SELECT i, printf('C%08d', i), 'Item number ' || i FROM r";
  return c.ExecuteUpdate(fill.c_str()) == rows;
}

// A Database field printing `column` of the table, its layout's binding
// keyed by n.
struct BoundTable {
  CTextField field;
  CLabelSetup setup;
  explicit BoundTable(const char* column) {
    field.dataSourceType = static_cast<int16_t>(DataSourceType::kDatabase);
    field.dbSource = odbc_test::kSqliteDsn;
    field.dbTable = "select_rows";
    field.dbColumn = column;
    CDbBinding binding;
    binding.keyColumn = "n";
    setup.dbBindings.SetAt(MakeDbBindingKey(field.dbSource, field.dbTable), binding);
  }
};

// Runs the dialog on the bound table with `hook` while it is up; the
// resident memory before it opens into *before, the peak counted from there
// (making the table does not count).
void RunDialog(BoundTable& bound, CDbRecordSelectDlg& dialog, void (*hook)(HWND, void*), void* context,
               long long* before) {
  dialog.m_setup = &bound.setup;
  dialog.m_field = &bound.field;
  dialog.m_fields = {&bound.field};
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
  *before = StatusBytes("VmRSS:");
  user::SetModalDialogHook(hook, context);
  dialog.DoModal();
  user::SetModalDialogHook(nullptr, nullptr);
}

// What the hook does while the dialog is up: go to the last record, let the
// grid paint (and load the rows it shows), note the memory, go to the middle
// record, close. The time to open (until the first rows are painted), to go
// to the end and from there to the middle are noted apart.
using Clock = std::chrono::steady_clock;

struct Visit {
  CDbRecordSelectDlg* dialog = nullptr;
  Clock::time_point start;
  double openMs = 0;
  double endMs = 0;
  double middleMs = 0;
  double laterJumpMs = 0;
  long long before = 0;
  long long added = 0;
  int loaded = 0;
  long long records = 0;
  long long reads = 0;
  long long peak = 0;
};

// Shows grid row `row` and waits until its rows are painted: the time it took.
double JumpMs(CDbRecordSelectDlg& dialog, int row) {
  const Clock::time_point start = Clock::now();
  dialog.Grid().EnsureVisible(row, 1);
  uitest::RunUntilIdle();
  ::UpdateWindow(dialog.Grid().m_hWnd);
  uitest::RunUntilIdle();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void AtTheEnd(HWND window, void* context) {
  auto* visit = static_cast<Visit*>(context);
  uitest::RunUntilIdle();
  HWND grid = visit->dialog->Grid().m_hWnd;
  ::UpdateWindow(grid);
  const Clock::time_point opened = Clock::now();
  visit->openMs += std::chrono::duration<double, std::milli>(opened - visit->start).count();
  ::SetFocus(grid);
  uitest::Key(VK_END, false, true);
  uitest::RunUntilIdle();
  ::UpdateWindow(grid);
  uitest::RunUntilIdle();
  visit->endMs += std::chrono::duration<double, std::milli>(Clock::now() - opened).count();
  visit->added = StatusBytes("VmRSS:") - visit->before;
  visit->loaded = visit->dialog->LoadedRows();
  visit->records = visit->dialog->RecordCount();
  visit->reads = visit->dialog->RowReads();
  visit->peak = StatusBytes("VmHWM:") - visit->before;
  // Then the middle record, the farthest from either end of the table, and
  // a later jump far from every row held: a quarter of the way down.
  visit->middleMs += JumpMs(*visit->dialog, static_cast<int>(visit->records / 2));
  visit->laterJumpMs += JumpMs(*visit->dialog, static_cast<int>(visit->records / 4));
  ::EndDialog(window, IDCANCEL);
}

void BM_RecordSelectToTheEnd(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  if (!MakeTable(rows)) {
    state.SkipWithError("no table");
    return;
  }
  BoundTable bound("code");
  Visit visit;
  for (auto _ : state) {
    CDbRecordSelectDlg dialog(nullptr);
    visit.dialog = &dialog;
    visit.start = Clock::now();
    RunDialog(bound, dialog, &AtTheEnd, &visit, &visit.before);
  }
  if (visit.records != rows) state.SkipWithError("the dialog did not count every record");
  state.counters["added_MB"] = static_cast<double>(visit.added) / (1024.0 * 1024.0);
  state.counters["rows_loaded"] = visit.loaded;
  state.counters["peak_added_MB"] = static_cast<double>(visit.peak) / (1024.0 * 1024.0);
  state.counters["row_reads"] = static_cast<double>(visit.reads);
  state.counters["open_ms"] = visit.openMs / static_cast<double>(state.iterations());
  state.counters["end_ms"] = visit.endMs / static_cast<double>(state.iterations());
  state.counters["middle_ms"] = visit.middleMs / static_cast<double>(state.iterations());
  state.counters["later_jump_ms"] = visit.laterJumpMs / static_cast<double>(state.iterations());
}

// While the dialog is up: the name column chosen, the last record's name
// typed, F3 pressed in the grid; the found row, the time, the memory and
// the windows of rows read are noted.
struct Search {
  CDbRecordSelectDlg* dialog = nullptr;
  int rows = 0;
  double ms = 0;
  long long before = 0;
  long long added = 0;
  long long peak = 0;
  long long reads = 0;
  int loaded = 0;
  int found = 0;
};

void SearchTheLast(HWND window, void* context) {
  auto* search = static_cast<Search*>(context);
  uitest::RunUntilIdle();
  HWND columns = ::GetDlgItem(window, IDC_RECORD_FIND_COLUMN);
  ::SendMessageA(columns, CB_SETCURSEL,
                 static_cast<WPARAM>(::SendMessageA(columns, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                    reinterpret_cast<LPARAM>("name"))),
                 0);
  const std::string name = "Item number " + std::to_string(search->rows);
  ::SetDlgItemTextA(window, IDC_RECORD_FIND_TEXT, name.c_str());
  HWND grid = search->dialog->Grid().m_hWnd;
  ::SetFocus(grid);
  const long long readsBefore = search->dialog->RowReads();
  const Clock::time_point start = Clock::now();
  // F3 read as the dialog's modal loop reads keys: offered to its own key
  // handling first.
  uitest::KeyDown(VK_F3);
  uitest::KeyUp(VK_F3);
  for (MSG msg; ::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE);) {
    if (::CallMsgFilterW(&msg, MSGF_DIALOGBOX)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  uitest::RunUntilIdle();
  ::UpdateWindow(grid);
  uitest::RunUntilIdle();
  search->ms += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  search->found = search->dialog->Grid().GetSelectedCellRange().minRow;
  search->added = StatusBytes("VmRSS:") - search->before;
  search->peak = StatusBytes("VmHWM:") - search->before;
  search->reads = search->dialog->RowReads() - readsBefore;
  search->loaded = search->dialog->LoadedRows();
  ::EndDialog(window, IDCANCEL);
}

void BM_RecordSelectSearchTheLast(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  if (!MakeTable(rows)) {
    state.SkipWithError("no table");
    return;
  }
  BoundTable bound("name");
  Search search;
  search.rows = rows;
  for (auto _ : state) {
    CDbRecordSelectDlg dialog(nullptr);
    search.dialog = &dialog;
    RunDialog(bound, dialog, &SearchTheLast, &search, &search.before);
  }
  if (search.found != rows) state.SkipWithError("the search did not find the last record");
  state.counters["search_ms"] = search.ms / static_cast<double>(state.iterations());
  state.counters["added_MB"] = static_cast<double>(search.added) / (1024.0 * 1024.0);
  state.counters["peak_added_MB"] = static_cast<double>(search.peak) / (1024.0 * 1024.0);
  state.counters["row_reads"] = static_cast<double>(search.reads);
  state.counters["rows_loaded"] = search.loaded;
}

// Select All, then OK: the time from the press of Select All until the
// dialog has stored the choice, and the memory it adds and keeps.
struct SelectAll {
  CDbRecordSelectDlg* dialog = nullptr;
  double ms = 0;
  long long before = 0;
  long long peak = 0;
};

void SelectAllAndOk(HWND window, void* context) {
  auto* run = static_cast<SelectAll*>(context);
  uitest::RunUntilIdle();
  const Clock::time_point start = Clock::now();
  ::SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDC_RECORD_SELECT_ALL, BN_CLICKED),
                 reinterpret_cast<LPARAM>(::GetDlgItem(window, IDC_RECORD_SELECT_ALL)));
  ::SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(window, IDOK)));
  run->ms += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  run->peak = StatusBytes("VmHWM:") - run->before;
}

void BM_RecordSelectSelectAllOk(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  if (!MakeTable(rows)) {
    state.SkipWithError("no table");
    return;
  }
  SelectAll run;
  long long kept = 0;
  int chosen = 0;
  for (auto _ : state) {
    BoundTable bound("code");
    CDbRecordSelectDlg dialog(nullptr);
    run.dialog = &dialog;
    RunDialog(bound, dialog, &SelectAllAndOk, &run, &run.before);
    malloc_trim(0);
    kept = StatusBytes("VmRSS:") - run.before;
    chosen = dialog.m_records;
  }
  if (chosen != rows) state.SkipWithError("Select All did not choose every record");
  state.counters["select_all_ok_ms"] = run.ms / static_cast<double>(state.iterations());
  state.counters["peak_added_MB"] = static_cast<double>(run.peak) / (1024.0 * 1024.0);
  state.counters["kept_MB"] = static_cast<double>(kept) / (1024.0 * 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  odbc_test::SetUpOdbcSources();
  // Each figure at 10^4, 10^5 and 10^6 rows; Select All is the slowest, so it runs twice, not three times.
  struct Case {
    const char* name;
    void (*run)(benchmark::State&);
    benchmark::IterationCount iterations;
  };
  constexpr Case kCases[] = {
      {"RecordSelectToTheEnd/SQLite", BM_RecordSelectToTheEnd, 3},
      {"RecordSelectSearchTheLast/SQLite", BM_RecordSelectSearchTheLast, 3},
      {"RecordSelectSelectAllOk/SQLite", BM_RecordSelectSelectAllOk, 2},
  };
  for (const Case& c : kCases) {
    benchmark::RegisterBenchmark(c.name, c.run)
        ->Arg(10000)
        ->Arg(100000)
        ->Arg(1000000)
        ->Iterations(c.iterations)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  odbc_test::TearDownOdbcSources();
  return 0;
}
