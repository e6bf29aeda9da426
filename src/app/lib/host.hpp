#pragma once
// A game host: a platform backend with the game running on it. The script runner drives a host by
// presses, swipes and the virtual clock, whichever backend it is.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/lib/config.hpp"
#include "game/slot_game.hpp"
#include "platform/headless/headless_platform.hpp"
#include "platform/mix/file_mix.hpp"

namespace zestrel::app {

inline constexpr const char* kStoreName = "com.orvalin.zestrel";

class Host {
 public:
  /// Hosts that own their platform must reset game_ in their own destructor: the game must go
  /// before the platform it runs on.
  virtual ~Host() = default;
  virtual platform::Platform& platform() = 0;
  game::SlotGame& game() { return *game_; }
  /// Moves the virtual clock.
  virtual void advance(platform::TimeMs ms) = 0;
  /// Moves it by ms a second at a time, and no further once stop() says so (the program is asked
  /// to end). Returns whether all of ms went by.
  bool advanceUnless(platform::TimeMs ms, const std::function<bool()>& stop);
  /// Writes a PNG of the screen; false with a reason when this host cannot.
  virtual bool screenshot(const std::string& path, std::string& error) = 0;
  /// Sounds played and stopped since the last call.
  virtual std::vector<platform::SoundRecord> takeSounds() = 0;
  /// From now on the mix of what the game plays goes into a WAV file, rendered on the game clock
  /// (`--audio-out`). false with a reason when this host cannot or the file does not open.
  bool recordMix(const std::string& path, std::string& error);
  /// The mix rendered up to now and its file closed (at the end of a script). false with a
  /// reason on a write error; true when no mix is recorded.
  bool finishMix(std::string& error);
  /// Where presses, taps, swipes, shakes and keys go, as a player's would.
  virtual platform::InputRouter& router() = 0;

  /// Starts the game and runs the clock until its start-up routine has run.
  void startGame();
  /// Creates the game and leaves the clock alone (its opening sequence has yet to play).
  void launchGame() { game_ = std::make_unique<game::SlotGame>(platform()); }
  /// Closes the game as the platform would (the exit listeners write the store) and starts it
  /// again from the store.
  void restart();
  /// Closes the game as the platform would (store written), leaving it closed until startGame.
  void close();
  /// Ends the game as a phone ends a backgrounded app: no exit listeners, nothing more written.
  void kill() { game_.reset(); }
  /// The saved record as it is on storage, looked at without any effect on it (Storage::inspect).
  std::string storedRecord();
  /// Whether the game has asked the platform to end the app (the menu's EXIT) since the last
  /// call. If so the game is closed as the platform closes an app (its exit listeners run) and is
  /// gone until the next restart, which starts it again from the store.
  bool takeExit();
  bool running() const { return game_ != nullptr; }

 protected:
  /// The platform's record of an exit request, and forgetting it once handled (a host whose
  /// platform never ends the app keeps these).
  virtual bool exitAsked() { return false; }
  virtual void clearExit() {}
  /// The platform's sound system when it is the clocked one a mix can follow; nullptr otherwise.
  virtual platform::RecordingSound* clockedSound() { return nullptr; }

  // The mix outlives the platform of a derived host, which stops the game's sounds as it goes.
  std::unique_ptr<platform::mix::FileMix> mix_;
  std::unique_ptr<game::SlotGame> game_;
};

class HeadlessHost : public Host {
 public:
  /// With a data folder the settings are its settings file; without one they stay in memory.
  explicit HeadlessHost(const platform::headless::HeadlessOptions& opts);
  ~HeadlessHost() override { game_.reset(); }  // the game goes before its platform
  platform::Platform& platform() override { return hp_.platform(); }
  platform::headless::HeadlessPlatform& headless() { return hp_; }
  void advance(platform::TimeMs ms) override { hp_.advance(ms); }
  bool screenshot(const std::string& path, std::string& error) override;
  std::vector<platform::SoundRecord> takeSounds() override { return hp_.sound().takeLog(); }
  platform::InputRouter& router() override { return hp_.router(); }

 protected:
  bool exitAsked() override { return hp_.app().exitRequested; }
  void clearExit() override { hp_.app().exitRequested = false; }
  platform::RecordingSound* clockedSound() override { return &hp_.sound(); }

 private:
  platform::headless::HeadlessPlatform hp_;
  std::unique_ptr<ConfigFile> config_;
};

}  // namespace zestrel::app
