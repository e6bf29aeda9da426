#include "platform/store.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

namespace zestrel::platform {

namespace {

using nlohmann::json;

bool isNull(const Value& v) {
  if (std::holds_alternative<Null>(v)) return true;
  const auto* a = std::get_if<ArrayPtr>(&v);
  return a != nullptr && !*a;
}

json toJson(const Value& v) {
  if (isNull(v)) return nullptr;
  if (const auto* d = std::get_if<double>(&v)) return *d;  // NaN and infinities dump as null
  if (const auto* b = std::get_if<bool>(&v)) return *b;
  if (const auto* date = std::get_if<Date>(&v)) return json{{"$date", date->ms}};
  json out = json::array();
  for (const Value& item : std::get<ArrayPtr>(v)->items) out.push_back(toJson(item));
  return out;
}

Value fromJson(const json& j) {
  switch (j.type()) {
    case json::value_t::boolean:
      return j.get<bool>();
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float:
      return j.get<double>();
    case json::value_t::array: {
      auto a = Array::make();
      a->items.reserve(j.size());
      for (const json& item : j) a->items.push_back(fromJson(item));
      return a;
    }
    case json::value_t::object: {
      if (j.size() != 1) return Null{};
      auto it = j.find("$date");
      if (it == j.end() || !it->is_number()) return Null{};
      if (it->is_number_float()) {
        const double ms = it->get<double>();
        if (!std::isfinite(ms)) return Null{};
        return Date{static_cast<std::int64_t>(std::llround(ms))};
      }
      return Date{it->get<std::int64_t>()};
    }
    default:
      return Null{};  // strings, null, binary: not a value of ours
  }
}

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
  json out = json::object();
  for (const auto& [key, value] : r) out[key] = toJson(value);
  // Keys come from the game; a key that is not valid UTF-8 is written with replacement characters
  // rather than failing the whole save.
  return out.dump(pretty ? 2 : -1, ' ', false, json::error_handler_t::replace);
}

std::optional<Record> recordFromJson(const std::string& text) {
  const json j = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!j.is_object()) return std::nullopt;  // also the discarded result of a parse error
  Record r;
  for (const auto& [key, value] : j.items()) r[key] = fromJson(value);
  return r;
}

// --- MemoryStorage ---

Record MemoryStorage::load(const std::string& name) {
  auto it = files_.find(name);
  if (it == files_.end()) return {};
  auto r = recordFromJson(it->second);
  return r ? std::move(*r) : Record{};
}

bool MemoryStorage::save(const std::string& name, const Record& r) {
  if (fail_) return false;
  files_[name] = recordToJson(r);
  ++saves_;
  return true;
}

std::string MemoryStorage::stored(const std::string& name) const {
  auto it = files_.find(name);
  return it != files_.end() ? it->second : std::string{};
}

// --- Store ---

Store::Store(Storage& storage, std::string name)
    : storage_(storage), name_(std::move(name)), record_(storage_.load(name_)) {}

std::optional<Value> Store::read(const std::string& key) const {
  auto it = record_.find(key);
  if (it == record_.end() || isNull(it->second)) return std::nullopt;
  return it->second;
}

void Store::write(const std::string& key, Value v) {
  if (isNull(v)) {
    record_.erase(key);  // null means missing
    return;
  }
  record_[key] = std::move(v);
}

bool Store::flush() {
  return storage_.save(name_, record_);
}

}  // namespace zestrel::platform
