#include "platform/store.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <type_traits>

namespace zestrel::platform {

namespace {

using nlohmann::json;

bool isNull(const Value& v) {
  if (std::holds_alternative<Null>(v)) return true;
  const auto* a = std::get_if<ArrayPtr>(&v);
  return a != nullptr && !*a;
}

// The writer below writes what nlohmann::json::dump writes for the same document (its layout of
// numbers with ".0" on integral values, its escapes, its indentation), byte for byte for the
// values the game keeps (amounts on whole cents, counts, dates), but builds the text in one pass
// without a document tree: the game writes its record once a second while playing. Its digits are
// the shortest that read back as the same double; the library's are now and then one longer, and
// both read back the same.
class JsonWriter {
 public:
  JsonWriter(std::string& out, bool pretty) : out_(out), pretty_(pretty) {}

  void record(const Record& r) {
    if (r.empty()) {
      out_ += "{}";
      return;
    }
    out_ += '{';
    ++depth_;
    bool first = true;
    for (const auto& [key, value] : r) {
      if (!first) out_ += ',';
      first = false;
      newline();
      string(key);
      out_ += pretty_ ? ": " : ":";
      this->value(value);
    }
    --depth_;
    newline();
    out_ += '}';
  }

 private:
  void value(const Value& v) {
    if (isNull(v)) {
      out_ += "null";
    } else if (const auto* d = std::get_if<double>(&v)) {
      number(*d);
    } else if (const auto* b = std::get_if<bool>(&v)) {
      out_ += *b ? "true" : "false";
    } else if (const auto* date = std::get_if<Date>(&v)) {
      out_ += '{';
      ++depth_;
      newline();
      out_ += pretty_ ? "\"$date\": " : "\"$date\":";
      char buf[24];
      const auto res = std::to_chars(buf, buf + sizeof buf, date->ms);
      out_.append(buf, res.ptr);
      --depth_;
      newline();
      out_ += '}';
    } else {
      const auto& items = std::get<ArrayPtr>(v)->items;
      if (items.empty()) {
        out_ += "[]";
        return;
      }
      out_ += '[';
      ++depth_;
      for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out_ += ',';
        newline();
        value(items[i]);
      }
      --depth_;
      newline();
      out_ += ']';
    }
  }

  void newline() {
    if (!pretty_) return;
    out_ += '\n';
    out_.append(static_cast<std::size_t>(depth_) * 2, ' ');
  }

  // Shortest digits that read back as the same double, laid out as nlohmann lays them out:
  // plain notation for decimal exponents from -4 to 15 (with ".0" on whole numbers), otherwise
  // d.ddde+XX with at least two exponent digits.
  void number(double d) {
    if (!std::isfinite(d)) {
      out_ += "null";
      return;
    }
    if (d == 0) {
      out_ += std::signbit(d) ? "-0.0" : "0.0";
      return;
    }
    char sci[32];
    const auto res = std::to_chars(sci, sci + sizeof sci, d, std::chars_format::scientific);
    const char* p = sci;
    if (*p == '-') {
      out_ += '-';
      ++p;
    }
    const char* e = std::find(p, static_cast<const char*>(res.ptr), 'e');
    char digits[24];
    int k = 0;
    for (const char* q = p; q < e; ++q) {
      if (*q != '.') digits[k++] = *q;
    }
    int exp10 = 0;
    std::from_chars(e + 1 + (e[1] == '+' ? 1 : 0), res.ptr, exp10);
    const int n = exp10 + 1;  // position of the decimal point after the first n digits
    if (k <= n && n <= 15) {
      out_.append(digits, static_cast<std::size_t>(k));
      out_.append(static_cast<std::size_t>(n - k), '0');
      out_ += ".0";
    } else if (0 < n && n <= 15) {
      out_.append(digits, static_cast<std::size_t>(n));
      out_ += '.';
      out_.append(digits + n, static_cast<std::size_t>(k - n));
    } else if (-4 < n && n <= 0) {
      out_ += "0.";
      out_.append(static_cast<std::size_t>(-n), '0');
      out_.append(digits, static_cast<std::size_t>(k));
    } else {
      out_ += digits[0];
      if (k > 1) {
        out_ += '.';
        out_.append(digits + 1, static_cast<std::size_t>(k - 1));
      }
      const int x = n - 1;
      out_ += x < 0 ? "e-" : "e+";
      const int ax = x < 0 ? -x : x;
      if (ax < 10) out_ += '0';
      out_ += std::to_string(ax);
    }
  }

  // Keys are plain ASCII in practice; anything else (control characters, quotes, other bytes,
  // including ones that are not valid UTF-8 and get replacement characters) goes through the
  // JSON library's own escaping.
  void string(const std::string& s) {
    const bool plain = std::all_of(s.begin(), s.end(), [](char c) {
      const auto u = static_cast<unsigned char>(c);
      return u >= 0x20 && u < 0x80 && c != '"' && c != '\\';
    });
    if (plain) {
      out_ += '"';
      out_ += s;
      out_ += '"';
      return;
    }
    out_ += json(s).dump(-1, ' ', false, json::error_handler_t::replace);
  }

  std::string& out_;
  bool pretty_;
  int depth_ = 0;
};

}  // namespace

double Array::num(std::size_t i, double fallback) const {
  if (i >= items.size()) return fallback;
  const auto* d = std::get_if<double>(&items[i]);
  return d != nullptr ? *d : fallback;
}

bool Array::boolean(std::size_t i, bool fallback) const {
  if (i >= items.size()) return fallback;
  const auto* b = std::get_if<bool>(&items[i]);
  return b != nullptr ? *b : fallback;
}

ArrayPtr Array::arr(std::size_t i) const {
  if (i >= items.size()) return nullptr;
  const auto* a = std::get_if<ArrayPtr>(&items[i]);
  return a != nullptr ? *a : nullptr;
}

void Array::set(std::size_t i, Value v) {
  if (i >= items.size()) items.resize(i + 1, Null{});
  items[i] = std::move(v);
}

bool sameValue(const Value& a, const Value& b) {
  if (isNull(a) || isNull(b)) return isNull(a) && isNull(b);
  if (a.index() != b.index()) return false;
  if (const auto* pa = std::get_if<ArrayPtr>(&a)) {
    const auto& pb = std::get<ArrayPtr>(b);
    if (*pa == pb) return true;
    if ((*pa)->items.size() != pb->items.size()) return false;
    for (std::size_t i = 0; i < pb->items.size(); ++i) {
      if (!sameValue((*pa)->items[i], pb->items[i])) return false;
    }
    return true;
  }
  return a == b;
}

Value deepCopy(const Value& v) {
  const auto* a = std::get_if<ArrayPtr>(&v);
  if (a == nullptr || !*a) return v;
  auto out = Array::make();
  out->items.reserve((*a)->items.size());
  for (const Value& item : (*a)->items) out->items.push_back(deepCopy(item));
  return out;
}

std::string recordToJson(const Record& r, bool pretty) {
  std::string out;
  out.reserve(4096);
  JsonWriter(out, pretty).record(r);
  return out;
}

namespace {

// What a dropped string was, for a message: in its JSON form, shortened.
std::string foundString(const std::string& s) {
  constexpr std::size_t kMax = 40;
  std::string text = json(s).dump(-1, ' ', false, json::error_handler_t::replace);
  if (text.size() <= kMax + 2) return text;
  std::size_t cut = kMax;
  while (cut > 1 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole UTF-8
  return text.substr(0, cut) + "...\"";
}

// Builds a record straight from the parser's events: no intermediate document and no recursion,
// and the bounds hold while parsing, so a deep or huge text stops early.
class RecordReader final : public nlohmann::json_sax<json> {
 public:
  explicit RecordReader(bool listDropped) : listDropped_(listDropped) {}

  std::optional<Record> take() {
    if (!done_) return std::nullopt;
    return std::move(record_);
  }
  /// The values dropped, in the order they were read, of the last value of each key.
  void takeDropped(std::vector<DroppedValue>& out) {
    for (std::size_t i = 0; i < dropped_.size(); ++i)
      if (!gone_[i]) out.push_back(std::move(dropped_[i]));
  }

  bool null() override { return count() && put(Null{}); }
  bool boolean(bool v) override { return count() && put(v); }
  bool number_integer(number_integer_t v) override { return number(static_cast<double>(v), true); }
  bool number_unsigned(number_unsigned_t v) override {
    return number(static_cast<double>(v), true);
  }
  bool number_float(number_float_t v, const string_t&) override { return number(v, false); }
  bool string(string_t& s) override {
    return count() && put(Drop{listDropped_ ? foundString(s) : ""});
  }
  bool binary(binary_t&) override { return count() && put(Drop{"binary data"}); }

  bool start_object(std::size_t) override {
    if (!enter()) return false;
    Frame f;
    if (frames_.empty()) {
      f.kind = Frame::top;
    } else {
      f.kind = Frame::object;
      ++objects_;
    }
    frames_.push_back(std::move(f));
    return true;
  }
  bool key(string_t& k) override {
    Frame& f = frames_.back();
    if (f.kind == Frame::top) {
      f.key = k;
      forget(k);  // a key given again: what was dropped of its earlier value no longer counts
    } else if (k == "$date") {
      f.inDate = true;
      f.sawDate = true;
    } else {
      f.inDate = false;
      f.otherKey = true;
    }
    return true;
  }
  bool end_object() override {
    Frame f = std::move(frames_.back());
    frames_.pop_back();
    if (f.kind == Frame::top) {
      done_ = true;
      return true;
    }
    --objects_;
    if (!f.otherKey && f.date) return put(Date{*f.date});
    const char* what = "an object";
    if (!f.otherKey && f.sawDate)
      what = f.dateTooFar ? "a date out of range" : "a date that is not a number";
    return put(Drop{what});
  }
  bool start_array(std::size_t) override {
    if (frames_.empty()) return false;  // the top must be an object
    if (!enter()) return false;
    Frame f;
    f.kind = Frame::list;
    f.array = Array::make();
    frames_.push_back(std::move(f));
    return true;
  }
  bool end_array() override {
    ArrayPtr a = std::move(frames_.back().array);
    frames_.pop_back();
    return put(std::move(a));
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  struct Drop {
    std::string found;
  };
  struct Frame {
    enum Kind { top, list, object } kind = top;
    std::string key;                   // top: the key of the value being read
    ArrayPtr array;                    // list: the elements so far
    bool inDate = false;               // object: the value being read is that of "$date"
    bool otherKey = false;             // object: a key other than "$date" was seen
    bool sawDate = false;              // object: "$date" was seen
    bool dateTooFar = false;           // object: the last "$date" is a number out of range
    std::optional<std::int64_t> date;  // object: the last "$date", when it is a date
  };

  bool count() { return ++values_ <= kMaxJsonValues; }
  bool enter() { return frames_.size() < static_cast<std::size_t>(kMaxJsonDepth) && count(); }

  bool number(double v, bool integral) {
    if (!count()) return false;
    if (frames_.empty() || frames_.back().kind != Frame::object) return put(v);
    Frame& f = frames_.back();
    if (f.inDate) {
      // The JSON reader refuses numbers beyond the range of a double, so v is finite.
      f.dateTooFar = std::fabs(v) > static_cast<double>(kMaxDateMs);
      if (!f.dateTooFar) {
        f.date = integral ? static_cast<std::int64_t>(v) : std::llround(v);
      } else {
        f.date.reset();
      }
    }
    return true;
  }

  // A finished value, into the frame it belongs to (it was counted when it started).
  template <class V>
  bool put(V v) {
    if (frames_.empty()) return false;  // a bare value at the top is not a record
    Frame& f = frames_.back();
    constexpr bool dropped = std::is_same_v<V, Drop>;
    switch (f.kind) {
      case Frame::top:
        if constexpr (dropped) {
          report(std::move(v.found));
          record_[f.key] = Null{};
        } else {
          record_[f.key] = std::move(v);
        }
        return true;
      case Frame::list:
        if constexpr (dropped) {
          report(std::move(v.found));
          f.array->items.push_back(Null{});
        } else {
          f.array->items.push_back(std::move(v));
        }
        return true;
      case Frame::object:
        // Within an object only a number under "$date" counts (number() takes it); the object
        // itself is reported when it is dropped.
        if (f.inDate) {
          f.date.reset();
          f.dateTooFar = false;
        }
        return true;
    }
    return true;
  }

  // Notes the value now being put as dropped, at its path: "key", "key[3][0]".
  void report(std::string found) {
    if (!listDropped_ || objects_ > 0) return;
    std::string at;
    for (const Frame& f : frames_)
      if (f.kind == Frame::list) at += "[" + std::to_string(f.array->items.size()) + "]";
    const std::string& key = frames_.front().key;
    byKey_[key].push_back(dropped_.size());
    dropped_.push_back(DroppedValue{key, std::move(at), std::move(found)});
    gone_.push_back(false);
  }

  void forget(const std::string& key) {
    if (!listDropped_) return;
    auto it = byKey_.find(key);
    if (it == byKey_.end()) return;
    for (std::size_t i : it->second) gone_[i] = true;
    byKey_.erase(it);
  }

  bool listDropped_;
  std::vector<DroppedValue> dropped_;
  std::vector<bool> gone_;  // dropped_[i] was of a value given again later under its key
  std::map<std::string, std::vector<std::size_t>> byKey_;  // live entries of dropped_ by key
  std::vector<Frame> frames_;
  int objects_ = 0;  // objects other than the top on the stack: what is in them is not reported
  Record record_;
  std::size_t values_ = 0;
  bool done_ = false;
};

std::optional<Record> parse(const std::string& text, std::vector<DroppedValue>* dropped) {
  // The JSON reader takes a NUL byte for the end of the text and would ignore what follows.
  if (text.find('\0') != std::string::npos) return std::nullopt;
  RecordReader reader(dropped != nullptr);
  bool ok = false;
  try {
    ok = json::sax_parse(text, &reader, json::input_format_t::json, /*strict=*/true);
  } catch (const json::exception&) {
    ok = false;
  }
  if (!ok) return std::nullopt;
  auto r = reader.take();
  if (r && dropped != nullptr) reader.takeDropped(*dropped);
  return r;
}

}  // namespace

std::optional<Record> recordFromJson(const std::string& text) {
  return parse(text, nullptr);
}

std::optional<Record> recordFromJson(const std::string& text, std::vector<DroppedValue>* dropped) {
  return parse(text, dropped);
}

std::optional<Record> recordFromJson(const std::string& text, std::vector<std::string>* dropped) {
  if (dropped == nullptr) return parse(text, nullptr);
  std::vector<DroppedValue> values;
  auto r = parse(text, &values);
  for (const DroppedValue& v : values) dropped->push_back(v.path());
  return r;
}

std::vector<DroppedValue> Storage::dropped(const std::string& name) const {
  auto it = dropped_.find(name);
  return it != dropped_.end() ? it->second : std::vector<DroppedValue>{};
}

void Storage::setDropped(const std::string& name, std::vector<DroppedValue> values) {
  if (values.empty()) {
    dropped_.erase(name);
  } else {
    dropped_[name] = std::move(values);
  }
}

void Storage::report(const std::string& name, const std::string& line) {
  std::fprintf(stderr, "zestrel: %s: %s\n", name.c_str(), line.c_str());
}

// --- MemoryStorage ---

Record MemoryStorage::load(const std::string& name) {
  keepPending_.erase(name);
  setDropped(name, {});
  auto it = files_.find(name);
  if (it == files_.end() || it->second.size() > kMaxRecordBytes) return {};
  std::vector<DroppedValue> dropped;
  auto r = recordFromJson(it->second, &dropped);
  if (!r) return {};
  if (!dropped.empty()) keepPending_.insert(name);
  setDropped(name, std::move(dropped));
  return std::move(*r);
}

Record MemoryStorage::inspect(const std::string& name) {
  auto it = files_.find(name);
  if (it == files_.end() || it->second.size() > kMaxRecordBytes) return {};
  auto r = recordFromJson(it->second);
  return r ? std::move(*r) : Record{};
}

void MemoryStorage::report(const std::string& name, const std::string& line) {
  reports_.push_back(name + ": " + line);
}

bool MemoryStorage::save(const std::string& name, const Record& r) {
  if (fail_) return false;
  std::string text = recordToJson(r);
  if (text.size() > kMaxRecordBytes) return false;  // a load would refuse it
  auto it = files_.find(name);
  if (keepPending_.erase(name) > 0 && it != files_.end()) {
    auto& kept = aside_[name];
    if (std::find(kept.begin(), kept.end(), it->second) == kept.end()) kept.push_back(it->second);
  }
  files_[name] = std::move(text);
  ++saves_;
  return true;
}

bool MemoryStorage::keepAside(const std::string& name) {
  if (files_.find(name) == files_.end()) return false;
  keepPending_.insert(name);
  return true;
}

std::vector<std::string> MemoryStorage::keptAside(const std::string& name) const {
  auto it = aside_.find(name);
  return it != aside_.end() ? it->second : std::vector<std::string>{};
}

std::string MemoryStorage::stored(const std::string& name) const {
  auto it = files_.find(name);
  return it != files_.end() ? it->second : std::string{};
}

// --- Store ---

Store::Store(Storage& storage, std::string name)
    : storage_(storage),
      name_(std::move(name)),
      record_(storage_.load(name_)),
      dropped_(storage_.dropped(name_)) {}

std::optional<Value> Store::read(const std::string& key) const {
  claimed_.insert(key);
  auto it = record_.find(key);
  if (it == record_.end() || isNull(it->second)) return std::nullopt;
  return it->second;
}

bool Store::holds(const std::string& key) const {
  claimed_.insert(key);
  const auto it = record_.find(key);
  return it != record_.end() && !isNull(it->second);
}

void Store::write(const std::string& key, Value v) {
  ++writes_;
  claimed_.insert(key);
  if (isNull(v)) {
    record_.erase(key);  // null means missing
    return;
  }
  record_[key] = std::move(v);
}

void Store::fitUnclaimed() {
  // Only keys nobody claimed can make a record that big; a record without any is left alone
  // (the storage refuses to write what it could not read back).
  struct Entry {
    const std::string* key;
    std::size_t bytes;  // its share of the text: "key":value and a comma
  };
  std::vector<Entry> unclaimed;
  for (const auto& [key, value] : record_)
    if (claimed_.count(key) == 0) unclaimed.push_back({&key, 0});
  if (unclaimed.empty()) return;
  const std::size_t size = recordToJson(record_).size();
  if (size <= kMaxRecordBytes) return;
  for (Entry& e : unclaimed)
    e.bytes = recordToJson(Record{{*e.key, record_.at(*e.key)}}).size() - 1;
  std::stable_sort(unclaimed.begin(), unclaimed.end(),
                   [](const Entry& a, const Entry& b) { return a.bytes > b.bytes; });
  std::size_t over = size - kMaxRecordBytes;
  std::vector<std::string> left;
  for (const Entry& e : unclaimed) {
    if (over == 0) break;
    over -= std::min(over, e.bytes);
    left.push_back(*e.key);
  }
  keepAside();  // the file as it was, all of it, stays on storage
  std::string names;
  for (std::size_t i = 0; i < left.size() && i < 3; ++i) names += (i > 0 ? ", " : "") + left[i];
  if (left.size() > 3) names += " and " + std::to_string(left.size() - 3) + " more";
  for (const std::string& key : left) record_.erase(key);
  report("the record would take " + std::to_string(size) + " bytes, more than the " +
         std::to_string(kMaxRecordBytes >> 20) + " MiB a start reads; it is saved without " +
         std::to_string(left.size()) + " key" + (left.size() == 1 ? "" : "s") +
         " the game does not keep (" + names + "), and the file before is kept aside");
}

bool Store::flush() {
  fitUnclaimed();
  return storage_.save(name_, record_);
}

}  // namespace zestrel::platform
