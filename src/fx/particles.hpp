#pragma once
// Short-lived bursts: an explosion at a point (three particles and a ring) and a flurry of bursts
// scattered over an area one after another. Burst clips sit on top of the top-level display, ignore
// presses, animate themselves through the tween engine and remove themselves when done (and are
// kept to be shown again, looking new, by a later burst). Every draw here only changes what is
// seen, so it comes from the cosmetic stream.
//
// Under reduced motion nothing flies: an explosion is a still highlight of its target (or of its
// point), and flurries and coin bursts show nothing.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.hpp"

namespace zestrel::fx {

/// Colour of a name of the game's palette ("white", "green", ...); white for an unknown name.
platform::Rgb colourByName(const std::string& name);

class GlobalFunctions_Particles {
 public:
  /// reducedMotion: the player's switch, read at each burst (none: always off).
  explicit GlobalFunctions_Particles(platform::Platform& pf, const bool* reducedMotion = nullptr);
  ~GlobalFunctions_Particles();

  /// One burst at the point (stage coordinates), or at the target's centre when no point is given.
  /// Scale: a whole number from minScale to maxScale.
  void addExplosion(const std::vector<std::string>& colours, const platform::Element* target,
                    int minScale, int maxScale, const double* point = nullptr);
  /// count bursts scattered over [area width, area height], started one after another.
  void addFlurryParticles(const std::vector<std::string>& colours, int count,
                          std::array<double, 2> area);
  /// count coins (art `coin`) thrown out from a point of the canvas, falling as they fade (their
  /// motion is worked out from the clock when the screen is drawn or read, with one event for
  /// each coin's end): on top of the top-level display, or in `layer` (an element at the canvas's
  /// origin, unscaled).
  void addCoinBurst(double x, double y, int count, platform::Element* layer = nullptr);
  /// Coins in the air now.
  std::size_t liveCoins() const { return flying_; }

  /// The burst clip made last by each operation (references only).
  std::weak_ptr<platform::Element> explosion, flurryParticles;
  /// Burst clips alive now.
  std::size_t liveBursts() const;

 private:
  struct Burst;
  /// A burst clip of that kind on top of the display, listed; one that ended is taken again.
  std::shared_ptr<Burst> makeBurst(const char* kind, platform::Rgb colour);
  void endBurst(const std::shared_ptr<Burst>& b);
  static void restore(platform::Element& e, double x, double y);
  void startParticles(const std::shared_ptr<Burst>& b, platform::TimeMs delayMs);
  void addParticles(const std::shared_ptr<Burst>& b);
  double r() { return pf_.random.cosmetic().next(); }

  bool reduced() const { return reducedMotion_ != nullptr && *reducedMotion_; }

  platform::Platform& pf_;
  const bool* reducedMotion_;
  /// A coin in the air: it rises from (x0, y0) to (upX, upY) easing out until `turn`, then falls
  /// to downY and fades, easing in, until `end`, when it leaves the display.
  struct Coin {
    platform::ElementPtr el;  ///< none: the place is free
    double x0 = 0, y0 = 0, upX = 0, upY = 0, downY = 0;
    platform::TimeMs start = 0, turn = 0, end = 0;
    platform::EventId event = 0;
  };
  void placeCoins(platform::TimeMs now);
  static void coinDone(void* particles, std::uint64_t coin);

  std::vector<std::shared_ptr<Burst>> bursts_;
  std::vector<Coin> coins_;
  std::vector<std::uint32_t> freeCoins_;
  std::size_t flying_ = 0;
  /// Bursts and coins that ended, off the display, for the next ones (made once, not per burst).
  std::vector<std::shared_ptr<Burst>> spareBursts_;
  std::vector<platform::ElementPtr> spareCoins_;
  std::vector<std::shared_ptr<Burst>> made_;
  std::shared_ptr<bool> alive_;
  platform::EasingFn easeOut_, easeIn_;
  platform::ListenerId coinHook_ = 0;
};

}  // namespace zestrel::fx
