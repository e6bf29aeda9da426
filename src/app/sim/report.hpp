#pragma once
// The figures of a run, with 95% confidence intervals, beside the exact ones; as a text table or
// JSON.
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "app/sim/run.hpp"
#include "rules/exact.hpp"

namespace zestrel::sim {

/// A simulated figure and the half width of its 95% confidence interval (NaN where the run has
/// too few chunks to tell).
struct Estimate {
  double value = 0, half = 0;
  bool covers(double x, double slack = 0) const {
    return x >= value - half - slack && x <= value + half + slack;
  }
};

/// sum of x / sum of y over the chunks, its interval from the spread of the chunks' ratios
/// (batch means: B / (B - 1) sum (x_c - R y_c)^2 / (sum y)^2).
template <class X, class Y>
Estimate ratio(const Tallies& t, X x, Y y);

/// One row of figures: what was simulated, and the exact value where there is one.
struct Row {
  std::string key;    ///< JSON name
  std::string label;  ///< text label
  Estimate sim;
  std::optional<double> exact;
  bool interval = true;  ///< the simulated figure has a confidence interval
};

struct Section {
  std::string key, title;
  std::vector<Row> rows;
};

struct Report {
  std::vector<Section> sections;
  /// A row by section and row key (nullptr when absent).
  const Row* find(const std::string& section, const std::string& row) const;
};

/// Everything the run measured, exact figures beside (when given).
Report makeReport(const Run& run, const rules::ExactReport* exact);

/// Describes a run for the head of the output.
struct RunInfo {
  std::string mode, machine;
  std::int64_t spins = 0, presses = 0;
  std::uint64_t seed = 0;
  int threads = 0;
  double seconds = 0;
  double exactMs = 0;
};

std::string textReport(const RunInfo& info, const Report& r, const Tally& total);
std::string jsonReport(const RunInfo& info, const Report& r, const Tally& total,
                       const rules::ExactReport* exact);
/// The exact figures alone.
std::string textExact(const std::string& machine, const rules::ExactReport& x, double ms);
std::string jsonExact(const std::string& machine, const rules::ExactReport& x, double ms);

// --- implementation of the template ---

template <class X, class Y>
Estimate ratio(const Tallies& t, X x, Y y) {
  double sx = 0, sy = 0;
  for (const Tally& c : t.chunks) {
    sx += static_cast<double>(x(c));
    sy += static_cast<double>(y(c));
  }
  Estimate e;
  e.value = sy > 0 ? sx / sy : 0;
  const auto b = static_cast<double>(t.chunks.size());
  if (b < 2 || sy <= 0) {
    e.half = std::numeric_limits<double>::quiet_NaN();
    return e;
  }
  double ss = 0;
  for (const Tally& c : t.chunks) {
    const double d = static_cast<double>(x(c)) - e.value * static_cast<double>(y(c));
    ss += d * d;
  }
  e.half = 1.96 * std::sqrt(b / (b - 1) * ss) / sy;
  return e;
}

}  // namespace zestrel::sim
