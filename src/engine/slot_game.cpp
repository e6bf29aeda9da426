// Start-up order, initialize, and the machine controls.
#include "engine/slot_game.hpp"

#include "screens/machine_layout.hpp"

namespace zestrel::engine {

namespace {
constexpr int kOpeningFrames = 119;  // the opening sequence; the start-up routine runs at 120
constexpr const char* kStoreName = "com.orvalin.zestrel";
}  // namespace

SlotGame::SlotGame(platform::Platform& platform) : pf(platform) {
  // The first frame: ads before anything else.
  adMob = std::make_unique<screens::Android_AdMob>(pf.ads);
  adMob->initAdMob(pf.bannerAdUnit, pf.interstitialAdUnit);
  adMob->startAd("top", "center");
  adCounter = {0, 100};

  // The screens as placed on the canvas, under the outermost clip.
  screens::buildScreens(*this);

  // The opening sequence: no logic; at frame 120 the start-up routine runs and the clip stays
  // there.
  root->setTotalFrames(kOpeningFrames + 1);
  root->setFrameAction(kOpeningFrames + 1, [this] {
    if (!started_) startUp();
  });
  root->gotoAndPlay(1);
}

SlotGame::~SlotGame() {
  // Nothing the platform keeps may call back into a game that is gone.
  for (auto* channel : {&music01Channel, &music02Channel})
    if (*channel) (*channel)->setOnEnd({});
  pf.ads.setListener({});
  if (root) root->removeFromParent();
  pf.input.removeSwipeListener("onSwipe");
  pf.input.removeSwipeListener("onSwipeToStop");
  pf.input.removeDeactivateListener("deactivate");
  pf.input.removeActivateListener("activate");
  pf.input.removeExitListener("shutdown");
}

void SlotGame::startUp() {
  // 1. helpers
  particles = std::make_unique<fx::GlobalFunctions_Particles>(pf);
  global = std::make_unique<fx::GlobalFunctions>(pf.random.cosmetic());
  links = std::make_unique<screens::GooglePlay_AppLinks>(pf.links);
  tween = std::make_unique<fx::GlobalFunctions_Animation>(pf.tweens);
  // 2. reverseLineCheck is fixed true.
  // 3. the saved-game store
  so = std::make_unique<platform::Store>(pf.storage, kStoreName);
  // 4. trophies
  trophyArray = platform::Array::make();
  trophyDataArray = progress::makeTrophyDataArray();
  // 5. shop
  randomBonus = platform::Array::make();
  respinBonus = platform::Array::make();
  symbolsBonus = platform::Array::make();
  wildBonus = platform::Array::make();
  shopItems = platform::Array::make();
  shopCosts = progress::makeShopCosts();
  streak = platform::Array::make({0.0, 0.0});
  // 6. daily reward
  currentDate = pf.scheduler.date();
  cashRewards = {5, 10, 25, 50, 100};
  // 7. myFormat carries the green of "Reverse".
  myFormatColor = 0x00FF00;
  // 8. the outermost clip stays at this frame; the splash gives way to the machine
  root->stop();
  if (auto* splash = root->child("opening")) splash->visible = false;
  // 9.
  wildArr = {};
  wildValue = 2;
  btns.clear();
  // 10.
  cash = 50;
  defaultCash = 50;
  creditValue = 0.01;
  creditValues.clear();
  linesInPlay = 0;
  betInPlay = 0;
  // 11.
  lineWins = {};
  lineBoxes.clear();
  // (lines and reels were placed with the screens)
  // 12.
  displayWinArray.clear();
  displayWinDelay = std::make_unique<platform::Timer>(pf.scheduler, 2000);
  // 13.
  symbols.clear();
  randomSymbols.clear();
  bonusTrigger = false;
  freeSpinTrigger = false;
  totalFreeSpins = 0;
  freeSpinDelay = std::make_unique<platform::Timer>(pf.scheduler, 2000);
  trophyTrigger = false;
  bonusMultiplier = 0;
  bonusDelay = std::make_unique<platform::Timer>(pf.scheduler, 3000);
  tempLines = {};
  // 14. sounds
  createSounds();
  // 15.
  h = 300;
  w = 500;
  // 16.
  initialize();
  // 17.
  appBtns.clear();
  multipliers = {
      {10, 4, 1, 0},   {15, 6, 2, 0},    {20, 8, 3, 0},   {25, 12, 5, 0},
      {30, 15, 6, 0},  {40, 18, 8, 0},   {50, 22, 10, 0}, {60, 25, 12, 0},
      {75, 30, 15, 2}, {100, 40, 20, 3}, {10, 7, 4, 0},   {0, 0, 0, 0},
  };
  // The die roller comes with the bonus games; the beep is one of the effect sounds.

  pf.input.addExitListener("shutdown", [this] { shutdown(); });
  started_ = true;
}

void SlotGame::initialize() {
  loadGame();
  // checkDate (daily reward) arrives with the progression screens.
  for (auto* e : {&menu, &achievements, &options, &help, &statistics, &shop, &moreApps, &paytable,
                  &chooseTillCollect, &gameBoard, &letItRide, &spinWheel}) {
    if (*e) (*e)->visible = false;
  }
  screens::writeMenuCaptions(*this);
  for (auto& l : lines) l->visible = false;
  betBox->ignoresPresses = true;
  linesBox->ignoresPresses = true;
  spinBox->ignoresPresses = true;
  addMainListeners();
  pf.input.addDeactivateListener("deactivate", [this] { deactivate(); });
  featureNotifier->ignoresPresses = true;
  featureNotifier->childrenIgnorePresses = true;
  for (auto& r : reels) r->shuffleSymbols();
}

void SlotGame::addMainListeners() {
  spinBtn->addPressListener("spinReels", [this](const platform::PressEvent&) { spinReels(); });
  menuBtn->addPressListener("gotoMenu", [this](const platform::PressEvent&) { gotoMenu(); });
  betBtn->addPressListener("addBet", [this](const platform::PressEvent&) { addBet(); });
  linesBtn->addPressListener("addLine", [this](const platform::PressEvent&) { addLine(); });
  creditBtn->addPressListener("toggleCredits",
                              [this](const platform::PressEvent&) { toggleCredits(); });
  paysBtn->addPressListener("goto", [this](const platform::PressEvent&) { goTo("paytable"); });
  pf.input.addSwipeListener("onSwipe", [this](const platform::SwipeEvent& e) { onSwipe(e); });
  pf.input.removeSwipeListener("onSwipeToStop");
}

void SlotGame::removeMainListeners() {
  spinBtn->removePressListener("spinReels");
  menuBtn->removePressListener("gotoMenu");
  betBtn->removePressListener("addBet");
  linesBtn->removePressListener("addLine");
  creditBtn->removePressListener("toggleCredits");
  paysBtn->removePressListener("goto");
  pf.input.removeSwipeListener("onSwipe");
  pf.input.addSwipeListener("onSwipeToStop",
                            [this](const platform::SwipeEvent& e) { onSwipeToStop(e); });
}

void SlotGame::shutdown() {
  if (!started_ || shutDown_) return;
  shutDown_ = true;
  saveGame();
  so->flush();
}

}  // namespace zestrel::engine
