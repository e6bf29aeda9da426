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
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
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
/// NaN and infinities are written as null.
std::string recordToJson(const Record& r, bool pretty = false);

// Reading the JSON form. This layer knows only the kinds of value, not what the game keeps in
// them (whether a number is a sensible amount of cash is the game's to check). A text is one of:
//
// - damaged, and nothing of it is used (recordFromJson gives nullopt; FileStorage keeps the file
//   aside): not JSON, including invalid UTF-8, a number beyond the range of a double (1e400; the
//   JSON reader refuses it), the words NaN and Infinity, which JSON does not have, and a NUL
//   byte (the writer escapes it; the JSON reader would stop there and ignore the rest); not an
//   object at the top; nesting deeper than kMaxJsonDepth (the top object is depth 1); more than
//   kMaxJsonValues values in all, the top object counted; and, for a file, more than
//   kMaxRecordBytes. These bounds keep the reader's time and memory in proportion to a real
//   save, whatever the file holds.
// - a record, in which each value is kept or taken as missing:
//   - numbers are kept as the nearest double, also integers past 2^53 or 2^64, huge finite ones
//     (1e308) and -0;
//   - booleans, and arrays of any length within the bounds above, are kept;
//   - {"$date": n} with n a number within +-kMaxDateMs is a date (a fraction is rounded);
//   - null is missing, quietly: the writer writes null for holes in arrays and for NaN;
//   - every other value is dropped and missing, and its path is listed in `dropped`: strings,
//     any other object, a date that is not a number or lies past +-kMaxDateMs. The writer never
//     writes these, so the text was damaged or edited by hand; FileStorage keeps such a file
//     aside before it first replaces it.
//   - of a key given twice, the last value counts, and only what was dropped of that one is
//     listed.
inline constexpr int kMaxJsonDepth = 64;
inline constexpr std::size_t kMaxJsonValues = std::size_t{1} << 20;
inline constexpr std::int64_t kMaxDateMs = 8'640'000'000'000'000;  // 100,000,000 days
/// The largest record text a storage reads, and so the largest it writes: one bound for both
/// sides, so that nothing saved is refused at the next start.
inline constexpr std::size_t kMaxRecordBytes = std::size_t{16} << 20;

/// A value taken as missing because of its kind: the key, where under it ("" for the key's own
/// value, "[2][0]" in its arrays), and what stood there, shortened for a message ("\"50.00\"",
/// "an object").
struct DroppedValue {
  std::string key;
  std::string at;
  std::string found;
  std::string path() const { return key + at; }
  friend bool operator==(const DroppedValue&, const DroppedValue&) = default;
};

/// Parses the JSON form; nullopt for a damaged text (see above).
std::optional<Record> recordFromJson(const std::string& text);
/// Same, and appends to *dropped the path of every value dropped as missing ("cash",
/// "trophyArray[2][0]").
std::optional<Record> recordFromJson(const std::string& text, std::vector<std::string>* dropped);
/// Same, with what each dropped value was.
std::optional<Record> recordFromJson(const std::string& text, std::vector<DroppedValue>* dropped);

/// Where records live between runs.
class Storage {
 public:
  virtual ~Storage() = default;
  /// The stored record of the store name (empty when none or unreadable). This is the read of
  /// the one who owns the record and saves it: it may set a damaged file aside, and it decides
  /// what the saves of that name that follow protect (see FileStorage).
  virtual Record load(const std::string& name) = 0;
  /// Replaces the stored record whole. Returns false on failure (the old record is kept).
  virtual bool save(const std::string& name, const Record& r) = 0;
  /// Asks that the record stored under name now be kept aside before a save first replaces it
  /// (for a record whose values the game could not use). Returns false when it cannot be.
  virtual bool keepAside(const std::string& name) {
    (void)name;
    return false;
  }
  /// The record stored under name as load() would give it, read without any effect: nothing is
  /// moved, removed or kept aside, nothing is reported, and what the next saves protect stays as
  /// it is. For looking at a record (tools, tests, the script runner's `store`). The default is
  /// that of a storage that keeps nothing.
  virtual Record inspect(const std::string& name) {
    (void)name;
    return {};
  }
  /// The values the last load of name took as missing because of their kind (none for a
  /// storage that does not say).
  std::vector<DroppedValue> dropped(const std::string& name) const;
  /// A line about the record of name for whoever looks after the files: standard error by
  /// default, never the player's screen.
  virtual void report(const std::string& name, const std::string& line);
  /// Whether what is saved is kept (a storage that keeps nothing, the simulator's, needs no
  /// record made for it).
  virtual bool keepsRecords() const { return true; }

 protected:
  /// For load(): what it dropped of name's record (empty: nothing, forgetting an earlier load's).
  void setDropped(const std::string& name, std::vector<DroppedValue> values);

 private:
  std::map<std::string, std::vector<DroppedValue>> dropped_;
};

/// Records kept in memory as JSON text, so tests can see exactly what has reached storage.
class MemoryStorage : public Storage {
 public:
  Record load(const std::string& name) override;
  bool save(const std::string& name, const Record& r) override;
  Record inspect(const std::string& name) override;
  /// Lines are kept (reports()), not printed.
  void report(const std::string& name, const std::string& line) override;
  /// The JSON text last saved under name, or empty.
  std::string stored(const std::string& name) const;
  void setStored(const std::string& name, std::string json) { files_[name] = std::move(json); }
  int saveCount() const { return saves_; }
  void failSaves(bool fail) { fail_ = fail; }
  /// Keeps the text stored under name aside when the next save replaces it, unless the same
  /// text is kept already; also done by load() for a text with dropped values.
  bool keepAside(const std::string& name) override;
  /// The texts kept aside for name, oldest first.
  std::vector<std::string> keptAside(const std::string& name) const;
  /// Every line reported, "name: line", oldest first.
  const std::vector<std::string>& reports() const { return reports_; }

 private:
  std::map<std::string, std::string> files_;
  std::map<std::string, std::vector<std::string>> aside_;
  std::set<std::string> keepPending_;
  std::vector<std::string> reports_;
  int saves_ = 0;
  bool fail_ = false;
};

class FileOps;

/// One JSON document per store name in a folder: <dir>/<name>.json, read and replaced with the
/// defences of platform/safe_files.hpp.
///
/// Saves replace the file atomically: the record goes, compact, to <name>.json.tmp-<pid> in the
/// same folder (created exclusively, never through a link), which is fsynced, renamed over the
/// file, and the folder is fsynced; a crash at any point leaves the old or the new record, never
/// half of one. A record whose text would pass kMaxRecordBytes is not written (a load would
/// refuse it). A save that fails leaves the old file as it was, and the next save tries again;
/// the caller plays on with what it has in memory. The first failure of a streak writes one line
/// naming the folder and the reason through the reporter ("cannot save in DIR: No space left on
/// device"; standard error by default, never the player's screen), and the first success after
/// it one more.
///
/// load() reads only a regular file (a symlink to one is followed), opened without blocking, of
/// at most kMaxRecordBytes. What it finds:
/// - a damaged file (see recordFromJson; also a FIFO, a device, a folder, a dangling link, a
///   file that is too big) is renamed aside to <name>.json.damaged-<n>, n the smallest free
///   number, kept and never overwritten; the store starts empty and the reporter is told. When it
///   cannot be moved, each save of that name tries again and fails until it can.
/// - a file that cannot be read because an operation fails (permission, I/O error; tried twice)
///   is left where it is, and saves of that name fail for the life of this FileStorage: what
///   could not be read is never written over.
/// - a record with dropped values is used (dropped() lists them, for the owner to report), and
///   its file is kept aside as <name>.json.damaged-<n> (a hard link, or a copy) before the first
///   save replaces it, unless a copy of the same bytes is kept already.
/// load() also removes the temp files of that name that no save runs on: those of processes no
/// longer running, and its own pid's (left by an earlier process of the same pid).
/// inspect() reads the same way and changes nothing of the above.
///
/// One FileStorage per folder and process, used from one thread.
class FileStorage : public Storage {
 public:
  static constexpr std::size_t kMaxFileBytes = kMaxRecordBytes;
  using Reporter = std::function<void(const std::string& line)>;

  explicit FileStorage(std::string dir);
  FileStorage(std::string dir, FileOps& ops);
  Record load(const std::string& name) override;
  bool save(const std::string& name, const Record& r) override;
  bool keepAside(const std::string& name) override;
  Record inspect(const std::string& name) override;
  /// Through the reporter, after the file's path: "DIR/NAME.json: line".
  void report(const std::string& name, const std::string& line) override;
  const std::string& dir() const { return dir_; }
  std::string pathFor(const std::string& name) const;
  /// Where problem lines go (one line each, without the newline); standard error by default.
  void setReporter(Reporter reporter) { report_ = std::move(reporter); }
  /// The default data folder, the one SDL_GetPrefPath("Orvalin", "Zestrel") gives the window
  /// backend: $XDG_DATA_HOME/Orvalin/Zestrel, else ~/.local/share/Orvalin/Zestrel.
  static std::string defaultDataDir();

 private:
  void saveFailed(const std::string& why);

  std::string dir_;
  FileOps* ops_;
  Reporter report_;
  bool failing_ = false;
  std::set<std::string> keepPending_;  ///< names whose file is kept aside before it is replaced
  enum class Block { unread, damaged };
  /// Names never saved over in this run: their file could not be read (unread), or is damaged
  /// and could not yet be moved aside (damaged: tried again at each save).
  std::map<std::string, Block> blocked_;
};

class Store {
 public:
  Store(Storage& storage, std::string name);
  const std::string& name() const { return name_; }

  /// The value of a key; nullopt when missing or null. A key read is claimed (see claim()).
  std::optional<Value> read(const std::string& key) const;
  /// Whether read() would find a value, without copying it (and the key is claimed as read
  /// claims it).
  bool holds(const std::string& key) const;
  /// Writes a key (and claims it).
  void write(const std::string& key, Value v);
  /// The place of a key's value in the record, for an owner that writes the same keys again and
  /// again without looking each one up: made holding null when missing (the owner fills it at
  /// once; a key left null is written as null), and claimed. A place stays valid until a key is
  /// erased (a null write). Every write() counts in writes(): an owner that keeps places, or
  /// remembers what it put in them, takes them again when that has changed.
  Value& place(const std::string& key) {
    claimed_.insert(key);
    return record_[key];
  }
  /// Takes a key out of the record without counting as a write: for an owner that put it there
  /// through its place. The places of the other keys stay valid.
  void erasePlace(const std::string& key) { record_.erase(key); }
  std::uint64_t writes() const { return writes_; }
  /// Marks a key as one the owner keeps, whether or not it reads or writes it through the store
  /// in this run (an owner that reads record() claims what it reads there). The keys of
  /// the record that are not claimed (those of another version of the game, or put there by
  /// hand) are kept as they are; but a record whose text would pass kMaxRecordBytes is flushed
  /// without as many of them as it takes, the largest first (the file before is kept aside, and
  /// one line says so): what is saved must load again.
  void claim(const std::string& key) { claimed_.insert(key); }
  /// Writes the whole record to storage now. Returns whether it was written; when not, the
  /// record stays as it is in memory and the next flush tries again.
  bool flush();
  /// Storage::keepAside of this store's name.
  bool keepAside() { return storage_.keepAside(name_); }
  /// Storage::report of this store's name.
  void report(const std::string& line) { storage_.report(name_, line); }
  /// The values the load took as missing because of their kind (Storage::dropped).
  const std::vector<DroppedValue>& dropped() const { return dropped_; }
  const Record& record() const { return record_; }

 private:
  /// Leaves out unclaimed keys, largest first, until the record's text fits kMaxRecordBytes.
  void fitUnclaimed();

  Storage& storage_;
  std::string name_;
  Record record_;
  std::vector<DroppedValue> dropped_;
  mutable std::set<std::string> claimed_;  ///< read() claims too
  std::uint64_t writes_ = 0;
};

}  // namespace zestrel::platform
