#pragma once
// The saved game in the browser's local storage: one item per store name, "<prefix><name>.json",
// holding the same JSON record the desktop keeps in its file. A save replaces the item whole (the
// browser writes an item atomically); when the browser refuses it (storage full, disabled, a
// private window), the old record stays and save() returns false. An item that cannot be read as a
// record is moved aside to "<item>.damaged-<n>" (kept, never overwritten) and the store starts
// empty, as the file store does with a damaged file.
#include <string>

#include "platform/store.hpp"

namespace zestrel::platform::web {

class LocalStorage : public Storage {
 public:
  explicit LocalStorage(std::string prefix = "zestrel/") : prefix_(std::move(prefix)) {}
  Record load(const std::string& name) override;
  bool save(const std::string& name, const Record& r) override;
  Record inspect(const std::string& name) override;
  /// The item key of a store name.
  std::string keyFor(const std::string& name) const { return prefix_ + name + ".json"; }

 private:
  std::string prefix_;
};

}  // namespace zestrel::platform::web
