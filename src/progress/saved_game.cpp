#include "progress/saved_game.hpp"

#include "state/play_codec.hpp"

#include <algorithm>

namespace zestrel::progress {

SavedGame::SavedGame(platform::Storage& storage, platform::Scheduler& scheduler,
                     state::PlayModel& model)
    : storage_(storage), scheduler_(scheduler), model_(model) {}

SavedGame::~SavedGame() {
  if (pendingFlush_ != 0) scheduler_.cancel(pendingFlush_);
}

void SavedGame::open() {
  so_ = std::make_unique<platform::Store>(storage_, kStoreName);
  history_ = std::make_unique<platform::Store>(storage_, state::kHistoryStore);
  places_.fill(nullptr);
  memo_.reset();
  placesAt_ = so_->writes();
}

bool SavedGame::loadGame() {
  auto& st = model_.setUp();
  auto decoded = state::decode(so_->record(), st);
  shared_ = decoded.shared;
  damaged_ = std::move(decoded.damaged);
  if (auto v = so_->read(state::kInPlayKey)) {
    // A game that was under way when the app ended: it goes on from here. One the game cannot
    // read leaves the machine idle.
    if (!state::decodeInPlay(*v, st, model_.setUpPlay())) damaged_.push_back(state::kInPlayKey);
  }
  if (auto v = history_->read(state::kHistoryKey)) {
    if (!state::decodeHistory(*v, st.history)) st.history.clear();
  }
  historyPut_ = st.history.lastSeq();
  // The multiplier the last game left in force (a game under way has its own).
  if (model_.inPlay().idle()) {
    const auto v = history_->read(state::kInForceKey);
    const double* m = v ? std::get_if<double>(&*v) : nullptr;
    if (m != nullptr && *m >= 0 && *m <= 1000 && *m == static_cast<int>(*m))
      st.spin.bonusMultiplier = static_cast<int>(*m);
  }
  inForcePut_ = st.spin.bonusMultiplier;
  // A record holding values the game could not use is kept as it was before anything replaces it.
  if (!damaged_.empty()) so_->keepAside();
  if (auto date = state::savedDate(so_->record())) {
    st.daily.savedDate = *date;
    return false;
  }
  st.daily.savedDate = st.daily.currentDate;
  writeSavedDate();
  flush();
  return true;
}

platform::Value& SavedGame::placeOf(std::size_t i) {
  if (places_[i] == nullptr) places_[i] = &so_->place(state::kSavedKeys[i]);
  return *places_[i];
}

void SavedGame::checkPlaces() {
  // A write by key may have erased a place or put another value in it.
  if (placesAt_ == so_->writes()) return;
  places_.fill(nullptr);
  memo_.reset();
  placesAt_ = so_->writes();
}

void SavedGame::putInPlay() {
  const auto& p = model_.inPlay();
  if (p.idle() && !p.pending) {
    // The idle machine's record is the one it has always been.
    so_->erasePlace(state::kInPlayKey);
    return;
  }
  state::encodeInPlayInto(so_->place(state::kInPlayKey), model_.state(), p);
}

void SavedGame::putHistory() {
  const auto& s = model_.state();
  if (s.spin.bonusMultiplier != inForcePut_) {
    inForcePut_ = s.spin.bonusMultiplier;
    history_->place(state::kInForceKey) = static_cast<double>(inForcePut_);
    historyDirty_ = true;
  }
  const auto& h = s.history;
  if (h.lastSeq() == historyPut_) return;
  historyPut_ = h.lastSeq();
  state::encodeHistoryInto(history_->place(state::kHistoryKey), h);
  historyDirty_ = true;
}

void SavedGame::saveGame() {
  dirty_ = false;
  checkPlaces();
  state::encodeInto(model_.state(), placeOf_, &memo_);
  shared_.all();
  putInPlay();
  putHistory();
}

void SavedGame::stepDone() {
  dirty_ = true;
  // The press is over: the record on storage is the idle machine's again at once (so a start
  // from it never replays what has ended). Steps in between reach storage within a second.
  if (model_.idle() && !model_.inPlay().pending && so_->read(state::kInPlayKey)) {
    flush();
    return;
  }
  // Within a second, but not at once: the steps of one moment (a press and a STOP, a roll that
  // ends a game) go to storage in one write.
  if (pendingFlush_ != 0) return;
  const platform::TimeMs now = scheduler_.now();
  pendingFlush_ = scheduler_.at(std::max(now + kStepFlushMs, lastFlush_ + kMinFlushGapMs), [this] {
    pendingFlush_ = 0;
    flush();
  });
}

void SavedGame::flushSoon() {
  if (pendingFlush_ != 0) return;  // a write is on its way and takes the latest values
  const platform::TimeMs now = scheduler_.now();
  if (now - lastFlush_ >= kMinFlushGapMs) {
    flush();
    return;
  }
  pendingFlush_ = scheduler_.at(lastFlush_ + kMinFlushGapMs, [this] {
    pendingFlush_ = 0;
    flush();
  });
}

void SavedGame::writeSavedDate() {
  auto [key, value] = state::savedDateEntry(model_.state().daily);
  so_->write(key, std::move(value));
}

void SavedGame::writeConsecutive() {
  auto [key, value] = state::consecutiveEntry(model_.state().daily);
  so_->write(key, std::move(value));
}

bool SavedGame::flush() {
  if (pendingFlush_ != 0) scheduler_.cancel(pendingFlush_);
  pendingFlush_ = 0;
  lastFlush_ = scheduler_.now();
  if (!storage_.keepsRecords()) {
    dirty_ = false;  // nothing would keep the record: none is made
    return true;
  }
  if (dirty_) saveGame();
  checkPlaces();
  state::encodeSharedInto(model_.state(), shared_, placeOf_, &memo_);
  // The last games first: a game recorded there and still under way in the saved game is
  // recorded once when it ends (its entry's number), where the other order could lose it.
  if (historyDirty_ && history_->flush()) historyDirty_ = false;
  return so_->flush();
}

}  // namespace zestrel::progress
