#include "platform/web/local_storage.hpp"

#include "platform/web/browser.hpp"

namespace zestrel::platform::web {

namespace {

std::string joined(const std::vector<std::string>& items, const char* sep) {
  std::string s;
  for (const auto& i : items) s += (s.empty() ? "" : sep) + i;
  return s;
}

}  // namespace

std::string LocalStorage::copyAside(const std::string& key, const std::string& text) {
  for (int n = 1; n < 100000; ++n) {
    const std::string aside = key + ".damaged-" + std::to_string(n);
    if (browser::storageGet(aside)) continue;
    return browser::storageSet(aside, text) ? aside : std::string{};
  }
  return {};
}

Record LocalStorage::load(const std::string& name) {
  const std::string key = keyFor(name);
  setDropped(name, {});
  std::optional<std::string> text = browser::storageGet(key);
  if (!text) return {};
  std::vector<DroppedValue> dropped;
  std::optional<Record> r;
  if (text->size() <= kMaxRecordBytes) r = recordFromJson(*text, &dropped);  // else damaged
  if (r) {
    if (!dropped.empty()) {
      std::vector<std::string> paths;
      for (const DroppedValue& d : dropped) paths.push_back(d.path());
      keep_[name].otherwise = "values of kinds never saved: " + joined(paths, ", ");
      setDropped(name, std::move(dropped));
    }
    return std::move(*r);
  }
  const std::string aside = copyAside(key, *text);
  if (!aside.empty()) {
    browser::storageRemove(key);
    report_(key + " cannot be read as a record; kept as " + aside + ", starting afresh");
  } else {
    // Not even a copy fits: the next save makes it first, or writes nothing.
    keep_[name].otherwise = "it cannot be read as a record";
  }
  return {};
}

Record LocalStorage::inspect(const std::string& name) {
  std::optional<std::string> text = browser::storageGet(keyFor(name));
  if (!text || text->size() > kMaxRecordBytes) return {};
  std::optional<Record> r = recordFromJson(*text);
  return r ? std::move(*r) : Record{};
}

bool LocalStorage::keepAside(const std::string& name) {
  if (!browser::storageGet(keyFor(name))) return false;
  Keep& k = keep_[name];
  if (k.otherwise.empty()) k.otherwise = "values the game cannot use";
  auto t = told_.find(name);
  if (t != told_.end()) {
    k.told.insert(k.told.end(), t->second.begin(), t->second.end());
    told_.erase(t);
  }
  return true;
}

void LocalStorage::report(const std::string& name, const std::string& line) {
  // What the game tells of a record it reads, said with the copy kept of it: the game asks for
  // the copy after it has told what it found (a record with dropped values is kept already), and
  // a line waits until the record is first replaced, and no longer.
  if (auto k = keep_.find(name); k != keep_.end())
    k->second.told.push_back(line);
  else
    told_[name].push_back(line);
}

bool LocalStorage::write(const std::string& name, const std::string& text) {
  const std::string key = keyFor(name);
  if (auto k = keep_.find(name); k != keep_.end()) {
    const std::string why =
        k->second.told.empty() ? k->second.otherwise : joined(k->second.told, "; ");
    if (std::optional<std::string> old = browser::storageGet(key)) {
      const std::string aside = copyAside(key, *old);
      if (aside.empty()) return false;
      report_("kept " + key + " as " + aside + " before replacing it: " + why);
    } else {
      report_(key + ": " + why);
    }
    keep_.erase(k);
  }
  if (auto t = told_.find(name); t != told_.end()) {
    report_(key + ": " + joined(t->second, "; "));
    told_.erase(t);
  }
  return browser::storageSet(key, text);
}

bool LocalStorage::save(const std::string& name, const Record& r) {
  // Compact, and never more than a load reads back.
  const std::string text = recordToJson(r);
  if (text.size() > kMaxRecordBytes) return false;
  if (write(name, text)) {
    pending_.erase(name);
    if (failing_ && pending_.empty()) {
      failing_ = false;
      report_("saving in the browser's storage works again");
    }
    return true;
  }
  pending_[name] = text;
  if (!failing_) {
    failing_ = true;
    report_("the browser refused to save " + keyFor(name) +
            " (its storage is full or turned off); the game plays on and tries again");
    if (trouble_) trouble_();
  }
  return false;
}

bool LocalStorage::retry() {
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (write(it->first, it->second))
      it = pending_.erase(it);
    else
      ++it;
  }
  if (failing_ && pending_.empty()) {
    failing_ = false;
    report_("saving in the browser's storage works again");
  }
  return pending_.empty();
}

}  // namespace zestrel::platform::web
