#pragma once
// The figures of a run, with 95% confidence intervals, beside the exact ones; as a text table or
// JSON.
#include <cmath>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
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

/// What a ratio's figure and interval are made from: over B chunks, the sums of x and y and of
/// their squares and product, all whole numbers and exact, so the moments of disjoint chunk ranges
/// add up to the whole range's.
struct Moments {
  std::int64_t chunks = 0;
  U128 x = 0, y = 0, xx = 0, xy = 0, yy = 0;
  void add(std::int64_t cx, std::int64_t cy);
  Moments& operator+=(const Moments& o);
  bool operator==(const Moments& o) const = default;
  /// sum x / sum y, and the half width of its 95% interval from the spread of the chunks' ratios
  /// (batch means: 1.96 sqrt(B / (B - 1) sum (x_c - R y_c)^2) / sum y); NaN under two chunks.
  Estimate estimate() const;
};

/// What a report is made from: the total of the chunks' tallies, and each ratio's moments (by
/// "section.row"). Summaries of disjoint chunk ranges of one run add up to the whole run's.
struct Summary {
  Tally total;
  std::int64_t chunks = 0;
  std::map<std::string, Moments> ratios;
  Summary& operator+=(const Summary& o);
};

Summary summarize(const Tallies& t);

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
Report makeReport(const Summary& s, const rules::ExactReport* exact);
inline Report makeReport(const Run& run, const rules::ExactReport* exact) {
  return makeReport(summarize(run.tallies), exact);
}

/// A range of a run's chunks, [first, end).
struct ChunkRange {
  std::int64_t first = 0, end = 0;
  bool operator==(const ChunkRange&) const = default;
};

/// Describes a run for the head of the output.
struct RunInfo {
  std::string mode, machine;
  std::int64_t spins = 0, presses = 0;
  std::uint64_t seed = 0;
  int threads = 0;
  double seconds = 0;
  double exactMs = 0;
  std::string version;  ///< of the program that played it
  /// What makes the run what it is (the options it was given: machine, spins, seed, mode), as
  /// the program that reads a result back needs them to set the machine up again.
  nlohmann::ordered_json options = nlohmann::ordered_json::object();
  ChunkPlan plan;
  std::vector<ChunkRange> ranges;  ///< the chunks played, in order
  int parts = 1;                   ///< results merged into this one
};

std::string textReport(const RunInfo& info, const Report& r, const Tally& total);
/// The report as JSON, with the summary that a merge of results reads back.
std::string jsonReport(const RunInfo& info, const Report& r, const Summary& s,
                       const rules::ExactReport* exact);
/// The exact figures alone.
std::string textExact(const std::string& machine, const rules::ExactReport& x, double ms);
std::string jsonExact(const std::string& machine, const rules::ExactReport& x, double ms);

/// A --json result read back: the run it belongs to and what it measured.
struct Result {
  RunInfo info;
  Summary summary;
};
/// Throws std::invalid_argument when the text is not a simulator's result (or one without its
/// summary).
Result readResult(const std::string& json);
/// One result from results of the same run (the same options and program version, the same
/// chunks) that played different chunks. Throws std::invalid_argument, naming the result, for
/// results of different runs or chunks played twice.
Result mergeResults(const std::vector<Result>& parts);

}  // namespace zestrel::sim
