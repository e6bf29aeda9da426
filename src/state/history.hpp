#pragma once
// The last games, for recall on screen: one entry per spin the reels showed (a paid spin, a respin,
// a free spin) and per random bonus (which the machine plays in place of a spin), newest first, at
// most kHistoryLength. Amounts as the machine counted them: stake and win in credits, cash in
// cents. Kept in its own record beside the saved game, so it survives the app ending.
#include <array>
#include <cstdint>

#include "rules/money.hpp"
#include "rules/strips.hpp"

namespace zestrel::state {

inline constexpr int kHistoryLength = 10;

struct PlayedGame {
  /// What the reels showed, reel by reel, top to bottom, codes 1..12 (a random bonus: what the
  /// reels showed when it came).
  std::array<std::array<std::uint8_t, rules::kRows>, rules::kReels> grid{};
  /// Bit i: payline i + 1 won (either reading, bonus and free-spin symbols included).
  std::uint16_t linesWon = 0;
  rules::Credits stake =
      0;                   ///< bet x lines on a paid spin; 0 on respins, free spins, random bonuses
  rules::Credits win = 0;  ///< line pays plus the total of the bonus game the spin led to
  bool freeSpin = false;   ///< a spin of a free-spin series
  bool respin = false;
  /// The bonus game the entry led to: -1 none, else rules::BonusKind, with its total (credits).
  int bonusGame = -1;
  rules::Credits bonusTotal = 0;
  rules::Cents cashBefore, cashAfter;  ///< before the stake, after the pay (the bonus's included)
  /// The entry's number among every game recorded: an entry whose game was under way when the
  /// app ended is recorded once, whichever of its records reached storage first.
  std::uint64_t seq = 0;
  friend bool operator==(const PlayedGame&, const PlayedGame&) = default;
};

/// A ring of the last kHistoryLength entries.
class History {
 public:
  /// Adds an entry as the newest; the oldest goes when the ring is full. An entry of the newest's
  /// number replaces it.
  void push(const PlayedGame& g) {
    if (count_ > 0 && g.seq != 0 && newest().seq == g.seq) {
      newest() = g;
      return;
    }
    head_ = (head_ + 1) % kHistoryLength;
    ring_[static_cast<std::size_t>(head_)] = g;
    if (count_ < kHistoryLength) ++count_;
  }
  int size() const { return count_; }
  bool empty() const { return count_ == 0; }
  /// Entry i, 0 the newest (i < size()).
  const PlayedGame& at(int i) const {
    return ring_[static_cast<std::size_t>((head_ - i + kHistoryLength) % kHistoryLength)];
  }
  PlayedGame& newest() { return ring_[static_cast<std::size_t>(head_)]; }
  /// The ring as it is kept: slot i, and the slot of the newest entry (for a record that keeps
  /// the ring slot by slot, so that a new entry changes one slot).
  const PlayedGame& slot(int i) const { return ring_[static_cast<std::size_t>(i)]; }
  int head() const { return head_; }
  /// The number of the newest entry (0 when none).
  std::uint64_t lastSeq() const { return count_ > 0 ? at(0).seq : 0; }
  void clear() { *this = History{}; }
  friend bool operator==(const History& a, const History& b) {
    if (a.count_ != b.count_) return false;
    for (int i = 0; i < a.count_; ++i)
      if (!(a.at(i) == b.at(i))) return false;
    return true;
  }

 private:
  std::array<PlayedGame, kHistoryLength> ring_{};
  int head_ = kHistoryLength - 1;
  int count_ = 0;
};

}  // namespace zestrel::state
