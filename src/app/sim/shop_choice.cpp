#include "app/sim/shop_choice.hpp"

#include <algorithm>
#include <charconv>
#include <sstream>
#include <stdexcept>

#include "rules/tables.hpp"

namespace zestrel::sim {

namespace {

using Levels = state::ShopLevels;

// What each of the 28 items sets, in the order the shop sells them. (Stands in for the shop's own
// rules until they join the rules layer; the items owned from the first start change only lines.)
void applyItem(Levels& l, int k) {
  switch (k) {
    case 1: l.maxBetSteps[0] = true; break;
    case 2: l.symbols.wilds = 1; break;
    case 3: l.randomBonusOn = true; break;
    case 5: l.symbols.freeSpins = 1; l.creditUnlocks[1] = true; break;
    case 6: l.wildReel[0] = 1; break;
    case 7: l.maxBetSteps[1] = true; l.randomBonus[0] = 1; break;
    case 8: l.creditUnlocks[2] = true; l.symbols.bonuses = 1; break;
    case 10: l.maxBetSteps[2] = true; l.respinOn = true; break;
    case 11: l.creditUnlocks[3] = true; break;
    case 12: l.extraFreeSpins = 1; break;
    case 13: l.randomBonus[1] = 1; break;
    case 15: l.maxBetSteps[3] = true; l.respin[0] = 1; break;
    case 16: l.creditUnlocks[4] = true; break;
    case 17: l.symbols.wilds = 2; break;
    case 18: l.maxBetSteps[4] = true; l.wildReel[1] = 1; break;
    case 19: l.symbols.freeSpins = 2; break;
    case 20: l.symbols.bonuses = 2; l.respin[1] = 1; break;
    case 22: l.randomBonus[2] = 2; l.creditUnlocks[5] = true; break;
    case 23: l.maxBetSteps[5] = true; l.extraFreeSpins = 2; break;
    case 24: l.symbols.wilds = 3; l.symbols.bonuses = 3; break;
    case 25: l.creditUnlocks[6] = true; break;
    case 26: l.maxBetSteps[6] = true; break;
    case 27: l.randomBonus[3] = 2; break;
    default: break;  // lines 11 to 15, owned from the first start
  }
}

ShopChoice withItems(std::vector<int> items, std::string text) {
  for (int k : rules::kAlwaysOwned) items.push_back(k);
  std::sort(items.begin(), items.end());
  items.erase(std::unique(items.begin(), items.end()), items.end());
  ShopChoice c;
  for (int k : items) applyItem(c.levels, k);
  c.text = std::move(text);
  return c;
}

int parseItem(const std::string& s) {
  int k = -1;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), k);
  if (ec != std::errc() || end != s.data() + s.size() || k < 0 || k >= rules::kShopItems)
    throw std::invalid_argument("'" + s + "' is not a shop item (0.." +
                                std::to_string(rules::kShopItems - 1) + ")");
  return k;
}

}  // namespace

ShopChoice ShopChoice::firstItems(const std::string& k) {
  const int n = k == "full" ? rules::kShopItems : [&] {
    int v = -1;
    const auto [end, ec] = std::from_chars(k.data(), k.data() + k.size(), v);
    if (ec != std::errc() || end != k.data() + k.size() || v < 0 || v > rules::kShopItems)
      throw std::invalid_argument("shop level '" + k + "': 0.." +
                                  std::to_string(rules::kShopItems) + " or 'full'");
    return v;
  }();
  std::vector<int> items;
  for (int i = 0; i < n; ++i) items.push_back(i);
  std::string text = n == rules::kShopItems ? "the full shop (all 28 items owned)"
                     : n == 0 ? "shop level 0 (only the items owned from the first start)"
                              : "shop level " + std::to_string(n) + " (items 0.." +
                                    std::to_string(n - 1) + " owned)";
  return withItems(std::move(items), std::move(text));
}

ShopChoice ShopChoice::list(const std::string& list) {
  std::vector<int> items;
  std::stringstream in(list);
  for (std::string item; std::getline(in, item, ',');)
    if (!item.empty()) items.push_back(parseItem(item));
  return withItems(std::move(items), "shop items " + list + " owned");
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
