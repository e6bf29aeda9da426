#include "fx/sounds.hpp"

namespace zestrel::fx {

Sounds::~Sounds() {
  // A looping track has no end of its own: the game that played it stops it as it goes.
  for (auto* channel : {&music01Channel_, &music02Channel_, &previewChannel_})
    if (*channel && (*channel)->playing()) (*channel)->stop();
}

void Sounds::createSounds() {
  audio_.resumePosition01 = 0;
  audio_.resumePosition02 = 0;
}

void Sounds::playTrack(Track t, bool resume) {
  t.active = true;
  if (!audio_.music) return;
  if (!resume) t.resumePosition = 0;
  if (t.channel && t.channel->playing()) {
    // Already playing (the audio switch came on while the app was away, and a spin played it):
    // one playback of a track at a time, and none left behind that could call back.
    t.channel->stop();
  }
  // The sound system loops the track, its end joined to its start without a gap (a restart from
  // the end signal would leave the time the signal takes silent at every join).
  t.channel = sound_.play(t.name, t.resumePosition, platform::Repeat::Loop);
}

void Sounds::stopTrack(Track t) {
  t.active = false;
  if (!audio_.music || !t.channel) return;
  t.resumePosition = t.channel->position();
  t.channel->stop();
}

void Sounds::playMusic01(bool resume) {
  playTrack(track01(), resume);
}
void Sounds::stopMusic01() {
  stopTrack(track01());
}
void Sounds::playMusic02(bool resume) {
  playTrack(track02(), resume);
}
void Sounds::stopMusic02() {
  stopTrack(track02());
}

void Sounds::effect(const char* name) {
  if (audio_.music) sound_.play(name);
}

void Sounds::oneOf(std::initializer_list<const char*> names) {
  if (!audio_.music) return;
  const auto n = names.size();
  // With four names, a draw of 0.6 gives 2.4 and so the third name. The clamp covers a draw that
  // reaches the end of the range.
  auto i = static_cast<std::size_t>(variants_.next() * static_cast<double>(n));
  if (i >= n) i = n - 1;
  sound_.play(*(names.begin() + i));
}

void Sounds::playReelStop() {
  effect("ReelStop");
}
void Sounds::playAchievement() {
  effect("Achievement");
}
void Sounds::playApplause() {
  effect("Applause");
}
void Sounds::playAww() {
  effect("Aww");
}
void Sounds::playCoinIn() {
  effect("Coin");
}
void Sounds::playCoinDrop() {
  oneOf({"CoinDrop", "CoinDrop2"});
}
void Sounds::playWin() {
  oneOf({"CoinDrop", "CoinDrop2"});
}
void Sounds::playDramaticBonus() {
  effect("DramaticBonus");
}
void Sounds::playThump() {
  effect("Thump");
}
void Sounds::playZing() {
  effect("Zing");
}
void Sounds::playRespin() {
  effect("Respin");
}
void Sounds::playDiceRoll() {
  effect("DiceRolling");
}
void Sounds::playBtn() {
  effect("Btn");
}
void Sounds::playEraser() {
  effect("Eraser");
}
void Sounds::playRegister() {
  effect("Register");
}
void Sounds::playPoof() {
  effect("Poof");
}
void Sounds::playLine() {
  oneOf({"AddLine01", "AddLine02", "AddLine03", "AddLine04"});
}
void Sounds::playWheelSnds() {
  effect("Beep");
}

platform::PlaybackPtr Sounds::playBigWinCount(double ms) {
  if (!audio_.music) return nullptr;
  const double length = sound_.lengthMs("BigWinCount");
  // Skips the beginning so that the end of the sound meets the end of the count: for a sound of
  // 5000 ms and a count of 2000 ms it starts at 3000. A longer count starts it at 0.
  return sound_.play("BigWinCount", ms < length ? length - ms : 0);
}
void Sounds::playBigWin() {
  effect("BigWin");
}

void Sounds::applyVolumes(const state::Preferences& prefs) {
  const double top = state::Preferences::kMaxVolume;
  sound_.setVolume(platform::SoundBus::Music, prefs.musicVolume / top);
  sound_.setVolume(platform::SoundBus::Effects, prefs.effectsVolume / top);
}

void Sounds::startMusicPreview() {
  if (!audio_.music || (previewChannel_ && previewChannel_->playing())) return;
  // Nothing else plays music while the options window is open; a spin's own music keeps its part.
  if (audio_.music01Active || audio_.music02Active) return;
  // Reads the resume point without writing it, and sets no end handler, so the preview plays
  // through once.
  previewChannel_ = sound_.play("Music01", audio_.resumePosition01);
}

void Sounds::stopMusicPreview() {
  if (!previewChannel_) return;
  previewChannel_->stop();
  previewChannel_.reset();
}

void Sounds::previewEffects() {
  effect("Coin");
}

}  // namespace zestrel::fx
