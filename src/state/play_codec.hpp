#pragma once
// The state of play between two inputs as the saved record keeps it, and the last games as their
// own record keeps them.
//
// "inPlay" stands in the saved record only while something is under way (a spin in flight, a
// bonus game, a free-spin series, a paid notice); the idle machine's record is the one it has
// always been. It is one array of numbers, its first the layout's version; the reader checks
// every entry against what the game can reach and takes the whole of it as missing (the machine
// idle) when any is not. Records written before it existed load as always: idle.
//
// The history record ("com.orvalin.zestrel.history") holds "games": the last games, each an array
// of numbers, in any order (each carries its number; a new game changes one of them); and
// "inForce": the bonus multiplier the last game left in force (a random bonus plays at it), kept
// beside them so that the saved game's own record stays as it has always been.
#include <string>

#include "platform/store.hpp"
#include "state/game_state.hpp"
#include "state/in_play.hpp"

namespace zestrel::state {

inline constexpr const char* kInPlayKey = "inPlay";
inline constexpr const char* kHistoryStore = "com.orvalin.zestrel.history";
inline constexpr const char* kHistoryKey = "games";
inline constexpr const char* kInForceKey = "inForce";

/// The numbers of the state of play (only what lives between two inputs: the bet and lines, the
/// spin, the series, the bonus game, the entry of the last games being played).
platform::Value encodeInPlay(const GameState& s, const InPlay& p);
/// Reads encodeInPlay's value into s and p. False, with s and p unchanged, for a value the game
/// did not write (of another kind or layout, or with an entry out of its range); why says what
/// was wrong.
bool decodeInPlay(const platform::Value& v, GameState& s, InPlay& p, std::string* why = nullptr);

platform::Value encodeHistory(const History& h);
/// The same into a place that may hold an earlier encoding: its arrays are filled where they
/// are (no new ones once the place holds them), for an owner that writes it again and again.
void encodeInPlayInto(platform::Value& place, const GameState& s, const InPlay& p);
void encodeHistoryInto(platform::Value& place, const History& h);
/// False, with h unchanged, for a value the game did not write.
bool decodeHistory(const platform::Value& v, History& h);

}  // namespace zestrel::state
