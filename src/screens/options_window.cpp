/*
 * Builds a settings page and a reset confirmation page once, then shows, hides and wires them as
 * the window opens and closes. A switch press flips a flag in the shared audio or preferences
 * state and redraws the looks from that state, so the controls hold no settings of their own. A
 * slider drag stores and applies its volume at each event but reports it to the flow only when the
 * drag ends. The confirmation returns through open() without a close() between, so open() also
 * runs while the switches and sliders are already wired.
 */
#include "screens/options_window.hpp"

#include <algorithm>
#include <cmath>

#include "screens/ui.hpp"

namespace zestrel::screens {

using platform::TextAlign;

namespace {

/// A row's plate in the page art: caption and note at the left of the control.
void caption(platform::Element& page, const std::string& name, double x, double y,
             const std::string& title, const std::string& note, double noteW = 190) {
  // The note starts 32 below the caption, just clear of the caption's 30 high box.
  ui::text(page, name + "Caption", x, y, 200, 30, 18, ui::kWhite, title, TextAlign::Left);
  ui::paragraph(page, name + "Note", x, y + 32, noteW, 40, 14, ui::kCream, note);
}

// The plates of the page art, each with an icon well at its left and its caption 92 in: at the
// left (x 48, 424 wide) four switches on plates 90 high, 98 apart from y 126; at the right (x 488)
// the two volumes and the reset on plates 120 high, 132 apart. Every control takes presses 66
// high, inside its plate.
constexpr double kLeft = 48, kRight = 488, kText = 92;
constexpr double kSwitchRows[4] = {126, 224, 322, 420}, kRightRows[3] = {126, 258, 390};

// `row` is the top of the plate. The 48 high switch is centred in the plate's 90 by the offset of
// 21.
platform::ElementPtr optionSwitch(platform::Element& page, const std::string& name, double row,
                                  const std::string& art) {
  auto b = ui::button(page, name, kLeft + 296, row + 21, 120, 48, art, 2);
  // The press box is larger than the art: it runs from row + 12 to row + 78, 66 high, and its
  // right edge (296 + 120 + 8 = 424) ends exactly at the plate's edge.
  b->hit = platform::Box{-8, -9, 136, 66};
  return b;
}

}  // namespace

// Only builds elements; the press and drag listeners come with open(). The state, sounds and flow
// are kept as references, so they must outlive the window.
OptionsWindow::OptionsWindow(platform::ElementPtr container, WindowHost& host, state::Audio& audio,
                             state::Preferences& prefs, fx::Sounds& sounds,
                             machine::MachineFlow& flow)
    : Window(std::move(container)),
      host_(host),
      audio_(audio),
      prefs_(prefs),
      sounds_(sounds),
      flow_(flow) {
  auto& c = *container_;
  c.setTotalFrames(2);
  ui::frame(c, "OPTIONS");
  contents_ = ui::contents(c, "options_page", 2);

  page1_ = ui::box(c, "page1", 0, 0, 960, 540);
  auto& p1 = *page1_;
  // Left: the four switches.
  caption(p1, "sound", kLeft + kText, kSwitchRows[0] + 14, "SOUND", "Music and effects");
  audioBtn_ = optionSwitch(p1, "audioBtn", kSwitchRows[0], "audio_switch");
  caption(p1, "motion", kLeft + kText, kSwitchRows[1] + 14, "REDUCED MOTION",
          "No shakes or bursts");
  motionBtn_ = optionSwitch(p1, "motionBtn", kSwitchRows[1], "switch_toggle");
  caption(p1, "quickSpin", kLeft + kText, kSwitchRows[2] + 14, "QUICK SPIN", "Reels stop together");
  quickBtn_ = optionSwitch(p1, "quickSpinBtn", kSwitchRows[2], "switch_toggle");
  caption(p1, "vibration", kLeft + kText, kSwitchRows[3] + 14, "VIBRATION", "A buzz on each win");
  vibrationBtn_ = optionSwitch(p1, "vibrationBtn", kSwitchRows[3], "switch_toggle");
  // Right: the two volumes and the reset.
  ui::text(p1, "musicCaption", kRight + kText, kRightRows[0] + 16, 220, 30, 18, ui::kWhite,
           "MUSIC VOLUME", TextAlign::Left);
  music_ = makeSlider(p1, "music", kRight + kText, kRightRows[0] + 62);
  ui::text(p1, "effectsCaption", kRight + kText, kRightRows[1] + 16, 220, 30, 18, ui::kWhite,
           "EFFECTS VOLUME", TextAlign::Left);
  effects_ = makeSlider(p1, "effects", kRight + kText, kRightRows[1] + 62);
  caption(p1, "reset", kRight + kText, kRightRows[2] + 26, "RESET GAME",
          "Cash back to $50, trophies cleared", 160);
  // Both pages have a button named btn01, so a lookup by name must start from the page and not
  // from the container.
  resetBtn_ = ui::button(p1, "btn01", kRight + 260, kRightRows[2] + 38, 150, 44, "btn_reset");
  resetBtn_->hit = platform::Box{-6, -11, 162, 66};
  ui::text(*resetBtn_, "textBox", 0, 0, 150, 40, 20, ui::kWhite, "RESET");

  page2_ = ui::box(c, "page2", 0, 0, 960, 540);
  auto& p2 = *page2_;
  ui::text(p2, "question", 120, 250, 720, 40, 28, ui::kWhite, "RESET THE GAME?");
  ui::paragraph(p2, "detail", 160, 296, 640, 60, 16, ui::kCream,
                "Your cash goes back to $50 and every trophy is cleared. Shop items, statistics "
                "and settings stay.",
                TextAlign::Center);
  yesBtn_ = ui::button(p2, "btn01", 250, 380, 200, 64, "btn_yes");
  ui::touchArea(*yesBtn_, 200, 70);
  ui::text(*yesBtn_, "textBox", 0, 0, 200, 58, 26, ui::kWhite, "YES");
  noBtn_ = ui::button(p2, "btn02", 510, 380, 200, 64, "btn_no");
  ui::touchArea(*noBtn_, 200, 70);
  ui::text(*noBtn_, "textBox", 0, 0, 200, 58, 26, ui::kWhite, "NO");
  page2_->visible = false;
  ui::controls(c, false);
}

// Fill and knob are children of the track, so showSlider() places them in track coordinates. The
// value text belongs to the page, its right edge in line with the track's.
OptionsWindow::Slider OptionsWindow::makeSlider(platform::Element& page, const std::string& name,
                                                double x, double y) {
  Slider s;
  // The track takes the drag; its fill and knob only show where it is.
  s.track = ui::box(page, name + "Slider", x, y, kTrackW, kKnob, "slider_track");
  ui::touchArea(*s.track);  // a finger may land a little above or below the groove
  s.fill = ui::box(*s.track, "fill", 4, 13, 0, 10, "slider_fill");
  s.fill->ignoresPresses = true;
  s.knob = ui::box(*s.track, "knob", 0, 0, kKnob, kKnob, "slider_knob");
  s.knob->ignoresPresses = true;
  s.value = ui::text(page, name + "Value", x + kTrackW - 70, y - 40, 70, 30, 20, ui::kGold, "100",
                     TextAlign::Right);
  return s;
}

// The knob travels the track less its own width. At volume 50 of 100 the knob is at 264 * 0.5 =
// 132 with its centre at 150, and the fill, 4 in and 292 * 0.5 = 146 wide, ends at that same 150.
void OptionsWindow::showSlider(const Slider& s, int volume) {
  const double f = volume / static_cast<double>(state::Preferences::kMaxVolume);
  s.knob->x = (kTrackW - kKnob) * f;
  s.fill->width = (kTrackW - 8) * f;
  s.fill->visible = volume > 0;
  s.value->setText(std::to_string(volume));
}

// Refreshes all four switches and both sliders, not the audio switch alone. It only reads the
// state, so callers change the state first.
void OptionsWindow::checkAudioBtn() {
  audioBtn_->gotoAndStop(audio_.music ? 1 : 2);
  motionBtn_->gotoAndStop(prefs_.reducedMotion ? 1 : 2);
  quickBtn_->gotoAndStop(prefs_.quickSpin ? 1 : 2);
  vibrationBtn_->gotoAndStop(prefs_.vibration ? 1 : 2);
  showSlider(music_, prefs_.musicVolume);
  showSlider(effects_, prefs_.effectsVolume);
}

void OptionsWindow::open() {
  auto& c = *container_;
  // Clears what either page left wired, so that RESET is wired afresh below and YES and NO stay
  // unwired, whichever page showed last.
  unwirePages();
  c.gotoAndStop(1);
  contents_->gotoAndStop(1);
  page1_->visible = true;
  page2_->visible = false;
  c.visible = true;
  checkAudioBtn();
  using platform::PressEvent;
  audioBtn_->addPressListener("toggleAudio", [this](const PressEvent&) { toggleAudio(); });
  motionBtn_->addPressListener("toggleMotion", [this](const PressEvent&) { toggleMotion(); });
  quickBtn_->addPressListener("toggleQuickSpin", [this](const PressEvent&) { toggleQuickSpin(); });
  vibrationBtn_->addPressListener("toggleVibration",
                                  [this](const PressEvent&) { toggleVibration(); });
  music_.track->addDragListener("dragVolume",
                                [this](const platform::DragEvent& e) { dragVolume(true, e); });
  effects_.track->addDragListener("dragVolume",
                                  [this](const platform::DragEvent& e) { dragVolume(false, e); });
  host_.wire(*this);
  resetBtn_->child("textBox")->setText("RESET");
  resetBtn_->addPressListener("reset", [this](const PressEvent&) { reset(); });
}

// Covers the buttons of both pages, so callers need not know which one is showing. It also runs
// when some of these listeners were never added, as at the first open().
void OptionsWindow::unwirePages() {
  resetBtn_->removePressListener("reset");
  yesBtn_->removePressListener("confirmReset");
  noBtn_->removePressListener("confirmReset");
}

// The listener names here must match those in open(), since removal goes by name.
void OptionsWindow::close() {
  auto& c = *container_;
  c.visible = false;
  host_.unwire(*this);
  audioBtn_->removePressListener("toggleAudio");
  motionBtn_->removePressListener("toggleMotion");
  quickBtn_->removePressListener("toggleQuickSpin");
  vibrationBtn_->removePressListener("toggleVibration");
  music_.track->removeDragListener("dragVolume");
  effects_.track->removeDragListener("dragVolume");
  if (musicDragging_) {
    // Closed in the middle of a drag (Esc): the volume reached so far is kept.
    musicDragging_ = false;
    // The drag listener is already gone, so the Up event can no longer reach dragVolume(); its
    // closing work is done here instead.
    sounds_.stopMusicPreview();
    flow_.preferencesChanged();
  }
  unwirePages();
}

void OptionsWindow::toggleAudio() {
  audio_.music = !audio_.music;
  checkAudioBtn();
  sounds_.playBtn();
}

// The flag is flipped before preferencesChanged(), which is given no value and so has to find the
// new one in place.
void OptionsWindow::toggleMotion() {
  prefs_.reducedMotion = !prefs_.reducedMotion;
  checkAudioBtn();
  sounds_.playBtn();
  flow_.preferencesChanged();
}

void OptionsWindow::toggleQuickSpin() {
  prefs_.quickSpin = !prefs_.quickSpin;
  checkAudioBtn();
  sounds_.playBtn();
  flow_.preferencesChanged();
}

void OptionsWindow::toggleVibration() {
  prefs_.vibration = !prefs_.vibration;
  checkAudioBtn();
  sounds_.playBtn();
  flow_.preferencesChanged();
}

// Turns a stage point into a volume, stores it straight in the preferences and redraws the slider.
// It runs for each phase of a drag, so a plain press on the track also sets the volume.
void OptionsWindow::dragVolume(bool music, const platform::DragEvent& e) {
  const Slider& s = music ? music_ : effects_;
  double lx = 0, ly = 0;
  s.track->stageToLocal(e.stageX, e.stageY, lx, ly);
  // The knob's centre follows the pointer, hence the half knob taken off. A local x of 150 gives
  // (150 - 18) / 264 = 0.5, volume 50; 18 or less gives 0, and 282 or more gives the maximum.
  const double f = std::clamp((lx - kKnob / 2) / (kTrackW - kKnob), 0.0, 1.0);
  const int v = static_cast<int>(std::lround(f * state::Preferences::kMaxVolume));
  int& volume = music ? prefs_.musicVolume : prefs_.effectsVolume;
  // Read before the overwrite, because the test for a passed tenth needs the old volume.
  const int before = volume;
  volume = v;
  showSlider(s, v);
  // Heard while dragged: the new volume at once; the music plays along, the effects sound a coin
  // at every tenth passed.
  sounds_.applyVolumes(prefs_);
  using Phase = platform::DragEvent::Phase;
  if (music) {
    if (e.phase == Phase::Down) {
      musicDragging_ = true;
      sounds_.startMusicPreview();
    }
  } else if (e.phase == Phase::Down || v / 10 != before / 10) {
    // Whole division finds the tenth: 49 to 50 sounds (4 against 5), 50 to 59 stays silent, and a
    // jump from 58 to 73 in one event sounds once.
    sounds_.previewEffects();
  }
  if (e.phase == Phase::Up) {
    if (music) {
      musicDragging_ = false;
      sounds_.stopMusicPreview();
    }
    // Reported once per drag, for either slider, rather than at every move. The final volume has
    // already been stored above.
    flow_.preferencesChanged();
  }
}

// Only asks: nothing is reset until confirmReset() sees YES. The switches and sliders stay wired
// behind the hidden page.
void OptionsWindow::reset() {
  sounds_.playBtn();
  unwirePages();
  container_->gotoAndStop(2);
  contents_->gotoAndStop(2);
  page1_->visible = false;
  page2_->visible = true;
  // confirmReset() decides by this text, so a changed caption here must be changed there too.
  yesBtn_->child("textBox")->setText("YES");
  noBtn_->child("textBox")->setText("NO");
  using platform::PressEvent;
  for (const auto& b : {yesBtn_, noBtn_})
    b->addPressListener("confirmReset",
                        [this](const PressEvent& e) { confirmReset(*e.currentTarget); });
}

// Serves both buttons and tells them apart by label. A button without a label, or with any text
// but YES, counts as NO.
void OptionsWindow::confirmReset(const platform::Element& pressed) {
  const auto* label = pressed.child("textBox");
  if (label != nullptr && label->text() == "YES") {
    sounds_.playEraser();
    flow_.resetGame();
  } else {
    sounds_.playThump();
  }
  unwirePages();
  open();
}

}  // namespace zestrel::screens
