#pragma once
// A scripted player of the real game on the headless backend and its virtual clock. It presses
// SPIN, stops the reels at once (the outcome is drawn at the press; STOP changes no draw), lets
// the clock run through bonuses, free spins and notices, presses every notice's button, closes
// interstitials and windows, and plays every bonus game: crates opened at random (from its own
// stream, never the game's), the wheel and the die tapped, let-it-ride's COLLECT by its policy.
// It reads what happened from the game's state and screens and reports each press as the
// math-only simulation does. Sound is switched off (a player's choice; it draws nothing), and the
// saves go to a storage that keeps nothing.
#include <cstdint>
#include <memory>
#include <stdexcept>

#include "app/lib/host.hpp"
#include "rules/sim_random.hpp"
#include "state/game_state.hpp"
#include "state/press_player.hpp"

namespace zestrel::sim {

struct GameSetup {
  rules::ShopStates items = state::Shop{}.items;  ///< the shop items owned, as the shop shows them
  state::ShopLevels levels;                       ///< what they set on the machine
  int bet = 1, lines = 15;
  rules::Cents creditValue{1};
  rules::PlayerPolicy policy;
};

/// The game did something the player cannot follow (it waits for nothing it can press).
class PlayerStuck : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The headless backend for the simulator: the headless platform with a storage that keeps
/// nothing (a simulated game's saves would only be written and never read).
class SimHost : public app::Host {
 public:
  explicit SimHost(const platform::headless::HeadlessOptions& opts);
  ~SimHost() override { game_.reset(); }  // the game goes before its platform
  platform::Platform& platform() override { return *platform_; }
  platform::headless::HeadlessPlatform& headless() { return hp_; }
  void advance(platform::TimeMs ms) override { hp_.advance(ms); }
  bool screenshot(const std::string&, std::string& error) override {
    error = "no screenshots in a simulation";
    return false;
  }
  std::vector<platform::SoundRecord> takeSounds() override { return hp_.sound().takeLog(); }
  platform::InputRouter& router() override { return hp_.router(); }

 private:
  class KeepNothing final : public platform::Storage {
   public:
    platform::Record load(const std::string&) override { return {}; }
    bool save(const std::string&, const platform::Record&) override { return true; }
    bool keepsRecords() const override { return false; }
  };
  platform::headless::HeadlessPlatform hp_;
  KeepNothing storage_;
  std::unique_ptr<platform::Platform> platform_;
};

class GamePlayer {
 public:
  GamePlayer(const GameSetup& setup, std::uint64_t gameSeed, std::uint64_t playerSeed);
  ~GamePlayer();

  /// Presses SPIN and plays on until the machine takes the next press.
  void press(state::PressOutcome& out);

  SimHost& host() { return *host_; }

 private:
  bool idle() const;
  /// One thing towards the idle machine: a press on what waits for one, else the clock to its
  /// next event. Counts what that did into out.
  void step(state::PressOutcome& out);
  /// A move in the bonus game on screen; false when it waits for nothing the player does.
  bool bonusMove();
  void readBaseSpin(state::PressOutcome& out);
  /// The bonus screens' elements the player presses, found by name at the first bonus game (the
  /// screens stay for the game's life).
  struct BonusParts {
    const platform::Element* found = nullptr;  ///< the crates' screen they were found on
    std::array<platform::Element*, rules::kPickItems> items{};
    platform::Element* wheel = nullptr;
    platform::Element* boardDie = nullptr;
    platform::Element* rideDie = nullptr;
    platform::Element* collect = nullptr;
  };
  void findBonusParts();

  GameSetup setup_;
  std::unique_ptr<SimHost> host_;
  rules::WyRand player_;
  bool bonusPending_ = false;
  rules::Credits bonusFrom_ = 0;  ///< the spin's win before the bonus total is added
  std::int64_t spinEnds_ = 0;
  BonusParts parts_;
};

}  // namespace zestrel::sim
