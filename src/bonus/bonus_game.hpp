#pragma once
// What every bonus game's screen shares. The model plays the game (its deal, the player's moves,
// its total; machine::Play); a game's class shows it: constructed from its BonusArgs record
// (display elements, callbacks) and the model's game in play, it lays the game out as it stands
// (a game that was under way when the app ended reopens as it stood), shows the screen and opens
// the player's input. It ends exactly once: the ending switches the input off and, 1500 ms later
// (the let-it-ride top rung at once), hides the screen and calls the record's end callback, on
// which the game pays.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "machine/play.hpp"
#include "platform/display.hpp"
#include "platform/platform.hpp"
#include "rules/money.hpp"

namespace zestrel::bonus {

using platform::ElementPtr;

/// The callbacks the records carry.
/// An amount in credits as the screens show it: thousands separators, no "$", no decimals.
using AddCommas = std::function<std::string(rules::Credits)>;
/// Swells each item by the amount and bounces it back (a changed value draws the eye).
using Jump = std::function<void(const std::vector<ElementPtr>& items, double amount)>;
/// A burst of particles: colour names, the target whose centre it takes without a point, minimum
/// and maximum scale, the top-level display, and the point on the canvas (may be null).
using AddExplosion =
    std::function<void(const std::vector<std::string>& colours, const platform::Element* target,
                       int minScale, int maxScale, platform::Element* root, const double* point)>;
/// Opens (true) or closes (false) the die's input.
using DiceListeners = std::function<void(bool on)>;
using Callback = std::function<void()>;

/// The end delay of every game, ms.
inline constexpr platform::TimeMs kEndBonusDelayMs = 1500;

class BonusGame {
 public:
  virtual ~BonusGame() = default;
  BonusGame(const BonusGame&) = delete;
  BonusGame& operator=(const BonusGame&) = delete;

  /// What the game would pay now, credits.
  rules::Credits winTotal() const { return play_.bonus().total; }
  /// The ending has begun: the input is off, and the end callback comes (or came).
  bool ended() const { return ended_; }
  /// The ending: the input goes off, and after the end delay the screen hides and the end
  /// callback runs (a game reopened after it had ended starts here).
  virtual void activateEndBonus() = 0;

 protected:
  explicit BonusGame(machine::Play& play) : play_(play) {}
  const state::BonusInPlay& game() const { return play_.bonus(); }
  machine::Play& play_;
  bool ended_ = false;
};

/// An element's child that must be there (the screens build them).
platform::Element& part(const platform::Element& parent, const std::string& name);

}  // namespace zestrel::bonus
