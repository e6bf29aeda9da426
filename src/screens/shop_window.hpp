#pragma once
// The shop window: seven pages of four items (btn01 .. btn04), counted from page 0, so slot i of
// page p holds item i + 4p. Each button shows the item's picture, what it does, and its price
// while it is not owned, in one of three looks: buyable (the first item not owned), owned, or
// locked (behind an earlier item). The item the player can buy next also shows the change in
// return that buying it makes at the bet and lines in play ("+1.3% return", its `gain` text),
// from the exact odds, worked out when the window opens (or the item becomes the next) and kept
// per machine. A press buys through the shop's command and the cash box answers: white after a
// purchase or a refused press, a red flash when the cash is short.
#include "fx/animation.hpp"
#include "fx/sounds.hpp"
#include "machine/machine_flow.hpp"
#include "platform/tween.hpp"
#include "rules/odds.hpp"
#include "screens/window_host.hpp"
#include "state/game_state.hpp"

namespace zestrel::screens {

class ShopWindow : public Window {
 public:
  static constexpr int kPages = rules::kShopItems / 4;
  static constexpr platform::Rgb kCashColour = 0xFFFFFF;
  static constexpr platform::Rgb kGainColour = 0x9CF59C, kLossColour = 0xFF9C9C;

  struct Parts {
    const state::Shop& shop;
    const state::Bank& bank;
  };
  struct Services {
    fx::Sounds& sounds;
    fx::GlobalFunctions_Animation& tween;
    platform::TweenEngine& tweens;
    rules::OddsCache& odds;
  };
  ShopWindow(platform::ElementPtr container, WindowHost& host, Parts parts, Services services,
             machine::MachineFlow& flow);

  /// addShopListeners: the cash box white and showing the cash, the buttons of page 0, every
  /// press wired.
  void open() override;
  /// removeShopListeners: the machine's cash and credits boxes show the cash; hides and unwires.
  void close() override;
  int pageCount() const override { return contents_->totalFrames(); }
  int firstPage() const override { return 0; }
  /// toggleShop's part: the cash box white, the page's art, its buttons.
  void showPage(int page) override;
  /// The four buttons of the current page: price (not owned) or nothing, look.
  void checkShopBtns();
  /// A press on an item button.
  void purchaseItem(const platform::Element& pressed);
  /// The change in return that buying item k makes now (a fraction), as its `gain` text shows.
  double returnChange(int k);

 private:
  void showCash();

  WindowHost& host_;
  Parts s_;
  Services fx_;
  machine::MachineFlow& flow_;
  platform::ElementPtr contents_, cashBox_;
  std::vector<platform::ElementPtr> buttons_;
};

}  // namespace zestrel::screens
