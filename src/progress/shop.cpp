/*
 * Applies and sells items by index; purchaseItem() settles both refusals before it changes
 * anything, so a purchase happens whole or not at all.
 */
#include "progress/shop.hpp"

namespace zestrel::progress {

void Shop::getShopItem(int k) {
  rules::applyShopItem(s_.shop.levels, k);
}

bool Shop::owned(int k) const {
  return k >= 0 && k < rules::kShopItems &&
         s_.shop.items[static_cast<std::size_t>(k)] == rules::kOwned;
}

machine::Purchase Shop::purchaseItem(int k) {
  // The range test comes first because it guards the kShopCosts lookup below.
  if (k < 0 || k >= rules::kShopItems || owned(k) || look(k) == rules::kLockedLook)
    return machine::Purchase::Refused;
  const rules::Cents cost = rules::kShopCosts[static_cast<std::size_t>(k)];
  if (s_.bank.cash < cost) return machine::Purchase::CashShort;
  getShopItem(k);
  s_.shop.items[static_cast<std::size_t>(k)] = rules::kOwned;
  s_.bank.cash -= cost;
  flow_.saveGame();
  return machine::Purchase::Bought;
}

}  // namespace zestrel::progress
