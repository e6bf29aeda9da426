/*
 * Turns the tallies of simulated play into estimates with 95% intervals, lays them out as text or
 * JSON beside the exact figures, and reads JSON results back to merge them. One table of row
 * definitions drives it: summarize() reduces the chunks to whole-number sums under "section.row"
 * keys, and makeReport() walks the same table and looks those keys up again. The JSON carries the
 * sums as well as the finished figures. A merge can therefore add results exactly and compute the
 * intervals afresh, which it could not do from the printed estimates.
 */
#include "app/sim/report.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <type_traits>

namespace zestrel::sim {

namespace {

using Json = nlohmann::ordered_json;

// Indexed like Tally::games, so the order here, in kGameKeys and in the tally must stay the same.
// These are for the reader of the report; nothing looks them up.
constexpr const char* kGameNames[kBonusKinds] = {"choose-till-collect", "wheel spin", "let-it-ride",
                                                 "game board"};
// These go into the row keys ("wheelSpinMean") and the names of the tally's fields in the JSON
// ("wheelSpin.played"). Changing one makes results written before unreadable, since summaryOf()
// demands the names.
constexpr const char* kGameKeys[kBonusKinds] = {"chooseTillCollect", "wheelSpin", "letItRide",
                                                "gameBoard"};

// Exact up to 2^53; larger counts lose their last digits, so this serves figures to show and not
// the sums that are merged.
double d(std::int64_t v) {
  return static_cast<double>(v);
}

// A figure without an interval: the NaN half is the mark that decimalsFor() and both report
// writers test for.
Estimate plain(double v) {
  return {v, std::numeric_limits<double>::quiet_NaN()};
}

// Groups the digits without their sign, so -123456 becomes "-123,456" and no comma can follow the
// minus.
std::string withCommas(std::int64_t n) {
  std::string s = std::to_string(n < 0 ? -n : n);
  // Works from the right, so an insertion does not move the places still to come: 1234567 becomes
  // 1234,567 and then 1,234,567. Stopping above 0 keeps 123 from getting a leading comma.
  for (int i = static_cast<int>(s.size()) - 3; i > 0; i -= 3)
    s.insert(static_cast<std::size_t>(i), ",");
  return n < 0 ? "-" + s : s;
}

/// Decimals that show an interval's half to two significant digits (and the value to as many).
int decimalsFor(double half, double value) {
  // With no interval to go by, whole numbers such as counts and maxima show no decimals, while
  // 123.4 gets two and 0.95 gets six.
  if (std::isnan(half) || half <= 0) {
    const double a = std::fabs(value);
    if (a == std::floor(a) && a < 1e15) return 0;
    return a >= 100 ? 2 : 6;
  }
  // A half of 0.0123 has a log10 of about -1.9, floored to -2, which gives 3 decimals and prints
  // 0.012; a half of 3.4 gives 1.
  const int dec = 1 - static_cast<int>(std::floor(std::log10(half)));
  // A half of 250 would ask for -1 decimals, which the clamp makes 0; tiny halves stop at 9.
  return std::clamp(dec, 0, 9);
}

// The buffer leaves room for about 53 characters before the point at 9 decimals; snprintf cuts
// anything longer instead of overrunning.
std::string fixed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

/// "0", "under 1", "1 to under 2", .. "500 and more".
std::string binLabel(int b) {
  // The first two bins are named by hand: one holds spins that won nothing, the next wins above
  // nothing but below one stake.
  if (b == 0) return "0";
  if (b == 1) return "under 1";
  const std::string from = std::to_string(kBinFloors[static_cast<std::size_t>(b)]);
  if (b + 1 < kBins)
    return from + " to under " + std::to_string(kBinFloors[static_cast<std::size_t>(b + 1)]);
  // The last bin is open upwards and has no next floor to name.
  return from + " and more";
}

// Large figures get a fixed format because %.6g would turn 1234567.8 into 1.23457e+06. Below 1000,
// six significant digits keep small chances readable: 0.0123456789 prints as 0.0123457.
std::string exactText(double v) {
  char buf[64];
  if (std::fabs(v) >= 1000)
    std::snprintf(buf, sizeof buf, "%.2f", v);
  else
    std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}

}  // namespace

// The section is needed because row keys repeat between sections ("freeSpins" is in both "rtp" and
// "rates"). Returns null when there is no such row; the pointer goes into this report and lasts as
// long as its rows stay unchanged.
const Row* Report::find(const std::string& section, const std::string& row) const {
  for (const Section& s : sections)
    if (s.key == section)
      for (const Row& r : s.rows)
        if (r.key == row) return &r;
  return nullptr;
}

namespace {

using Count = std::function<std::int64_t(const Tally&)>;
using ExactOf = std::function<std::optional<double>(const rules::ExactReport&)>;

/// A row of the report: a ratio of two counts over the chunks (x and y), or a figure of the total
/// tally (plain); the exact value beside it where there is one.
struct RowDef {
  // The key must be unique within its section: summarize() files the sums under "section.key", and
  // a second row of that name would replace the first.
  std::string key, label;
  // Both set or both empty. Whether x is set is what tells a ratio row from a plain one in
  // summarize() and makeReport().
  Count x, y;
  // Set when x and y are empty; it gets the total tally, not the chunks, so it can give no
  // interval.
  std::function<double(const Tally&)> plain;
  // May be empty when there is no exact counterpart, and may return nothing when a given exact
  // report lacks the figure.
  ExactOf exact;
};

// Sections and rows appear in the text and in the JSON in the order they have here.
struct SectionDef {
  std::string key, title;
  std::vector<RowDef> rows;
};

// Leaves plain empty. An exact left out is an empty function, which makeReport() tests before
// calling.
RowDef ratioRow(std::string key, std::string label, Count x, Count y, ExactOf exact = {}) {
  return {std::move(key), std::move(label), std::move(x), std::move(y), {}, std::move(exact)};
}

// Leaves x and y empty, which marks the row as one without an interval.
RowDef plainRow(std::string key, std::string label, std::function<double(const Tally&)> f) {
  return {std::move(key), std::move(label), {}, {}, std::move(f), {}};
}

// Wraps a getter that has a value in any exact report, so that the table's lambdas can return a
// bare double.
template <class F>
ExactOf exactIs(F f) {
  return [f](const rules::ExactReport& x) { return std::optional<double>(f(x)); };
}

std::int64_t paidWin(const Tally& c) {
  return c.lineWin + c.freeWin + c.bonusWin - c.randomBonusWin;
}

// Built at the first call and shared from then on. summarize() and makeReport() must use this one
// table, since the keys they build from it have to match.
const std::vector<SectionDef>& reportRows() {
  static const std::vector<SectionDef> sections = [] {
    std::vector<SectionDef> out;
    // The denominators that several rows share. A row's denominator must be the one its exact
    // figure is stated for, or the two columns cannot be compared.
    const Count stake = [](const Tally& c) { return c.stake; };
    const Count paid = [](const Tally& c) { return c.paid; };
    const Count base = [](const Tally& c) { return c.baseSpins; };
    // The rows overlap: "bonus" is the sum of "reelBonus" and "randomBonus", and "total" is lines,
    // free spins and "bonus". Adding up the whole section would count the bonus games more than
    // once.
    out.push_back(
        {"rtp",
         "Return to player, credits per credit staked",
         {ratioRow(
              "lines", "line wins (paid spins and respins)",
              [](const Tally& c) { return c.lineWin; }, stake,
              exactIs([](const rules::ExactReport& x) { return x.lineRtp; })),
          ratioRow(
              "freeSpins", "free spins", [](const Tally& c) { return c.freeWin; }, stake,
              exactIs([](const rules::ExactReport& x) { return x.freeRtp; })),
          ratioRow(
              "reelBonus", "bonus games from the reels",
              [](const Tally& c) { return c.bonusWin - c.randomBonusWin; }, stake,
              exactIs([](const rules::ExactReport& x) { return x.reelBonusRtp; })),
          ratioRow(
              "randomBonus", "random bonus games", [](const Tally& c) { return c.randomBonusWin; },
              stake, exactIs([](const rules::ExactReport& x) { return x.randomBonusRtp; })),
          ratioRow(
              "bonus", "bonus games", [](const Tally& c) { return c.bonusWin; }, stake,
              exactIs([](const rules::ExactReport& x) { return x.bonusRtp; })),
          ratioRow(
              "total", "total", [](const Tally& c) { return c.lineWin + c.freeWin + c.bonusWin; },
              stake, exactIs([](const rules::ExactReport& x) { return x.totalRtp; }))}});
    // The same count may stand over different bases: random bonuses appear per paid spin and per
    // press, beside different exact figures. Wild reels in free spins have their own count and
    // base but are held against the same exact chance as those in base spins.
    out.push_back(
        {"rates",
         "Frequencies",
         {ratioRow(
              "hit", "hit frequency (base spins that win anything)",
              [](const Tally& c) { return c.baseHits; }, base,
              exactIs([](const rules::ExactReport& x) { return x.hitChance(); })),
          ratioRow(
              "wildReel", "wild reels per base spin", [](const Tally& c) { return c.wildReels; },
              base, exactIs([](const rules::ExactReport& x) { return x.wildReelChance; })),
          ratioRow(
              "freeWildReel", "wild reels per free spin",
              [](const Tally& c) { return c.freeWildReels; },
              [](const Tally& c) { return c.freeSpins; },
              exactIs([](const rules::ExactReport& x) { return x.wildReelChance; })),
          ratioRow(
              "respins", "respins per paid spin", [](const Tally& c) { return c.respins; }, paid,
              exactIs([](const rules::ExactReport& x) { return x.respins; })),
          ratioRow(
              "series", "free-spin series per paid spin", [](const Tally& c) { return c.series; },
              paid, exactIs([](const rules::ExactReport& x) { return x.freeSeries; })),
          ratioRow(
              "freeSpins", "free spins per paid spin", [](const Tally& c) { return c.freeSpins; },
              paid, exactIs([](const rules::ExactReport& x) { return x.freeSpins; })),
          ratioRow(
              "reelBonus", "reel bonuses per paid spin",
              [](const Tally& c) { return c.reelBonuses; }, paid,
              exactIs([](const rules::ExactReport& x) { return x.reelBonuses; })),
          ratioRow(
              "randomBonus", "random bonuses per paid spin",
              [](const Tally& c) { return c.randomBonuses; }, paid,
              exactIs([](const rules::ExactReport& x) { return x.randomBonuses; })),
          ratioRow(
              "randomBonusPress", "random bonus per press",
              [](const Tally& c) { return c.randomBonuses; },
              [](const Tally& c) { return c.presses; },
              exactIs([](const rules::ExactReport& x) { return x.randomBonusChance; }))}});
    SectionDef bonus{"bonus", "Bonus games, credits", {}};
    // The lambdas capture k by value because the rows outlive the loop.
    for (std::size_t k = 0; k < kBonusKinds; ++k) {
      const std::string key = kGameKeys[k], name = kGameNames[k];
      bonus.rows.push_back(ratioRow(
          key + "Mean", name + ": mean", [k](const Tally& c) { return c.games[k].total; },
          [k](const Tally& c) { return c.games[k].played; },
          [k](const rules::ExactReport& x) {
            // An exact report with fewer games leaves the exact column blank instead of reading
            // past the end of its list.
            return k < x.games.size() ? std::optional<double>(x.games[k].mean) : std::nullopt;
          }));
      // A maximum is no ratio of sums over chunks, so it comes from the total tally and has no
      // interval.
      bonus.rows.push_back(plainRow(key + "Max", name + ": maximum",
                                    [k](const Tally& t) { return d(t.games[k].max); }));
      bonus.rows.push_back(plainRow(key + "Played", name + ": played",
                                    [k](const Tally& t) { return d(t.games[k].played); }));
    }
    // Weighs the kinds by how often they were played, since it divides the whole bonus win by the
    // number of games of all kinds; it is not the average of the four means.
    bonus.rows.push_back(ratioRow(
        "mean", "every game: mean", [](const Tally& c) { return c.bonusWin; },
        [](const Tally& c) {
          std::int64_t n = 0;
          for (const auto& g : c.games) n += g.played;
          return n;
        },
        exactIs([](const rules::ExactReport& x) { return x.bonusMean; })));
    out.push_back(std::move(bonus));
    const Count series = [](const Tally& c) { return c.series; };
    // Both means are per series, so a run in which no series came up shows 0 with no interval.
    out.push_back(
        {"series",
         "Free-spin series (a series runs on through its retriggers)",
         {ratioRow(
              "length", "length, free spins: mean", [](const Tally& c) { return c.seriesSpins; },
              series, exactIs([](const rules::ExactReport& x) { return x.seriesLength; })),
          plainRow("lengthMax", "length: maximum",
                   [](const Tally& t) { return d(t.seriesMaxSpins); }),
          ratioRow(
              "total", "total, credits: mean", [](const Tally& c) { return c.seriesTotal; }, series,
              exactIs([](const rules::ExactReport& x) { return x.seriesTotal; })),
          plainRow("totalMax", "total: maximum",
                   [](const Tally& t) { return d(t.seriesMaxTotal); })}});
    // Uses paidWin(), so random bonuses are left out here although the "total" row of the first
    // section counts them.
    out.push_back({"win",
                   "Win of a paid spin (its respins, bonus game and series in), credits",
                   {ratioRow("mean", "mean", paidWin, paid),
                    plainRow("sd", "standard deviation",
                             [](const Tally& t) {
                               // Sample standard deviation from the sum of squares; winSquares
                               // must hold the squares of the same wins that paidWin() adds up.
                               // For wins of 0, 0, 0 and 4: mean 1, squares 16, (16/4 - 1) x 4/3 =
                               // 4, so the deviation is 2.
                               const double n = d(t.paid);
                               if (n <= 1) return 0.0;
                               const double mean = d(paidWin(t)) / n;
                               const double sq = static_cast<double>(t.winSquares);
                               // When the wins hardly differ, rounding can bring the difference
                               // just below 0, and the square root would be NaN.
                               return std::sqrt(
                                   std::max(0.0, (sq / n - mean * mean) * n / (n - 1)));
                             }),
                    plainRow("max", "maximum", [](const Tally& t) { return d(t.maxWin); })}});
    return out;
  }();
  return sections;
}

}  // namespace

// Takes one chunk's two counts as one sample; they must not be negative. The products are taken in
// 128 bits because they outgrow 64 quickly: a chunk sum of 10^12 already has a square of 10^24.
void Moments::add(std::int64_t cx, std::int64_t cy) {
  const auto ux = static_cast<U128>(cx), uy = static_cast<U128>(cy);
  chunks += 1;
  x += ux;
  y += uy;
  xx += ux * ux;
  xy += ux * uy;
  yy += uy * uy;
}

// Whole numbers add without rounding, so the order and grouping of merges do not change the
// result.
Moments& Moments::operator+=(const Moments& o) {
  chunks += o.chunks;
  x += o.x;
  y += o.y;
  xx += o.xx;
  xy += o.xy;
  yy += o.yy;
  return *this;
}

// Estimates a ratio of sums and takes its spread from how far the chunks stray from that ratio.
// For chunks 9/10 and 11/10 the value is 1, the squared strays add up to 2, and the half is 1.96 x
// sqrt(2/1 x 2) / 20 = 0.196.
Estimate Moments::estimate() const {
  Estimate e;
  const auto sx = static_cast<long double>(x), sy = static_cast<long double>(y);
  e.value = y > 0 ? static_cast<double>(sx / sy) : 0;
  // One chunk shows no spread, and with y at 0 the divisions below have no meaning, so the half
  // becomes NaN, the mark for no interval.
  if (chunks < 2 || y == 0) {
    e.half = std::numeric_limits<double>::quiet_NaN();
    return e;
  }
  // sum (x_c - R y_c)^2 from the exact sums, in extended precision.
  const long double r = sx / sy;
  long double ss = static_cast<long double>(xx) - 2 * r * static_cast<long double>(xy) +
                   r * r * static_cast<long double>(yy);
  // The three terms nearly cancel when the chunks have almost the same ratio, and rounding can
  // then leave a small negative sum for the square root.
  ss = std::max(ss, 0.0L);
  const auto b = static_cast<long double>(chunks);
  e.half = static_cast<double>(1.96L * std::sqrt(b / (b - 1) * ss) / sy);
  return e;
}

Summary& Summary::operator+=(const Summary& o) {
  total += o.total;
  chunks += o.chunks;
  // A key that is not here yet starts from zero sums and so takes over the other's.
  for (const auto& [key, m] : o.ratios) ratios[key] += m;
  return *this;
}

Summary summarize(const Tallies& t) {
  Summary s;
  s.total = t.total();
  s.chunks = static_cast<std::int64_t>(t.chunks.size());
  for (const SectionDef& sec : reportRows())
    for (const RowDef& row : sec.rows) {
      // Plain rows need no sums of their own; makeReport() computes them from the total tally.
      if (!row.x) continue;
      Moments m;
      // The chunk is the unit of sampling: the interval rests on the number of chunks, not of
      // spins.
      for (const Tally& c : t.chunks) m.add(row.x(c), row.y(c));
      s.ratios[sec.key + "." + row.key] = m;
    }
  return s;
}

// x may be null, and then no row gets an exact value.
Report makeReport(const Summary& s, const rules::ExactReport* x) {
  Report r;
  for (const SectionDef& sec : reportRows()) {
    Section out{sec.key, sec.title, {}};
    for (const RowDef& row : sec.rows) {
      Row o{row.key, row.label, {}, std::nullopt, static_cast<bool>(row.x)};
      if (row.x) {
        const auto it = s.ratios.find(sec.key + "." + row.key);
        // Sums read from a result may lack a row of this table; its estimate is then 0 without an
        // interval.
        o.sim = it != s.ratios.end() ? it->second.estimate() : Moments{}.estimate();
      } else {
        o.sim = plain(row.plain(s.total));
      }
      if (x != nullptr && row.exact) o.exact = row.exact(*x);
      out.rows.push_back(std::move(o));
    }
    r.sections.push_back(std::move(out));
  }
  return r;
}

std::string textReport(const RunInfo& info, const Report& r, const Tally& total) {
  std::ostringstream o;
  o << "zestrel-sim: " << info.mode << ", " << withCommas(info.spins) << " paid spins ("
    << withCommas(info.presses) << " presses), seed " << info.seed << ", " << info.threads
    << (info.threads == 1 ? " thread, " : " threads, ") << fixed(info.seconds, 2) << " s ("
    << withCommas(static_cast<std::int64_t>(info.seconds > 0 ? d(info.spins) / info.seconds : 0))
    << " paid spins/s)\n";
  o << "machine: " << info.machine << "\n";
  // Ranges are half-open. Parts 0:50 and 50:100 of 100 chunks are joined to 0:100 by a merge and
  // count as the whole run, so the extra line is left out.
  const bool whole = info.ranges.empty() || (info.ranges.size() == 1 && info.ranges[0].first == 0 &&
                                             info.ranges[0].end == info.plan.chunks);
  if (!whole) {
    // A part of a run (--chunks), or a merge of parts that leaves chunks out.
    o << "chunks:";
    for (std::size_t i = 0; i < info.ranges.size(); ++i)
      o << (i > 0 ? ", " : " ") << info.ranges[i].first << ":" << info.ranges[i].end;
    o << " of the run's " << info.plan.chunks << " (" << withCommas(info.plan.spins)
      << " paid spins)\n";
  }
  if (info.parts > 1) o << "merged from " << info.parts << " results\n";
  char line[256];
  for (const Section& s : r.sections) {
    o << "\n" << s.title << "\n";
    std::snprintf(line, sizeof line, "  %-46s %16s %12s %14s\n", "", "simulated", "+/-95%",
                  "exact");
    o << line;
    for (const Row& row : s.rows) {
      // Value and half get the same number of decimals, so the digits line up in meaning: 0.951
      // beside 0.012.
      const int dec = decimalsFor(row.sim.half, row.sim.value);
      const std::string half =
          row.interval && !std::isnan(row.sim.half) ? fixed(row.sim.half, dec) : "";
      const std::string exact = row.exact ? exactText(*row.exact) : "";
      // The widths must match those of the heading above. A label longer than 46 characters pushes
      // its own columns to the right, and snprintf cuts a line that outgrows the buffer.
      std::snprintf(line, sizeof line, "  %-46s %16s %12s %14s\n", row.label.c_str(),
                    fixed(row.sim.value, dec).c_str(), half.c_str(), exact.c_str());
      o << line;
    }
  }
  o << "\nWin of a paid spin in stakes (bet x lines)\n";
  const double n = static_cast<double>(total.paid);
  for (int b = 0; b < kBins; ++b) {
    std::string label;
    // The words are those binLabel() gives to the JSON histogram; a change to one has to be made
    // in the other to keep them alike.
    if (b == 0)
      label = "0";
    else if (b == 1)
      label = "under 1";
    else if (b + 1 < kBins)
      label = std::to_string(kBinFloors[static_cast<std::size_t>(b)]) + " to under " +
              std::to_string(kBinFloors[static_cast<std::size_t>(b + 1)]);
    else
      label = std::to_string(kBinFloors[static_cast<std::size_t>(b)]) + " and more";
    const auto c = total.bins[static_cast<std::size_t>(b)];
    // Shares are of the paid spins; a run without any prints 0 instead of dividing by zero.
    std::snprintf(line, sizeof line, "  %-20s %16s %11.5f%%\n", label.c_str(),
                  withCommas(c).c_str(), n > 0 ? 100.0 * static_cast<double>(c) / n : 0.0);
    o << line;
  }
  if (info.exactMs > 0) o << "\nexact figures computed in " << fixed(info.exactMs, 1) << " ms\n";
  return o.str();
}

namespace {

// readResult() demands mode, machine, seed, threads, seconds, options and chunks, so those names
// are part of the format. The paid spins, presses and speed are for people: on reading, the counts
// come from the summary.
Json runJson(const RunInfo& info) {
  Json j;
  if (!info.version.empty()) j["version"] = info.version;
  j["mode"] = info.mode;
  j["machine"] = info.machine;
  j["paidSpins"] = info.spins;
  j["presses"] = info.presses;
  j["seed"] = info.seed;
  j["threads"] = info.threads;
  j["seconds"] = info.seconds;
  j["paidSpinsPerSecond"] = info.seconds > 0 ? d(info.spins) / info.seconds : 0;
  if (info.exactMs > 0) j["exactMs"] = info.exactMs;
  j["options"] = info.options;
  Json ranges = Json::array();
  // A range is written as [first, end], with end being the chunk after the last one played.
  for (const ChunkRange& r : info.ranges) ranges.push_back(Json::array({r.first, r.end}));
  j["chunks"] = {{"of", info.plan.chunks},
                 {"chunkSpins", info.plan.chunkSpins},
                 {"runSpins", info.plan.spins},
                 {"played", ranges}};
  // Left out for a single result; readResult() takes 1 when it is missing.
  if (info.parts > 1) j["parts"] = info.parts;
  return j;
}

// Written as decimal text because the JSON library's whole numbers hold 64 bits at most.
std::string u128Text(U128 v) {
  // The loop below would leave the text empty for 0.
  if (v == 0) return "0";
  std::string s;
  for (; v > 0; v /= 10) s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
  return s;
}

U128 u128Of(const Json& j) {
  const std::string s = j.get<std::string>();
  // The largest 128-bit number has 39 digits, so a longer text cannot fit.
  if (s.empty() || s.size() > 39) throw std::invalid_argument("a sum is not a whole number");
  U128 v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') throw std::invalid_argument("a sum is not a whole number");
    const U128 next = v * 10 + static_cast<U128>(c - '0');
    // 39 digits can still be too large. The product then wraps round, and dividing it by 10 no
    // longer gives back v.
    if (next / 10 != v) throw std::invalid_argument("a sum is out of range");
    v = next;
  }
  return v;
}

/// Every field of a tally, by name: f(name, int64 or U128 field).
template <class T, class F>
void eachField(T& t, F&& f) {
  // One list serves both directions: summaryJson() passes a const tally to write it, summaryOf() a
  // fresh one to fill it. A field missing here would be lost in the file and keep its initial
  // value after reading.
  f("presses", t.presses);
  f("paid", t.paid);
  f("randomBonuses", t.randomBonuses);
  f("stake", t.stake);
  f("lineWin", t.lineWin);
  f("freeWin", t.freeWin);
  f("bonusWin", t.bonusWin);
  f("randomBonusWin", t.randomBonusWin);
  f("winSquares", t.winSquares);
  f("maxWin", t.maxWin);
  f("baseSpins", t.baseSpins);
  f("baseHits", t.baseHits);
  f("respins", t.respins);
  f("wildReels", t.wildReels);
  f("freeSpins", t.freeSpins);
  f("freeWildReels", t.freeWildReels);
  f("series", t.series);
  f("reelBonuses", t.reelBonuses);
  for (std::size_t k = 0; k < kBonusKinds; ++k) {
    const std::string g = std::string(kGameKeys[k]) + ".";
    f(g + "played", t.games[k].played);
    f(g + "total", t.games[k].total);
    f(g + "max", t.games[k].max);
    f(g + "squares", t.games[k].squares);
  }
  f("seriesSpins", t.seriesSpins);
  f("seriesMaxSpins", t.seriesMaxSpins);
  f("seriesSpinSquares", t.seriesSpinSquares);
  f("seriesTotal", t.seriesTotal);
  f("seriesMaxTotal", t.seriesMaxTotal);
  f("seriesTotalSquares", t.seriesTotalSquares);
  // Changing the number of bins changes the names, and a result written with fewer is then refused
  // for the missing ones.
  for (std::size_t b = 0; b < kBins; ++b) f("bin" + std::to_string(b), t.bins[b]);
}

Json summaryJson(const Summary& s) {
  Json total = Json::object();
  eachField(s.total, [&](const std::string& name, const auto& v) {
    // The field's type picks the form, text for 128 bits and a number for 64; summaryOf() makes
    // the same choice, so the two must change together.
    if constexpr (std::is_same_v<std::decay_t<decltype(v)>, U128>)
      total[name] = u128Text(v);
    else
      total[name] = v;
  });
  Json ratios = Json::object();
  // The chunk count of the sums is not repeated here, as it is the summary's own.
  for (const auto& [key, m] : s.ratios)
    ratios[key] = {{"x", u128Text(m.x)},
                   {"y", u128Text(m.y)},
                   {"xx", u128Text(m.xx)},
                   {"xy", u128Text(m.xy)},
                   {"yy", u128Text(m.yy)}};
  return {{"chunks", s.chunks}, {"total", total}, {"ratios", ratios}};
}

Summary summaryOf(const Json& j) {
  Summary s;
  s.chunks = j.at("chunks").get<std::int64_t>();
  const Json& total = j.at("total");
  eachField(s.total, [&](const std::string& name, auto& v) {
    if constexpr (std::is_same_v<std::decay_t<decltype(v)>, U128>)
      v = u128Of(total.at(name));
    else
      v = total.at(name).get<std::int64_t>();
  });
  // Takes the keys as the file has them; one that the row table does not know is carried along but
  // shown in no report.
  for (const auto& [key, m] : j.at("ratios").items()) {
    Moments& o = s.ratios[key];
    // summarize() adds each chunk once to the sums of a ratio, so the summary's count holds for
    // them all.
    o.chunks = s.chunks;
    o.x = u128Of(m.at("x"));
    o.y = u128Of(m.at("y"));
    o.xx = u128Of(m.at("xx"));
    o.xy = u128Of(m.at("xy"));
    o.yy = u128Of(m.at("yy"));
  }
  return s;
}

// Shared by jsonReport() and jsonExact(), which keeps the "exact" object the same in both outputs.
Json exactJson(const rules::ExactReport& x) {
  Json j;
  j["baseSpin"] = {{"lineReturn", x.lineReturn},
                   {"hitChance", x.hitChance()},
                   {"noWinChance", x.noWinChance},
                   {"wildReelChance", x.wildReelChance},
                   {"reelBonusChance", x.reelBonusChance},
                   {"reelBonusMultiplier",
                    {{"3", x.reelBonusMultiplier[3]},
                     {"4", x.reelBonusMultiplier[4]},
                     {"5", x.reelBonusMultiplier[5]}}},
                   {"freeSpinChance", x.freeSpinChance},
                   {"freeSpinsAwarded", x.freeSpinsAwarded},
                   {"lineDeviation", x.lineDeviation}};
  j["freeSpin"] = {{"lineReturn", x.freeLineReturn}, {"retrigger", x.freeRetrigger}};
  j["press"] = {{"randomBonusChance", x.randomBonusChance},
                {"respinChance", x.respinChance},
                {"freeSpinChance", x.pressFreeSpinChance},
                {"bonusChance", x.pressBonusChance}};
  j["perPaidSpin"] = {{"baseSpins", x.baseSpins},     {"respins", x.respins},
                      {"freeSeries", x.freeSeries},   {"freeSpins", x.freeSpins},
                      {"reelBonuses", x.reelBonuses}, {"randomBonuses", x.randomBonuses}};
  j["series"] = {{"length", x.seriesLength}, {"total", x.seriesTotal}};
  Json games = Json::array();
  for (const auto& g : x.games) {
    Json drawn = Json::object();
    // drawnStart is indexed by the multiplier itself, so the entry at 0 is passed over.
    for (int m = 1; m <= 5; ++m)
      drawn[std::to_string(m)] = g.drawnStart[static_cast<std::size_t>(m)];
    games.push_back({{"name", g.name},
                     {"mean", g.mean},
                     {"fixedStart", g.fixedStart},
                     {"drawnStart", drawn},
                     {"exact", g.exact},
                     {"method", g.method}});
  }
  j["bonusGames"] = games;
  j["bonusMean"] = x.bonusMean;
  j["rtp"] = {{"lines", x.lineRtp},          {"freeSpins", x.freeRtp},
              {"reelBonus", x.reelBonusRtp}, {"randomBonus", x.randomBonusRtp},
              {"bonus", x.bonusRtp},         {"total", x.totalRtp}};
  return j;
}

}  // namespace

std::string jsonReport(const RunInfo& info, const Report& r, const Summary& summary,
                       const rules::ExactReport* exact) {
  const Tally& total = summary.total;
  Json j;
  j["run"] = runJson(info);
  for (const Section& s : r.sections) {
    Json sec = Json::object();
    for (const Row& row : s.rows) {
      Json v;
      v["sim"] = row.sim.value;
      // The key is left out when there is no interval, so a reader must test for it.
      if (row.interval && !std::isnan(row.sim.half)) v["ci95"] = row.sim.half;
      if (row.exact) v["exact"] = *row.exact;
      sec[row.key] = v;
    }
    // Sections sit at the top level beside "run", "histogram", "exact" and "summary"; a section
    // with one of those keys would clash with it.
    j[s.key] = sec;
  }
  // Wins of paid spins in stakes: nothing won, then [from, below) (the first bin above 0).
  Json bins = Json::array();
  for (int b = 0; b < kBins; ++b) {
    Json bin;
    bin["label"] = binLabel(b);
    bin["fromStakes"] = kBinFloors[static_cast<std::size_t>(b)];
    // The bin for nothing won gets 0 as its upper edge too, which sets it apart from the bin above
    // it; the open last bin gets null.
    if (b == 0)
      bin["belowStakes"] = 0;
    else if (b + 1 < kBins)
      bin["belowStakes"] = kBinFloors[static_cast<std::size_t>(b + 1)];
    else
      bin["belowStakes"] = nullptr;
    bin["paidSpins"] = total.bins[static_cast<std::size_t>(b)];
    bins.push_back(bin);
  }
  j["histogram"] = bins;
  if (exact) j["exact"] = exactJson(*exact);
  // Whole-number sums, for a merge of several results of one run (zestrel-sim merge).
  j["summary"] = summaryJson(summary);
  return j.dump(2) + "\n";
}

// Any input that does not fit ends in std::invalid_argument: JSON errors are turned into it below,
// and u128Of() throws it itself. The finished figures and the exact ones are not read, since a
// report can be made again from the sums.
Result readResult(const std::string& text) {
  try {
    const Json j = Json::parse(text);
    const Json& run = j.at("run");
    Result r;
    RunInfo& i = r.info;
    i.version = run.value("version", "");
    i.mode = run.at("mode").get<std::string>();
    i.machine = run.at("machine").get<std::string>();
    i.seed = run.at("seed").get<std::uint64_t>();
    i.threads = run.at("threads").get<int>();
    i.seconds = run.at("seconds").get<double>();
    i.parts = run.value("parts", 1);
    i.options = run.at("options");
    const Json& chunks = run.at("chunks");
    i.plan.chunks = chunks.at("of").get<std::int64_t>();
    i.plan.chunkSpins = chunks.at("chunkSpins").get<std::int64_t>();
    i.plan.spins = chunks.at("runSpins").get<std::int64_t>();
    for (const Json& range : chunks.at("played"))
      i.ranges.push_back({range.at(0).get<std::int64_t>(), range.at(1).get<std::int64_t>()});
    r.summary = summaryOf(j.at("summary"));
    // Taken from the sums, so that the heading of a later report agrees with its rows.
    i.spins = r.summary.total.paid;
    i.presses = r.summary.total.presses;
    return r;
  } catch (const nlohmann::json::exception& e) {
    throw std::invalid_argument(std::string("not a result of zestrel-sim --json (") + e.what() +
                                ")");
  }
}

// Starts from a copy of the first result, which supplies mode, machine, seed, version, options and
// plan. What adds up is cleared first, because the loop goes over the first result as well and
// would count it twice.
Result mergeResults(const std::vector<Result>& parts) {
  if (parts.empty()) throw std::invalid_argument("no results to merge");
  Result out = parts.front();
  out.info.ranges.clear();
  out.info.seconds = 0;
  out.info.threads = 0;
  out.info.parts = 0;
  out.summary = Summary{};
  for (std::size_t p = 0; p < parts.size(); ++p) {
    const RunInfo& i = parts[p].info;
    const std::string which = "result " + std::to_string(p + 1);
    if (i.options != out.info.options)
      throw std::invalid_argument(which + " is of another run: " + i.options.dump() + " against " +
                                  out.info.options.dump());
    if (i.version != out.info.version)
      throw std::invalid_argument(which + " was played by zestrel-sim " + i.version +
                                  ", result 1 by " + out.info.version);
    // Chunk numbers can be compared between results, as the overlap test below does, when the run
    // is cut up in the same way.
    if (i.plan.chunks != out.info.plan.chunks || i.plan.chunkSpins != out.info.plan.chunkSpins)
      throw std::invalid_argument(which + " cuts the run into other chunks");
    out.info.ranges.insert(out.info.ranges.end(), i.ranges.begin(), i.ranges.end());
    // Seconds are added even if the parts ran side by side, so the speed shown after a merge is
    // per second of summed running time.
    out.info.seconds += i.seconds;
    out.info.threads += i.threads;
    // Adding the parts' own counts lets merged results be merged again: one of 2 parts and a
    // single one make 3.
    out.info.parts += i.parts;
    out.summary += parts[p].summary;
  }
  // The chunks in order, each played once; ranges that meet become one.
  auto& ranges = out.info.ranges;
  // Once sorted by their start, a range need only be compared with the last joined one to find an
  // overlap.
  std::sort(ranges.begin(), ranges.end(),
            [](const ChunkRange& a, const ChunkRange& b) { return a.first < b.first; });
  std::vector<ChunkRange> joined;
  for (const ChunkRange& r : ranges) {
    // With 0:10 and 5:20, 5 lies below 10 and the message names 5:10. Overlapping chunks would be
    // counted twice and make the intervals too narrow. The sums are already added by now, but out
    // is local, so the caller gets nothing half merged.
    if (!joined.empty() && r.first < joined.back().end)
      throw std::invalid_argument("chunks " + std::to_string(r.first) + ":" +
                                  std::to_string(std::min(r.end, joined.back().end)) +
                                  " are in more than one result");
    // 0:10 and 10:20 become 0:20, while a gap leaves two ranges, which textReport() then lists as
    // a partial run.
    if (!joined.empty() && r.first == joined.back().end)
      joined.back().end = r.end;
    else
      joined.push_back(r);
  }
  ranges = joined;
  // The copy still has the first result's counts here, so they are set again from the merged sums.
  out.info.spins = out.summary.total.paid;
  out.info.presses = out.summary.total.presses;
  return out;
}

std::string textExact(const std::string& machine, const rules::ExactReport& x, double ms) {
  std::ostringstream o;
  char line[256];
  // Writes into the shared line buffer and puts it out at once, so a label need only live for the
  // length of the call.
  auto row = [&](const char* label, double v) {
    std::snprintf(line, sizeof line, "  %-52s %14s\n", label, exactText(v).c_str());
    o << line;
  };
  o << "zestrel-sim: exact figures, computed in " << fixed(ms, 1) << " ms\n";
  o << "machine: " << machine << "\n\n";
  o << "A base spin (paid or respin)\n";
  row("line return per credit staked", x.lineReturn);
  row("hit frequency", x.hitChance());
  row("chance of a wild reel", x.wildReelChance);
  row("chance of a reel bonus", x.reelBonusChance);
  row("  at multiplier 3", x.reelBonusMultiplier[3]);
  row("  at multiplier 4", x.reelBonusMultiplier[4]);
  row("  at multiplier 5", x.reelBonusMultiplier[5]);
  row("chance of free spins", x.freeSpinChance);
  row("free spins awarded", x.freeSpinsAwarded);
  row("volatility: standard deviation of a line's pay", x.lineDeviation);
  o << "A free spin\n";
  row("line return per credit of the stake", x.freeLineReturn);
  row("free spins awarded (retriggers)", x.freeRetrigger);
  o << "A press\n";
  row("chance of the random bonus", x.randomBonusChance);
  row("chance of a respin after a spin that won nothing", x.respinChance);
  row("chance of a free-spin series", x.pressFreeSpinChance);
  row("chance of a bonus game", x.pressBonusChance);
  o << "Per paid spin\n";
  row("respins", x.respins);
  row("free-spin series", x.freeSeries);
  row("free spins", x.freeSpins);
  row("reel bonuses", x.reelBonuses);
  row("random bonuses", x.randomBonuses);
  row("free-spin series: mean length", x.seriesLength);
  row("free-spin series: mean total, credits", x.seriesTotal);
  o << "Bonus games, credits\n";
  for (const auto& g : x.games) {
    // The joined text is a temporary that lives until the call has returned, which is long enough
    // for row().
    row((g.name + ": mean as the machine brings it").c_str(), g.mean);
    row(("  at the fixed start (multiplier 0 in force)"), g.fixedStart);
    for (int m = 1; m <= 5; ++m) {
      const std::string l = "  at multiplier " + std::to_string(m) + ", drawn start";
      row(l.c_str(), g.drawnStart[static_cast<std::size_t>(m)]);
    }
    o << "    (" << g.method << ")\n";
  }
  row("every game: mean", x.bonusMean);
  o << "Return to player, credits per credit staked\n";
  row("line wins (paid spins and respins)", x.lineRtp);
  row("free spins", x.freeRtp);
  row("bonus games from the reels", x.reelBonusRtp);
  row("random bonus games", x.randomBonusRtp);
  row("bonus games", x.bonusRtp);
  row("total", x.totalRtp);
  return o.str();
}

// Has neither "run" nor "summary", so readResult() refuses this output: there is nothing in it to
// merge.
std::string jsonExact(const std::string& machine, const rules::ExactReport& x, double ms) {
  Json j;
  j["machine"] = machine;
  j["exactMs"] = ms;
  j["exact"] = exactJson(x);
  return j.dump(2) + "\n";
}

}  // namespace zestrel::sim
