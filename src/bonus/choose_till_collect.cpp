/*
 * Shows the crate game and turns presses into moves of the model. A press goes to openCrate first,
 * and the screen changes once the model has accepted it; the answer tells a prize from the COLLECT
 * that ends the game. The ending starts two timers together: at 450 ms the closed crates open, and
 * at kEndBonusDelayMs the screen hides and the end callback runs.
 */
#include "bonus/choose_till_collect.hpp"

namespace zestrel::bonus {

namespace {
constexpr const char* kListener = "chooseItem";
/// Closed; opened by the player; opened at the end of the game to show what it held (dimmed).
constexpr int kClosed = 1, kOpen = 2, kRevealed = 3;
/// After the COLLECT that ended the game, the crates left closed open to show what they held.
constexpr platform::TimeMs kRevealMs = 450;

/// The closed look hides what the item holds; the open looks show it.
void showLook(platform::Element& item, int look) {
  item.gotoAndStop(look);
  if (auto* t = item.child("textBox")) t->visible = look != kClosed;
}
}  // namespace

Bonus_ChooseTillCollect::Bonus_ChooseTillCollect(platform::Platform& pf, machine::Play& play,
                                                 BonusArgs args)
    : BonusGame(play), pf_(pf), a_(std::move(args)) {
  const auto& g = game();
  winningsBox_ = &part(*a_.numbers.screen, "winningsBox");
  for (int i = 0; i < rules::kPickItems; ++i) {
    auto& item = *a_.elements.items[static_cast<std::size_t>(i)];
    const bool open = g.crateOpen(i);
    showLook(item, open ? kOpen : kClosed);
    const rules::Credits c = g.crates[static_cast<std::size_t>(i)];
    part(item, "textBox").setText(c == rules::kCollect ? "COLLECT" : a_.callbacks.addCommas(c));
    // A crate already open gets no listener, which chooseItem reads as spent.
    if (!open)
      item.addPressListener(kListener,
                            [this, i](const platform::PressEvent& e) { chooseItem(i, e); });
  }
  winningsBox_->setText(a_.callbacks.addCommas(g.total));
  a_.numbers.screen->visible = true;
}

// The crates belong to the screen and outlast this object, so a listener left on one would call
// into a destroyed game.
Bonus_ChooseTillCollect::~Bonus_ChooseTillCollect() {
  removeItemListeners();
}

void Bonus_ChooseTillCollect::removeItemListeners() {
  for (auto& item : a_.elements.items) item->removePressListener(kListener);
}

void Bonus_ChooseTillCollect::chooseItem(int index, const platform::PressEvent& e) {
  auto& item = *a_.elements.items[static_cast<std::size_t>(index)];
  // The listener doubles as the mark of a closed crate: a call for an opened one stops here,
  // before it reaches the model.
  if (ended_ || !item.hasPressListener(kListener)) return;
  const state::Events r = play_.openCrate(index);
  if (r.has(state::Events::Refused)) return;
  a_.callbacks.playPoof();
  item.removePressListener(kListener);
  showLook(item, kOpen);
  const double point[2] = {e.stageX, e.stageY};
  a_.callbacks.addExplosion({"white"}, &item, 2, 3, a_.numbers.root, point);
  if (r.has(state::Events::Prize)) {
    winValue = r.paid;
    a_.callbacks.jump({winningsBox_->shared_from_this()}, 0.25);
    // The total is read back from the model, which openCrate has already updated, and is not
    // summed here.
    winningsBox_->setText(a_.callbacks.addCommas(game().total));
  } else {
    a_.callbacks.playAww();
    activateEndBonus();
  }
}

void Bonus_ChooseTillCollect::activateEndBonus() {
  // A second call must not replace the running timers, or the end would be delayed.
  if (ended_) return;
  ended_ = true;
  endBonusTimer_ = std::make_unique<platform::Timer>(pf_.scheduler, kEndBonusDelayMs, 1);
  endBonusTimer_->addListener("endBonus", [this] { endBonus(); });
  endBonusTimer_->start();
  removeItemListeners();
  revealTimer_ = std::make_unique<platform::Timer>(pf_.scheduler, kRevealMs, 1);
  revealTimer_->addListener("reveal", [this] { revealRest(); });
  revealTimer_->start();
}

void Bonus_ChooseTillCollect::revealRest() {
  revealTimer_->stop();
  // Crates the player opened keep the full open look; only the others get the dimmed one.
  for (int i = 0; i < rules::kPickItems; ++i)
    if (!game().crateOpen(i)) showLook(*a_.elements.items[static_cast<std::size_t>(i)], kRevealed);
}

void Bonus_ChooseTillCollect::endBonus() {
  endBonusTimer_->stop();
  a_.numbers.screen->visible = false;
  if (a_.callbacks.endBonus) a_.callbacks.endBonus();
}

}  // namespace zestrel::bonus
