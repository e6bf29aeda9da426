#pragma once
// A least-recently-used cache with a cost budget (bytes of texture memory, for the art and text
// caches). Values are owned; evicted values are destroyed at once. Keys are strings.
//
// The budget is a bound on the total cost, with one exception: the entry just stored is always
// kept, even when it alone costs more than the budget.
#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

namespace zestrel::platform::sdl {

template <class V>
class LruCache {
 public:
  explicit LruCache(std::size_t budget) : budget_(budget) {}

  /// The value under key, marked as most recently used; nullptr when absent.
  V* get(const std::string& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    order_.splice(order_.begin(), order_, it->second);
    return &it->second->value;
  }

  /// Stores a value (replacing one under the same key) and evicts the least recently used entries
  /// until the total cost fits the budget again; the new entry itself is always kept.
  V& put(const std::string& key, V value, std::size_t cost) {
    erase(key);
    order_.push_front(Entry{key, std::move(value), cost});
    index_.emplace(key, order_.begin());
    total_ += cost;
    evict();
    return order_.front().value;
  }

  /// The value under key without marking it as used; nullptr when absent.
  V* peek(const std::string& key) {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &it->second->value;
  }

  /// Whether key is cached, without marking it as used.
  bool contains(const std::string& key) const { return index_.count(key) != 0; }

  /// A new budget; entries are evicted, least recently used first, until the total fits it.
  void setBudget(std::size_t budget) {
    budget_ = budget;
    evict();
  }
  std::size_t budget() const { return budget_; }

  void erase(const std::string& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return;
    total_ -= it->second->cost;
    order_.erase(it->second);
    index_.erase(it);
  }

  void clear() {
    index_.clear();
    order_.clear();
    total_ = 0;
  }

  std::size_t size() const { return order_.size(); }
  std::size_t cost() const { return total_; }

 private:
  void evict() {
    while (total_ > budget_ && order_.size() > 1) {
      Entry& last = order_.back();
      total_ -= last.cost;
      index_.erase(last.key);
      order_.pop_back();
    }
  }

  struct Entry {
    std::string key;
    V value;
    std::size_t cost;
  };
  std::size_t budget_;
  std::size_t total_ = 0;
  std::list<Entry> order_;
  std::unordered_map<std::string, typename std::list<Entry>::iterator> index_;
};

}  // namespace zestrel::platform::sdl
