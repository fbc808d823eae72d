// The quantities (labels to print) of a table's records, kept as runs: each
// run of records with one quantity is one entry, so Select All on a
// million-record table is one run, and a table costs only the runs the
// user made by hand, however many records they cover.
#pragma once

#include <functional>
#include <map>

class RecordQuantities {
 public:
  // Forgets every quantity: `records` records (1-based), all at 0.
  void Reset(int records);
  int Records() const { return records_; }
  // Record r's quantity (0 outside 1..Records()).
  int Get(int record) const;
  void Set(int record, int quantity) { SetRange(record, record, quantity); }
  // Records first..last (clipped to 1..Records()) at `quantity`.
  void SetRange(int first, int last, int quantity);
  // Every record at `quantity`.
  void SetAll(int quantity) { SetRange(1, records_, quantity); }
  // Records with a quantity other than 0.
  long long Chosen() const;
  // Calls `visit(first, last, quantity)` for each run of chosen records with
  // one quantity, in record order; stops when it answers false.
  void ForEachChosenRun(const std::function<bool(int first, int last, int quantity)>& visit) const;
  // Runs held (for the tests and the benchmark: what the choice costs).
  int Runs() const { return static_cast<int>(runs_.size()); }

 private:
  int records_ = 0;
  // First record of each run -> its quantity; a run lasts until the next
  // one starts (the last until Records()). Neighbouring runs never share a
  // quantity.
  std::map<int, int> runs_;
};
