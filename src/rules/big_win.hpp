#pragma once
// The big-win tiers: a spin's win, or a free-spin series' total, against the total bet it was
// played at. BIG from 15 times the total bet, SUPER from 30 times, MEGA from 60 times. At fifteen
// lines a BIG comes about once in fifty spins, a SUPER once in two hundred and a MEGA once in a
// thousand or so: often enough to be seen in a session, rare enough to stay an event.
#include "rules/money.hpp"

namespace zestrel::rules {

enum class BigWinTier { None = 0, Big = 1, Super = 2, Mega = 3 };

inline constexpr Credits kBigWinTimes = 15, kSuperWinTimes = 30, kMegaWinTimes = 60;

/// The tier of a win of `win` credits at a total bet of `totalBet` credits (None without a bet).
constexpr BigWinTier bigWinTier(Credits win, Credits totalBet) {
  if (totalBet <= 0 || win <= 0) return BigWinTier::None;
  if (win >= kMegaWinTimes * totalBet) return BigWinTier::Mega;
  if (win >= kSuperWinTimes * totalBet) return BigWinTier::Super;
  if (win >= kBigWinTimes * totalBet) return BigWinTier::Big;
  return BigWinTier::None;
}

/// The words of a tier ("BIG WIN"), empty for None.
constexpr const char* bigWinTitle(BigWinTier t) {
  switch (t) {
    case BigWinTier::Big:
      return "BIG WIN";
    case BigWinTier::Super:
      return "SUPER WIN";
    case BigWinTier::Mega:
      return "MEGA WIN";
    case BigWinTier::None:
      break;
  }
  return "";
}

}  // namespace zestrel::rules
