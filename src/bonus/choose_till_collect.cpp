/*
 * Plays the pick-a-box game on a screen built beforehand. The constructor deals all contents and
 * binds a press listener to each item; chooseItem then only reveals what was dealt and raises
 * winTotal. A COLLECT leads to activateEndBonus, whose one-tick timer calls endBonus to hide the
 * screen and report back.
 */
#include "bonus/choose_till_collect.hpp"

namespace zestrel::bonus {

namespace {
constexpr const char* kListener = "chooseItem";
constexpr int kClosed = 1, kOpen = 2;

/// The closed look hides what the item holds; the open look shows it.
void showLook(platform::Element& item, int look) {
  item.gotoAndStop(look);
  if (auto* t = item.child("textBox")) t->visible = look == kOpen;
}
}  // namespace

Bonus_ChooseTillCollect::Bonus_ChooseTillCollect(platform::Platform& pf, BonusArgs args)
    : pf_(pf), a_(std::move(args)) {
  const auto& n = a_.numbers;
  winningsBox_ = &part(*n.screen, "winningsBox");
  winTotal = n.startTotal;
  // Dealt before the first press, so the order of picks cannot change what an item holds.
  contents_ = rules::dealItems(n.collectItems, n.low, n.high, n.step, pf_.random.game());
  for (int i = 0; i < rules::kPickItems; ++i) {
    auto& item = *a_.elements.items[static_cast<std::size_t>(i)];
    showLook(item, kClosed);
    const rules::Credits c = contents_[static_cast<std::size_t>(i)];
    part(item, "textBox").setText(c == rules::kCollect ? "COLLECT" : a_.callbacks.addCommas(c));
    item.addPressListener(kListener,
                          [this, i](const platform::PressEvent& e) { chooseItem(i, e); });
  }
  winningsBox_->setText(a_.callbacks.addCommas(winTotal));
  n.screen->visible = true;
}

// The press lambdas hold this, while the items are shared with the screen and can outlive the
// game.
Bonus_ChooseTillCollect::~Bonus_ChooseTillCollect() {
  removeItemListeners();
}

void Bonus_ChooseTillCollect::removeItemListeners() {
  for (auto& item : a_.elements.items) item->removePressListener(kListener);
}

void Bonus_ChooseTillCollect::chooseItem(int index, const platform::PressEvent& e) {
  auto& item = *a_.elements.items[static_cast<std::size_t>(index)];
  // The listener doubles as the mark of a closed item: a direct call for an item already opened
  // finds none and pays nothing twice.
  if (ended_ || !item.hasPressListener(kListener)) return;
  a_.callbacks.playPoof();
  item.removePressListener(kListener);
  showLook(item, kOpen);
  const double point[2] = {e.stageX, e.stageY};
  a_.callbacks.addExplosion({"white"}, &item, 2, 3, a_.numbers.root, point);
  const rules::Credits c = contents_[static_cast<std::size_t>(index)];
  if (c != rules::kCollect) {
    winValue = c;
    winTotal += c;
    a_.callbacks.jump({winningsBox_->shared_from_this()}, 0.25);
    winningsBox_->setText(a_.callbacks.addCommas(winTotal));
  } else {
    a_.callbacks.playAww();
    activateEndBonus();
  }
}

void Bonus_ChooseTillCollect::activateEndBonus() {
  if (ended_) return;
  // Set before the delay runs, so presses during it are ignored and winTotal stays as it is.
  ended_ = true;
  endBonusTimer_ = std::make_unique<platform::Timer>(pf_.scheduler, kEndBonusDelayMs, 1);
  endBonusTimer_->addListener("endBonus", [this] { endBonus(); });
  endBonusTimer_->start();
  removeItemListeners();
}

void Bonus_ChooseTillCollect::endBonus() {
  endBonusTimer_->stop();
  a_.numbers.screen->visible = false;
  if (a_.callbacks.endBonus) a_.callbacks.endBonus();
}

}  // namespace zestrel::bonus
