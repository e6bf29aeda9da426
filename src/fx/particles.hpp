#pragma once
// Short-lived bursts: an explosion at a point (three particles and a ring) and a flurry of bursts
// scattered over an area one after another. Burst clips sit on top of the top-level display, ignore
// presses, animate themselves through the tween engine and remove themselves when done. Every draw
// here only changes what is seen, so it comes from the cosmetic stream.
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
  /// count coins (art `coin`) thrown out from a point of the canvas, falling as they fade: on top
  /// of the top-level display, or in `layer` (an element at the canvas's origin, unscaled).
  void addCoinBurst(double x, double y, int count, platform::Element* layer = nullptr);
  /// Coins in the air now.
  std::size_t liveCoins() const { return coins_.size(); }

  /// The burst clip made last by each operation (references only).
  std::weak_ptr<platform::Element> explosion, flurryParticles;
  /// Burst clips alive now.
  std::size_t liveBursts() const;

 private:
  struct Burst;
  platform::ElementPtr makeBurst(const std::string& kind, platform::Rgb colour);
  void startParticles(const std::shared_ptr<Burst>& b, platform::TimeMs delayMs);
  void addParticles(const std::shared_ptr<Burst>& b);
  double r() { return pf_.random.cosmetic().next(); }

  bool reduced() const { return reducedMotion_ != nullptr && *reducedMotion_; }

  platform::Platform& pf_;
  const bool* reducedMotion_;
  std::vector<std::shared_ptr<Burst>> bursts_;
  std::vector<platform::ElementPtr> coins_;
  std::shared_ptr<bool> alive_;
};

}  // namespace zestrel::fx
