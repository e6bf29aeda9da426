/*
 * Builds four item buttons once and refills them for whichever page the host holds. The host sets
 * its page number and then calls showPage, which turns the page art and has checkShopBtns read
 * that number back, so the number must be set first. Shop and bank are read through const
 * references: a purchase goes through MachineFlow, and the resulting state is read again to redraw
 * the cash and the buttons.
 */
#include "screens/shop_window.hpp"

#include "fx/global_functions.hpp"
#include "rules/shop.hpp"
#include "screens/odds_text.hpp"
#include "screens/ui.hpp"

namespace zestrel::screens {

namespace {
// Cards 206 wide at a step of 224 leave gaps of 18 and a margin of 41 at both edges of the 960
// canvas: the last card runs from 713 to 919.
constexpr double kCardW = 206, kCardH = 330;
}

ShopWindow::ShopWindow(platform::ElementPtr container, WindowHost& host, Parts parts,
                       Services services, machine::MachineFlow& flow)
    : Window(std::move(container)), host_(host), s_(parts), fx_(services), flow_(flow) {
  auto& c = *container_;
  ui::frame(c, "SHOP");
  auto panel = ui::box(c, "cashPanel", 340, 474, 280, 44, "cash_panel");
  panel->ignoresPresses = true;
  cashBox_ =
      ui::text(c, "cashBox", 380, 474, 232, 44, 16, kCashColour, "", platform::TextAlign::Left);
  contents_ = ui::contents(c, "shop_page", kPages);
  for (int i = 0; i < 4; ++i) {
    auto b = ui::button(c, "btn0" + std::to_string(i + 1), 41 + 224 * i, 124, kCardW, kCardH,
                        "shop_item");
    auto icon = ui::box(*b, "icon", 43, 14, 120, 120, "shop_icon");
    icon->setTotalFrames(2 * rules::kShopItems);
    icon->ignoresPresses = true;
    ui::paragraph(*b, "desc", 14, 148, 178, 88, 16, ui::kWhite, "", platform::TextAlign::Center)
        ->textStyle.bold = true;
    ui::text(*b, "gain", 8, 234, 190, 22, 15, kGainColour)->textStyle.bold = true;
    ui::text(*b, "textBox", 16, 256, 174, 52, 24, ui::kWhite);
    buttons_.push_back(b);
  }
  ui::controls(c, true);
}

void ShopWindow::showCash() {
  cashBox_->setText("Cash: " + fx::GlobalFunctions::format(s_.bank.cash.decimalText(), true, true));
}

void ShopWindow::open() {
  auto& c = *container_;
  c.visible = true;
  using platform::PressEvent;
  host_.wire(*this, "toggleShop");
  cashBox_->textColor = kCashColour;
  showCash();
  for (const auto& b : buttons_)
    b->addPressListener("purchaseItem",
                        [this](const PressEvent& e) { purchaseItem(*e.currentTarget); });
}

void ShopWindow::close() {
  auto& c = *container_;
  // Tested before the flag is cleared, so that closing a window that was not showing pushes
  // nothing to the machine.
  if (c.visible) flow_.pushCashCredits();
  c.visible = false;
  host_.unwire(*this, "toggleShop");
  for (const auto& b : buttons_) b->removePressListener("purchaseItem");
}

void ShopWindow::showPage(int page) {
  // A flash still running could overwrite the white set next, so it is stopped first.
  fx_.tweens.killTweensOf(*cashBox_);
  cashBox_->textColor = kCashColour;
  contents_->gotoAndStop(page + 1);
  checkShopBtns();
}

void ShopWindow::checkShopBtns() {
  const int p = host_.page();
  for (int i = 0; i < 4; ++i) {
    const int k = i + 4 * p;
    auto& b = *buttons_[static_cast<std::size_t>(i)];
    auto* label = b.child("textBox");
    label->ignoresPresses = true;
    const bool owned = s_.shop.items[static_cast<std::size_t>(k)] == rules::kOwned;
    label->setText(
        owned ? ""
              : fx::GlobalFunctions::format(
                    rules::kShopCosts[static_cast<std::size_t>(k)].dollars(), true, false));
    const int look = rules::shopItemLook(s_.shop.items, k);
    b.gotoAndStop(look);
    // The pictures come first and their locked versions after them: with 28 items, item 5 is frame
    // 6, or frame 34 when locked.
    b.child("icon")->gotoAndStop(k + 1 + (look == rules::kLockedLook ? rules::kShopItems : 0));
    b.child("desc")->setText(rules::shopItemText(k));
    auto* gain = b.child("gain");
    gain->visible = look == rules::kBuyableLook && !owned;
    if (gain->visible) {
      // Worked out for the buyable item alone; the other buttons hide this text and ask the odds
      // for nothing.
      const double change = returnChange(k);
      gain->setText(returnChangeText(change));
      // The change is a fraction, so the limit is -0.05%: -0.0004 keeps the gain colour, -0.013
      // takes the loss colour.
      gain->textColor = change < -0.0005 ? kLossColour : kGainColour;
    }
  }
}

double ShopWindow::returnChange(int k) {
  return fx_.odds.returnChange(s_.shop.levels, k, s_.bank.bet, s_.bank.lines);
}

void ShopWindow::purchaseItem(const platform::Element& pressed) {
  int slot = -1;
  // The button is found by address, not by name, and its slot gives the item: slot 2 on page 3 is
  // item 14. An element that is not one of the four buys nothing.
  for (std::size_t i = 0; i < buttons_.size(); ++i)
    if (buttons_[i].get() == &pressed) slot = static_cast<int>(i);
  if (slot < 0) return;
  const int k = slot + 4 * host_.page();
  switch (flow_.purchaseItem(k)) {
    case machine::Purchase::Bought:
      pressed.child("textBox")->setText("");
      buttons_[static_cast<std::size_t>(slot)]->gotoAndStop(rules::kOwnedLook);
      pressed.child("icon")->gotoAndStop(k + 1);
      fx_.sounds.playRegister();
      fx_.tweens.killTweensOf(*cashBox_);
      cashBox_->textColor = kCashColour;
      showCash();
      // Owning this item can make the next one buyable, so the whole page is refilled.
      checkShopBtns();
      break;
    case machine::Purchase::Refused:
      fx_.sounds.playThump();
      fx_.tweens.killTweensOf(*cashBox_);
      cashBox_->textColor = kCashColour;
      break;
    case machine::Purchase::CashShort:
      // From white, so that a second short press during a flash cannot leave the box red.
      fx_.tweens.killTweensOf(*cashBox_);
      cashBox_->textColor = kCashColour;
      fx_.tween.flashText(cashBox_);
      fx_.sounds.playThump();
      break;
  }
}

}  // namespace zestrel::screens
