/*
 * Takes the values that fall outside the last used column and builds the series for drawing.
 * Points are stored as they come until columns_ of them are held; the next one moves them all into
 * cells of equal width, which Merge widens whenever a time lies past the end.
 */
#include "envelope.h"

namespace vor::report {

void Envelope::AddElsewhere(double time_s, double value) {
  if (exact_) {
    if (points_.size() < columns_) {
      points_.push_back({time_s, value, value});
      return;
    }
    // Cleared before the replay, so that Add puts the points into cells and leaves points_ alone
    // while it is iterated.
    exact_ = false;
    cells_.assign(columns_, {});
    used_.assign(columns_, false);
    for (const EnvelopeColumn& p : points_) Add(p.start_s, p.low);
    points_.clear();
    points_.shrink_to_fit();
    Add(time_s, value);
    return;
  }
  auto column = static_cast<std::size_t>(std::max(0.0, time_s) / width_s_);
  // 1000 columns of 1 ms end at 1 s; a value at 2.5 s needs two merges, to 4 ms, and lands in
  // column 625.
  while (column >= columns_) {
    Merge();
    column = static_cast<std::size_t>(std::max(0.0, time_s) / width_s_);
  }
  last_ = column;
  EnvelopeColumn& cell = cells_[column];
  if (!used_[column]) {
    cell = {static_cast<double>(column) * width_s_, value, value};
    used_[column] = true;
  } else {
    cell.low = std::min(cell.low, value);
    cell.high = std::max(cell.high, value);
  }
  // Set after any merge, so that Add's shortcut tests against the current width.
  last_start_s_ = cell.start_s;
  last_end_s_ = cell.start_s + width_s_;
}

void Envelope::Merge() {
  width_s_ *= 2;
  // Going upward in place is sound because cell i is written only after cells 2i and 2i + 1 are
  // read, and later steps read higher cells. The upper half ends up unused.
  for (std::size_t i = 0; i < columns_; ++i) {
    const std::size_t a = 2 * i;
    const std::size_t b = 2 * i + 1;
    EnvelopeColumn merged{static_cast<double>(i) * width_s_, 0, 0};
    bool any = false;
    for (const std::size_t from : {a, b}) {
      if (from >= columns_ || !used_[from]) continue;
      merged.low = any ? std::min(merged.low, cells_[from].low) : cells_[from].low;
      merged.high = any ? std::max(merged.high, cells_[from].high) : cells_[from].high;
      any = true;
    }
    cells_[i] = merged;
    used_[i] = any;
  }
}

std::vector<EnvelopeColumn> Envelope::Columns() const {
  if (exact_) return points_;
  std::vector<EnvelopeColumn> out;
  for (std::size_t i = 0; i < columns_; ++i) {
    if (used_[i]) out.push_back(cells_[i]);
  }
  return out;
}

}  // namespace vor::report
