/*
 * Keeps each record's quantity as runs in an ordered map from a run's first record to its
 * quantity. Reset makes a single run of 0 at record 1. Get finds a record's run with upper_bound.
 * SetRange splits, replaces and merges runs, so neighbouring runs never share a quantity.
 */
#include "datasource/ui/records/record_quantities.h"

#include <algorithm>
#include <iterator>

void RecordQuantities::Reset(int records) {
  records_ = std::max(records, 0);
  runs_.clear();
  if (records_ > 0) runs_.emplace(1, 0);
}

int RecordQuantities::Get(int record) const {
  if (record < 1 || record > records_) return 0;
  // upper_bound finds the first run starting after `record`; the run before it starts at or before
  // it, and exists because Reset puts a run at 1 whenever records_ > 0.
  return std::prev(runs_.upper_bound(record))->second;
}

void RecordQuantities::SetRange(int first, int last, int quantity) {
  first = std::max(first, 1);
  last = std::min(last, records_);
  if (first > last) return;
  // The run after `last` starts at last + 1 with the quantity it has now.
  if (last < records_) runs_.emplace(last + 1, Get(last + 1));
  runs_.erase(runs_.lower_bound(first), runs_.upper_bound(last));
  runs_.emplace(first, quantity);
  // Neighbours of the same quantity become one run.
  auto at = runs_.find(first);
  if (auto next = std::next(at); next != runs_.end() && next->second == quantity) runs_.erase(next);
  if (at != runs_.begin() && std::prev(at)->second == quantity) runs_.erase(at);
}

long long RecordQuantities::Chosen() const {
  long long chosen = 0;
  ForEachChosenRun([&](int first, int last, int) {
    chosen += static_cast<long long>(last) - first + 1;
    return true;
  });
  return chosen;
}

void RecordQuantities::ForEachChosenRun(const std::function<bool(int first, int last, int quantity)>& visit) const {
  for (auto run = runs_.begin(); run != runs_.end(); ++run) {
    const auto next = std::next(run);
    // The last run lasts to records_: with runs at 1 and 5 over 10 records, they cover 1..4 and
    // 5..10.
    const int last = next == runs_.end() ? records_ : next->first - 1;
    if (run->second != 0 && !visit(run->first, last, run->second)) return;
  }
}
