#pragma once
// A series over the connection's time in a bounded number of columns: every point while they
// fit, then per column the lowest and the highest value, so that no outlier is lost. Columns
// double their width as the run grows.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace vor::report {

struct EnvelopeColumn {
  double start_s = 0;
  double low = 0;
  double high = 0;
};

class Envelope {
 public:
  explicit Envelope(std::size_t columns = 1000) : columns_(columns) {}
  void Add(double time_s, double value) {
    // Most values fall in the column of the one before.
    if (time_s >= last_start_s_ && time_s < last_end_s_) {
      EnvelopeColumn& cell = cells_[last_];
      cell.low = std::min(cell.low, value);
      cell.high = std::max(cell.high, value);
      return;
    }
    AddElsewhere(time_s, value);
  }
  // Points (low == high) while there are few, otherwise one column per width.
  std::vector<EnvelopeColumn> Columns() const;
  bool IsExact() const { return exact_; }

 private:
  void AddElsewhere(double time_s, double value);
  void Merge();
  std::size_t columns_;
  bool exact_ = true;
  std::vector<EnvelopeColumn> points_;  // while exact
  double width_s_ = 0.001;
  std::vector<EnvelopeColumn> cells_;  // by column index
  std::vector<bool> used_;
  std::size_t last_ = 0;  // the column of the last value, and where its times begin and end
  double last_start_s_ = 0;
  double last_end_s_ = 0;
};

}  // namespace vor::report
