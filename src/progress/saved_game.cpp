#include "progress/saved_game.hpp"

#include "state/play_codec.hpp"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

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
  inPlayAt_ = ~std::uint64_t{0};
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
  std::vector<std::string> historyDamaged;
  if (auto v = history_->read(state::kHistoryKey)) {
    if (!state::decodeHistory(*v, st.history)) {
      st.history.clear();
      historyDamaged.push_back(state::kHistoryKey);
    }
  }
  historyPut_ = st.history.lastSeq();
  // The multiplier the last game left in force (a game under way has its own).
  if (model_.inPlay().idle()) {
    if (const auto v = history_->read(state::kInForceKey)) {
      const double* m = std::get_if<double>(&*v);
      if (m != nullptr && *m >= 0 && *m <= 1000 && *m == static_cast<int>(*m)) {
        st.spin.bonusMultiplier = static_cast<int>(*m);
      } else {
        historyDamaged.push_back(state::kInForceKey);
      }
    }
  }
  inForcePut_ = st.spin.bonusMultiplier;
  const auto date = state::savedDate(so_->record());
  st.daily.savedDate = date ? *date : st.daily.currentDate;
  // The game's keys stay in the record whatever else it holds (see Store::claim).
  for (const char* key : state::kSavedKeys) so_->claim(key);
  so_->claim(state::savedDateEntry(st.daily).first);
  so_->claim(state::consecutiveEntry(st.daily).first);

  // Every value the game cannot use is told, and a record holding one is kept as it was before
  // anything replaces it (the storage does so by itself for values it dropped); the values the
  // game uses instead take their place in the record at once, so the next flush repairs it and
  // the same damage is not found (nor kept aside) again at every start.
  const auto inUse = [&st](const std::string& key) {
    return state::valuesInUse(st, {key}).front().second;
  };
  tell(*so_, damaged_, inUse);
  if (!damaged_.empty()) so_->keepAside();
  const auto historyInUse = [&st](const std::string& key) -> platform::Value {
    if (key == state::kHistoryKey) return state::encodeHistory(st.history);
    if (key == state::kInForceKey) return static_cast<double>(st.spin.bonusMultiplier);
    return platform::Null{};
  };
  if (!tell(*history_, historyDamaged, historyInUse).empty()) historyDirty_ = true;
  if (!historyDamaged.empty()) history_->keepAside();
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

std::vector<std::string> SavedGame::tell(
    platform::Store& store, const std::vector<std::string>& damaged,
    const std::function<platform::Value(const std::string&)>& inUse) {
  // One line per key: what was found (as the store dropped it, or as the game could not use it)
  // and what the game uses instead, which then takes its place in the record. Any key the store
  // drops or the game finds damaged is told, whatever it is.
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
  for (const platform::DroppedValue& d : store.dropped()) {
    if (Finding* f = of(d.key)) {
      ++f->more;
      continue;
    }
    findings.push_back({d.key, d.found + (d.at.empty() ? "" : " at " + d.at)});
  }
  for (const std::string& key : damaged) {
    if (of(key) != nullptr) continue;
    const auto it = store.record().find(key);
    findings.push_back({key, it != store.record().end() ? shown(it->second) : "nothing"});
  }
  constexpr std::size_t kMaxLines = 20;
  std::vector<std::string> keys;
  for (std::size_t i = 0; i < findings.size(); ++i) {
    const Finding& f = findings[i];
    platform::Value v = inUse(f.key);
    const bool missing = std::holds_alternative<platform::Null>(v);
    if (i < kMaxLines)
      store.report(f.key + ": found " + f.found +
                   (f.more > 0 ? " (and " + std::to_string(f.more) + " more in it)" : "") +
                   (missing ? ", taken as missing" : ", using " + shown(v)));
    store.write(f.key, std::move(v));  // null: the key goes
    keys.push_back(f.key);
  }
  if (findings.size() > kMaxLines)
    store.report("and " + std::to_string(findings.size() - kMaxLines) +
                 " more keys whose values cannot be used");
  return keys;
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
    inPlayHeld_ = false;
    inPlayAt_ = so_->writes();
    return;
  }
  state::encodeInPlayInto(so_->place(state::kInPlayKey), model_.state(), p);
  inPlayHeld_ = true;
  inPlayAt_ = so_->writes();
}

bool SavedGame::inPlayHeld() {
  if (inPlayAt_ != so_->writes()) {
    inPlayHeld_ = so_->holds(state::kInPlayKey);
    inPlayAt_ = so_->writes();
  }
  return inPlayHeld_;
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
  if (model_.idle() && !model_.inPlay().pending && inPlayHeld()) {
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
