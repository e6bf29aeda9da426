/*
 * Puts the slot machine together and carries its moves between the parts. The constructor reads
 * the preferences, builds the screens and the components in order of dependence and starts the
 * opening clip, whose last frame calls startUp() to open the store, load the game and take up
 * interrupted play. From then on presses and swipes go to the bets, the spin cycle, autoplay or
 * the windows, and components that need a move made call it on Flow, which hands it to the owner.
 * Once started, either the main controls and their swipe listen or the swipe that stops the reels
 * does, never both.
 */
#include "game/slot_game.hpp"

#include "bonus/bonus_screens.hpp"
#include "bonus/dispatch.hpp"
#include "engine/autoplay.hpp"
#include "engine/bets.hpp"
#include "engine/free_spins.hpp"
#include "engine/reel_control.hpp"
#include "engine/spin_cycle.hpp"
#include "fx/animation.hpp"
#include "fx/celebration.hpp"
#include "fx/global_functions.hpp"
#include "fx/notices.hpp"
#include "fx/particles.hpp"
#include "fx/sounds.hpp"
#include "progress/daily_reward.hpp"
#include "progress/saved_game.hpp"
#include "progress/shop.hpp"
#include "screens/achievements_window.hpp"
#include "screens/advertising.hpp"
#include "screens/audio.hpp"
#include "screens/help_window.hpp"
#include "screens/history_window.hpp"
#include "screens/links.hpp"
#include "screens/machine_layout.hpp"
#include "screens/menu_window.hpp"
#include "screens/more_apps_window.hpp"
#include "screens/opening.hpp"
#include "screens/options_window.hpp"
#include "screens/pays_window.hpp"
#include "screens/reward_window.hpp"
#include "screens/shop_window.hpp"
#include "screens/statistics_window.hpp"
#include "screens/window_host.hpp"
#include "state/preferences.hpp"

namespace zestrel::game {

namespace {
constexpr int kOpeningFrames = screens::Opening::kFrames;  // the start-up routine runs at 120
/// The area over which the feature notice spreads its particle flurry.
constexpr std::array<double, 2> kFlurryArea = {500, 300};
}  // namespace

/// The machine's moves, each handed to the component that owns it.
class SlotGame::Flow final : public machine::MachineFlow {
 public:
  // Keeps only the reference: the Flow is made in SlotGame's initialiser list, before the
  // components it calls exist, so no move may be made from here.
  explicit Flow(SlotGame& g) : g_(g) {}
  void takeInput() override {
    // The controls listen again before autoplay hears that the machine is idle, so whatever
    // autoplay does in answer, such as removing the listeners again, has the last word.
    g_.addMainListeners();
    g_.autoplay_->machineIdle();
  }
  void releaseInput() override { g_.removeMainListeners(); }
  void showSpinStart(machine::SpinKind kind, const state::Events& e) override {
    g_.spinCycle_->showSpinStart(kind, e);
  }
  void endSpin() override {
    // Autoplay gets the win before endSpin() runs, so it judges the amount as it stood when the
    // spin ended.
    g_.autoplay_->spinEnding(g_.state().spin.win);
    g_.spinCycle_->endSpin();
  }
  void spinReel(int reel, int delayMs, const std::array<int, 3>& cells, bool wild,
                bool freeSpin) override {
    g_.reels_->spinReel(reel, delayMs, cells, wild, freeSpin);
  }
  void stopReels() override { g_.reels_->stopReels(); }
  bool reelsTurning() const override { return g_.reels_->reelsTurning(); }
  void clearWin() override { g_.spinCycle_->clearWin(); }
  void pauseWinDisplay(bool pause) override { g_.spinCycle_->winDisplay().pauseDisplayWin(pause); }
  void addBonusToWin(rules::Credits total) override { g_.spinCycle_->addBonusToWin(total); }
  void activateFreeSpins(bool summary) override {
    // Read before the call below, which may move play on from SeriesStart. Only a series about to
    // be announced counts: with summary false, SeriesStart gives true and FreeSpin gives false.
    const bool announced = !summary && g_.model_.inPlay().await == state::Await::SeriesStart;
    g_.freeSpins_->activateFreeSpins(summary);
    if (announced) g_.autoplay_->freeSpinsAhead();
    if (summary) g_.autoplay_->freeSpinsOver();
  }
  void triggerBonus() override {
    g_.autoplay_->bonusAhead();
    g_.celebration_->cancel();  // (a random bonus pressed for over the last spin's)
    g_.bonus_->triggerBonus();
  }
  void showAchievement() override {
    // Not under an interstitial (the one after a bonus): it plays once the ad has closed.
    if (g_.ads_->interstitialShowing()) {
      // One flag, not a count: several achievements under the same ad lead to one sound and one
      // notice after it closes.
      achievementAfterAd_ = true;
      return;
    }
    g_.sounds_->playAchievement();
    g_.notices_->showAchievement();
  }
  void interstitialClosed() {
    if (!achievementAfterAd_) return;
    // Cleared before the retry, because showAchievement() tests the ad again and may have to set
    // the flag anew.
    achievementAfterAd_ = false;
    showAchievement();
  }
  void interstitialDue() override { g_.ads_->showPendingInterstitial(); }
  void pushCashCredits() override { g_.bets_->pushCashCredits(); }
  void saveGame() override { g_.saveGame(); }
  void flush() override { g_.savedGame_->flush(); }
  void flushSoon() override { g_.savedGame_->flushSoon(); }
  void writeSavedDate() override { g_.savedGame_->writeSavedDate(); }
  void writeConsecutive() override { g_.savedGame_->writeConsecutive(); }
  machine::Purchase purchaseItem(int item) override { return g_.shop_->purchaseItem(item); }
  void resetGame() override {
    // The reset changes the model only through play_; the cash and credit displays follow when the
    // bets push the new values to them.
    g_.play_->resetGame();
    g_.bets_->pushCashCredits();
  }
  void collectReward() override { g_.daily_->collectReward(); }
  void checkProgression() override { g_.play_->checkTrophies(); }
  void exitApp() override { g_.exitApp(); }
  void windowOpening() override {
    // Also reached when an interstitial is shown (see the constructor), so an ad stops autoplay
    // and a running celebration just as a window does.
    g_.autoplay_->stop(engine::Autoplay::Stop::Window);
    g_.autoplay_->closePanel();
    g_.celebration_->cancel();
  }
  void preferencesChanged() override { g_.applyPreferences(); }

 private:
  SlotGame& g_;
  bool achievementAfterAd_ = false;
};

// The order of construction matters: components take references to the ones made before them, and
// a unique_ptr dereferenced too early would be null. Callbacks that capture this may name later
// components, provided they are not called before those are made.
SlotGame::SlotGame(platform::Platform& platform)
    : pf(platform), flow_(std::make_unique<Flow>(*this)) {
  auto& st = model_.setUp();
  const auto& view = st;  // what the presenters read
  auto& flow = *flow_;
  // The player's comforts, from the settings file, before anything moves or sounds.
  model_.preferences() = state::readPreferences(settings());
  // A pointer into the model, not a copy, so the particles see a change of the switch at their
  // next burst without being told.
  const bool* still = &view.prefs.reducedMotion;
  // The first frame: ads before anything else.
  ads_ = std::make_unique<screens::Advertising>(pf.ads);
  ads_->initAds(pf.bannerAdUnit, pf.interstitialAdUnit);
  ads_->startAd("top", "center");
  st.ads = state::Ads{};

  // The screens as placed on the canvas, and the components that play them.
  view_ = screens::buildScreens(pf.stage);
  // The bonus screens are filled in on elements that buildScreens() has just made, so they come
  // after it and before the components that play them.
  bonus::buildChooseTillCollectScreen(pf.stage, *view_.screens.chooseTillCollect);
  bonus::buildWheelSpinScreen(pf.stage, *view_.screens.spinWheel);
  bonus::buildGameBoardScreen(pf.stage, *view_.screens.gameBoard);
  bonus::buildLetItRideScreen(pf.stage, *view_.screens.letItRide);
  global_ = std::make_unique<fx::GlobalFunctions>(pf.random.cosmetic());
  tween_ = std::make_unique<fx::GlobalFunctions_Animation>(pf.tweens, still);
  particles_ = std::make_unique<fx::GlobalFunctions_Particles>(pf, still);
  sounds_ = std::make_unique<fx::Sounds>(model_.audio(), pf.sound, pf.random.sound());
  sounds_->setHaptics(pf.haptics, view.prefs);
  // The saved volumes reach the sound system here, before the opening starts, so nothing is heard
  // at a default level first.
  sounds_->applyVolumes(view.prefs);
  notices_ = std::make_unique<fx::Notices>(
      fx::Notices::Clips{view_.notices.feature, view_.notices.result, view_.notices.achievement},
      *particles_, view.freeSpins, kFlurryArea, still);
  const auto& bw = view_.bigWin;
  celebration_ = std::make_unique<fx::Celebration>(
      pf.scheduler, pf.tweens,
      fx::Celebration::Clips{bw.root, bw.veil, bw.coins, bw.banner, bw.title, bw.amount},
      *particles_, *sounds_, view.prefs.reducedMotion);
  // The first hook takes the main controls away and the second gives them back. The second uses
  // play_, made a few lines further on, so it must not run before then.
  notices_->setInputHooks([this] { removeMainListeners(); },
                          [this] {
                            // The play state is told first, so that it has moved past the
                            // achievement by the time autoplay hears the machine is idle in
                            // takeInput().
                            play_->achievementShown();
                            flow_->takeInput();
                          });
  notices_->wireNotifiers();
  savedGame_ = std::make_unique<progress::SavedGame>(pf.storage, pf.scheduler, model_);
  // Play draws from the game stream, while particles use the cosmetic one and sound variants the
  // sound one: a burst or a coin sound takes no number from the spins.
  play_ = std::make_unique<machine::Play>(model_, pf.random.game(), *savedGame_);
  auto& play = *play_;
  shop_ = std::make_unique<progress::Shop>(play);
  daily_ = std::make_unique<progress::DailyReward>(pf.scheduler, play, flow);
  bets_ = std::make_unique<engine::Bets>(play, view_, *sounds_, flow);
  reels_ =
      std::make_unique<engine::ReelControl>(pf, view_, view.freeSpins, view.prefs, *sounds_, flow);
  spinCycle_ = std::make_unique<engine::SpinCycle>(pf, play, view_, *global_, *sounds_, *notices_,
                                                   *celebration_, flow);
  freeSpins_ = std::make_unique<engine::FreeSpinSeries>(pf.scheduler, play, view_, *global_,
                                                        *sounds_, *notices_, *celebration_, flow);
  autoplay_ = std::make_unique<engine::Autoplay>(
      pf, engine::Autoplay::Parts{view.bank, view.spin, view.freeSpins, view.prefs}, view_,
      *spinCycle_, *sounds_, *celebration_,
      [this] { return windows_->openWindow() == nullptr && !ads_->interstitialShowing(); });
  ads_->onInterstitialShown([this] { flow_->windowOpening(); });
  ads_->onInterstitialClosed([this] { flow_->interstitialClosed(); });
  bonus_ = std::make_unique<bonus::BonusDispatch>(
      pf, play, view_,
      bonus::BonusDispatch::Helpers{*global_, *tween_, *particles_, *sounds_, *notices_,
                                    *celebration_},
      flow);
  audio_ = std::make_unique<screens::Audio>(model_.audio(), *sounds_, pf.input, view_, flow);
  links_ = std::make_unique<screens::Links>(pf.links, pf.maker.apps);
  buildWindows();

  // The opening sequence: no logic but its motion; at frame 120 the start-up routine runs and the
  // clip stays there.
  auto& root = *view_.root;
  // One frame more than the opening has: the extra frame carries the start-up action, so the
  // motion has run its course before startUp() begins.
  root.setTotalFrames(kOpeningFrames + 1);
  opening_ = std::make_unique<screens::Opening>(root, *root.child("opening"), *still);
  opening_->wire();
  root.setFrameAction(kOpeningFrames + 1, [this] {
    if (!started_) startUp();
  });
  root.gotoAndPlay(1);
}

// Worked out afresh from the shop levels, bet and lines of the moment. The shop and pay table
// windows are given the same odds_ object, so their figures come from the same source.
rules::MachineOdds SlotGame::machineOdds() {
  const auto& st = state();
  return odds_.odds(st.shop.levels, st.bank.bet, st.bank.lines);
}

// The host is made first because most windows take it. They also keep hold of parts of the model,
// which therefore has to outlive them.
void SlotGame::buildWindows() {
  const auto& st = state();
  auto& flow = *flow_;
  const auto& s = view_.screens;
  windows_ = std::make_unique<screens::WindowHost>(*sounds_, flow, pf.links, pf.maker.socialPage);
  auto& host = *windows_;
  auto& w = windowSet_;
  w.menu = std::make_unique<screens::MenuWindow>(s.menu, host);
  w.achievements = std::make_unique<screens::AchievementsWindow>(
      s.achievements, host, screens::AchievementsWindow::Parts{st.trophies, st.stats}, flow);
  w.options = std::make_unique<screens::OptionsWindow>(s.options, host, model_.audio(),
                                                       model_.preferences(), *sounds_, flow);
  w.help = std::make_unique<screens::HelpWindow>(s.help, host);
  w.statistics = std::make_unique<screens::StatisticsWindow>(s.statistics, host, st.stats);
  w.shop = std::make_unique<screens::ShopWindow>(
      s.shop, host, screens::ShopWindow::Parts{st.shop, st.bank},
      screens::ShopWindow::Services{*sounds_, *tween_, pf.tweens, odds_}, flow);
  w.moreApps = std::make_unique<screens::MoreAppsWindow>(s.moreApps, host, *links_, *global_);
  w.history = std::make_unique<screens::HistoryWindow>(s.history, host, st.history);
  w.paytable = std::make_unique<screens::PaysWindow>(s.paytable, host, st.shop, st.bank, odds_);
  // Stands apart from the others: it takes no host and is not added to it. loadGame() hides it and
  // checkDate() shows it when a reward is due.
  w.rewards =
      std::make_unique<screens::RewardWindow>(s.rewards, st.daily, st.shop.levels, *sounds_, flow);
  // The order in which a close button looks for the open window.
  host.add(*w.menu, "");
  host.add(*w.achievements, "ACHIEVEMENTS");
  host.add(*w.options, "OPTIONS");
  host.add(*w.help, "HELP");
  host.add(*w.statistics, "STATISTICS");
  host.add(*w.shop, "SHOP");
  host.add(*w.moreApps, "MORE APPS");
  host.add(*w.history, "HISTORY");
  host.add(*w.paytable, "");
  host.setMenu(*w.menu);
  host.setPays(*w.paytable);
}

namespace {
/// Nothing the platform still holds (tweens, clip frames) may call back into a game that is gone.
void detach(platform::TweenEngine& tweens, platform::Element& e) {
  // Tweens, frame actions and playback are separate ways back into the game, so each is cut, here
  // and then in every element below.
  tweens.killTweensOf(e);
  e.clearFrameActions();
  e.stop();
  for (const auto& c : e.children()) detach(tweens, *c);
}
}  // namespace

// The body runs before any member is destroyed, so the platform's callbacks are cut while the
// components they reach still exist. Listeners and frame actions capture this and would otherwise
// point at a dead game.
SlotGame::~SlotGame() {
  if (view_.root) {
    detach(pf.tweens, *view_.root);
    view_.root->removeFromParent();
  }
  // By handle too: a parked one has no key in the list.
  pf.input.removeSwipeListener(swipeListener_);
  pf.input.removeSwipeListener(stopSwipeListener_);
  pf.input.removeSwipeListener("onSwipe");
  pf.input.removeSwipeListener("onSwipeToStop");
  pf.input.removeExitListener("shutdown");
}

// Runs once, from the last frame of the opening. The store must be open and the state back at its
// defaults before initialize() loads the saved game; a reset after the load would wipe what was
// read.
void SlotGame::startUp() {
  auto& st = model_.setUp();
  // 1. the helpers are in place. 3. the saved-game store
  savedGame_->open();
  // 4, 5. trophy and shop tables are the rules' own; 6. the daily reward
  st.daily.currentDate = pf.scheduler.date();
  // 8. the outermost clip stays at this frame; the splash fades into the machine
  view_.root->stop();
  opening_->fadeOut();
  // 10. money and bets
  st.bank = state::Bank{};
  // 13. spin, free spins and the pending bonus
  st.spin = state::Spin{};
  st.freeSpins = state::FreeSpins{};
  // 14. sounds
  sounds_->createSounds();
  // 16.
  initialize();
  // 17. the pay table is the rules' own; the die roller lives with the bonus games.
  pf.input.addExitListener("shutdown", [this] { shutdown(); });
  // Set last: until here exitApp() and shutdown() do nothing, so a game not yet loaded cannot be
  // saved over the stored one.
  started_ = true;
}

// The order counts: the game is loaded before the date is checked, the main listeners go on before
// play resumes, and resumePlay() comes last since it may take them off again.
void SlotGame::initialize() {
  loadGame();
  checkDate();
  const auto& s = view_.screens;
  // The reward window is left out on purpose: checkDate() may just have shown it, and hiding it
  // here would lose the day's reward from view.
  for (const auto* e :
       {&s.menu, &s.achievements, &s.options, &s.help, &s.statistics, &s.shop, &s.moreApps,
        &s.history, &s.paytable, &s.chooseTillCollect, &s.gameBoard, &s.letItRide, &s.spinWheel}) {
    if (*e) (*e)->visible = false;
  }
  windowSet_.menu->writeCaptions();
  for (auto& l : view_.lines) l->visible = false;
  view_.meters.betBox->ignoresPresses = true;
  view_.meters.linesBox->ignoresPresses = true;
  view_.controls.spinBox->ignoresPresses = true;
  addMainListeners();
  audio_->listen();
  view_.notices.feature->ignoresPresses = true;
  view_.notices.feature->childrenIgnorePresses = true;
  // The achievement notice sits over the bet controls and fades out after they come back.
  view_.notices.achievement->ignoresPresses = true;
  view_.notices.achievement->childrenIgnorePresses = true;
  // The shuffled symbols become the spin's grid only when the machine is idle. With play in
  // progress the grid in the model is kept, as the resumed spin or bonus may depend on it.
  reels_->shuffleSymbols();
  // What the reels show before the first spin of the launch (a random bonus then has a grid).
  if (model_.idle()) model_.setUp().spin.grid = reels_->shownGrid();
  resumePlay();
}

// Takes up play that was cut off when the app last closed. The displays are set first, then any
// running series, and last the step named by await, since a spin or a bonus can lie inside a
// series.
void SlotGame::resumePlay() {
  using state::Await;
  const auto& p = model_.inPlay();
  if (p.idle()) return;
  const auto& st = state();
  // The machine as the game left it: its bet and lines (within the maximum its shop allows),
  // the series' count.
  model_.checkMax();
  bets_->pushTotalBet();
  bets_->showLines();
  view_.controls.freeSpinBtn->find("textBox")->setText(std::to_string(st.freeSpins.total));
  if (st.freeSpins.total > 0) view_.controls.spinBox->setText("FREE");
  // SeriesCollect is named as well because a series waiting to be collected may no longer count as
  // in play. For a spin cut off inside a series, both this and resumeSpin() below run.
  if (st.freeSpins.inPlay() || p.await == Await::SeriesCollect) freeSpins_->resumeSeries();
  switch (p.await) {
    case Await::SpinEnd:
      spinCycle_->resumeSpin();
      break;
    case Await::BonusStart:
    case Await::BonusPlay:
    case Await::BonusEnd:
    case Await::BonusCollect:
      bonus_->resume();
      break;
    case Await::SeriesStart:
    case Await::FreeSpin:
      // initialize() has just put the main listeners on, and the series must not start with SPIN
      // and the bet buttons live. Going through flow_ lets autoplay know too: SeriesStart reaches
      // freeSpinsAhead().
      removeMainListeners();
      flow_->activateFreeSpins(false);
      break;
    case Await::SeriesCollect:
      removeMainListeners();
      flow_->activateFreeSpins(true);
      break;
    // The game was waiting for the player, so the displays set above are enough and the main
    // listeners stay on.
    case Await::Press:
      break;
  }
}

void SlotGame::loadGame() {
  // A saved game hides the reward window; checkDate(), called next, shows it again if a reward is
  // due. Swapping the two would hide a reward just shown.
  if (savedGame_->loadGame() && view_.screens.rewards) view_.screens.rewards->visible = false;
  bets_->pushCashCredits();
  bets_->writeCreditLabel();
}

void SlotGame::saveGame() {
  savedGame_->saveGame();
}

void SlotGame::checkDate() {
  windowSet_.rewards->labelDays();
  if (daily_->checkDate()) windowSet_.rewards->showReward();
}

// Leaves the app at the player's wish. Before start-up has finished, or after a first call, it
// does nothing at all.
void SlotGame::exitApp() {
  if (!started_ || shutDown_) return;
  // Set before saving and exiting: if the exit sets off the exit listener, shutdown() returns at
  // once and the game is not saved twice.
  shutDown_ = true;
  saveGame();
  savedGame_->flush();
  pf.app.exit();
}

void SlotGame::addMainListeners() {
  const auto& c = view_.controls;
  using platform::PressEvent;
  // Made once and parked between times: they come and go at every spin.
  auto& id = mainListeners_;
  // Puts a parked listener back, or adds it if there is none: a handle of 0 means not yet made. On
  // the first call all handles are 0 and each button gets its callback; later calls only restore.
  auto put = [](platform::Element& btn, platform::ListenerId& handle, std::string_view key,
                auto fn) {
    handle = btn.restorePressListener(handle);
    if (handle == 0) handle = btn.addPressListener(key, std::move(fn));
  };
  put(*c.spinBtn, id[0], "spinReels", [this](const PressEvent&) { pressSpin(); });
  // AUTO itself, not its panel's presses on their way up.
  put(*c.autoBtn, id[1], "pressAuto", [this](const PressEvent& e) {
    // target is where the press landed and currentTarget the button listening; they differ when
    // the press came up from a child, such as an option in the panel.
    if (e.target == e.currentTarget) autoplay_->pressAuto();
  });
  put(*c.quickBtn, id[2], "toggleQuick", [this](const PressEvent&) { toggleQuickSpin(); });
  put(*c.menuBtn, id[3], "gotoMenu", [this](const PressEvent&) { windows_->gotoMenu(); });
  put(*c.betBtn, id[4], "addBet", [this](const PressEvent&) { bets_->addBet(); });
  put(*c.linesBtn, id[5], "addLine", [this](const PressEvent&) { bets_->addLine(); });
  put(*c.creditBtn, id[6], "toggleCredits", [this](const PressEvent&) { bets_->toggleCredits(); });
  put(*c.paysBtn, id[7], "goto", [this](const PressEvent& e) { windows_->goTo(*e.currentTarget); });
  swipeListener_ = pf.input.restoreSwipeListener(swipeListener_);
  if (swipeListener_ == 0)
    swipeListener_ =
        pf.input.addSwipeListener("onSwipe", [this](const platform::SwipeEvent& e) { onSwipe(e); });
  pf.input.parkSwipeListener(stopSwipeListener_);
}

// The counterpart of addMainListeners(). Parking keeps the handles valid for the next restore, so
// each index here must name the same button as it does there.
void SlotGame::removeMainListeners() {
  const auto& c = view_.controls;
  auto& id = mainListeners_;
  c.spinBtn->parkPressListener(id[0]);
  c.autoBtn->parkPressListener(id[1]);
  c.quickBtn->parkPressListener(id[2]);
  c.menuBtn->parkPressListener(id[3]);
  c.betBtn->parkPressListener(id[4]);
  c.linesBtn->parkPressListener(id[5]);
  c.creditBtn->parkPressListener(id[6]);
  c.paysBtn->parkPressListener(id[7]);
  // The panel belongs to a button that no longer listens, so it is not left open.
  autoplay_->closePanel();
  pf.input.parkSwipeListener(swipeListener_);
  stopSwipeListener_ = pf.input.restoreSwipeListener(stopSwipeListener_);
  if (stopSwipeListener_ == 0)
    stopSwipeListener_ =
        pf.input.addSwipeListener("onSwipeToStop", [this](const platform::SwipeEvent& e) {
          // Autoplay hears that the player stepped in before the reels are asked to stop, so it
          // knows by the time the spin ends.
          autoplay_->playerActed();
          reels_->onSwipeToStop(e);
        });
}

// One button, two meanings: while autoplay runs, a press only stops it, and a new spin takes
// another press.
void SlotGame::pressSpin() {
  if (autoplay_->running()) return autoplay_->stop(engine::Autoplay::Stop::Press);
  spinCycle_->spinReels();
}

void SlotGame::toggleQuickSpin() {
  sounds_->playBtn();
  auto& prefs = model_.preferences();
  prefs.quickSpin = !prefs.quickSpin;
  applyPreferences();
}

// The one place where changed preferences take effect, for the quick-spin button here and for
// changes that arrive through Flow. Volumes, button and settings file are all brought up to date,
// whichever value changed.
void SlotGame::applyPreferences() {
  const auto& prefs = state().prefs;
  sounds_->applyVolumes(prefs);
  // Frame 2 shows quick spin on, frame 1 off.
  view_.controls.quickBtn->gotoAndStop(prefs.quickSpin ? 2 : 1);
  state::writePreferences(settings(), prefs);
}

void SlotGame::onSwipe(const platform::SwipeEvent& e) {
  // A swipe is the player taking over: it closes the autoplay panel, and stops autoplay (and
  // does nothing more then).
  autoplay_->closePanel();
  if (autoplay_->running()) return autoplay_->playerActed();
  // The vertical offset is tested first, so offsets of 1 across and -1 down the tests set the
  // maximum bet and leave the credits alone. Values other than 1 and -1 do nothing.
  if (e.offsetY == -1) {
    bets_->maxBetAndLines();
  } else if (e.offsetY == 1) {
    spinCycle_->spinReels();
  } else if (e.offsetX == -1) {
    bets_->previousCredits();
  } else if (e.offsetX == 1) {
    bets_->toggleCredits();
  }
}

// The exit listener's way out: it saves as exitApp() does but does not ask the app to exit, as
// that is already under way. The flush makes the store write now instead of later.
void SlotGame::shutdown() {
  if (!started_ || shutDown_) return;
  shutDown_ = true;
  saveGame();
  savedGame_->flush();
}

}  // namespace zestrel::game
