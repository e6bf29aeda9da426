#include "progress/saved_game.hpp"

namespace zestrel::progress {

SavedGame::SavedGame(platform::Storage& storage, platform::Scheduler& scheduler,
                     state::GameState& state)
    : storage_(storage), scheduler_(scheduler), state_(state) {}

SavedGame::~SavedGame() {
  if (pendingFlush_ != 0) scheduler_.cancel(pendingFlush_);
}

void SavedGame::open() {
  so_ = std::make_unique<platform::Store>(storage_, kStoreName);
  places_.fill(nullptr);
  memo_.reset();
  placesAt_ = so_->writes();
}

bool SavedGame::loadGame() {
  auto decoded = state::decode(so_->record(), state_);
  shared_ = decoded.shared;
  damaged_ = std::move(decoded.damaged);
  // A record holding values the game could not use is kept as it was before anything replaces it.
  if (!damaged_.empty()) so_->keepAside();
  if (auto date = state::savedDate(so_->record())) {
    state_.daily.savedDate = *date;
    return false;
  }
  state_.daily.savedDate = state_.daily.currentDate;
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

void SavedGame::saveGame() {
  checkPlaces();
  state::encodeInto(state_, placeOf_, &memo_);
  shared_.all();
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
  auto [key, value] = state::savedDateEntry(state_.daily);
  so_->write(key, std::move(value));
}

void SavedGame::writeConsecutive() {
  auto [key, value] = state::consecutiveEntry(state_.daily);
  so_->write(key, std::move(value));
}

void SavedGame::resetGame() {
  state_.bank.cash = state_.bank.defaultCash;
  state_.trophies = state::Trophies{};
  saveGame();
}

bool SavedGame::flush() {
  if (pendingFlush_ != 0) scheduler_.cancel(pendingFlush_);
  pendingFlush_ = 0;
  lastFlush_ = scheduler_.now();
  checkPlaces();
  state::encodeSharedInto(state_, shared_, placeOf_, &memo_);
  return so_->flush();
}

}  // namespace zestrel::progress
