/*
 * Turns the text of a shop option into the item states, the levels the rules derive from them and
 * a description for the report. Both builders reject bad numbers through the same parser, by
 * exception. The two queries at the end take the resulting levels and tell which bets and credit
 * values go with them.
 */
#include "app/sim/shop_choice.hpp"

#include <algorithm>
#include <charconv>
#include <sstream>
#include <stdexcept>

#include "rules/shop.hpp"
#include "rules/tables.hpp"

namespace zestrel::sim {

namespace {

int parseNumber(const std::string& s, int low, int high, const std::string& what) {
  int v = -1;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole text must be a number: "12x" stops short of the end, and " 2" or an overflowing
  // value sets the error code.
  if (ec != std::errc() || end != s.data() + s.size() || v < low || v > high)
    throw std::invalid_argument(what + " '" + s + "': " + std::to_string(low) + ".." +
                                std::to_string(high));
  return v;
}

}  // namespace

ShopChoice ShopChoice::firstItems(const std::string& k) {
  // "28" and "full" give the same choice. For "3", items 0 to 2 are marked, the levels go through
  // item 2 and the text says 0..2.
  const int n = k == "full" ? rules::kShopItems
                            : parseNumber(k, 0, rules::kShopItems, "shop level (or 'full')");
  ShopChoice c;
  // The items owned from the first start are among the first K whatever K is (they change
  // nothing but lines): the shop's own levels of items 0..K-1 bought.
  for (int i = 0; i < n; ++i) c.items[static_cast<std::size_t>(i)] = rules::kOwned;
  c.levels = rules::levelsThrough(n - 1);
  c.text = n == rules::kShopItems ? "the full shop (all 28 items owned)"
           : n == 0               ? "shop level 0 (only the items owned from the first start)"
                    : "shop level " + std::to_string(n) + " (items 0.." + std::to_string(n - 1) +
                          " owned)";
  return c;
}

ShopChoice ShopChoice::list(const std::string& list) {
  rules::ShopStates states;
  // Replaces the default states entirely, so the always-owned items have to be marked again before
  // the list is read.
  states.fill(rules::kNotOwned);
  for (int k : rules::kAlwaysOwned) states[static_cast<std::size_t>(k)] = rules::kOwned;
  std::stringstream in(list);
  for (std::string item; std::getline(in, item, ',');)
    if (!item.empty())
      states[static_cast<std::size_t>(parseNumber(item, 0, rules::kShopItems - 1, "shop item"))] =
          rules::kOwned;
  ShopChoice c;
  c.items = states;
  c.levels = rules::levelsFor(states, false);
  c.text = "shop items " + list + " owned";
  return c;
}

int maxBet(const state::ShopLevels& levels) {
  return rules::maxBet(levels);
}

bool creditValueOffered(const state::ShopLevels& levels, rules::Cents value) {
  // Accepted before the lookup, so it passes at whatever levels.
  if (value == rules::Cents(25)) return true;  // the daily reward's
  const auto offered = rules::creditValuesOffered(levels);
  return std::find(offered.begin(), offered.end(), value) != offered.end();
}

}  // namespace zestrel::sim
