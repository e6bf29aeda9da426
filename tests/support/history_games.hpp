#pragma once
// A history of varied games for the history window and the runner's `history`: every kind of
// play, each bonus game, no line, some lines and every line won, amounts with separators.
#include <vector>

#include "state/history.hpp"

namespace zestrel::testing {

inline state::PlayedGame playedGame(std::array<std::array<std::uint8_t, 3>, 5> grid,
                                    std::uint16_t lines, rules::Credits stake, rules::Credits win) {
  state::PlayedGame g;
  g.grid = grid;
  g.linesWon = lines;
  g.stake = stake;
  g.win = win;
  return g;
}

/// The games oldest first (push them in this order): the newest is the last.
inline std::vector<state::PlayedGame> variedGames() {
  std::vector<state::PlayedGame> games;
  // A paid spin of the highest bet winning line 15, then one that lost.
  games.push_back(
      playedGame({{{5, 8, 2}, {6, 8, 1}, {3, 8, 4}, {7, 8, 9}, {2, 8, 6}}}, 1u << 14, 525, 600));
  games.push_back(playedGame({{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {1, 2, 3}, {4, 5, 6}}}, 0, 75, 0));
  // A paid spin whose bonus symbols started the wheel.
  auto wheel =
      playedGame({{{12, 1, 2}, {12, 3, 4}, {12, 5, 6}, {7, 8, 9}, {1, 2, 3}}}, 1u << 5, 75, 1250);
  wheel.bonusGame = 1;
  wheel.bonusTotal = 1250;
  games.push_back(wheel);
  // A respin that lost, then one that won lines 2 and 11.
  auto respin = playedGame({{{3, 3, 2}, {9, 1, 4}, {6, 5, 1}, {2, 7, 8}, {5, 4, 9}}}, 0, 0, 0);
  respin.respin = true;
  games.push_back(respin);
  respin.linesWon = (1u << 1) | (1u << 10);
  respin.win = 40;
  games.push_back(respin);
  // Random bonuses in place of a spin: the game board and let it ride.
  auto board = playedGame({{{2, 4, 6}, {8, 1, 3}, {5, 7, 9}, {2, 4, 6}, {8, 1, 3}}}, 0, 0, 3600);
  board.bonusGame = 3;
  board.bonusTotal = 3600;
  games.push_back(board);
  auto ride = board;
  ride.bonusGame = 2;
  ride.bonusTotal = ride.win = 480;
  games.push_back(ride);
  // Free spins: a wild reel winning every line, then crates from bonus symbols.
  auto wild =
      playedGame({{{10, 10, 10}, {7, 7, 7}, {7, 7, 7}, {7, 7, 7}, {7, 7, 7}}}, 0x7FFF, 0, 123456);
  wild.freeSpin = true;
  games.push_back(wild);
  auto crates =
      playedGame({{{11, 12, 1}, {2, 12, 3}, {4, 12, 5}, {6, 7, 8}, {9, 1, 2}}}, 1u, 0, 900);
  crates.freeSpin = true;
  crates.bonusGame = 0;
  crates.bonusTotal = 900;
  games.push_back(crates);
  // The newest: a paid spin winning lines 1, 4 and 7.
  games.push_back(playedGame({{{9, 9, 1}, {9, 2, 9}, {9, 3, 4}, {5, 6, 9}, {8, 7, 6}}},
                             (1u << 0) | (1u << 3) | (1u << 6), 125, 2500));
  // At a credit of 1 cent from $50: each game's cash after is the next one's before.
  rules::Cents cash(5000);
  for (auto& g : games) {
    g.cashBefore = cash;
    cash += rules::Cents(g.win - g.stake);
    g.cashAfter = cash;
  }
  return games;
}

inline state::History variedHistory() {
  state::History h;
  for (const auto& g : variedGames()) h.push(g);
  return h;
}

}  // namespace zestrel::testing
