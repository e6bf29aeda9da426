#pragma once
// A keyed list of listeners with handles: what an element's presses and drags, the stage's
// prepare hooks, input's swipe, accelerometer, focus and exit listeners and a timer's tick
// listeners are kept in.
//
// - add(key, fn) adds a listener under a key and returns its handle; a key already present keeps
//   its first listener, and add returns that listener's handle (adding is idempotent).
// - remove(handle) or remove(key) takes it out; an unknown, removed or stale handle and an absent
//   key do nothing. A handle is the slot's index + 1 in the low 32 bits and the slot's generation
//   in the high 32, and the generation rises when the listener goes: an old handle never removes
//   the listener that took its slot later. 0 is no listener.
// - call(args...) runs the listeners present when the call began, in the order added. Listeners
//   may add and remove listeners, call the list again, or destroy the list's owner while they
//   run: one removed during the call still runs in it (as a copy of the list would), one added
//   runs from the next call on. Nothing is copied or allocated for a call: a removal during one
//   only marks its listener, which is taken out when the outermost call ends.
// - setOn(handle, false) lets a listener sleep: it keeps its key and handle but is not called,
//   and on() does not count it, until setOn(handle, true). A listener is added on.
// - park(handle) takes a listener out as remove does (it is not present, not called, not listed)
//   but keeps it, so that restore(handle) can put it back as add would (last in the order, on)
//   without making its function and key again: for listeners that come and go all the time.
//   restore returns the listener's handle: the one given, or that of a listener under the same
//   key added meanwhile (which is kept, as add keeps it), or 0 for a handle that is neither parked
//   nor present. remove(handle) gives a parked listener up.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zestrel::platform {

using ListenerId = std::uint64_t;

template <class Fn>
class Listeners {
 public:
  Listeners() = default;
  Listeners(const Listeners&) = delete;
  Listeners& operator=(const Listeners&) = delete;
  ~Listeners() {
    // Destroyed by a listener it runs: the running calls keep the listeners alive to their end.
    if (frame_ != nullptr) {
      frame_->destroyed = true;
      frame_->keep = std::move(slots_);
    }
  }

  ListenerId add(std::string_view key, Fn fn) {
    if (const Entry* e = live(key)) return idOf(e->slot, e->gen);
    std::uint32_t slot;
    if (free_ != kNone) {
      slot = free_;
      free_ = slots_[slot]->nextFree;
    } else {
      slot = static_cast<std::uint32_t>(slots_.size());
      slots_.push_back(std::make_unique<Entry>());
      slots_.back()->slot = slot;
    }
    Entry& e = *slots_[slot];
    if (e.key != key) e.key.assign(key);  // a freed slot is often taken again by its own key
    e.fn = std::move(fn);
    e.live = true;
    e.on = true;
    order_.push_back(slot);
    ++live_;
    ++on_;
    return idOf(slot, e.gen);
  }

  /// Whether the listener of a handle runs (see above); false for an unknown or stale handle.
  bool setOn(ListenerId id, bool on) {
    Entry* e = find(id);
    if (e == nullptr) return false;
    if (e->on != on) {
      e->on = on;
      on ? ++on_ : --on_;
    }
    return true;
  }
  /// Listeners present and on.
  std::size_t on() const { return on_; }

  bool remove(ListenerId id) {
    Entry* e = find(id);
    if (e == nullptr) {
      // A parked listener is given up.
      Entry* p = parkedAt(id);
      if (p != nullptr) drop(*p);
      return false;
    }
    unlink(*e);
    return true;
  }

  bool remove(std::string_view key) {
    Entry* e = live(key);
    if (e == nullptr) return false;
    unlink(*e);
    return true;
  }

  /// Takes the listener out but keeps it for restore (see above); false for an unknown handle.
  bool park(ListenerId id) {
    Entry* e = find(id);
    if (e == nullptr) return false;
    e->parked = true;
    unlink(*e);
    return true;
  }

  /// Puts a parked listener back (see above).
  ListenerId restore(ListenerId id) {
    if (find(id) != nullptr) return id;
    Entry* p = parkedAt(id);
    if (p == nullptr) return 0;
    Entry& e = *p;
    if (const Entry* other = live_ == 0 ? nullptr : live(e.key)) {
      const ListenerId kept = idOf(other->slot, other->gen);
      drop(e);
      return kept;
    }
    if (e.pending) {
      // Parked during a call under way, it still holds its old place there: a copy goes last.
      Fn fn = e.fn;
      const std::string key = e.key;
      drop(e);
      return add(key, std::move(fn));
    }
    e.parked = false;
    e.live = true;
    e.on = true;
    order_.push_back(e.slot);
    ++live_;
    ++on_;
    return id;
  }

  bool has(std::string_view key) const { return live(key) != nullptr; }
  bool has(ListenerId id) const { return find(id) != nullptr; }
  bool empty() const { return live_ == 0; }
  std::size_t size() const { return live_; }

  /// Keys of the listeners present, in the order added.
  std::vector<std::string> keys() const {
    std::vector<std::string> out;
    out.reserve(live_);
    for (const std::uint32_t s : order_)
      if (slots_[s]->live) out.push_back(slots_[s]->key);
    return out;
  }

  /// Runs the listeners (see above). Returns false when a listener destroyed the list: its owner
  /// is gone too, and the caller must touch nothing of it.
  template <class... Args>
  bool call(const Args&... args) {
    if (order_.empty()) return true;
    Frame f;
    f.outer = frame_;
    frame_ = &f;
    const std::uint64_t start = ++calls_;
    const std::size_t n = order_.size();
    for (std::size_t i = 0; i < n; ++i) {
      Entry& e = *slots_[order_[i]];
      if (!e.live && e.removedAt < start) continue;  // removed before this call began
      if (e.on && e.fn) e.fn(args...);
      if (f.destroyed) {
        if (f.outer != nullptr) {
          f.outer->destroyed = true;
          for (auto& k : f.keep) f.outer->keep.push_back(std::move(k));
        }
        return false;
      }
    }
    frame_ = f.outer;
    if (frame_ == nullptr && removedDuringCalls_) sweep();
    return true;
  }

 private:
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
  struct Entry {
    std::string key;
    Fn fn;
    std::uint32_t slot = 0;
    std::uint32_t gen = 0;
    std::uint32_t nextFree = kNone;
    bool live = false;
    bool on = false;
    bool pending = false;         ///< removed during a call, freed when the calls end
    bool parked = false;          ///< out of the list, kept for restore
    std::uint64_t removedAt = 0;  ///< the last call begun when it was removed during calls
  };
  struct Frame {
    bool destroyed = false;
    std::vector<std::unique_ptr<Entry>> keep;
    Frame* outer = nullptr;
  };

  static ListenerId idOf(std::uint32_t slot, std::uint32_t gen) {
    return (static_cast<ListenerId>(gen) << 32) | (static_cast<ListenerId>(slot) + 1);
  }

  Entry* find(ListenerId id) const {
    const auto slot = static_cast<std::uint32_t>(id) - 1;  // 0 wraps past the end
    if (slot >= slots_.size()) return nullptr;
    Entry& e = *slots_[slot];
    return e.live && e.gen == static_cast<std::uint32_t>(id >> 32) ? &e : nullptr;
  }

  Entry* parkedAt(ListenerId id) const {
    const auto slot = static_cast<std::uint32_t>(id) - 1;
    if (slot >= slots_.size()) return nullptr;
    Entry& e = *slots_[slot];
    return e.parked && e.gen == static_cast<std::uint32_t>(id >> 32) ? &e : nullptr;
  }

  Entry* live(std::string_view key) const {
    for (const std::uint32_t s : order_) {
      Entry& e = *slots_[s];
      // Most keys of a list differ in length or in their first letter.
      if (e.live && e.key.size() == key.size() && (key.empty() || e.key[0] == key[0]) &&
          e.key == key)
        return &e;
    }
    return nullptr;
  }

  void unlink(Entry& e) {
    e.live = false;
    --live_;
    if (e.on) --on_;
    if (frame_ != nullptr) {
      e.removedAt = calls_;
      e.pending = true;
      removedDuringCalls_ = true;
      return;
    }
    if (order_.back() == e.slot) {
      order_.pop_back();  // the last added: most lists hold one listener
    } else {
      order_.erase(std::find(order_.begin(), order_.end(), e.slot));
    }
    if (!e.parked) release(e);
  }

  /// A parked listener given up: freed now, or by the sweep when a call still holds its place.
  void drop(Entry& e) {
    e.parked = false;
    if (!e.pending) release(e);
  }

  /// Frees the slot. The listener's function goes last, when the list is consistent again: what
  /// it holds may call back into the list as it goes.
  void release(Entry& e) {
    Fn gone = std::move(e.fn);
    e.fn = nullptr;
    e.pending = false;
    ++e.gen;
    e.nextFree = free_;
    free_ = e.slot;
  }

  /// After the outermost call: the listeners removed during calls go.
  void sweep() {
    removedDuringCalls_ = false;
    std::erase_if(order_, [&](std::uint32_t s) { return !slots_[s]->live; });
    for (std::size_t s = 0; s < slots_.size(); ++s) {
      Entry& e = *slots_[s];
      if (!e.pending) continue;
      if (e.parked) {
        e.pending = false;  // out of the order, kept
      } else {
        release(e);
      }
    }
  }

  std::vector<std::unique_ptr<Entry>> slots_;  ///< stable: a running listener never moves
  std::vector<std::uint32_t> order_;           ///< slots in the order added
  std::uint32_t free_ = kNone;                 ///< first free slot, chained through nextFree
  std::uint32_t live_ = 0;
  std::uint32_t on_ = 0;
  bool removedDuringCalls_ = false;
  std::uint64_t calls_ = 0;  ///< calls begun
  Frame* frame_ = nullptr;   ///< the innermost call under way
};

}  // namespace zestrel::platform
