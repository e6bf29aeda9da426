#pragma once
// Music and sound effects: two looping music tracks that resume where they stopped, and one play
// operation per effect. Everything is silent while the audio switch (state::Audio::music) is off.
// A choice between sound variants draws from the sound stream, and only when sound is on. The
// music and the effects each play at the player's volume (state::Preferences).
//
// A win is felt as well as heard where the device has a vibration motor: a short buzz with each
// spin's win, a long one as a big win's celebration starts, while the player's vibration switch
// (state::Preferences::vibration) is on, whether sound is on or not.
#include <initializer_list>

#include "platform/random_source.hpp"
#include "platform/services.hpp"
#include "platform/sound.hpp"
#include "state/game_state.hpp"

namespace zestrel::fx {

class Sounds {
 public:
  /// variants: the stream that chooses between a sound's variants.
  Sounds(state::Audio& audio, platform::SoundSystem& sound, platform::RandomSource& variants)
      : audio_(audio), sound_(sound), variants_(variants) {}
  ~Sounds();
  Sounds(const Sounds&) = delete;
  Sounds& operator=(const Sounds&) = delete;

  /// The tracks start from their resume positions (0 at start-up).
  void createSounds();
  /// The device's motor (null: none) and the preferences whose switch lets it buzz.
  void setHaptics(platform::Haptics* haptics, const state::Preferences& prefs) {
    haptics_ = haptics;
    prefs_ = &prefs;
  }
  static constexpr int kWinBuzzMs = 40, kBigWinBuzzMs = 400;

  /// Music01 plays while reels turn, Music02 during bonus games. resume: from the position where
  /// the track last stopped (else from its start). A track loops: from its end it runs on into
  /// its start.
  void playMusic01(bool resume = true);
  void stopMusic01();
  void playMusic02(bool resume = true);
  void stopMusic02();

  void playReelStop();
  void playAchievement();
  void playApplause();
  void playAww();
  void playCoinIn();
  void playCoinDrop();
  void playWin();
  void playDramaticBonus();
  void playThump();
  void playZing();
  void playRespin();
  void playDiceRoll();
  void playBtn();
  void playEraser();
  void playRegister();
  void playPoof();
  void playLine();
  void playWheelSnds();
  /// The big-win count's rising ticks, lasting ms (at most the sound's length) and ending on its
  /// top tick; null while sound is off. The caller stops it when the count ends early. With it
  /// the long buzz (playWin has the short one).
  platform::PlaybackPtr playBigWinCount(double ms);
  void playBigWin();

  /// The music and effects volumes, 0 to 100, onto the sound system.
  void applyVolumes(const state::Preferences& prefs);
  /// While the music volume is dragged: the spin music plays from its resume point (without
  /// moving it) at the volume being set, until the drag ends.
  void startMusicPreview();
  void stopMusicPreview();
  /// While the effects volume is dragged: a coin, at the volume being set.
  void previewEffects();

 private:
  struct Track {
    const char* name;
    bool& active;
    platform::PlaybackPtr& channel;
    double& resumePosition;
  };
  Track track01() {
    return {"Music01", audio_.music01Active, music01Channel_, audio_.resumePosition01};
  }
  Track track02() {
    return {"Music02", audio_.music02Active, music02Channel_, audio_.resumePosition02};
  }
  void playTrack(Track t, bool resume);
  void stopTrack(Track t);
  void effect(const char* name);
  void buzz(int ms);
  void oneOf(std::initializer_list<const char*> names);

  state::Audio& audio_;
  platform::SoundSystem& sound_;
  platform::RandomSource& variants_;
  platform::PlaybackPtr music01Channel_, music02Channel_, previewChannel_;
  platform::Haptics* haptics_ = nullptr;
  const state::Preferences* prefs_ = nullptr;
};

}  // namespace zestrel::fx
