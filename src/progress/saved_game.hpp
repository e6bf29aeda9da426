#pragma once
// The saved game: the store "com.orvalin.zestrel", loaded once at start-up and saved at the
// machine's fixed moments. saveGame writes the game's keys into the store in memory; flush writes
// the store to storage (at the first start, at the end of every bonus, out of the foreground, at
// shutdown). The arrays of the record are shared with the game (see state/save_codec.hpp): their
// latest values go with every flush.
#include <array>
#include <memory>

#include "platform/scheduler.hpp"
#include "platform/store.hpp"
#include "state/game_state.hpp"
#include "state/save_codec.hpp"

namespace zestrel::progress {

inline constexpr const char* kStoreName = "com.orvalin.zestrel";

class SavedGame {
 public:
  SavedGame(platform::Storage& storage, platform::Scheduler& scheduler, state::GameState& state);
  ~SavedGame();
  SavedGame(const SavedGame&) = delete;
  SavedGame& operator=(const SavedGame&) = delete;

  /// Opens the store under its name (reads the record from storage).
  void open();
  /// Reads every saved key with its default. A record without a saved date (or with anything
  /// else there) is a first start: the date of start-up is written and the store flushed at once.
  /// Returns whether it was one. Every value the game cannot use is told, one line each through
  /// the storage's report (the key, what was found, what is used instead); the record is then
  /// kept aside before it is first replaced, and the values used instead are written in place
  /// of the damaged ones.
  bool loadGame();
  void saveGame();
  /// The daily reward's own keys, written when the reward changes them (not by saveGame).
  void writeSavedDate();
  void writeConsecutive();
  /// A reset: the cash goes back to the start cash and every trophy of both kinds to not
  /// achieved; then the game is saved. Statistics, best wins, shop purchases and their effects,
  /// the unlocked credit values, the credit value, the audio switch and the daily-reward run all
  /// stay as they are.
  void resetGame();
  /// Writes the store to storage. Returns whether it was written.
  bool flush();
  /// Flushes now, or kMinFlushGapMs after the last flush when that was sooner (one write waits at
  /// most): the end of every spin reaches storage within a second without a write per spin.
  void flushSoon();
  static constexpr platform::TimeMs kMinFlushGapMs = 1000;

  platform::Store& store() { return *so_; }
  /// The keys whose saved values were damaged at loading (taken as defaults or brought into range).
  const std::vector<std::string>& damaged() const { return damaged_; }

 private:
  platform::Storage& storage_;
  platform::Scheduler& scheduler_;
  state::GameState& state_;
  platform::TimeMs lastFlush_ = -kMinFlushGapMs;
  platform::EventId pendingFlush_ = 0;
  std::unique_ptr<platform::Store> so_;
  /// Where each saved key's value lives in the store's record, taken once (see Store::place).
  platform::Value& placeOf(std::size_t i);
  /// Forgets the places and what was put in them when the store was written by key since.
  void checkPlaces();
  /// The lines of loadGame about values it could not use.
  void reportLoad();
  std::array<platform::Value*, state::kSavedKeyCount> places_{};
  std::uint64_t placesAt_ = 0;  ///< the store's writes() when the places were taken
  state::EncodeMemo memo_;
  state::PlaceOf placeOf_ = [this](std::size_t i) -> platform::Value& { return placeOf(i); };
  state::SharedArrays shared_;
  std::vector<std::string> damaged_;
};

}  // namespace zestrel::progress
