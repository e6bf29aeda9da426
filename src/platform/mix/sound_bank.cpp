/*
 * Renders library sounds into samples and keeps them, one slot per library index. get() fills a
 * slot on first use, renderNext() fills one per call through get(), and renderAll() spreads the
 * empty ones over threads. A filled slot is not rendered again, so pointers handed out stay good
 * as long as the bank.
 */
#include "platform/mix/sound_bank.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "platform/sound_library.hpp"

namespace zestrel::platform::mix {

namespace {

// Touches nothing of the bank itself, which lets renderAll's threads call it.
std::unique_ptr<Pcm> renderPcm(const SoundInfo& info, int rate) {
  auto p = std::make_unique<Pcm>();
  p->samples = renderSound(info.name, rate);
  p->bus = info.music ? SoundBus::Music : SoundBus::Effects;
  p->silentEdges = !info.music;
  return p;
}

double msSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

SoundBank::SoundBank(int rate) : rate_(rate), pcm_(soundLibrary().size()) {}

int SoundBank::indexOf(const std::string& name) const {
  const auto& lib = soundLibrary();
  for (std::size_t i = 0; i < lib.size(); ++i)
    if (lib[i].name == name) return static_cast<int>(i);
  return -1;
}

bool SoundBank::ready(int i) const {
  return i >= 0 && static_cast<std::size_t>(i) < pcm_.size() && pcm_[static_cast<std::size_t>(i)];
}

const Pcm* SoundBank::get(int i) {
  if (i < 0 || static_cast<std::size_t>(i) >= pcm_.size()) return nullptr;
  auto& slot = pcm_[static_cast<std::size_t>(i)];
  if (!slot) {
    const auto t0 = std::chrono::steady_clock::now();
    slot = renderPcm(soundLibrary()[static_cast<std::size_t>(i)], rate_);
    renderMs_ += msSince(t0);
  }
  return slot.get();
}

bool SoundBank::renderNext() {
  const auto& lib = soundLibrary();
  int pick = -1;
  for (std::size_t i = 0; i < lib.size(); ++i) {
    if (pcm_[i]) continue;
    // An effect gives way to the first music track found; with effect, music, music the order is
    // 1, 2, 0.
    if (pick < 0 || (lib[i].music && !lib[static_cast<std::size_t>(pick)].music))
      pick = static_cast<int>(i);
  }
  if (pick < 0) return false;
  get(pick);
  return true;
}

void SoundBank::renderAll(unsigned workers) {
  const auto t0 = std::chrono::steady_clock::now();
  const auto& lib = soundLibrary();
  // The synthesiser is pure (same name and rate, same samples): a few sounds at a time, longest
  // first, so that the music tracks do not hold up the rest on their own.
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < lib.size(); ++i)
    if (!pcm_[i]) order.push_back(i);
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return lib[a].lengthMs > lib[b].lengthMs; });
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    // next++ hands each k to one thread, so no two write the same slot and no lock is needed.
    for (std::size_t k = next++; k < order.size(); k = next++)
      pcm_[order[k]] = renderPcm(lib[order[k]], rate_);
  };
#ifdef __EMSCRIPTEN__
  workers = 1;  // no threads in the page
#endif
  std::vector<std::thread> pool;
  // Counting starts at 1 because this thread works too: 4 workers and 2 sounds start one thread.
  for (unsigned w = 1; w < std::max(1u, workers) && w < order.size(); ++w) pool.emplace_back(work);
  work();
  for (auto& t : pool) t.join();
  // Elapsed time, not the threads' times added up.
  renderMs_ += msSince(t0);
}

}  // namespace zestrel::platform::mix
