/*
 * Shows past games one to a page: a small copy of the reels with the winning lines marked, beside
 * rows of captions and values. The constructor creates every element once under a fixed name;
 * showing a page looks the elements up by those names and overwrites them from the stored game.
 * The text helpers turn a game's raw fields into words and amounts. With no game for a page, a
 * note takes the place of the entry.
 */
#include "screens/history_window.hpp"

#include <algorithm>
#include <iterator>

#include "fx/global_functions.hpp"
#include "rules/strips.hpp"
#include "screens/ui.hpp"

namespace zestrel::screens {

namespace {

struct Box {
  double x, y, w, h;
};

/// The reels in small: the machine's reels and line marks at kScale, the grid's top left at
/// kGrid in the contents. The machine's reels stand 136 apart, their cells 128 x 104, the line
/// marks 680 x 312 over them and the reel frame 10 left of and 9 above the first cell.
constexpr double kScale = 0.625;
// Scaled, a cell is 80 x 65 and the reels stand 85 apart, so the cells cover 420 x 195 from (24,
// 58). The frame starts at (17.75, 52.375) and ends near y = 259, just above the lines caption at
// 268.
constexpr double kGridX = 24, kGridY = 58;
constexpr double kCellW = 128 * kScale, kCellH = 104 * kScale, kReelStep = 136 * kScale;
constexpr Box kFrame{kGridX - 10 * kScale, kGridY - 9 * kScale, 700 * kScale, 330 * kScale};
constexpr Box kMarks{kGridX, kGridY, 680 * kScale, 312 * kScale};

constexpr Box kHeading{24, 8, 430, 40};
constexpr Box kLinesCaption{24, 268, 428, 28};
constexpr Box kLinesBox{24, 296, 428, 46};
constexpr Box kEmpty{110, 130, 660, 110};

/// The rows at the right, over the bands of the page art: caption and value.
struct Row {
  // Stem of two element names: "win" gives "winCaption" and "winBox".
  const char* name;
  const char* caption;
};
// The order must match the values array in showGame, which is paired with these rows by index.
constexpr Row kRows[] = {
    {"play", "PLAY"},
    {"stake", "STAKE"},
    {"win", "WIN"},
    {"bonus", "BONUS GAME"},
    {"bonusTotal", "BONUS WIN"},
    {"cashBefore", "CASH BEFORE"},
    {"cashAfter", "CASH AFTER"},
};
// Row i starts at 52 + 42 x i, so the seventh runs from 304 to 340. Caption and value boxes
// overlap between x = 600 and 652; the caption is aligned left and the value right to keep them
// apart.
constexpr double kRowY = 52, kRowPitch = 42, kRowH = 36;
constexpr double kCaptionX = 502, kCaptionW = 150, kValueX = 600, kValueW = 262;

/// The window's buttons at finger size (44 CSS px on a small phone), on the panel's corners.
constexpr Box kPrevBtn{20, 464, 66, 66}, kNextBtn{874, 464, 66, 66}, kCloseBtn{878, 62, 66, 66};
constexpr Box kPageBox{390, 480, 180, 30};

// Two digits, as in the mark and line art names: 7 gives "07", 12 gives "12".
std::string two(int n) {
  return (n < 10 ? "0" : "") + std::to_string(n);
}

// Takes indexes from 0 and names from 1: reel 0, row 2 is "cell13". One digit each is enough for
// five reels and three rows.
std::string cellName(int reel, int row) {
  return "cell" + std::to_string(reel + 1) + std::to_string(row + 1);
}

void place(platform::Element& e, const Box& b) {
  e.x = b.x;
  e.y = b.y;
  e.width = b.w;
  e.height = b.h;
}

}  // namespace

HistoryWindow::HistoryWindow(platform::ElementPtr container, WindowHost& host,
                             const state::History& history)
    : Window(std::move(container)), host_(host), history_(history) {
  auto& c = *container_;
  ui::frame(c, "HISTORY");
  // Frame 1 is the art behind a game, frame 2 the one behind the empty note; showPage chooses.
  contents_ = ui::contents(c, "history_page", 2);
  entry_ = ui::box(*contents_, "entry", 0, 0, ui::kPageW, ui::kPageH);
  entry_->childrenIgnorePresses = true;
  auto& e = *entry_;
  ui::text(e, "heading", kHeading.x, kHeading.y, kHeading.w, kHeading.h, 22, ui::kGold, "",
           platform::TextAlign::Left);
  ui::box(e, "reelFrame", kFrame.x, kFrame.y, kFrame.w, kFrame.h, "reel_window");
  for (int k = 0; k < rules::kReels; ++k)
    for (int r = 0; r < rules::kRows; ++r) {
      auto cell = ui::box(e, cellName(k, r), kGridX + kReelStep * k, kGridY + kCellH * r, kCellW,
                          kCellH, "symbol");
      // One frame per symbol code, so showGame can use the code itself as the frame number.
      cell->setTotalFrames(rules::kSymbolCodes);
    }
  // All fifteen marks share one rectangle over the whole grid, so several winning lines can show
  // at once.
  for (int i = 1; i <= 15; ++i)
    ui::box(e, "mark" + two(i), kMarks.x, kMarks.y, kMarks.w, kMarks.h, "line" + two(i))->visible =
        false;
  ui::text(e, "linesCaption", kLinesCaption.x, kLinesCaption.y, kLinesCaption.w, kLinesCaption.h,
           16, ui::kCream, "LINES WON", platform::TextAlign::Left);
  ui::paragraph(e, "linesBox", kLinesBox.x, kLinesBox.y, kLinesBox.w, kLinesBox.h, 16, ui::kGold);
  for (std::size_t i = 0; i < std::size(kRows); ++i) {
    const double y = kRowY + kRowPitch * static_cast<double>(i);
    const std::string name = kRows[i].name;
    ui::text(e, name + "Caption", kCaptionX, y, kCaptionW, kRowH, 16, ui::kCream, kRows[i].caption,
             platform::TextAlign::Left);
    ui::text(e, name + "Box", kValueX, y, kValueW, kRowH, 18, ui::kGold, "",
             platform::TextAlign::Right)
        ->textStyle.bold = true;
  }
  // A child of the contents and not of the entry, so that hiding the entry leaves the note
  // visible.
  empty_ = ui::paragraph(*contents_, "empty", kEmpty.x, kEmpty.y, kEmpty.w, kEmpty.h, 22,
                         ui::kWhite, kEmptyText, platform::TextAlign::Center);
  pageBox_ = ui::text(c, "pageBox", kPageBox.x, kPageBox.y, kPageBox.w, kPageBox.h, 16, ui::kCream);
  ui::controls(c, true);
  // The buttons are looked up, so this has to come after ui::controls; it replaces their standard
  // places and sizes.
  place(*prevBtn(), kPrevBtn);
  place(*nextBtn(), kNextBtn);
  place(*c.child("closeBtn"), kCloseBtn);
}

void HistoryWindow::open() {
  container_->visible = true;
  host_.wire(*this, "toggleHistory");
}

void HistoryWindow::close() {
  container_->visible = false;
  host_.unwire(*this, "toggleHistory");
}

// At least 1, so that an empty history still has a page to carry the note.
int HistoryWindow::pageCount() const {
  return std::max(1, history_.size());
}

void HistoryWindow::showPage(int page) {
  // Guards history_.at() below. Unlike the help window, a page out of range is not ignored: it
  // shows the note and clears the page box.
  const bool game = page >= 1 && page <= history_.size();
  contents_->gotoAndStop(game ? 1 : 2);
  entry_->visible = game;
  empty_->visible = !game;
  pageBox_->setText(game ? std::to_string(page) + " / " + std::to_string(history_.size()) : "");
  if (game) showGame(history_.at(page - 1), page);
}

// Needs a page already checked by showPage. Every element that varies is set again, so nothing of
// the previously shown game remains.
void HistoryWindow::showGame(const state::PlayedGame& g, int page) {
  auto& e = *entry_;
  std::string heading = "GAME " + std::to_string(page) + " OF " + std::to_string(history_.size());
  if (page == 1) heading += ", THE LATEST";
  e.child("heading")->setText(heading);
  for (int k = 0; k < rules::kReels; ++k)
    for (int r = 0; r < rules::kRows; ++r) {
      auto* cell = e.child(cellName(k, r));
      const int code = g.grid[static_cast<std::size_t>(k)][static_cast<std::size_t>(r)];
      // A code the reels never show draws nothing rather than some other symbol.
      cell->visible = code >= 1 && code <= rules::kSymbolCodes;
      if (cell->visible) cell->gotoAndStop(code);
    }
  // Bit i - 1 stands for line i: linesWon = 5 (binary 101) shows marks 1 and 3.
  for (int i = 1; i <= 15; ++i) e.child("mark" + two(i))->visible = (g.linesWon >> (i - 1)) & 1;
  e.child("linesBox")->setText(linesText(g));
  // The dash sets a game without a bonus apart from a bonus that won 0 credits.
  const bool bonus = bonusKind(g) >= 0;
  const std::string values[] = {playText(g),
                                creditsText(g.stake),
                                creditsText(g.win),
                                bonusText(g),
                                bonus ? creditsText(g.bonusTotal) : "-",
                                cashText(g.cashBefore),
                                cashText(g.cashAfter)};
  for (std::size_t i = 0; i < std::size(kRows); ++i)
    e.child(std::string(kRows[i].name) + "Box")->setText(values[i]);
}

// The index into kBonusTitles, or -1 for any value outside it. The other methods go through this
// check, so a stored number without a title reads as no bonus.
int HistoryWindow::bonusKind(const state::PlayedGame& g) {
  return g.bonusGame >= 0 && g.bonusGame < static_cast<int>(std::size(kBonusTitles)) ? g.bonusGame
                                                                                     : -1;
}

// The order of the tests matters: a free spin or respin that led to a bonus keeps its own name,
// even with a stake of 0. A zero stake without a known bonus falls through to "PAID SPIN".
std::string HistoryWindow::playText(const state::PlayedGame& g) {
  if (g.freeSpin) return "FREE SPIN";
  if (g.respin) return "RESPIN";
  if (g.stake == 0 && bonusKind(g) >= 0) return "RANDOM BONUS";
  return "PAID SPIN";
}

std::string HistoryWindow::bonusText(const state::PlayedGame& g) {
  const int kind = bonusKind(g);
  return kind < 0 ? "NONE" : kBonusTitles[kind];
}

// Reads the same bits as the marks: linesWon = 18 (binary 10010) gives "2, 5". Bits above the
// fifteenth are ignored.
std::string HistoryWindow::linesText(const state::PlayedGame& g) {
  std::string text;
  for (int i = 1; i <= 15; ++i) {
    if (((g.linesWon >> (i - 1)) & 1) == 0) continue;
    if (!text.empty()) text += ", ";
    text += std::to_string(i);
  }
  return text.empty() ? "NONE" : text;
}

// The cast to double is exact for whole numbers up to 2^53.
std::string HistoryWindow::creditsText(rules::Credits c) {
  return fx::GlobalFunctions::format(static_cast<double>(c), false, false) + " CREDITS";
}

// Formats from the decimal text, so the cents are not converted to a double here as credits are.
std::string HistoryWindow::cashText(rules::Cents c) {
  return fx::GlobalFunctions::format(c.decimalText(), true, true);
}

}  // namespace zestrel::screens
