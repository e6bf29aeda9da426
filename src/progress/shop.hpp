#pragma once
// The shop's state and its two commands: applying an item's effects (getShopItem) and buying an
// item (purchaseItem). Items are bought strictly in order, each once, for cash at or above the
// cost; a purchase may leave the cash at exactly 0 (the shop never refills it).
#include "machine/machine_flow.hpp"
#include "rules/shop.hpp"
#include "state/game_state.hpp"

namespace zestrel::progress {

class Shop {
 public:
  struct Parts {
    state::Shop& shop;
    state::Bank& bank;
  };
  Shop(Parts parts, machine::MachineFlow& flow) : s_(parts), flow_(flow) {}

  /// Sets the effect fields of item k (0..27) as its row says; any other k sets nothing.
  void getShopItem(int k);
  /// Buys item k when its look is not locked, it is not owned and the cash covers the cost: the
  /// effects apply, the item is owned, the cost is taken and the game saved. Otherwise nothing
  /// changes: Refused for an owned or locked item, CashShort when only the cash is missing.
  machine::Purchase purchaseItem(int k);
  /// The item's look: rules::kBuyableLook, kOwnedLook or kLockedLook.
  int look(int k) const { return rules::shopItemLook(s_.shop.items, k); }
  bool owned(int k) const;

 private:
  Parts s_;
  machine::MachineFlow& flow_;
};

}  // namespace zestrel::progress
