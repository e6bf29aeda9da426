#include "rules/evaluation.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "rules/pay_table.hpp"

namespace zestrel::rules {

namespace {

constexpr bool ordinary(int c) {
  return c >= 1 && c <= 9;
}

/// What one reading of a line wins: its code (0 for nothing), pay-table column and the wilds that
/// stood in. The reading is the five codes at cells[0], cells[step], ... (step +1 forward, -1 in
/// reverse, starting at the last cell).
struct ReadingWin {
  int code = 0, column = 0, wilds = 0;
};

/// The run of a reading, read straight off the codes: the same result as substituteWilds followed
/// by counting the run of the first code, without rewriting anything. A run is the longest prefix
/// of cells that hold its code or a wild, its code the first ordinary symbol of the reading. When
/// the wilds at the front are followed by a free-spin or bonus symbol, they run as wilds, standing
/// in for nothing.
template <int step>
ReadingWin run(const int* r) {
  int lead = 0;
  while (lead < 5 && r[lead * step] == kWild) ++lead;
  if (lead == 5) return {kWild, 0, 5};
  const int code = r[lead * step];
  if (!ordinary(code)) return lead >= 2 ? ReadingWin{kWild, 5 - lead, 0} : ReadingWin{};
  int len = lead + 1, wilds = lead;
  while (len < 5) {
    const int c = r[len * step];
    if (c == kWild) {
      ++wilds;
    } else if (c != code) {
      break;
    }
    ++len;
  }
  if (len < (code == 9 ? 2 : 3)) return {};
  return {code, 5 - len, wilds};
}

/// The wins of one line's two readings (r: its five codes, reel 1 first): forward (found[0]) and
/// reverse (found[1]). forward / reverse: whether that reading may run (its first two cells may
/// start a run); scatters: whether bonus or free-spin symbols may win (the grid holds three).
void readLine(const int* r, bool forward, bool reverse, bool scatters, ReadingWin* found) {
  // Two matching ordinary symbols other than the 9 need a third (or a wild) to pay.
  auto third = [](int a, int b, int c) {
    return a == kWild || b == kWild || a == 9 || c == a || c == kWild;
  };
  found[0] = found[1] = ReadingWin{};
  if (forward && third(r[0], r[1], r[2])) found[0] = run<1>(r);
  if (reverse && third(r[4], r[3], r[2])) found[1] = run<-1>(r + 4);
  if (scatters) {
    int bonus = 0, free = 0;
    for (int i = 0; i < 5; ++i) {
      bonus += r[i] == kBonus;
      free += r[i] == kFreeSpin;
    }
    if (bonus >= 3)
      found[0] = {kBonus, 5 - bonus, 0};
    else if (free >= 3)
      found[0] = {kFreeSpin, 5 - free, 0};
  }
}

/// Pay of a run reading per credit bet, wild multiplier included.
int readingPay(const ReadingWin& w) {
  if (w.code == 0 || w.code > kWild) return 0;
  return payTableEntry(w.code, w.column) * (w.wilds == 0 ? 1 : w.wilds * kWildValue);
}

}  // namespace

const ReadingTable& readingTable() {
  static const ReadingTable table = [] {
    ReadingTable t;
    t.outcome.assign(12 * 12 * 12 * 12 * 12, 0);
    t.ways.assign(12 * 12 * 12 * 12 * 12, 0);
    t.readings.assign(1, ReadingTable::Readings{});  // way 0: nothing won
    // A way's number by its two readings' wins packed (code 4 bits, column 2, wilds 3 each).
    std::vector<std::uint16_t> wayOf(1u << 18, 0);
    int distinct = 1;  // outcome 0: nothing won
    int r[5];
    for (int i = 0; i < 12 * 12 * 12 * 12 * 12; ++i) {
      int rest = i;
      for (int k = 4; k >= 0; --k) {
        r[k] = rest % 12 + 1;
        rest /= 12;
      }
      ReadingWin found[2];
      readLine(r, true, true, true, found);
      auto v = static_cast<std::uint64_t>(readingPay(found[0]) + readingPay(found[1]));
      if (v > ReadingTable::kPay / kLines) throw std::logic_error("a line pays past its field");
      if (found[0].code == kBonus)
        v |= static_cast<std::uint64_t>(5 - found[0].column) << ReadingTable::kBonusPointsShift;
      if (found[0].code == kFreeSpin)
        v |= (std::uint64_t{1} << ReadingTable::kAwardsShift) |
             static_cast<std::uint64_t>(payTableEntry(kFreeSpin, found[0].column) + 1)
                 << ReadingTable::kFreeSpinsShift;
      int n = 0;
      while (n < distinct && t.award[static_cast<std::size_t>(n)] != v) ++n;
      if (n == distinct) {
        if (distinct == 256) throw std::logic_error("more than 256 line outcomes");
        t.award[static_cast<std::size_t>(distinct++)] = v;
      }
      int at = 0;
      for (std::size_t k = 0; k < 5; ++k)
        at += ReadingTable::kScaled.digit[k][static_cast<std::size_t>(r[k])];
      t.outcome[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(n);
      if (n != 0) {
        auto pack = [](const ReadingWin& w) {
          return static_cast<unsigned>(w.code | w.column << 4 | w.wilds << 6);
        };
        const unsigned key = pack(found[0]) | pack(found[1]) << 9;
        std::uint16_t& way = wayOf[key];
        if (way == 0) {
          if (t.readings.size() == 0xFFFF) throw std::logic_error("too many ways to win a line");
          ReadingTable::Readings rs;
          const bool reverseFirst = found[1].code > found[0].code;
          for (int pass = 0; pass < 2; ++pass) {
            const int reading = (pass == 0) == reverseFirst ? 1 : 0;
            const ReadingWin& w = found[reading];
            if (w.code == 0) continue;
            rs.won[rs.count++] = {
                static_cast<std::uint8_t>(reading), static_cast<std::uint8_t>(w.code),
                static_cast<std::uint8_t>(w.column), static_cast<std::uint8_t>(w.wilds)};
          }
          way = static_cast<std::uint16_t>(t.readings.size());
          t.readings.push_back(rs);
        }
        t.ways[static_cast<std::size_t>(at)] = way;
      }
    }
    // The ways numbered again, the most common first (by the readings they stand for), for the
    // short table.
    std::vector<std::pair<int, std::uint16_t>> count(t.readings.size());
    for (std::size_t w = 0; w < count.size(); ++w) count[w] = {0, static_cast<std::uint16_t>(w)};
    for (std::uint16_t w : t.ways) count[w].first -= w != 0;
    std::stable_sort(count.begin() + 1, count.end());
    std::vector<std::uint16_t> renumbered(count.size());
    std::vector<ReadingTable::Readings> readings(count.size());
    for (std::size_t w = 0; w < count.size(); ++w) {
      renumbered[count[w].second] = static_cast<std::uint16_t>(w);
      readings[w] = t.readings[count[w].second];
    }
    t.readings = std::move(readings);
    t.shortWays.resize(t.ways.size());
    for (std::size_t i = 0; i < t.ways.size(); ++i) {
      const std::uint16_t w = t.ways[i] = renumbered[t.ways[i]];
      t.shortWays[i] =
          static_cast<std::uint8_t>(w < ReadingTable::kWideWay ? w : ReadingTable::kWideWay);
    }
    return t;
  }();
  return table;
}

int substituteWilds(Reading& r) {
  int n = 0;
  const int first = r[0];
  if (ordinary(first)) {
    std::size_t p = 1;
    while (p < 5 && r[p] == first) ++p;
    if (p == 5 || r[p] != kWild) return 0;
    for (; p < 5; ++p) {
      if (r[p] == kWild) {
        r[p] = first;
        ++n;
      } else if (r[p] != first) {
        break;
      }
    }
    return n;
  }
  if (first == kWild) {
    std::size_t p = 1;
    while (p < 5 && r[p] == kWild) ++p;
    if (p == 5) return 5;
    const int c = r[p];
    if (!ordinary(c)) return 0;
    for (std::size_t i = 0; i < p; ++i) r[i] = c;
    n = static_cast<int>(p);
    for (std::size_t i = p + 1; i < 5; ++i) {
      if (r[i] == kWild) {
        r[i] = c;
        ++n;
      } else if (r[i] != c) {
        break;
      }
    }
    return n;
  }
  return 0;  // a free-spin or bonus symbol first: unchanged
}

void evaluate(const Grid& grid, int bet, int lines, int extraFreeSpins, Evaluation& out) {
  const auto& digit = ReadingTable::kScaled.digit;
  DigitGrid digits;
  for (std::size_t k = 0; k < kReels; ++k) {
    const auto& c = grid.cells[k];
    digits.reels[k].set(digit[k][c[0]], digit[k][c[1]], digit[k][c[2]]);
  }
  evaluate(digits, bet, lines, extraFreeSpins, out);
}

void evaluate(const DigitGrid& digits, int bet, int lines, int extraFreeSpins, Evaluation& out) {
  out.wins.clear();
  out.lineWin = 0;
  out.bonus = false;
  out.bonusPoints = 0;
  out.freeSpins = 0;
  out.linesWon = 0;
  // Each line is one look-up of its way to win (most win nothing) in the readings table, by the
  // line's index from the cells as digits, four lines at a time.
  static const ReadingTable& table = readingTable();
  const std::uint16_t* ways = table.ways.data();
  alignas(16) unsigned at[16];
  lineIndexes(digits, at);
  const int inPlay = lines < kLines ? (lines > 0 ? lines : 0) : kLines;
  const std::uint8_t* shortWays = table.shortWays.data();
  std::uint8_t way[kLines];
  unsigned winning = 0;
#pragma GCC unroll 15
  for (int line = 0; line < kLines; ++line) {
    way[line] = shortWays[at[line]];
    winning |= static_cast<unsigned>(way[line] != 0) << line;
  }
  winning &= (1u << inPlay) - 1;
  const ReadingTable::Readings* readings = table.readings.data();
  for (; winning != 0; winning &= winning - 1) {
    const int line = std::countr_zero(winning);
    const std::uint8_t w8 = way[line];
    const ReadingTable::Readings& rs = readings[w8 != ReadingTable::kWideWay ? w8 : ways[at[line]]];
    for (int i = 0; i < rs.count; ++i) {
      const ReadingTable::Won& w = rs.won[static_cast<std::size_t>(i)];
      const int reading = w.reading;
      LineWin& win = out.wins.emplace_back();
      win.line = line;
      win.reading = reading;
      win.code = w.code;
      win.column = w.column;
      win.wilds = w.wilds;
      win.pay = payTableEntry(w.code, w.column);
      if (w.code <= kWild) {
        win.multiplier = win.wilds == 0 ? 1 : win.wilds * kWildValue;
        win.amount = static_cast<Credits>(win.pay) * bet * win.multiplier;
        out.lineWin += win.amount;
      } else if (w.code == kBonus) {
        win.bonusPoints = 5 - w.column;
        out.bonus = true;
        out.bonusPoints += win.bonusPoints;
      } else {
        win.freeSpins = win.pay + extraFreeSpins + 1;
        out.freeSpins += win.freeSpins;
      }
      out.linesWon = static_cast<std::uint16_t>(out.linesWon | (1u << line));
    }
  }
}

}  // namespace zestrel::rules
