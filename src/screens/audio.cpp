// Music and sound effects: two looping tracks with resume positions, one play operation per
// effect, all silenced by the audio switch; and pausing while the app is out of the foreground.
#include "engine/slot_game.hpp"

namespace zestrel::engine {

void SlotGame::createSounds() {
  // Sounds are played by their library names (below); a track starts from its resume position.
  resumePosition01 = 0;
  resumePosition02 = 0;
}

namespace {
void playEffect(SlotGame& g, const char* name) {
  if (g.music) g.pf.sound.play(name);
}
/// One of several sounds, drawn only when sound is on (the draw only changes what is heard).
void playOneOf(SlotGame& g, std::initializer_list<const char*> names) {
  if (!g.music) return;
  const auto n = names.size();
  auto i = static_cast<std::size_t>(g.cosmetic() * static_cast<double>(n));
  if (i >= n) i = n - 1;
  g.pf.sound.play(*(names.begin() + i));
}
}  // namespace

namespace {
/// One music track's state, by reference into the controller's fields.
struct Track {
  const char* name;
  bool& active;
  platform::PlaybackPtr& channel;
  double& resumePosition;
};

void playTrack(SlotGame& g, Track t, bool resume, std::function<void()> onEnd) {
  t.active = true;
  if (!g.music) return;
  if (!resume) t.resumePosition = 0;
  t.channel = g.pf.sound.play(t.name, t.resumePosition);
  t.channel->setOnEnd(std::move(onEnd));
}

void stopTrack(SlotGame& g, Track t) {
  t.active = false;
  if (!g.music || !t.channel) return;
  t.resumePosition = t.channel->position();
  t.channel->setOnEnd({});
  t.channel->stop();
}
}  // namespace

void SlotGame::playMusic01(bool resume) {
  playTrack(*this, {"Music01", music01Active, music01Channel, resumePosition01}, resume,
            [this] { onMusic01End(); });
}

void SlotGame::stopMusic01() {
  stopTrack(*this, {"Music01", music01Active, music01Channel, resumePosition01});
}

void SlotGame::onMusic01End() {
  stopMusic01();
  playMusic01(false);
}

void SlotGame::playMusic02(bool resume) {
  playTrack(*this, {"Music02", music02Active, music02Channel, resumePosition02}, resume,
            [this] { onMusic02End(); });
}

void SlotGame::stopMusic02() {
  stopTrack(*this, {"Music02", music02Active, music02Channel, resumePosition02});
}

void SlotGame::onMusic02End() {
  stopMusic02();
  playMusic02(false);
}

void SlotGame::playReelStop() {
  playEffect(*this, "ReelStop");
}
void SlotGame::playAchievement() {
  playEffect(*this, "Achievement");
  achievementNotifier->gotoAndPlay(2);
}
void SlotGame::playApplause() {
  playEffect(*this, "Applause");
}
void SlotGame::playAww() {
  playEffect(*this, "Aww");
}
void SlotGame::playCoinIn() {
  playEffect(*this, "Coin");
}
void SlotGame::playCoinDrop() {
  playOneOf(*this, {"CoinDrop", "CoinDrop2"});
}
void SlotGame::playWin() {
  playOneOf(*this, {"CoinDrop", "CoinDrop2"});
}
void SlotGame::playDramaticBonus() {
  playEffect(*this, "DramaticBonus");
}
void SlotGame::playThump() {
  playEffect(*this, "Thump");
}
void SlotGame::playZing() {
  playEffect(*this, "Zing");
}
void SlotGame::playRespin() {
  playEffect(*this, "Respin");
}
void SlotGame::playDiceRoll() {
  playEffect(*this, "DiceRolling");
}
void SlotGame::playBtn() {
  playEffect(*this, "Btn");
}
void SlotGame::playEraser() {
  playEffect(*this, "Eraser");
}
void SlotGame::playRegister() {
  playEffect(*this, "Register");
}
void SlotGame::playPoof() {
  playEffect(*this, "Poof");
}
void SlotGame::playLine() {
  playOneOf(*this, {"AddLine01", "AddLine02", "AddLine03", "AddLine04"});
}
void SlotGame::playWheelSnds() {
  playEffect(*this, "Beep");
}

namespace {
/// The bonus screen that is showing, tested wheel spin, let-it-ride, game board,
/// choose-till-collect.
bool bonusScreenVisible(const SlotGame& g) {
  for (const auto* e : {&g.spinWheel, &g.letItRide, &g.gameBoard, &g.chooseTillCollect})
    if (*e && (*e)->visible) return true;
  return false;
}
}  // namespace

void SlotGame::deactivate() {
  // The reels turn, or the spin has ended its reels but not yet its music (the 500 ms before the
  // end timer): either way the spin music is the one playing.
  if (reelsTurning() || music01Active) {
    stopMusic01();
    music01Active = true;  // still the spin's music: activate resumes it while the spin lasts
  } else if (bonusScreenVisible(*this)) {
    stopMusic02();
  }
  pf.input.removeDeactivateListener("deactivate");
  pf.input.addActivateListener("activate", [this] { activate(); });
  musicState = music;
  appInactive = true;
  saveGame();
  // Phones may end a backgrounded app without a shutdown: the save goes to storage now.
  so->flush();
  music = false;
}

void SlotGame::activate() {
  music = musicState;
  appInactive = false;
  if (reelsTurning() || music01Active) {
    playMusic01(true);
  } else if (bonusScreenVisible(*this)) {
    playMusic02(true);
  }
  pf.input.removeActivateListener("activate");
  pf.input.addDeactivateListener("deactivate", [this] { deactivate(); });
}

}  // namespace zestrel::engine
