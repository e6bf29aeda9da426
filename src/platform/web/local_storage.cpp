/*
 * Converts records to and from JSON text in browser items, with one size limit shared by reading
 * and writing.
 */
#include "platform/web/local_storage.hpp"

#include "platform/web/browser.hpp"

namespace zestrel::platform::web {

Record LocalStorage::load(const std::string& name) {
  const std::string key = keyFor(name);
  // Clears an earlier load's list, since only a successful parse below sets it again.
  setDropped(name, {});
  std::optional<std::string> text = browser::storageGet(key);
  if (!text) return {};
  std::vector<DroppedValue> dropped;
  std::optional<Record> r;
  if (text->size() <= kMaxRecordBytes) r = recordFromJson(*text, &dropped);  // else damaged
  if (r) {
    setDropped(name, std::move(dropped));
    return std::move(*r);
  }
  // Takes the first free number: if damaged-1 exists, the copy goes to damaged-2.
  for (int n = 1; n < 100000; ++n) {
    const std::string aside = key + ".damaged-" + std::to_string(n);
    if (browser::storageGet(aside)) continue;
    // The original is removed only once its copy is stored.
    if (browser::storageSet(aside, *text)) browser::storageRemove(key);
    break;
  }
  return {};
}

// Unlike load, moves nothing aside and leaves the dropped list alone; a missing, oversized or
// unreadable item gives an empty record.
Record LocalStorage::inspect(const std::string& name) {
  std::optional<std::string> text = browser::storageGet(keyFor(name));
  if (!text || text->size() > kMaxRecordBytes) return {};
  std::optional<Record> r = recordFromJson(*text);
  return r ? std::move(*r) : Record{};
}

bool LocalStorage::save(const std::string& name, const Record& r) {
  // Compact, and never more than a load reads back.
  const std::string text = recordToJson(r);
  if (text.size() > kMaxRecordBytes) return false;
  return browser::storageSet(keyFor(name), text);
}

}  // namespace zestrel::platform::web
