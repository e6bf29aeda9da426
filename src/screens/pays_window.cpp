/*
 * Builds the pages of the pay table once and refills the changing ones each time they are shown. A
 * builder function per page lays out the fixed texts and leaves named elements empty; checkPays()
 * later finds these by name and writes the pays, free-spin counts, padlocks or odds. The shop and
 * bank are read at that moment, so a page shows the purchases and bet as they stood when it was
 * last filled. Builders and fillers share element names and page numbers, which must change
 * together.
 */
#include "screens/pays_window.hpp"

#include <cstdio>
#include <iterator>

#include "fx/global_functions.hpp"
#include "rules/pay_table.hpp"
#include "rules/shop.hpp"
#include "screens/odds_text.hpp"
#include "screens/ui.hpp"

namespace zestrel::screens {

namespace {

/// The shop item that opens each of lines 11 to 15.
constexpr int kLineItems[5] = {0, 4, 9, 14, 21};

// Pads to two digits, 7 to "07" and 10 to "10". Builders and checkPays() both name elements
// through it, so their names agree.
std::string two(int n) {
  return (n < 10 ? "0" : "") + std::to_string(n);
}

void heading(platform::Element& page, double x, double y, double w, const std::string& text) {
  ui::text(page, "heading", x, y, w, 34, 22, ui::kGold, text, platform::TextAlign::Left);
}

// Cells count from 0 but names from 1: b = 7 is textBox08, in column 2 of row 1, at x 368 and y
// 264. The texts stay empty until checkPays() fills page 1.
void buildPays(platform::Element& page) {
  // Ten cells, five to a row, the symbol drawn in the page art: the wild first, cherries last.
  for (int b = 0; b < 10; ++b)
    ui::paragraph(page, "textBox" + two(b + 1), 178 * (b % 5) + 12, 174 * (b / 5) + 90, 144, 70, 15,
                  ui::kGold, "", platform::TextAlign::Center)
        ->textStyle.bold = true;
}

void buildWilds(platform::Element& page) {
  heading(page, 444, 18, 412, "WILDS");
  ui::paragraph(page, "body", 444, 62, 412, 262, 17, ui::kWhite,
                "The wild stands in for every symbol but the free-spin and bonus symbols, and "
                "doubles the win for every wild it uses: one wild x2, two x4, three x6. Wilds in "
                "a row from the first reel pay as wilds. Now and then a whole reel turns wild.");
}

// textBox01 is left empty here, because its counts depend on the shop levels and are written by
// checkPays().
void buildFreeSpins(platform::Element& page) {
  heading(page, 30, 22, 360, "FREE SPINS");
  // Three lines at 36 px, one on each row of three, four and five symbols in the art.
  auto t = ui::paragraph(page, "textBox01", 400, 96, 460, 126, 36, ui::kWhite);
  t->textStyle.bold = true;
  ui::paragraph(page, "body", 30, 262, 820, 60, 16, ui::kCream,
                "Three or more free-spin symbols anywhere on a line in play win free spins, which "
                "play by themselves at the same bet. The counts include the shop's extra free "
                "spins. No bonus symbols show during free spins.");
}

void buildBonus(platform::Element& page) {
  heading(page, 30, 22, 360, "BONUS GAMES");
  ui::paragraph(page, "body", 400, 96, 440, 126, 18, ui::kWhite,
                "3, 4 or 5 bonus symbols on a line start a bonus game. More symbols, bigger "
                "prizes. A spin may also start one at random.");
}

void buildLines(platform::Element& page) {
  // The fifteen paylines drawn in the page art, five to a row, each with its number; lines 11 to
  // 15 carry a padlock while they are locked.
  for (int i = 0; i < 15; ++i)
    ui::text(page, "lineNo" + two(i + 1), 180 * (i % 5) + 4, 116 * (i / 5) + 4, 28, 28, 14,
             ui::kWhite, std::to_string(i + 1));
  for (int k = 0; k < 5; ++k) {
    auto lock = ui::box(page, "lock" + two(k + 1), 180 * k + 122, 236, 34, 42, "lock_icon");
    lock->ignoresPresses = true;
  }
}

/// The odds page's rows: name, caption. Each row has its figure (NAMEBox) and a note (NAMENote).
struct OddsRow {
  // The stem of the row's element names: "rtp" gives rtpCaption, rtpBox and rtpNote. showOdds()
  // repeats the stems as literals, so a rename must be made in both places.
  const char* name;
  const char* caption;
};
constexpr OddsRow kOddsRows[] = {
    {"rtp", "Return to player"}, {"hit", "Hit frequency"},     {"freeSpin", "Free spins"},
    {"bonus", "Bonus game"},     {"volatility", "Volatility"},
};

void buildOdds(platform::Element& page) {
  heading(page, 30, 12, 760, "THE ODDS OF YOUR MACHINE");
  ui::text(page, "machine", 30, 46, 770, 24, 15, ui::kCream, "", platform::TextAlign::Left);
  for (std::size_t i = 0; i < std::size(kOddsRows); ++i) {
    // Rows are 54 apart, so the fifth starts at 80 + 54 * 4 = 296.
    const double y = 80 + 54 * static_cast<double>(i);
    const std::string name = kOddsRows[i].name;
    ui::text(page, name + "Caption", 40, y, 230, 48, 19, ui::kWhite, kOddsRows[i].caption,
             platform::TextAlign::Left);
    ui::text(page, name + "Box", 270, y, 150, 48, 24, ui::kGold, "", platform::TextAlign::Right)
        ->textStyle.bold = true;
    ui::paragraph(page, name + "Note", 446, y + 5, 404, 40, 14, ui::kCream);
  }
}

}  // namespace

// Keeps references to the shop, bank and odds cache, which must outlive the window.
PaysWindow::PaysWindow(platform::ElementPtr container, WindowHost& host, const state::Shop& shop,
                       const state::Bank& bank, rules::OddsCache& odds)
    : Window(std::move(container)), host_(host), shop_(shop), bank_(bank), odds_(odds) {
  auto& c = *container_;
  ui::frame(c, "PAYS");
  contents_ = ui::contents(c, "paytable_page", kPages);
  // Builder p makes page p + 1. checkPays() picks its work by page number, so reordering this list
  // means changing the cases there.
  void (*const builders[kPages])(platform::Element&) = {buildPays,  buildWilds, buildFreeSpins,
                                                        buildBonus, buildLines, buildOdds};
  for (int p = 0; p < kPages; ++p) {
    auto page = ui::box(*contents_, "page" + std::to_string(p + 1), 0, 0, ui::kPageW, ui::kPageH);
    page->childrenIgnorePresses = true;
    builders[p](*page);
    pages_.push_back(page);
  }
  ui::controls(c, true);
}

// One line per run length, from five in a row (j = 0) down to two (j = 3). Lengths that pay
// nothing are left out, and the break goes in only between lines, so a symbol with no pays gives
// an empty text.
std::string PaysWindow::payText(int code) {
  std::string text;
  for (int j = 0; j < 4; ++j) {
    const int pay = rules::payTableEntry(code, j);
    if (pay <= 0) continue;
    if (!text.empty()) text += "\n";
    // "5 PAYS 100": five in a row pay 100 per credit bet on the line (as the win messages say
    // "pays"); never "x5 - x100", which reads as a sum.
    text += std::to_string(5 - j) + " PAYS " +
            fx::GlobalFunctions::format(static_cast<double>(pay), false, false);
  }
  return text;
}

std::string PaysWindow::freeSpinsText(const rules::ShopLevels& levels) {
  std::string text;
  for (int n = 3; n <= 5; ++n) {
    if (!text.empty()) text += "\n";
    text += std::to_string(rules::freeSpinsAwarded(n, levels)) + " FREE SPINS";
    if (n < 5) text += " ";
  }
  return text;
}

// The bet and lines are taken from the setup and not straight from the bank, so the sentence names
// what the setup holds. The empty first argument does not matter here, as only these two fields
// are read.
std::string PaysWindow::machineText(const state::Bank& bank) {
  const rules::MachineSetup m = rules::oddsSetup({}, bank.bet, bank.lines);
  return "Worked out exactly, with no sampling, for your shop purchases at a bet of " +
         std::to_string(m.bet) +
         (m.lines == 1 ? " on 1 line." : " on each of " + std::to_string(m.lines) + " lines.");
}

// Fetches the odds once and fills all five rows from that one result. Each row name must be a stem
// from kOddsRows, or its elements will not be found.
void PaysWindow::showOdds(platform::Element& p) {
  const rules::MachineOdds o = odds_.odds(shop_.levels, bank_.bet, bank_.lines);
  p.child("machine")->setText(machineText(bank_));
  auto row = [&](const std::string& name, const std::string& figure, const std::string& note) {
    p.child(name + "Box")->setText(figure);
    p.child(name + "Note")->setText(note);
  };
  row("rtp", percentText(o.rtp),
      "of what you stake comes back on average, free spins and bonus games included");
  // A frequency of 0.25 reads "25.0%", with the note "1 in 4.0 spins wins something".
  row("hit", percentText(o.hitFrequency), oneInText(o.hitFrequency) + " spins wins something");
  row("freeSpin", percentText(o.freeSpinChance),
      oneInText(o.freeSpinChance) + " SPIN presses starts free spins");
  // A chance of 0.005 reads "0.50%" and "1 in 200 SPIN presses starts a bonus game".
  row("bonus", percentText(o.bonusChance),
      oneInText(o.bonusChance) + " SPIN presses starts a bonus game");
  // Volatility is not a fraction, so it is printed as it is, to one decimal, and not through
  // percentText().
  char spread[32];
  std::snprintf(spread, sizeof spread, "%.1f", o.volatility);
  row("volatility", spread,
      "how far a line's pay strays from its mean, per credit bet: higher means rarer, bigger wins");
}

// Shows and wires the window but writes no page itself; that is showPage()'s work. close() must
// pass the same "togglePays" name.
void PaysWindow::open() {
  auto& c = *container_;
  c.visible = true;
  host_.wire(*this, "togglePays");
}

void PaysWindow::close() {
  auto& c = *container_;
  c.visible = false;
  host_.unwire(*this, "togglePays");
}

// Pages count from 1 and pages_ from 0. A number out of range hides every page, and checkPays()
// then returns at once.
void PaysWindow::showPage(int page) {
  contents_->gotoAndStop(page);
  for (std::size_t i = 0; i < pages_.size(); ++i)
    pages_[i]->visible = static_cast<int>(i) == page - 1;
  checkPays(page);
}

// Pages without a case here hold fixed text only. The range test must come first, since the page
// number indexes pages_.
void PaysWindow::checkPays(int page) {
  if (page < 1 || page > kPages) return;
  auto& p = *pages_[static_cast<std::size_t>(page - 1)];
  if (page == 1) {
    // Boxes run against the symbol codes: textBox01 shows code 10, the wild, and textBox10 shows
    // code 1, the cherries.
    for (int b = 1; b <= 10; ++b) p.child("textBox" + two(b))->setText(payText(11 - b));
  } else if (page == 3) {
    p.child("textBox01")->setText(freeSpinsText(shop_.levels));
  } else if (page == kOddsPage) {
    showOdds(p);
  } else if (page == 5) {
    for (int i = 0; i < 5; ++i)
      p.child("lock" + two(i + 1))->visible =
          shop_.items[static_cast<std::size_t>(kLineItems[i])] != rules::kOwned;
  }
}

}  // namespace zestrel::screens
