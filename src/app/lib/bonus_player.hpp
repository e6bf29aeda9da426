#pragma once
// A simple player of the bonus games, for tests, benchmarks and long unattended runs: it opens
// the crates in order, spins the wheel, rolls the die by taps, and never presses COLLECT.
#include "game/slot_game.hpp"

namespace zestrel::app {

/// One move in whatever bonus game shows: a press on the next closed crate, on the wheel or on
/// the die. False when the game waits for nothing the player can do (a spin, a roll or a move is
/// under way, the game is ending, or no bonus shows).
bool playBonusMove(game::SlotGame& game);

}  // namespace zestrel::app
