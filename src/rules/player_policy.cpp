/*
 * Reads and writes the let-it-ride policy as text and works out what each rung of the ladder is
 * worth under it. The chance of a good roll comes from running the ladder's own chooseBadRoll once
 * and counting the bad numbers. planRide combines those chances with the rung values, from the top
 * rung down.
 */
#include "rules/player_policy.hpp"

#include <charconv>
#include <vector>

#include "rules/bonus_prizes.hpp"

namespace zestrel::rules {

std::string PlayerPolicy::text() const {
  return ride == Ride::Best ? "best" : "rung " + std::to_string(collectRung);
}

bool PlayerPolicy::parse(const std::string& text, PlayerPolicy& out) {
  if (text == "best") {
    out = PlayerPolicy{};
    return true;
  }
  // "rung 5", "rung5" and "5" all read as rung 5. Trailing characters fail the end test below, and
  // a failed parse leaves out as it was.
  std::string digits = text.rfind("rung", 0) == 0 ? text.substr(4) : text;
  while (!digits.empty() && digits.front() == ' ') digits.erase(digits.begin());
  int rung = -1;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), rung);
  if (ec != std::errc() || end != digits.data() + digits.size() || rung < 0 || rung >= kLadderRungs)
    return false;
  out = PlayerPolicy{Ride::CollectAt, rung};
  return true;
}

int rideBadNumbers(int rung) {
  // The bad numbers the climb has drawn by the time it stands on the rung: the ladder's own rule
  // (chooseBadRoll at the start and on reaching every rung), with any choice of numbers.
  static const std::array<int, kLadderRungs> counts = [] {
    struct First final : platform::RandomSource {
      double next() override { return 0; }
    } first;
    // Only the sizes of the bad list matter, so a source that returns 0 each time serves as well
    // as a random one.
    std::array<int, kLadderRungs> n{};
    std::vector<int> good = {1, 2, 3, 4, 5, 6}, bad;
    for (int r = 0; r < kLadderRungs; ++r) {
      chooseBadRoll(r, good, bad, first);
      n[static_cast<std::size_t>(r)] = static_cast<int>(bad.size());
    }
    return n;
  }();
  return counts[static_cast<std::size_t>(
      rung < 0 ? 0 : (rung >= kLadderRungs ? kLadderRungs - 1 : rung))];
}

double rideGoodChance(int rung) {
  return (6.0 - rideBadNumbers(rung)) / 6.0;
}

RidePlan planRide(const PlayerPolicy& policy, const Ladder& rungs) {
  RidePlan plan;
  const int top = kLadderRungs - 1;
  plan.value[top] = static_cast<double>(rungs[top]);
  plan.collect[top] = true;  // the top rung ends the game by itself
  // Downwards, because a roll on rung i needs the finished value of rung i + 1. With a rung of 20,
  // 10 below it, 40 as the value above and two bad numbers, rolling is worth 4/6 x 40 + 2/6 x 10 =
  // 30, so Best rolls on; a tie collects.
  for (int i = top - 1; i >= 0; --i) {
    const double g = rideGoodChance(i);
    const double fall = static_cast<double>(rungs[static_cast<std::size_t>(i > 0 ? i - 1 : 0)]);
    const double roll = g * plan.value[static_cast<std::size_t>(i + 1)] + (1 - g) * fall;
    const double stay = static_cast<double>(rungs[static_cast<std::size_t>(i)]);
    const bool collect =
        policy.ride == PlayerPolicy::Ride::Best ? stay >= roll : i >= policy.collectRung;
    plan.collect[static_cast<std::size_t>(i)] = collect;
    plan.value[static_cast<std::size_t>(i)] = collect ? stay : roll;
  }
  return plan;
}

}  // namespace zestrel::rules
