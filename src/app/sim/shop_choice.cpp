#include "app/sim/shop_choice.hpp"

#include <stdexcept>

#include "rules/tables.hpp"

namespace zestrel::sim {

ShopChoice ShopChoice::firstItems(const std::string& k) {
  if (k == "0") return ShopChoice{state::ShopLevels{}, "shop level 0 (only the items owned from the first start)"};
  throw std::invalid_argument("shop level " + k +
                              ": the shop's items are not in this build yet (only 0)");
}

ShopChoice ShopChoice::list(const std::string& items) {
  throw std::invalid_argument("items " + items + ": the shop's items are not in this build yet");
}

int maxBet(const state::ShopLevels& levels) {
  int base = rules::kMaxBetBase;
  for (int i = 6; i >= 0; --i)
    if (levels.maxBetSteps[static_cast<std::size_t>(i)]) {
      base = rules::kMaxBetBases[static_cast<std::size_t>(i)];
      break;
    }
  return base + rules::kMaxBetBonus;
}

bool creditValueOffered(const state::ShopLevels& levels, rules::Cents value) {
  for (std::size_t i = 0; i < 4; ++i)
    if (rules::kCreditValues[i] == value) return true;
  if (rules::kCreditValues.back() == value) return true;
  if (value == rules::Cents(25)) return true;  // the daily reward's
  for (std::size_t i = 0; i < rules::kUnlockableCreditValues.size(); ++i)
    if (rules::kUnlockableCreditValues[i] == value && levels.creditUnlocks[i]) return true;
  return false;
}

}  // namespace zestrel::sim
