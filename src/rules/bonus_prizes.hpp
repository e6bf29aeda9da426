#pragma once
// The prize rules of the four bonus games and the die, as pure functions of the game stream's
// draws. Each function draws in the order its comment gives, so a script of draws plays a known
// game and the simulator plays exactly what the screens play.
//
// Amounts are whole credits. m is the bonus multiplier after the clamp (1 to 5); low and high are
// 10 x m and 20 x m; step is the prize step 5.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/random_source.hpp"
#include "rules/money.hpp"

namespace zestrel::rules {

using platform::RandomSource;

/// floor(u x n) for one draw u: a whole number 0..n-1, uniform (a draw a hair below 1 that rounds
/// u x n up to n still counts as n - 1).
int drawIndex(RandomSource& rng, int n);

// --- dispatch ---

/// The games in the order of the draw: i = floor(u x 4) picks the game at position i.
enum class BonusKind { ChooseTillCollect, WheelSpin, LetItRide, GameBoard };
inline constexpr int kBonusKinds = 4;
/// One draw.
BonusKind drawBonusKind(RandomSource& rng);

inline constexpr int kMaxBonusMultiplier = 5;
/// The start total of a game played at the fixed value (the multiplier was 0).
inline constexpr Credits kFixedStartTotal = 250;

struct BonusStart {
  int multiplier = 1;      ///< The clamped multiplier m, 1..5.
  Credits startTotal = 0;  ///< Credits the game starts from.
};
/// The clamp and the start total: a multiplier above 5 becomes 5; 0 becomes 1 with the fixed start
/// total 250 (no draw); otherwise base x m x k with k = floor(u x 5) + 1 (one draw). The base is 10
/// for the game board, 20 for the other games.
BonusStart bonusStart(BonusKind kind, int multiplierInForce, RandomSource& rng);

// --- choose-till-collect ---

inline constexpr int kPickItems = 15;
inline constexpr int kCollectItems = 5;
/// The content of an item that ends the game ("COLLECT"); every prize is above 0.
inline constexpr Credits kCollect = 0;
/// The deal of the fifteen items, item01 first: a list of `collect` COLLECT entries then one prize
/// per remaining item, each (floor(u x (high - low + 1)) + low) x step (15 - collect draws); then
/// for each item in turn an entry drawn uniformly from those left and taken out (15 draws, the last
/// from a list of one).
std::array<Credits, kPickItems> dealItems(int collect, Credits low, Credits high, Credits step,
                                          RandomSource& rng);

// --- wheel spin ---

inline constexpr int kWheelSegments = 9;
/// The entry of an X segment (it ends the game); every prize is above 0.
inline constexpr Credits kWheelX = 0;
/// The segments s1..s9: eight prizes step x (high + floor(u x (high - low))) (8 draws), then "X"
/// after them, then the nine shuffled (a Fisher-Yates pass from the last entry down, 8 draws).
std::array<Credits, kWheelSegments> wheelValues(Credits low, Credits high, Credits step,
                                                RandomSource& rng);
/// The first lit segment, 0..8 (one draw).
int drawWheelStart(RandomSource& rng);

/// How a spin runs: the light moves one segment per tick while speed, less reduction at every
/// tick, stays above 0.
struct WheelSpinDraw {
  double speed = 0;      ///< 6..11
  double reduction = 0;  ///< 0.1..0.4
};
/// speed = 5 + floor(u x 6) + 1, then reduction = (floor(u x 4) + 1) / 10 (2 draws).
WheelSpinDraw drawWheelSpin(RandomSource& rng);
/// The wait after a tick that left the speed at `speed`, ms; 0 when the spin stops there.
int wheelTickIntervalMs(double speed);
/// The ticks a spin takes: the fewest subtractions of reduction (64-bit, one at a time) that bring
/// speed to 0 or below.
int wheelSpinTicks(double speed, double reduction);
/// Whether a won spin grows one more X segment: after the 3rd, 5th, 7th and 9th spin.
bool wheelGrowsX(int spinCount);
/// The segment that turns into X: drawn uniformly from all nine until one that is not X comes up
/// (one or more draws). -1 when every segment is X already (no draw).
int drawNewX(const std::array<Credits, kWheelSegments>& values, RandomSource& rng);

// --- game board ---

inline constexpr int kBoardSpaces = 19;
enum class SpaceKind { Start, Prize, Multiplier, Collect, Finish };
struct BoardSpace {
  SpaceKind kind = SpaceKind::Start;
  Credits prize = 0;  ///< Prize and Finish spaces.
};
/// The board, space 0 (start) to 18 (finish). A prize with raise b is step x (floor(u x (high -
/// low + 1)) + low + b). Draws: the first run r = 2 + floor(u x 3); then for spaces 1..18 in
/// order: the finish (b += 10) draws its prize; while the run lasts, a space draws floor(u x 3) and
/// is "x1" on 0, else draws its prize; a space after the run is COLLECT (b += 5) and draws the
/// next run.
std::array<BoardSpace, kBoardSpaces> getBoardValues(Credits low, Credits high, Credits step,
                                                    RandomSource& rng);

// --- let-it-ride ---

inline constexpr int kRungs = 9;
inline constexpr int kRungFactor = 5;
/// The first rung step k0: m + floor(u x 2) (one draw).
int drawRungStep(int multiplier, RandomSource& rng);
/// The rung values bottom first: the start total, then v += k x factor x factor with k = k0, k0 + 1
/// ... for each rung up. No draws.
std::array<Credits, kRungs> ladderValues(Credits startTotal, int k0, int factor);

/// After reaching `rung` (and at the start, rung 0): a new bad number is drawn uniformly from the
/// good numbers `diceValues` (in their order; one draw) and moved to the end of `badRolls` when
/// rung 0 has more than 5 good, rung 2 more than 4, rung 4 more than 3, rung 5 or higher more
/// than 2. Returns whether one was drawn.
bool chooseBadRoll(int rung, std::vector<int>& diceValues, std::vector<int>& badRolls,
                   RandomSource& rng);

// --- the die ---

/// A face 1..faces (one draw).
int rollFace(int faces, RandomSource& rng);
/// How long a roll lasts, 1000..2300 ms whole (one draw).
int rollDurationMs(RandomSource& rng);

}  // namespace zestrel::rules
