#pragma once
// The key-value store: one record per store name, a map from key to value. A value is a number
// (64-bit real), a boolean, a date, or an array whose elements are values. A key holding null
// counts as missing.
//
// Arrays are shared, not copied: write() keeps the very array it is given and read() hands back
// the very array the record holds, so later changes to its elements are part of the record and
// reach storage at the next flush without another write. Numbers, booleans and dates change only
// when written.
//
// read/write work in memory; flush() writes the whole record to storage. The owner of the store
// (the platform) also flushes at shutdown.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/scheduler.hpp"

namespace zestrel::platform {

struct Array;
using ArrayPtr = std::shared_ptr<Array>;
struct Null {
  friend bool operator==(const Null&, const Null&) = default;
};
using Value = std::variant<Null, double, bool, Date, ArrayPtr>;

/// A shared array of values with small typed helpers. Out-of-range or wrongly typed reads give the
/// fallback.
struct Array {
  std::vector<Value> items;

  Array() = default;
  explicit Array(std::vector<Value> v) : items(std::move(v)) {}
  static ArrayPtr make(std::vector<Value> v = {}) { return std::make_shared<Array>(std::move(v)); }

  std::size_t size() const { return items.size(); }
  double num(std::size_t i, double fallback = 0) const;
  bool boolean(std::size_t i, bool fallback = false) const;
  ArrayPtr arr(std::size_t i) const;  ///< nullptr when absent or not an array.
  void set(std::size_t i, Value v);   ///< Grows with Null as needed.
  void push(Value v) { items.push_back(std::move(v)); }
};

/// Deep equality of values (arrays compared by content).
bool sameValue(const Value& a, const Value& b);
/// Deep copy (arrays copied).
Value deepCopy(const Value& v);

using Record = std::map<std::string, Value>;

/// JSON form of a record: an object; dates as {"$date": ms}; arrays as arrays; null as null.
std::string recordToJson(const Record& r, bool pretty = false);
/// Parses the JSON form. Returns nullopt for text that is not a JSON object. Elements of unknown
/// shape become null (a missing key).
std::optional<Record> recordFromJson(const std::string& text);

/// Where records live between runs.
class Storage {
 public:
  virtual ~Storage() = default;
  /// The stored record of the store name (empty when none or unreadable).
  virtual Record load(const std::string& name) = 0;
  /// Replaces the stored record whole. Returns false on failure (the old record is kept).
  virtual bool save(const std::string& name, const Record& r) = 0;
};

/// Records kept in memory as JSON text, so tests can see exactly what has reached storage.
class MemoryStorage : public Storage {
 public:
  Record load(const std::string& name) override;
  bool save(const std::string& name, const Record& r) override;
  /// The JSON text last saved under name, or empty.
  std::string stored(const std::string& name) const;
  void setStored(const std::string& name, std::string json) { files_[name] = std::move(json); }
  int saveCount() const { return saves_; }
  void failSaves(bool fail) { fail_ = fail; }

 private:
  std::map<std::string, std::string> files_;
  int saves_ = 0;
  bool fail_ = false;
};

/// One JSON document per store name in a folder: <dir>/<name>.json. Saves replace the file
/// atomically (temp file in the same folder, fsync, rename, fsync of the folder), so a crash leaves
/// the old or the new record, never half of one. A file that exists but cannot be read as a record
/// is renamed aside to <name>.json.damaged-<n> (kept, never overwritten) and the store starts
/// empty.
class FileStorage : public Storage {
 public:
  explicit FileStorage(std::string dir);
  Record load(const std::string& name) override;
  bool save(const std::string& name, const Record& r) override;
  const std::string& dir() const { return dir_; }
  std::string pathFor(const std::string& name) const;
  /// The default data folder: $XDG_DATA_HOME/zestrel, else ~/.local/share/zestrel.
  static std::string defaultDataDir();

 private:
  std::string dir_;
};

class Store {
 public:
  Store(Storage& storage, std::string name);
  const std::string& name() const { return name_; }

  /// The value of a key; nullopt when missing or null.
  std::optional<Value> read(const std::string& key) const;
  void write(const std::string& key, Value v);
  /// Writes the whole record to storage now. Returns whether it was written.
  bool flush();
  const Record& record() const { return record_; }

 private:
  Storage& storage_;
  std::string name_;
  Record record_;
};

}  // namespace zestrel::platform
