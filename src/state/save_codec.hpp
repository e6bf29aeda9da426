#pragma once
// The save codec: the one place that knows the saved record's keys. It reads a GameState from the
// record (every key with its default; a value of the wrong kind counts as missing) and writes the
// game's keys back, in dollars and plain numbers exactly as the record has always held them, so
// older saves load unchanged.
//
// Shared arrays: the store keeps the very arrays it is given, so a change to the statistics'
// streak, the trophies, the shop items or the shop levels reaches storage at the next flush even
// before the next saveGame. The codec reproduces that: an array key read from the record, or
// written by encode(), is shared from then on, and encodeShared() gives the current values of the
// shared keys for the store to take just before it flushes.
#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/store.hpp"
#include "state/game_state.hpp"

namespace zestrel::state {

/// The array keys that are shared with the record.
struct SharedArrays {
  bool streak = false, trophyArray = false, shopItems = false, randomBonus = false,
       respinBonus = false, symbolsBonus = false, wildBonus = false;
  void all() {
    streak = trophyArray = shopItems = randomBonus = respinBonus = symbolsBonus = wildBonus = true;
  }
};

using Entries = std::vector<std::pair<std::string, platform::Value>>;

/// What decode found: the array keys now shared, and the keys whose values were damaged (present
/// but of the wrong kind, out of the game's reach, or not what the game writes) and taken as their
/// defaults or brought into range; "savedDate" among them when it holds anything but a date. A
/// missing key is not damaged.
struct Decoded {
  SharedArrays shared;
  std::vector<std::string> damaged;
};

/// Reads the saved game into state (the parts saveGame writes, plus the daily reward's
/// "consecutive"; "savedDate" separately below). Every value is checked against what the game can
/// reach: cash and money totals whole cents from 0 to rules::kMaxCash, the credit value one of
/// those the unlocks offer, counts whole and not negative, trophy and shop states 1 or 2 in lists
/// of their lengths, shop levels within their ranges.
Decoded decode(const platform::Record& record, GameState& state);
/// The record's "savedDate", when it holds a date.
std::optional<platform::Date> savedDate(const platform::Record& record);

/// The keys saveGame writes, in its order.
inline constexpr std::size_t kSavedKeyCount = 48;
extern const std::array<const char*, kSavedKeyCount> kSavedKeys;

/// Where the encoder puts the value of key number i of kSavedKeys. The encoder sets numbers and
/// booleans; it fills an array in place when the place already holds one (so an array shared with
/// the record stays the same object), else it puts a new one there.
using PlaceOf = std::function<platform::Value&(std::size_t i)>;

/// What the encoder last put into the arrays of one set of places. An array whose source has not
/// changed since is left as it is: it still holds those values. Reset it whenever the places may
/// hold something else (they were taken again, or written by other hands).
struct EncodeMemo {
  std::array<bool, 7> put{};  ///< streak, trophies, shop items, then the four level arrays
  std::array<std::int64_t, 2> streak{};
  Trophies trophies;
  rules::ShopStates items{};
  ShopLevels levels;  ///< what the level arrays that were put came from
  void reset() { put.fill(false); }
};

/// Puts every key saveGame writes into its place (arrays unchanged since the memo's last put
/// left as they are, when a memo is given).
void encodeInto(const GameState& state, const PlaceOf& at, EncodeMemo* memo = nullptr);
/// Puts the current values of the shared array keys into their places (and touches no other).
void encodeSharedInto(const GameState& state, const SharedArrays& shared, const PlaceOf& at,
                      EncodeMemo* memo = nullptr);

/// The game's keys and values, in the order saveGame writes them.
Entries encode(const GameState& state);
/// The shared array keys and their current values.
Entries encodeShared(const GameState& state, const SharedArrays& shared);

/// The daily reward's own keys, which it writes itself (saveGame never does): the start of the
/// run, and the rewards counted in it.
Entries::value_type savedDateEntry(const Daily& daily);
Entries::value_type consecutiveEntry(const Daily& daily);

/// The value the game keeps under each of keys, in the record's form: what saveGame or the daily
/// reward writes for it from state; null for a key neither writes. After a load these are the
/// repairs of the damaged keys (the values the game uses instead), and what a message about a
/// value it could not use says was used.
Entries valuesInUse(const GameState& state, const std::vector<std::string>& keys);

}  // namespace zestrel::state
