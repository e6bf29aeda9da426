#pragma once
// The saved game: the store "com.orvalin.zestrel", loaded once at start-up and written whole by
// every flush, and beside it the last games' own record. After every command of play the model's
// state goes into the store and reaches storage within a second (flushSoon); at once at the first
// start, at the end of every bonus, out of the foreground and at shutdown. What it writes is the
// model's state as it stands, the state of play included while something is under way (see
// state/play_codec.hpp), so a start after the app ended at any moment resumes there. The arrays
// of the record are shared with the game (see state/save_codec.hpp): their latest values go with
// every flush.
#include <array>
#include <functional>
#include <memory>

#include "machine/play.hpp"
#include "platform/scheduler.hpp"
#include "platform/store.hpp"
#include "state/game_state.hpp"
#include "state/play_model.hpp"
#include "state/save_codec.hpp"

namespace zestrel::progress {

inline constexpr const char* kStoreName = "com.orvalin.zestrel";

class SavedGame final : public machine::StepSink {
 public:
  SavedGame(platform::Storage& storage, platform::Scheduler& scheduler, state::PlayModel& model);
  ~SavedGame() override;
  SavedGame(const SavedGame&) = delete;
  SavedGame& operator=(const SavedGame&) = delete;

  /// Opens the stores under their names (reads the records from storage).
  void open();
  /// Reads every saved key with its default, the state of play and the last games. A record
  /// without a saved date (or with anything else there) is a first start: the date of start-up
  /// is written and the store flushed at once. Returns whether it was one. Every value the game
  /// cannot use is told, one line each through the storage's report (the key, what was found,
  /// what is used instead); its record is then kept aside before it is first replaced, and the
  /// values used instead are written in place of the damaged ones.
  bool loadGame();
  /// Puts the model's state into the store now.
  void saveGame();
  /// A command of play changed the model: it is saved, and reaches storage within a second.
  void stepDone() override;
  /// The daily reward's own keys, written when the reward changes them (not by saveGame).
  void writeSavedDate();
  void writeConsecutive();
  /// Writes the stores to storage (the model's latest state first). Returns whether the saved
  /// game was written.
  bool flush();
  /// Flushes now, or kMinFlushGapMs after the last flush when that was sooner (one write waits at
  /// most): every step of play reaches storage within a second without a write per step.
  void flushSoon();
  static constexpr platform::TimeMs kMinFlushGapMs = 1000;
  /// A step of play reaches storage this long after it at the soonest (and within a second).
  static constexpr platform::TimeMs kStepFlushMs = 250;

  /// The store, with the model's latest state in it.
  platform::Store& store() {
    if (dirty_) saveGame();
    return *so_;
  }
  /// The keys whose saved values were damaged at loading (taken as defaults or brought into range).
  const std::vector<std::string>& damaged() const { return damaged_; }

 private:
  void putInPlay();
  void putHistory();
  /// Whether the record holds the in-play record: as putInPlay left it, looked up only after a
  /// write by key (which may have changed it).
  bool inPlayHeld();

  platform::Storage& storage_;
  platform::Scheduler& scheduler_;
  state::PlayModel& model_;
  platform::TimeMs lastFlush_ = -kMinFlushGapMs;
  platform::EventId pendingFlush_ = 0;
  bool dirty_ = false;  ///< a command changed the model since it was last put into the store
  std::unique_ptr<platform::Store> so_;
  std::unique_ptr<platform::Store> history_;
  std::uint64_t historyPut_ = 0;  ///< the newest entry's number when the history was last put
  int inForcePut_ = 0;            ///< the multiplier in force when it was last put
  bool historyDirty_ = false;
  bool inPlayHeld_ = false;
  std::uint64_t inPlayAt_ = ~std::uint64_t{0};  ///< the store's writes() when inPlayHeld_ was known
  /// Where each saved key's value lives in the store's record, taken once (see Store::place).
  platform::Value& placeOf(std::size_t i);
  /// Forgets the places and what was put in them when the store was written by key since.
  void checkPlaces();
  /// The lines of loadGame about the values of store it could not use (those the store dropped
  /// and the damaged keys), each with what the game uses instead (inUse), which is written in
  /// its place. Returns the keys told.
  std::vector<std::string> tell(platform::Store& store, const std::vector<std::string>& damaged,
                                const std::function<platform::Value(const std::string&)>& inUse);
  std::array<platform::Value*, state::kSavedKeyCount> places_{};
  std::uint64_t placesAt_ = 0;  ///< the store's writes() when the places were taken
  state::EncodeMemo memo_;
  state::PlaceOf placeOf_ = [this](std::size_t i) -> platform::Value& { return placeOf(i); };
  state::SharedArrays shared_;
  std::vector<std::string> damaged_;
};

}  // namespace zestrel::progress
