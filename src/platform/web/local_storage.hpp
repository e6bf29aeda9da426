#pragma once
// The saved game in the browser's local storage: one item per store name, "<prefix><name>.json",
// holding the same JSON record the desktop keeps in its file. A save replaces the item whole (the
// browser writes an item atomically), compact, and never with more than a load reads back
// (kMaxRecordBytes).
//
// When the browser refuses a save (storage full, disabled, a private window), the item keeps the
// record it held, save() returns false, and the record stays pending: retry() writes the latest
// pending record of each name again (the platform calls it every few seconds and when the page
// is hidden), and a later save of the name replaces it. The first refusal after a save that
// worked tells the trouble listener (the page says so on the screen, once).
//
// An item that cannot be read as a record is moved aside to "<item>.damaged-<n>" (n the smallest
// free number; kept, never overwritten) and the store starts empty, as the file store does with a
// damaged file. A record the game reads but cannot wholly use (values of kinds never saved, which
// the reader drops; values out of range or of the wrong kind, which the game asks to keep aside
// through keepAside()) is copied to "<item>.damaged-<n>" before a save first replaces it, as the
// file store does; a save that cannot make that copy writes nothing. What the game tells of such
// a record (report(): a line per value it could not use) is said with the copy, in one line on
// the browser's console naming the item, the copy and each value: "kept ITEM as ITEM.damaged-1
// before replacing it: cash: found -5, using 50". Every other line goes to the console as it
// comes, through the reporter.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/store.hpp"

namespace zestrel::platform::web {

class LocalStorage : public Storage {
 public:
  using Reporter = std::function<void(const std::string& line)>;

  explicit LocalStorage(std::string prefix = "zestrel/") : prefix_(std::move(prefix)) {}
  Record load(const std::string& name) override;
  bool save(const std::string& name, const Record& r) override;
  Record inspect(const std::string& name) override;
  bool keepAside(const std::string& name) override;
  void report(const std::string& name, const std::string& line) override;
  /// Writes the pending records again. Returns whether none is pending any more.
  bool retry();
  bool pending() const { return !pending_.empty(); }
  /// The item key of a store name.
  std::string keyFor(const std::string& name) const { return prefix_ + name + ".json"; }

  void setReporter(Reporter r) { report_ = std::move(r); }
  /// Called at the first refused save of a streak.
  void setTroubleListener(std::function<void()> fn) { trouble_ = std::move(fn); }

 private:
  /// Writes the text under the name's item, keeping the old one aside first when asked.
  bool write(const std::string& name, const std::string& text);
  /// The old item's text copied to the first free "<item>.damaged-<n>"; its key, or "" when the
  /// browser refused.
  std::string copyAside(const std::string& key, const std::string& text);

  std::string prefix_;
  Reporter report_ = [](const std::string&) {};
  std::function<void()> trouble_;
  std::map<std::string, std::string> pending_;  ///< name -> the JSON text not yet written
  /// Names whose item is kept aside before it is replaced: what was told of it, and what to say
  /// when nothing was (the values the reader dropped).
  struct Keep {
    std::vector<std::string> told;
    std::string otherwise;
  };
  std::map<std::string, Keep> keep_;
  /// Lines told of a name that is not (yet) kept aside, said at its next replacement.
  std::map<std::string, std::vector<std::string>> told_;
  bool failing_ = false;
};

}  // namespace zestrel::platform::web
