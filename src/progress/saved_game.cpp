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
  const auto date = state::savedDate(so_->record());
  state_.daily.savedDate = date ? *date : state_.daily.currentDate;
  // The game's keys stay in the record whatever else it holds (see Store::claim).
  for (const char* key : state::kSavedKeys) so_->claim(key);
  so_->claim(state::savedDateEntry(state_.daily).first);
  so_->claim(state::consecutiveEntry(state_.daily).first);
  reportLoad();
  // A record holding values the game could not use is kept as it was before anything replaces
  // it, and the values the game uses instead take their place in the record at once: the next
  // flush repairs it, so the same damage is not found (and kept aside) again at every start.
  if (!damaged_.empty()) {
    so_->keepAside();
    for (auto& [key, value] : state::valuesInUse(state_, damaged_)) so_->write(key, std::move(value));
  }
  if (date) return false;
  writeSavedDate();
  flush();
  return true;
}

namespace {

/// A value in the record's form for a message, shortened.
std::string shown(const platform::Value& v) {
  constexpr std::size_t kMax = 60;
  const std::string entry = platform::recordToJson(platform::Record{{"", v}});
  std::string text = entry.substr(4, entry.size() - 5);  // {"":VALUE}
  if (text.size() > kMax) text = text.substr(0, kMax) + "...";
  return text;
}

}  // namespace

void SavedGame::reportLoad() {
  // One line per key: what was found (as the store dropped it, or as the game could not use it)
  // and what the game uses instead. Any key the store drops or the codec finds damaged is told,
  // whatever it is.
  struct Finding {
    std::string key, found;
    int more = 0;  // more values dropped under the same key
  };
  std::vector<Finding> findings;
  auto of = [&](const std::string& key) -> Finding* {
    for (Finding& f : findings)
      if (f.key == key) return &f;
    return nullptr;
  };
  for (const platform::DroppedValue& d : so_->dropped()) {
    if (Finding* f = of(d.key)) {
      ++f->more;
      continue;
    }
    findings.push_back({d.key, d.found + (d.at.empty() ? "" : " at " + d.at)});
  }
  for (const std::string& key : damaged_) {
    if (of(key) != nullptr) continue;
    const auto it = so_->record().find(key);
    findings.push_back({key, it != so_->record().end() ? shown(it->second) : "nothing"});
  }
  constexpr std::size_t kMaxLines = 20;
  std::vector<std::string> keys;
  for (std::size_t i = 0; i < findings.size() && i < kMaxLines; ++i) keys.push_back(findings[i].key);
  const state::Entries used = state::valuesInUse(state_, keys);
  for (std::size_t i = 0; i < used.size(); ++i) {
    const Finding& f = findings[i];
    const platform::Value& v = used[i].second;
    const bool missing = std::holds_alternative<platform::Null>(v);
    so_->report(f.key + ": found " + f.found +
                (f.more > 0 ? " (and " + std::to_string(f.more) + " more in it)" : "") +
                (missing ? ", taken as missing" : ", using " + shown(v)));
  }
  if (findings.size() > kMaxLines)
    so_->report("and " + std::to_string(findings.size() - kMaxLines) +
                " more keys whose values cannot be used");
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
