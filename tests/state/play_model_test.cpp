// The model of play alone: commands in their moment and out of it, the events they give and the
// state they leave, on draws that a test chooses; and the state of play through the record and
// back.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "rules/outcome.hpp"
#include "rules/sim_random.hpp"
#include "state/play_codec.hpp"
#include "state/play_model.hpp"

namespace zestrel::state {
namespace {

using rules::Cents;

/// Draws given in order, then those of a seeded stream.
struct Scripted {
  // Values a test queues, handed out front to back; they stay in the list after use, so positions
  // in it remain valid.
  std::vector<double> v;
  // Index of the next queued value. It stops at the end of the list, so draws from the seeded
  // stream don't move it.
  std::size_t at = 0;
  rules::GameStream rest{5};
  double next() { return at < v.size() ? v[at++] : rest.next(); }
  // Appends behind what is still waiting, so a test must queue draws in the order in which the
  // model will ask for them.
  void add(const std::vector<double>& d) { v.insert(v.end(), d.begin(), d.end()); }
  std::size_t left() const { return v.size() - at; }
};

/// The numbers of a state of play's value (the rules tests link no storage).
std::vector<double> numbers(const platform::Value& v) {
  // An entry that is no number keeps its place as -1e300, so two lists still compare position by
  // position and a boolean can't pass for a 0 or 1. A value that isn't an array makes std::get
  // throw.
  std::vector<double> out;
  for (const auto& x : std::get<platform::ArrayPtr>(v)->items)
    out.push_back(std::holds_alternative<double>(x) ? std::get<double>(x) : -1e300);
  return out;
}

// The middle of slice i when 0 to 1 is cut into n equal parts: pick(0, 4) is 0.125 and pick(1, 4)
// is 0.375. Staying off the edges keeps rounding from tipping the choice into a neighbouring
// slice.
double pick(int i, int n) {
  return (i + 0.5) / n;
}

using Cells = std::array<std::array<int, 3>, 5>;
// Indexed by reel, then by row from the top. Neighbouring reels share no symbol, so no line can
// start a run from either side.
constexpr Cells kLosing = {{{1, 2, 3}, {4, 5, 6}, {1, 2, 3}, {4, 5, 6}, {1, 2, 3}}};
/// Five 3s on line 1 (the middle row): 20 a credit both ways.
constexpr Cells kFiveThrees = {{{1, 3, 2}, {4, 3, 6}, {1, 3, 2}, {4, 3, 6}, {1, 3, 2}}};
// Three 11s, on the first, third and fifth reel, bring a series of five free spins.
constexpr Cells kFreeSpins = {{{1, 11, 3}, {4, 5, 6}, {2, 11, 1}, {4, 7, 6}, {2, 11, 1}}};
// Three 12s on the first three reels start a bonus game worth 3 points.
constexpr Cells kBonus = {{{1, 12, 3}, {4, 12, 6}, {2, 12, 1}, {4, 7, 6}, {2, 3, 1}}};

class Model : public ::testing::Test {
 protected:
  // Tests start from bet 2 on one line, a stake of 2 credits, with both trophy lists already
  // filled as done. Amounts such as 80 and 60 in the tests below rest on this bet or on these
  // lines.
  Model() {
    auto& s = m.setUp();
    s.bank.bet = 2;
    s.bank.lines = 1;
    s.trophies.symbol.fill(kDone);
    s.trophies.progress.fill(kDone);
  }
  /// A paid spin's draws: no random bonus, the cells, the stop times.
  void queueSpin(const Cells& cells, bool freeSpins = false) {
    // A free spin makes no random bonus test. A value queued for one would be taken as the first
    // cell draw and shift all that follow.
    if (!freeSpins) rng.add({0.999});
    // Works back from the wanted cells to the draws that show them. The result depends on the
    // symbol levels in the shop at this moment, so a test that changes levels must do so before
    // queueing.
    const auto d = rules::drawsShowing(cells, m.state().shop.levels.symbols, freeSpins);
    // ASSERT leaves only this helper, not the test that called it: after a failure here the caller
    // runs on without the cells queued.
    ASSERT_FALSE(d.empty());
    rng.add(d);
    rng.add({0, 0, 0, 0, 0});
  }
  PlayModel m;
  Scripted rng;
};

TEST_F(Model, ACommandOutOfItsMomentIsRefusedAndChangesNothing) {
  // The model waits for a press throughout, so each command listed belongs to some other moment.
  // Commands that take no draws leave the second parameter unnamed.
  struct Case {
    const char* what;
    std::function<Events(PlayModel&, Scripted&)> command;
  };
  const Case cases[] = {
      {"the end of a spin that is not in flight", [](auto& m, auto& r) { return m.endSpin(r); }},
      {"a bonus game without its pause", [](auto& m, auto& r) { return m.showBonus(r); }},
      {"a crate without the crates", [](auto& m, auto&) { return m.openCrate(3); }},
      {"the wheel without the wheel", [](auto& m, auto& r) { return m.spinWheel(r); }},
      {"a roll without a die", [](auto& m, auto& r) { return m.roll(r); }},
      {"a landing without a roll", [](auto& m, auto&) { return m.rollLanded(); }},
      {"COLLECT without a ladder", [](auto& m, auto&) { return m.collect(); }},
      {"a step without a board", [](auto& m, auto&) { return m.boardStepped(); }},
      {"a pay without a game", [](auto& m, auto&) { return m.bonusOver(); }},
      {"a notice's COLLECT without a notice", [](auto& m, auto&) { return m.collectBonus(); }},
      {"a free spin without a series", [](auto& m, auto& r) { return m.startFreeSpin(r); }},
      {"a series' COLLECT without a series", [](auto& m, auto&) { return m.collectSeries(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A copy, because state() would otherwise show the model as it is after the command.
    const GameState before = m.state();
    const auto drawsBefore = rng.at;
    const Events e = c.command(m, rng);
    EXPECT_TRUE(e.has(Events::Refused));
    EXPECT_EQ(rng.at, drawsBefore) << "it drew";
    EXPECT_EQ(m.state().bank.cash, before.bank.cash);
    EXPECT_EQ(m.inPlay().await, Await::Press);
  }
}

TEST_F(Model, APressWithoutABetOrLinesStakesAndDrawsNothing) {
  // One case lacks the bet, the other the lines. The first press leaves the model idle, so the
  // same model can be set up again for the second.
  for (auto [bet, lines] : {std::pair{0, 1}, std::pair{1, 0}}) {
    m.setUp().bank.bet = bet;
    m.setUp().bank.lines = lines;
    const Events e = m.press(rng);
    EXPECT_TRUE(e.has(bet == 0 ? Events::NoBet : Events::NoLines));
    EXPECT_FALSE(e.has(Events::Staked | Events::Drawn));
    EXPECT_EQ(m.state().bank.cash, rules::kDefaultCash);
    EXPECT_EQ(rng.at, 0u) << "without a bet not even the random bonus is drawn";
    EXPECT_TRUE(m.idle());
  }
}

TEST_F(Model, ASpinStakesAtItsStartAndPaysAtItsEnd) {
  // The result is fixed at the press, but the win stays pending until endSpin. Both commands are
  // needed to complete a game.
  queueSpin(kFiveThrees);
  Events e = m.press(rng);
  EXPECT_TRUE(e.has(Events::Staked | Events::Drawn | Events::LineWon));
  EXPECT_FALSE(e.has(Events::Paid));
  EXPECT_EQ(m.inPlay().await, Await::SpinEnd);
  EXPECT_EQ(m.state().bank.cash, rules::kDefaultCash - Cents(2));  // bet 2 x 1 line at 1 cent
  // Five 3s pay 20 a credit, at bet 2 and counted from both sides: 20 x 2 x 2 = 80.
  EXPECT_EQ(m.state().spin.win, 80);
  EXPECT_TRUE(m.inPlay().pending);
  e = m.endSpin(rng);
  EXPECT_TRUE(e.has(Events::Paid | Events::Idle));
  EXPECT_EQ(e.paid, 80);
  EXPECT_EQ(m.state().bank.cash, rules::kDefaultCash - Cents(2) + Cents(80));
  EXPECT_EQ(m.state().stats.wins, 1);
  // The game went into the last games with what it cost and brought.
  ASSERT_EQ(m.state().history.size(), 1);
  const auto& h = m.state().history.at(0);
  EXPECT_EQ(h.stake, 2);
  EXPECT_EQ(h.win, 80);
  EXPECT_EQ(h.linesWon, 1u);
  EXPECT_EQ(h.cashBefore, rules::kDefaultCash);
  EXPECT_EQ(h.cashAfter, m.state().bank.cash);
  EXPECT_FALSE(m.inPlay().pending);
  EXPECT_TRUE(m.idle());
}

TEST_F(Model, TheRandomBonusTakesThePlaceOfASpin) {
  // The draw of 0.0 passes the bonus test, and 0.125 falls in the first of four games. No cells
  // are queued, since no reels are drawn; later draws come from the seeded stream.
  rng.add({0.0, pick(0, 4)});  // the random bonus, then pick a crate
  Events e = m.press(rng);
  EXPECT_TRUE(e.has(Events::BonusTriggered));
  EXPECT_FALSE(e.has(Events::Staked));
  EXPECT_EQ(m.state().bank.cash, rules::kDefaultCash);
  EXPECT_EQ(m.inPlay().await, Await::BonusStart);
  EXPECT_EQ(m.state().stats.bonusesPlayed, 1);
  e = m.showBonus(rng);
  EXPECT_TRUE(e.has(Events::BonusStarted));
  // A reference into the model, so the checks below see the total and the ended flag change with
  // each command.
  const auto& b = m.inPlay().bonus;
  EXPECT_EQ(b.kind, rules::BonusKind::ChooseTillCollect);
  EXPECT_TRUE(b.random);
  EXPECT_EQ(b.total, rules::kFixedStartTotal);  // no multiplier in force
  // Open crates until a COLLECT: each prize adds at once, the COLLECT ends the game.
  rules::Credits added = 0;
  for (int i = 0; i < rules::kPickItems && !b.ended; ++i) {
    e = m.openCrate(i);
    if (e.has(Events::Prize)) added += e.paid;
    // The repeated call's events are not kept in e, so after the loop e still holds those of the
    // crate that ended the game.
    EXPECT_TRUE(m.openCrate(i).has(Events::Refused)) << "a crate opens once";
  }
  EXPECT_TRUE(e.has(Events::BonusEnded | Events::Lost));
  EXPECT_EQ(b.total, rules::kFixedStartTotal + added);
  EXPECT_EQ(m.inPlay().await, Await::BonusEnd);
  e = m.bonusOver();
  EXPECT_TRUE(e.has(Events::BonusPaid));
  EXPECT_EQ(m.state().bank.cash, rules::kDefaultCash + Cents(b.total));
  EXPECT_TRUE(m.bonusOver().has(Events::Refused)) << "it pays once";
  e = m.collectBonus();
  EXPECT_TRUE(e.has(Events::InterstitialDue | Events::Idle));
  EXPECT_TRUE(m.idle());
  EXPECT_EQ(m.state().history.at(0).bonusGame, 0);
  EXPECT_EQ(m.state().history.at(0).bonusTotal, b.total);
}

TEST_F(Model, AFreeSpinSeriesIsAnnouncedPlaysOnAndSumsUp) {
  queueSpin(kFreeSpins);
  m.press(rng);
  Events e = m.endSpin(rng);
  EXPECT_TRUE(e.has(Events::SeriesNotice));
  EXPECT_EQ(m.inPlay().await, Await::SeriesStart);
  // Copied, because collecting the series sets the total back to 0.
  const int spins = m.state().freeSpins.total;
  EXPECT_EQ(spins, 5);
  EXPECT_TRUE(m.press(rng).has(Events::Refused)) << "SPIN is not the series' START";
  // Each round queues its own cells just before the start. Rounds 0 to 3 end with another free
  // spin due, round 4 with the summary.
  for (int i = 0; i < spins; ++i) {
    queueSpin(kLosing, true);
    e = m.startFreeSpin(rng);
    EXPECT_TRUE(e.has(Events::Drawn));
    EXPECT_FALSE(e.has(Events::Staked)) << "a free spin is free";
    EXPECT_EQ(m.state().freeSpins.played, i + 1) << "the series' count, kept for a resume";
    e = m.endSpin(rng);
    EXPECT_TRUE(e.has(i + 1 < spins ? Events::FreeSpinDue : Events::SeriesSummary)) << i;
  }
  EXPECT_EQ(m.inPlay().await, Await::SeriesCollect);
  e = m.collectSeries();
  EXPECT_TRUE(e.has(Events::Idle));
  EXPECT_TRUE(m.idle());
  EXPECT_EQ(m.state().freeSpins.total, 0);
  // The next series counts from its own first spin.
  queueSpin(kFreeSpins);
  m.press(rng);
  // The count is already back at 0 after the triggering press, before endSpin announces the new
  // series.
  EXPECT_EQ(m.state().freeSpins.played, 0);
  m.endSpin(rng);
  queueSpin(kLosing, true);
  m.startFreeSpin(rng);
  EXPECT_EQ(m.state().freeSpins.played, 1);
}

TEST_F(Model, AReelBonusPlaysAtItsPointsAndAnotherSpinResetsThem) {
  m.setUp().bank.lines = 1;
  queueSpin(kBonus);
  m.press(rng);
  EXPECT_EQ(m.state().spin.bonusMultiplier, 3);  // three symbols: 3 points
  // Queued only after the press has used up its own draws: 0.375 picks the second of four games
  // and 0.1 the first of five values for k.
  rng.add({pick(1, 4), pick(0, 5)});             // the wheel, k 1
  EXPECT_TRUE(m.endSpin(rng).has(Events::BonusTriggered));
  m.showBonus(rng);
  // 20 times 3 points times k 1 gives a start of 60.
  EXPECT_EQ(m.inPlay().bonus.start.startTotal, 20 * 3 * 1);
  // The game's multiplier stays in force for a random bonus; a paid spin starts without it.
  while (!m.inPlay().bonus.ended) {
    m.spinWheel(rng);
    m.wheelLanded(rng);
  }
  m.bonusOver();
  m.collectBonus();
  EXPECT_EQ(m.state().spin.bonusMultiplier, 3);
  queueSpin(kLosing);
  m.press(rng);
  EXPECT_EQ(m.state().spin.bonusMultiplier, 0);
}

TEST_F(Model, ARespinFollowsALosingSpinAtItsChance) {
  auto& levels = m.setUp().shop.levels;
  levels.respinOn = true;
  queueSpin(kLosing);
  m.press(rng);
  // Must stand in front of the respin's cells, because endSpin first tests the chance and then
  // draws the new spin within the same call.
  rng.add({0.0});  // the respin's chance
  // Queued as a paid spin, which puts a bonus test value right behind the chance; the next
  // statement removes it, at one past the current position. Asking for a free spin instead would
  // also change how the cell draws are worked out.
  queueSpin(kLosing);
  rng.v.erase(rng.v.begin() + static_cast<std::ptrdiff_t>(rng.at) +
              1);  // a respin has no bonus test
  const Events e = m.endSpin(rng);
  EXPECT_TRUE(e.has(Events::Respin | Events::Drawn));
  EXPECT_EQ(m.inPlay().kind, SpinKind::Respin);
  EXPECT_EQ(m.inPlay().await, Await::SpinEnd);
  EXPECT_EQ(m.state().bank.cash, rules::kDefaultCash - Cents(2)) << "a respin is free";
}

TEST(PlayCodec, TheStateOfPlayComesBackFromTheRecordAtEveryStep) {
  // Random play on the model in the game's way, the state of play through the record and back
  // after every command: the same state, and the same next draws and events from it.
  PlayModel m;
  m.setUp().bank.bet = 1;
  m.setUp().bank.lines = 15;
  // Enough for the whole run: even 30000 paid spins at 15 credits of 1 cent would cost only
  // 450,000 cents.
  m.setUp().bank.cash = Cents(100'000'000);
  platform::Xoshiro256 rng(9);
  // The player's choices have a generator of their own, so they take nothing from the model's
  // draws. Both seeds are fixed, which makes a failing step repeatable.
  std::mt19937 player(3);
  int checked = 0, kinds = 0;
  std::array<bool, kAwaitCount> seen{};
  for (int step = 0; step < 30000; ++step) {
    const auto& p = m.inPlay();
    const auto& b = p.bonus;
    switch (p.await) {
      case Await::Press:
        m.press(rng);
        break;
      case Await::SpinEnd:
        m.endSpin(rng);
        break;
      case Await::BonusStart:
        m.showBonus(rng);
        break;
      case Await::BonusEnd:
        m.bonusOver();
        break;
      case Await::BonusCollect:
        m.collectBonus();
        break;
      case Await::SeriesStart:
      case Await::FreeSpin:
        m.startFreeSpin(rng);
        break;
      case Await::SeriesCollect:
        m.collectSeries();
        break;
      case Await::BonusPlay:
        switch (b.kind) {
          case rules::BonusKind::ChooseTillCollect:
            // May name a crate that is already open. That is refused and the game stays where it
            // is, so a later step simply tries again.
            m.openCrate(static_cast<int>(player() % 15));
            break;
          case rules::BonusKind::WheelSpin:
            if (b.wheelTurning)
              m.wheelLanded(rng);
            else
              m.spinWheel(rng);
            break;
          // Movement and a rolling die are finished first; only then is there a choice, with
          // COLLECT taken about one time in four.
          case rules::BonusKind::LetItRide:
            if (b.moving)
              m.ladderArrived(rng);
            else if (b.die.rolling)
              m.rollLanded();
            else if (player() % 4 == 0)
              m.collect();
            else
              m.roll(rng);
            break;
          case rules::BonusKind::GameBoard:
            // The steps of one roll are walked one by one before the die may roll again.
            if (b.stepsLeft > 0)
              m.boardStepped();
            else if (b.die.rolling)
              m.rollLanded();
            else
              m.roll(rng);
            break;
        }
        break;
    }
    // Noted before the idle check, so that waiting for a press counts as seen too.
    seen[static_cast<std::size_t>(m.inPlay().await)] = true;
    if (m.idle()) continue;
    const platform::Value v = encodeInPlay(m.state(), m.inPlay());
    GameState s;
    // The shop is handed over beforehand; the rest of what is compared below has to come out of
    // the record.
    s.shop = m.state().shop;
    InPlay back;
    std::string why;
    ASSERT_TRUE(decodeInPlay(v, s, back, &why)) << "step " << step << ": " << why;
    // Encoding the decoded state again must give the same list, which covers the entries of the
    // record without comparing the structures field by field.
    ASSERT_EQ(numbers(encodeInPlay(s, back)), numbers(v)) << "step " << step;
    ASSERT_EQ(s.spin.result.wins.size(), m.state().spin.result.wins.size());
    ASSERT_EQ(s.freeSpins.total, m.state().freeSpins.total);
    ++checked;
    kinds += back.await == Await::BonusPlay;
  }
  // Guards against a walk that passes by checking little: each kind of waiting must have occurred,
  // and enough steps must have been encoded, many of them inside a bonus game.
  for (std::size_t a = 0; a < seen.size(); ++a) EXPECT_TRUE(seen[a]) << "await " << a;
  EXPECT_GT(checked, 10000);
  EXPECT_GT(kinds, 1000);
}

TEST(PlayCodec, AStateOfPlayTheGameDidNotWriteIsRefusedWhole) {
  PlayModel m;
  m.setUp().bank.bet = 1;
  m.setUp().bank.lines = 15;
  rules::GameStream rng(4);
  m.press(rng);
  ASSERT_FALSE(m.idle());
  const auto good = encodeInPlay(m.state(), m.inPlay());
  const auto& items = std::get<platform::ArrayPtr>(good)->items;
  // Builds a variant of the good record with one entry changed. An index equal to the length
  // appends instead, which gives the case with one entry too many.
  auto with = [&](std::size_t i, platform::Value x) {
    auto a = platform::Array::make(items);
    if (i < a->items.size())
      a->items[i] = std::move(x);
    else
      a->items.push_back(std::move(x));
    return platform::Value{a};
  };
  auto shorter =
      platform::Array::make(std::vector<platform::Value>(items.begin(), items.end() - 1));
  // The indexes follow the order in which encodeInPlay writes its entries, so a change to that
  // layout has to be carried over here.
  const std::pair<const char*, platform::Value> cases[] = {
      {"not a list", platform::Value{3.0}},
      {"another layout", with(0, 2.0)},
      {"what it awaits out of range", with(1, 99.0)},
      {"a stop time that is not a whole number", with(3, 1.5)},
      {"a cell's code past 12", with(14, 13.0)},
      {"a negative stake", with(8, -6.0)},
      {"a boolean where a number stands", with(10, true)},
      {"one entry too many", with(items.size(), 0.0)},
      {"one entry too few", platform::Value{shorter}},
  };
  for (const auto& [what, v] : cases) {
    SCOPED_TRACE(what);
    GameState s;
    // A recognisable amount, to show that a refused record leaves the state passed in as it was.
    s.bank.cash = Cents(777);
    InPlay p;
    EXPECT_FALSE(decodeInPlay(v, s, p));
    EXPECT_EQ(s.bank.cash, Cents(777)) << "nothing taken from it";
    EXPECT_TRUE(p.idle());
  }
}

TEST(PlayCodec, TheLastGamesComeBackInTheirOrder) {
  History h;
  for (int i = 1; i <= 14; ++i) {
    PlayedGame g;
    g.stake = i;
    g.win = 3 * i;
    g.seq = static_cast<std::uint64_t>(i);
    // Keeps the cell codes within 1 to 12: game 11 gets 12 and game 12 gets 1.
    g.grid[2][1] = static_cast<std::uint8_t>(i % 12 + 1);
    // Runs from -1 to 3, so games with and without a bonus game number both go through the record.
    g.bonusGame = i % 5 - 1;
    g.cashAfter = Cents(100 * i);
    h.push(g);
  }
  History back;
  ASSERT_TRUE(decodeHistory(encodeHistory(h), back));
  EXPECT_TRUE(back == h);
  EXPECT_EQ(back.at(0).stake, 14);
  EXPECT_EQ(back.size(), kHistoryLength);
  // An entry of the newest's number replaces it (its record was written twice).
  PlayedGame again = h.at(0);
  again.win = 1;
  back.push(again);
  EXPECT_EQ(back.size(), kHistoryLength);
  EXPECT_EQ(back.at(0).win, 1);
  EXPECT_FALSE(decodeHistory(platform::Value{platform::Array::make({platform::Value{1.0}})}, back));
}

}  // namespace
}  // namespace zestrel::state
