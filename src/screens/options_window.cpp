/*
 * Shows the player's settings on one page and a reset question on another, writing each change
 * straight into the shared audio and preference state. The switches and sliders keep no values of
 * their own: checkAudioBtn redraws them from that state. Opening wires the first page, reset swaps
 * to the second, and either answer there leads back through open. Changes to the preferences are
 * also reported to the flow, a volume once its drag ends.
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
  ui::text(page, name + "Caption", x, y, 200, 30, 18, ui::kWhite, title, TextAlign::Left);
  // The width keeps the note clear of the control: on the left it runs from 48 + 92 = 140 to 330,
  // and the switch starts at 344. The reset row passes 160 so that its note ends at 740, before
  // the button at 748.
  ui::paragraph(page, name + "Note", x, y + 32, noteW, 40, 14, ui::kCream, note);
}

// The plates of the page art: two columns (x 48 and 488, 424 wide), three rows (y 128, 252 and
// 376, 112 high), each with an icon well at its left; captions start 92 in.
constexpr double kLeft = 48, kRight = 488, kRows[3] = {128, 252, 376}, kText = 92;

}  // namespace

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
  // Left: the three switches.
  caption(p1, "sound", kLeft + kText, kRows[0] + 22, "SOUND", "Music and effects");
  audioBtn_ = ui::button(p1, "audioBtn", kLeft + 296, kRows[0] + 32, 120, 48, "audio_switch", 2);
  caption(p1, "motion", kLeft + kText, kRows[1] + 22, "REDUCED MOTION", "No shakes or bursts");
  motionBtn_ = ui::button(p1, "motionBtn", kLeft + 296, kRows[1] + 32, 120, 48, "switch_toggle", 2);
  caption(p1, "quickSpin", kLeft + kText, kRows[2] + 22, "QUICK SPIN", "Reels stop together");
  quickBtn_ =
      ui::button(p1, "quickSpinBtn", kLeft + 296, kRows[2] + 32, 120, 48, "switch_toggle", 2);
  // Right: the two volumes and the reset.
  ui::text(p1, "musicCaption", kRight + kText, kRows[0] + 14, 220, 30, 18, ui::kWhite,
           "MUSIC VOLUME", TextAlign::Left);
  music_ = makeSlider(p1, "music", kRight + kText, kRows[0] + 54);
  ui::text(p1, "effectsCaption", kRight + kText, kRows[1] + 14, 220, 30, 18, ui::kWhite,
           "EFFECTS VOLUME", TextAlign::Left);
  effects_ = makeSlider(p1, "effects", kRight + kText, kRows[1] + 54);
  caption(p1, "reset", kRight + kText, kRows[2] + 22, "RESET GAME",
          "Cash back to $50, trophies cleared", 160);
  resetBtn_ = ui::button(p1, "btn01", kRight + 260, kRows[2] + 34, 150, 44, "btn_reset");
  ui::text(*resetBtn_, "textBox", 0, 0, 150, 40, 20, ui::kWhite, "RESET");

  page2_ = ui::box(c, "page2", 0, 0, 960, 540);
  auto& p2 = *page2_;
  ui::text(p2, "question", 120, 250, 720, 40, 28, ui::kWhite, "RESET THE GAME?");
  ui::paragraph(p2, "detail", 160, 296, 640, 60, 16, ui::kCream,
                "Your cash goes back to $50 and every trophy is cleared. Shop items, statistics "
                "and settings stay.",
                TextAlign::Center);
  yesBtn_ = ui::button(p2, "btn01", 250, 380, 200, 64, "btn_yes");
  ui::text(*yesBtn_, "textBox", 0, 0, 200, 58, 26, ui::kWhite, "YES");
  noBtn_ = ui::button(p2, "btn02", 510, 380, 200, 64, "btn_no");
  ui::text(*noBtn_, "textBox", 0, 0, 200, 58, 26, ui::kWhite, "NO");
  page2_->visible = false;
  ui::controls(c, false);
}

OptionsWindow::Slider OptionsWindow::makeSlider(platform::Element& page, const std::string& name,
                                                double x, double y) {
  Slider s;
  // The track takes the drag; its fill and knob only show where it is.
  s.track = ui::box(page, name + "Slider", x, y, kTrackW, kKnob, "slider_track");
  // Starts with no width, since showSlider sizes it. The 4 px inset at each end is the 8 taken off
  // the track's width there, and 13 + 10 + 13 centres the bar in the 36 px track.
  s.fill = ui::box(*s.track, "fill", 4, 13, 0, 10, "slider_fill");
  s.fill->ignoresPresses = true;
  s.knob = ui::box(*s.track, "knob", 0, 0, kKnob, kKnob, "slider_knob");
  s.knob->ignoresPresses = true;
  s.value = ui::text(page, name + "Value", x + kTrackW - 70, y - 40, 70, 30, 20, ui::kGold, "100",
                     TextAlign::Right);
  return s;
}

// The reverse of dragVolume's sum, so the knob lands where the drag put it. With a maximum of 100,
// volume 25 puts the knob at 264 * 0.25 = 66 and makes the fill 292 * 0.25 = 73 wide.
void OptionsWindow::showSlider(const Slider& s, int volume) {
  const double f = volume / static_cast<double>(state::Preferences::kMaxVolume);
  s.knob->x = (kTrackW - kKnob) * f;
  s.fill->width = (kTrackW - 8) * f;
  s.fill->visible = volume > 0;
  s.value->setText(std::to_string(volume));
}

// Redraws all five controls, not just the audio switch, so one call is enough after any change to
// what they show.
void OptionsWindow::checkAudioBtn() {
  audioBtn_->gotoAndStop(audio_.music ? 1 : 2);
  motionBtn_->gotoAndStop(prefs_.reducedMotion ? 1 : 2);
  quickBtn_->gotoAndStop(prefs_.quickSpin ? 1 : 2);
  showSlider(music_, prefs_.musicVolume);
  showSlider(effects_, prefs_.effectsVolume);
}

void OptionsWindow::open() {
  auto& c = *container_;
  // The window may have been left on either page, so the RESET, YES and NO listeners all come off
  // before RESET is wired again below.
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
  music_.track->addDragListener("dragVolume",
                                [this](const platform::DragEvent& e) { dragVolume(true, e); });
  effects_.track->addDragListener("dragVolume",
                                  [this](const platform::DragEvent& e) { dragVolume(false, e); });
  host_.wire(*this);
  resetBtn_->child("textBox")->setText("RESET");
  resetBtn_->addPressListener("reset", [this](const PressEvent&) { reset(); });
}

// Covers only the buttons whose wiring depends on the page showing. It runs from both pages, so
// some of these listeners are not there when it is called, and removing an absent one has to be
// harmless.
void OptionsWindow::unwirePages() {
  resetBtn_->removePressListener("reset");
  yesBtn_->removePressListener("confirmReset");
  noBtn_->removePressListener("confirmReset");
}

void OptionsWindow::close() {
  auto& c = *container_;
  c.visible = false;
  host_.unwire(*this);
  audioBtn_->removePressListener("toggleAudio");
  motionBtn_->removePressListener("toggleMotion");
  quickBtn_->removePressListener("toggleQuickSpin");
  music_.track->removeDragListener("dragVolume");
  effects_.track->removeDragListener("dragVolume");
  // The drag listeners are already gone, so the Up event that normally ends a drag can no longer
  // reach dragVolume. Its closing steps are done here instead: stop the preview and report the
  // preferences.
  if (musicDragging_) {
    // Closed in the middle of a drag (Esc): the volume reached so far is kept.
    musicDragging_ = false;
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

// Runs for every phase of a drag, so a plain press on the track sets the volume too.
void OptionsWindow::dragVolume(bool music, const platform::DragEvent& e) {
  const Slider& s = music ? music_ : effects_;
  double lx = 0, ly = 0;
  s.track->stageToLocal(e.stageX, e.stageY, lx, ly);
  // Half a knob is taken off so that the knob's centre follows the pointer: 84 px along the track
  // gives (84 - 18) / 264 = 0.25, volume 25. Points before 18 px give 0 and points past 282 px
  // give the maximum.
  const double f = std::clamp((lx - kKnob / 2) / (kTrackW - kKnob), 0.0, 1.0);
  const int v = static_cast<int>(std::lround(f * state::Preferences::kMaxVolume));
  // A reference into the preferences, so the assignment below changes the shared value itself. The
  // old value has to be copied first, for the comparison of tenths further down.
  int& volume = music ? prefs_.musicVolume : prefs_.effectsVolume;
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
    // Whole-number division finds the tenths: 39 to 40 goes from 3 to 4 and sounds, 41 to 47 stays
    // at 4 and is silent, and a quick jump from 12 to 58 sounds once.
    sounds_.previewEffects();
  }
  if (e.phase == Phase::Up) {
    if (music) {
      musicDragging_ = false;
      sounds_.stopMusicPreview();
    }
    // The release point has already been stored as the volume above, so the flow is told of the
    // final value.
    flow_.preferencesChanged();
  }
}

// Only asks the question; the game is untouched until confirmReset sees YES.
void OptionsWindow::reset() {
  sounds_.playBtn();
  unwirePages();
  container_->gotoAndStop(2);
  contents_->gotoAndStop(2);
  page1_->visible = false;
  page2_->visible = true;
  // The label is also the answer: confirmReset compares this text with "YES", so new wording here
  // needs the same change there.
  yesBtn_->child("textBox")->setText("YES");
  noBtn_->child("textBox")->setText("NO");
  using platform::PressEvent;
  // Both buttons share one handler, which tells them apart by the element that was pressed.
  for (const auto& b : {yesBtn_, noBtn_})
    b->addPressListener("confirmReset",
                        [this](const PressEvent& e) { confirmReset(*e.currentTarget); });
}

// Anything but an exact "YES" counts as no, including a button without a label, so the game is
// reset only on a clear match.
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
