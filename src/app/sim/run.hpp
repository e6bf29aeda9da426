#pragma once
// A simulation run: paid spins in chunks, the chunks shared out over threads, each chunk played
// from its own seeds (a game of its own in the full game), its tally kept in chunk order. The
// result depends on the seed and the number of spins, not on the threads. A run may play a range
// of its chunks only (another machine playing the rest): each chunk plays the same wherever it
// is played, so the ranges' tallies together are the whole run's.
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

/// How a run's paid spins are cut into chunks, numbered from 0: chunkSpins each, the last one
/// what is left.
struct ChunkPlan {
  std::int64_t spins = 0, chunkSpins = 0, chunks = 0;
  static ChunkPlan of(std::int64_t spins, Mode mode);
  /// Paid spins of chunk c.
  std::int64_t spinsOf(std::int64_t c) const {
    return c + 1 < chunks ? chunkSpins : spins - c * chunkSpins;
  }
};

struct Options {
  GameSetup game;                  ///< the machine as the game is given it
  std::int64_t spins = 1'000'000;  ///< paid spins of the whole run
  /// The chunks of the run to play, [firstChunk, endChunk); endChunk -1: to the last.
  std::int64_t firstChunk = 0, endChunk = -1;
  std::uint64_t seed = 1;
  int threads = 0;  ///< 0: every core
  Mode mode = Mode::Game;
  Stream stream = Stream::Fast;  ///< math-only
};

/// What the rules read from the shop's levels, at a bet and lines.
rules::MachineSetup machineSetup(const GameSetup& g);

struct Run {
  Tallies tallies;  ///< the chunks played, from firstChunk on
  double seconds = 0;
  int threads = 0;
  std::int64_t chunkSpins = 0;
  ChunkPlan plan;
  std::int64_t firstChunk = 0;
};

/// Called now and then from the thread that called simulate: paid spins done, all, seconds.
using Progress = std::function<void(std::int64_t done, std::int64_t total, double seconds)>;

/// Throws std::invalid_argument for a chunk range outside the run's chunks.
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
