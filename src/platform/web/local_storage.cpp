/*
 * Stores records as JSON text in the browser's storage, and tries to set an unreadable item aside
 * before handing back an empty record.
 */
#include "platform/web/local_storage.hpp"

#include "platform/web/browser.hpp"

namespace zestrel::platform::web {

Record LocalStorage::load(const std::string& name) {
  const std::string key = keyFor(name);
  std::optional<std::string> text = browser::storageGet(key);
  if (!text) return {};
  if (std::optional<Record> r = recordFromJson(*text)) return std::move(*r);
  for (int n = 1; n < 100000; ++n) {
    const std::string aside = key + ".damaged-" + std::to_string(n);
    if (browser::storageGet(aside)) continue;
    // The original is removed only after its copy is stored, so a refused copy leaves the text
    // under its old key.
    if (browser::storageSet(aside, *text)) browser::storageRemove(key);
    break;
  }
  return {};
}

bool LocalStorage::save(const std::string& name, const Record& r) {
  return browser::storageSet(keyFor(name), recordToJson(r, true));
}

}  // namespace zestrel::platform::web
