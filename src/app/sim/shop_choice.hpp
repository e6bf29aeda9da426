#pragma once
// Which shop items the simulated machine owns, and what the machine then offers.
#include <string>

#include "state/game_state.hpp"

namespace zestrel::sim {

struct ShopChoice {
  rules::ShopStates items = state::Shop{}.items;  ///< the items owned (2) or not (1)
  state::ShopLevels levels;
  std::string text;  ///< for the head of the report
  /// "K": the first K items owned (0..28; the items owned from the first start count among
  /// them), or "full". Throws std::invalid_argument for anything else.
  static ShopChoice firstItems(const std::string& k);
  /// "1,2,5": those items owned (with the items owned from the first start).
  static ShopChoice list(const std::string& items);
};

/// The highest bet per line the levels allow.
int maxBet(const state::ShopLevels& levels);
/// Whether the machine offers the credit value at the levels (25 cents counts as the daily
/// reward's).
bool creditValueOffered(const state::ShopLevels& levels, rules::Cents value);

}  // namespace zestrel::sim
