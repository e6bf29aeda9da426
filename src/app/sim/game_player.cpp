/*
 * Plays the slot game on the headless platform by pressing its buttons and running its clock, and
 * counts what each press brought. press() steps until the machine is idle, presses SPIN, and steps
 * again until everything that followed is over; step() closes a cover, answers a notice, makes a
 * bonus move or runs the clock to the next due event. Between steps the object remembers how many
 * spins had ended, whether a bonus is still to be counted and the win it started from. The
 * player's own choices draw from a stream seeded apart from the game's.
 */
#include "app/sim/game_player.hpp"

#include "bonus/dispatch.hpp"
#include "bonus/let_it_ride.hpp"
#include "engine/bets.hpp"

namespace zestrel::sim {

namespace {

using rules::Credits;

constexpr int kMaxSteps = 2'000'000;  // per press: far beyond any bonus or series
/// The player's pause before the next press, game time: what a stopped spin left on the clock
/// (its reels' timers, the win display) runs meanwhile and leaves the queue short. No draw
/// happens in it.
constexpr platform::TimeMs kBetweenPresses = 2000;

// The sum grows whether a spin ends as a win or a loss; a rise over spinEnds_ tells step() that
// one has ended.
std::int64_t spinEnds(const state::GameState& s) {
  return s.stats.wins + s.stats.losses;
}

}  // namespace

SimHost::SimHost(const platform::headless::HeadlessOptions& opts) : hp_(opts) {
  // The headless platform's pieces, the saves kept nowhere.
  const platform::Platform& p = hp_.platform();
  // The values go in by position, so their order must follow the declaration of
  // platform::Platform.
  platform_ = std::make_unique<platform::Platform>(
      platform::Platform{p.scheduler, p.stage, p.tweens, p.input, p.sound, storage_, p.ads, p.links,
                         p.app, p.random, p.bannerAdUnit, p.interstitialAdUnit, p.maker});
}

GamePlayer::GamePlayer(const GameSetup& setup, std::uint64_t gameSeed, std::uint64_t playerSeed)
    : setup_(setup), player_(playerSeed) {
  platform::headless::HeadlessOptions o;
  o.seed = gameSeed;
  o.tweenSteps = false;  // nobody watches: tween values move at their completions
  host_ = std::make_unique<SimHost>(o);
  host_->startGame();
  auto& g = host_->game();
  auto& st = g.model().setUp();
  g.model().audio().music = false;
  st.shop.items = setup.items;
  st.shop.levels = setup.levels;
  // Runs after the setup's items and levels are in place and before the bet is compared with
  // maxBet.
  g.bets().checkMax();
  if (setup.bet < 1 || setup.bet > st.bank.maxBet)
    throw std::invalid_argument("bet " + std::to_string(setup.bet) + " is not offered (1.." +
                                std::to_string(st.bank.maxBet) + ")");
  st.bank.bet = setup.bet;
  st.bank.lines = setup.lines;
  st.bank.creditValue = setup.creditValue;
  g.bets().pushTotalBet();
  g.bets().pushCashCredits();
  spinEnds_ = spinEnds(st);
}

GamePlayer::~GamePlayer() = default;

// A visible result notice counts as not idle even when the game would take a press, because step()
// still has to answer it.
bool GamePlayer::idle() const {
  auto& g = host_->game();
  const auto& v = g.view();
  return g.spinTakesPress() && !host_->headless().router().covered() &&
         !v.notices.result->visibleOnStage();
}

// Must run before STOP is pressed: STOP can start a respin, whose result would then stand in the
// state. A wildReel of 0 is a reel like the others; only a negative one means none.
void GamePlayer::readBaseSpin(state::PressOutcome& out) {
  const auto& spin = host_->game().state().spin;
  out.baseSpins += 1;
  out.baseHits += !spin.result.wins.empty();
  out.wildReels += spin.grid.wildReel >= 0;
  out.lineWin += spin.result.lineWin;
  if (spin.result.freeSpins > 0) out.series = true;
  if (spin.result.bonus) out.reelBonus = true;
}

void GamePlayer::press(state::PressOutcome& out) {
  out = state::PressOutcome{};
  auto& g = host_->game();
  auto& st = g.state();
  auto& stage = host_->headless().stage();
  auto& spinBtn = *g.view().controls.spinBtn;
  for (int i = 0; !idle(); ++i) {
    if (i > kMaxSteps) throw PlayerStuck("the machine never took a press");
    step(out);
  }
  // Whatever the steps above added belongs to play left over from before this press, so it is
  // dropped.
  out = state::PressOutcome{};
  const auto bonuses = st.stats.bonusesPlayed;
  const Credits winBefore = st.spin.win;
  stage.press(spinBtn);
  // The listener on the button tells what the press did: "stopReels" means the reels are turning,
  // while a risen bonus count without it means a bonus came instead of a spin.
  if (spinBtn.hasPressListener("stopReels")) {
    out.paid = true;
    out.stake = st.bank.totalBet();
    // With one respin the loop reads the paid spin, stops it, finds the button still offering
    // STOP, then reads and stops the respin: baseSpins 2, respins 1.
    for (;;) {
      readBaseSpin(out);
      stage.press(spinBtn);  // STOP: the spin ends at once
      if (!spinBtn.hasPressListener("stopReels")) break;
      out.respins += 1;  // a respin started as the spin ended
    }
    // Takes in the spins just stopped, or step() would count them as a free spin.
    spinEnds_ = spinEnds(st);
  } else if (st.stats.bonusesPlayed > bonuses) {
    out.randomBonus = true;
  } else {
    throw PlayerStuck("SPIN started neither a spin nor a bonus");
  }
  if (st.stats.bonusesPlayed > bonuses) {
    bonusPending_ = true;
    findBonusParts();
    // The bonus's win is later taken as the rise of spin.win from this value: a reel bonus that
    // starts at 40 and ends at 100 counts 60. A random bonus has no spin before it, so it starts
    // from the win read before the press.
    bonusFrom_ = out.randomBonus ? winBefore : st.spin.win;
  }
  for (int i = 0; !idle(); ++i) {
    if (i > kMaxSteps) throw PlayerStuck("the press never came to its end");
    step(out);
  }
  host_->headless().advance(kBetweenPresses);
}

// Does one thing a call, in a fixed order: a cover first, then a notice, then a bonus move, and
// the clock only when there is nothing to press.
void GamePlayer::step(state::PressOutcome& out) {
  auto& g = host_->game();
  auto& st = g.state();
  auto& hp = host_->headless();
  const auto& v = g.view();
  if (hp.router().covered()) {
    hp.router().key("Esc");  // the interstitial's close
    return;
  }
  auto* result = v.notices.result.get();
  if (result->visibleOnStage()) {
    auto* btn = result->find("btn");
    if (btn->hasPressListener("removeBonusNotifier")) {
      // Settled before the press that removes the notice; clearing the flag keeps the same bonus
      // from being counted twice.
      if (bonusPending_) {
        out.bonusWin += st.spin.win - bonusFrom_;
        out.bonusMultiplier = st.spin.bonusMultiplier;
        bonusPending_ = false;
      }
      hp.stage().press(*btn);
      return;
    }
    if (btn->hasPressListener("startFreeSpins") || btn->hasPressListener("endFreeSpins")) {
      hp.stage().press(*btn);
      return;
    }
  }
  if (bonusPending_ && v.screens.bonusScreenVisible()) {
    const auto& s = v.screens;
    // The order here gives bonusKind its values, from 0 for the crates to 3 for the board.
    const platform::ElementPtr* screens[] = {&s.chooseTillCollect, &s.spinWheel, &s.letItRide,
                                             &s.gameBoard};
    for (int k = 0; k < 4; ++k)
      if ((*screens[k])->visible) out.bonusKind = k;
    if (bonusMove()) return;
  }
  const platform::TimeMs due = hp.scheduler().nextDue();
  if (due < 0) throw PlayerStuck("nothing left to happen, and the machine takes no press");
  hp.scheduler().runUntil(due);
  // A spin that ended on the clock is a free spin (the paid spin and respins end at STOP).
  const std::int64_t ends = spinEnds(st);
  if (ends > spinEnds_) {
    spinEnds_ = ends;
    out.freeSpins += 1;
    out.freeWin += st.spin.win;
    out.freeWildReels += st.spin.grid.wildReel >= 0;
  }
}

// Returns true when it pressed something; on false step() runs the clock instead. An element's
// listener shows that it is waiting for a press, so nothing is pressed while a bonus is busy.
bool GamePlayer::bonusMove() {
  auto& g = host_->game();
  auto& stage = host_->headless().stage();
  const auto& s = g.view().screens;
  auto pressIf = [&](platform::Element* e, const char* key) {
    if (e == nullptr || !e->hasPressListener(key)) return false;
    stage.press(*e);
    return true;
  };
  const BonusParts& parts = parts_;
  if (s.chooseTillCollect->visible) {
    // A crate at random from those still closed (the player's stream, as the rules choose).
    std::array<bool, rules::kPickItems> closed{};
    bool any = false;
    for (std::size_t i = 0; i < closed.size(); ++i) {
      closed[i] = parts.items[i]->hasPressListener("chooseItem");
      any = any || closed[i];
    }
    // With no crate open to choice there is nothing to draw, and the player's stream stays where
    // it was.
    if (!any) return false;
    stage.press(*parts.items[static_cast<std::size_t>(rules::chooseCrate(closed, player_))]);
    return true;
  }
  if (s.spinWheel->visible) return pressIf(parts.wheel, "spinWheel");
  if (s.gameBoard->visible) return pressIf(parts.boardDie, "rollDice");
  if (s.letItRide->visible) {
    // The player decides when the die waits for a roll: COLLECT as the policy says, or roll.
    auto* die = parts.rideDie;
    if (!die->hasPressListener("rollDice")) return false;
    const auto& ride = g.play().bonus();
    if (ride.kind != rules::BonusKind::LetItRide)
      throw PlayerStuck("the ladder shows but no let-it-ride game plays");
    const rules::RidePlan plan = rules::planRide(setup_.policy, ride.rungs);
    // When the plan says collect but the button takes no press at this rung, the die is rolled
    // instead.
    if (plan.collect[static_cast<std::size_t>(ride.rung)] && pressIf(parts.collect, "collect"))
      return true;
    stage.press(*die);
    return true;
  }
  return false;
}

// Looks the elements up once and keeps them, since bonusMove() runs at many steps; a different
// crate screen makes it look all of them up again.
void GamePlayer::findBonusParts() {
  const auto& s = host_->game().view().screens;
  if (parts_.found == s.chooseTillCollect.get()) return;
  parts_.found = s.chooseTillCollect.get();
  for (int i = 0; i < rules::kPickItems; ++i) {
    const std::string n = std::to_string(i + 1);
    // Names have two digits: i = 0 gives "item01", i = 9 gives "item10".
    parts_.items[static_cast<std::size_t>(i)] =
        s.chooseTillCollect->child("item" + (i + 1 < 10 ? "0" + n : n));
  }
  parts_.wheel = s.spinWheel->child("wheel");
  parts_.boardDie = s.gameBoard->child("dice")->child("dice");
  parts_.rideDie = s.letItRide->child("dice")->child("dice");
  parts_.collect = s.letItRide->child("collectBtn");
}

}  // namespace zestrel::sim
