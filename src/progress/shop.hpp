#pragma once
// The shop's side of the machine: which items are owned and how each looks, and buying one (a
// command of the model). Items are bought strictly in order, each once, for cash at or above the
// cost; a purchase may leave the cash at exactly 0 (the shop never refills it).
#include "machine/play.hpp"
#include "rules/shop.hpp"
#include "state/game_state.hpp"

namespace zestrel::progress {

class Shop {
 public:
  explicit Shop(machine::Play& play) : play_(play) {}

  /// Buys item k when its look is not locked, it is not owned and the cash covers the cost: the
  /// effects apply, the item is owned, the cost is taken and the game saved. Otherwise nothing
  /// changes: Refused for an owned or locked item, CashShort when only the cash is missing.
  state::Purchase purchaseItem(int k) { return play_.purchaseItem(k); }
  /// The item's look: rules::kBuyableLook, kOwnedLook or kLockedLook.
  int look(int k) const { return rules::shopItemLook(play_.state().shop.items, k); }
  bool owned(int k) const {
    return k >= 0 && k < rules::kShopItems &&
           play_.state().shop.items[static_cast<std::size_t>(k)] == rules::kOwned;
  }

 private:
  machine::Play& play_;
};

}  // namespace zestrel::progress
