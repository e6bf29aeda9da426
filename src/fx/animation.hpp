#pragma once
// Ready-made animations on the tween engine: jump (swell and bounce back) and flashText. Under
// reduced motion a jump is a still highlight for as long as it would have lasted.
#include <vector>

#include "platform/display.hpp"
#include "platform/tween.hpp"

namespace zestrel::fx {

class GlobalFunctions_Animation {
 public:
  struct Entry {
    double scaleX, scaleY, width, height, x, y;
    platform::ElementPtr item;
  };

  /// reducedMotion: the player's switch, read at each jump (none: always off).
  explicit GlobalFunctions_Animation(platform::TweenEngine& tweens,
                                     const bool* reducedMotion = nullptr)
      : tweens_(tweens), reducedMotion_(reducedMotion) {}
  static constexpr platform::TimeMs kJumpMs = 1500;

  /// Each item without a running tween swells by amount (added to both scales) and bounces back:
  /// 0.5 s "easeOutQuart" out, then drop() over 1 s "easeOutBounce". A square item (width ==
  /// height) only swells, over 1 s, and stays. Items already moving are skipped.
  void jump(const std::vector<platform::ElementPtr>& items, double amount);
  /// Returns a jumped item to its recorded scales and position (1 s, "easeOutBounce") and forgets
  /// its entry when done.
  void drop(const Entry& entry);
  /// Flashes the text colour twice: to colour, back, to colour, back, one step each.
  void flashText(const platform::ElementPtr& box, platform::Rgb colour = 0xFF0000,
                 double step = 0.2);

  /// Entries of items whose jump is under way.
  std::vector<Entry> originalPosition;

 private:
  platform::TweenEngine& tweens_;
  const bool* reducedMotion_;
};

}  // namespace zestrel::fx
