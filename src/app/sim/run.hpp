#pragma once
// A simulation run: paid spins in chunks, the chunks shared out over threads, each chunk played
// from its own seeds (a game of its own in the full game), its tally kept in chunk order. The
// result depends on the seed and the number of spins, not on the threads.
#include <cstdint>
#include <functional>

#include "app/sim/game_player.hpp"
#include "app/sim/tally.hpp"
#include "rules/machine_setup.hpp"

namespace zestrel::sim {

enum class Mode {
  Game,      ///< the real game on the headless backend and its virtual clock
  MathOnly,  ///< the rules alone (state::PressPlayer)
};
enum class Stream {
  Fast,  ///< WyRand, indexes from 32 random bits, no draws that decide only timings
  Game,  ///< the game's own generator with every draw the game makes
};

struct Options {
  GameSetup game;                  ///< the machine as the game is given it
  std::int64_t spins = 1'000'000;  ///< paid spins
  std::uint64_t seed = 1;
  int threads = 0;  ///< 0: every core
  Mode mode = Mode::Game;
  Stream stream = Stream::Fast;  ///< math-only
};

/// What the rules read from the shop's levels, at a bet and lines.
rules::MachineSetup machineSetup(const GameSetup& g);

struct Run {
  Tallies tallies;
  double seconds = 0;
  int threads = 0;
  std::int64_t chunkSpins = 0;
};

/// Called now and then from the thread that called simulate: paid spins done, all, seconds.
using Progress = std::function<void(std::int64_t done, std::int64_t total, double seconds)>;

Run simulate(const Options& o, const Progress& progress = {});

/// Paid spins per chunk: at least 64 chunks where the spins allow, at most 65,536 spins a chunk
/// (16,384 in the full game).
std::int64_t chunkSpins(std::int64_t spins, Mode mode);
/// The game stream's and the player's seed of chunk c.
struct Seeds {
  std::uint64_t game, player;
};
Seeds chunkSeeds(std::uint64_t seed, std::int64_t chunk);

/// Plays paid spins of one chunk (math-only), as simulate does.
Tally playMathChunk(const rules::MachineSetup& m, Stream stream, Seeds seeds, std::int64_t spins);
/// Plays paid spins of one chunk in a game of its own, as simulate does.
Tally playGameChunk(const GameSetup& g, Seeds seeds, std::int64_t spins);

}  // namespace zestrel::sim
