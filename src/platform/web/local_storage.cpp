#include "platform/web/local_storage.hpp"

#include "platform/web/browser.hpp"

namespace zestrel::platform::web {

namespace {

std::string listed(const std::vector<std::string>& items) {
  std::string s;
  for (const auto& i : items) s += (s.empty() ? "" : ", ") + i;
  return s;
}

/// Reasons joined into one.
void addReason(std::string& to, const std::string& why) {
  if (why.empty()) return;
  to += (to.empty() ? "" : "; ") + why;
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
  // A request to keep the item aside stands until a save has made the copy (reading the store
  // again, as the runner's `store` does, changes nothing).
  const std::string key = keyFor(name);
  std::optional<std::string> text = browser::storageGet(key);
  if (!text) return {};
  std::vector<std::string> dropped;
  if (std::optional<Record> r = recordFromJson(*text, &dropped)) {
    if (!dropped.empty() && keep_.count(name) == 0)
      keep_[name] = "values of kinds never saved are taken as missing: " + listed(dropped);
    return std::move(*r);
  }
  const std::string aside = copyAside(key, *text);
  if (!aside.empty()) {
    browser::storageRemove(key);
    report_(key + " cannot be read as a record; kept as " + aside + ", starting afresh");
  } else {
    // Not even a copy fits: the next save makes it first, or writes nothing.
    keep_[name] = "it cannot be read as a record";
  }
  return {};
}

bool LocalStorage::keepAside(const std::string& name) {
  if (!browser::storageGet(keyFor(name))) return false;
  std::string& why = keep_[name];
  const std::string found = explain_ ? explain_() : std::string{};
  const std::string reason =
      found.empty() ? "values the game cannot use" : "values the game cannot use: " + found;
  if (why.find(reason) == std::string::npos) addReason(why, reason);
  return true;
}

bool LocalStorage::write(const std::string& name, const std::string& text) {
  const std::string key = keyFor(name);
  if (auto k = keep_.find(name); k != keep_.end()) {
    if (std::optional<std::string> old = browser::storageGet(key)) {
      const std::string aside = copyAside(key, *old);
      if (aside.empty()) return false;
      report_("kept " + key + " as " + aside + " before replacing it (" + k->second + ")");
    }
    keep_.erase(k);
  }
  return browser::storageSet(key, text);
}

bool LocalStorage::save(const std::string& name, const Record& r) {
  const std::string text = recordToJson(r, true);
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
