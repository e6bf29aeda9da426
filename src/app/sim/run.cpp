/*
 * Plays a run's paid spins in chunks on worker threads and leaves one tally per chunk. simulate
 * checks the chunk range, then starts threads that take chunk indexes from a shared counter; each
 * chunk's seeds come from the run's seed and the chunk's number, so it does not matter which
 * thread plays it. The tallies are sized before the threads start and a worker writes only to the
 * slot of the index it took, so they need no lock. The first exception caught is kept and rethrown
 * once the threads are joined.
 */
#include "app/sim/run.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/random_source.hpp"
#include "rules/sim_random.hpp"
#include "state/press_player.hpp"

namespace zestrel::sim {

rules::MachineSetup machineSetup(const GameSetup& g) {
  return rules::machineSetup(g.levels, g.bet, g.lines, g.policy);
}

std::int64_t chunkSpins(std::int64_t spins, Mode mode) {
  const std::int64_t most = mode == Mode::Game ? 16384 : 65536;
  // A 64th of the spins, rounded up: 1,000,000 give 15,625, while 10,000,000 math-only spins are
  // held to 65,536 and make 153 chunks. The lower bound of 1 keeps ChunkPlan::of from dividing by
  // zero when there are no spins.
  return std::clamp<std::int64_t>((spins + 63) / 64, 1, most);
}

Seeds chunkSeeds(std::uint64_t seed, std::int64_t chunk) {
  // The + 1 keeps chunk 0 from starting on the bare seed. Any change here changes what a given
  // seed plays, and results made before and after could no longer be merged soundly.
  std::uint64_t s = seed ^ (0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(chunk + 1));
  Seeds out;
  out.game = platform::splitmix64(s);
  out.player = platform::splitmix64(s);
  return out;
}

namespace {

template <class Rng, bool kTimings>
Tally playChunk(const rules::MachineSetup& m, Seeds seeds, std::int64_t spins) {
  Rng game(seeds.game);
  rules::WyRand player(seeds.player);
  state::PressPlayer<kTimings> play(m);
  state::PressOutcome out;
  Tally t;
  // Only paid presses count towards the end; random bonus presses go into the tally without
  // bringing it closer.
  while (t.paid < spins) {
    play.play(game, player, out);
    t.add(out);
  }
  return t;
}

}  // namespace

Tally playMathChunk(const rules::MachineSetup& m, Stream stream, Seeds seeds, std::int64_t spins) {
  if (stream == Stream::Game) return playChunk<rules::GameStream, true>(m, seeds, spins);
  return playChunk<rules::WyRand, false>(m, seeds, spins);
}

Tally playGameChunk(const GameSetup& g, Seeds seeds, std::int64_t spins) {
  GamePlayer player(g, seeds.game, seeds.player);
  state::PressOutcome out;
  Tally t;
  while (t.paid < spins) {
    player.press(out);
    t.add(out);
  }
  return t;
}

ChunkPlan ChunkPlan::of(std::int64_t spins, Mode mode) {
  ChunkPlan p;
  p.spins = std::max<std::int64_t>(spins, 0);
  p.chunkSpins = sim::chunkSpins(p.spins, mode);
  // Rounds up, so a remainder gets a chunk: 100,001 full-game spins at 1,563 each make 64 chunks,
  // the last of 1,532.
  p.chunks = (p.spins + p.chunkSpins - 1) / p.chunkSpins;
  return p;
}

Run simulate(const Options& o, const Progress& progress) {
  Run run;
  const auto start = std::chrono::steady_clock::now();
  run.plan = ChunkPlan::of(o.spins, o.mode);
  run.chunkSpins = run.plan.chunkSpins;
  const std::int64_t end = o.endChunk < 0 ? run.plan.chunks : o.endChunk;
  // A run without spins has no chunks, so it throws here too.
  if (o.firstChunk < 0 || o.firstChunk >= end || end > run.plan.chunks)
    throw std::invalid_argument("the run has chunks 0 to " + std::to_string(run.plan.chunks - 1) +
                                ": no chunks " + std::to_string(o.firstChunk) + ":" +
                                std::to_string(end));
  run.firstChunk = o.firstChunk;
  const std::int64_t chunks = end - o.firstChunk;
  std::int64_t spinsToPlay = 0;
  for (std::int64_t c = o.firstChunk; c < end; ++c) spinsToPlay += run.plan.spinsOf(c);
  run.tallies.chunks.assign(static_cast<std::size_t>(chunks), Tally{});
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  run.threads = static_cast<int>(
      std::min<std::int64_t>(o.threads > 0 ? o.threads : cores, std::max<std::int64_t>(chunks, 1)));
  const rules::MachineSetup machine = machineSetup(o.game);
  std::atomic<std::int64_t> next{0}, done{0};
  std::atomic<bool> failed{false};
  std::exception_ptr error;
  std::mutex errorLock;
  auto work = [&] {
    try {
      // The shared increment hands out each index once. A failure elsewhere is noticed between
      // chunks, so a chunk already begun is played out.
      for (std::int64_t i = next++; i < chunks && !failed; i = next++) {
        const std::int64_t c = o.firstChunk + i;
        const std::int64_t spins = run.plan.spinsOf(c);
        const Seeds seeds = chunkSeeds(o.seed, c);
        run.tallies.chunks[static_cast<std::size_t>(i)] =
            o.mode == Mode::Game ? playGameChunk(o.game, seeds, spins)
                                 : playMathChunk(machine, o.stream, seeds, spins);
        done += spins;
      }
    } catch (...) {
      std::lock_guard<std::mutex> lock(errorLock);
      if (!error) error = std::current_exception();
      // Also ends the progress loop below, which would otherwise wait for spins that are not
      // coming.
      failed = true;
    }
  };
  std::vector<std::thread> threads;
  for (int i = 0; i < run.threads; ++i) threads.emplace_back(work);
  auto seconds = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  if (progress) {
    while (done < spinsToPlay && !failed) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      progress(done, spinsToPlay, seconds());
    }
  }
  for (auto& t : threads) t.join();
  if (error) std::rethrow_exception(error);
  run.seconds = seconds();
  return run;
}

}  // namespace zestrel::sim
