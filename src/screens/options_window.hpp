#pragma once
// The options window: two pages, its own frames 1 and 2. The options page (page1) holds, on the
// left, the audio switch (audioBtn: look 1 sound on, look 2 off), reduced motion (motionBtn),
// quick spin (quickSpinBtn) and vibration (vibrationBtn), switches with look 1 on and 2 off; on
// the right the music and effects
// volumes (musicSlider, effectsSlider: 0 to 100, heard while they are dragged, each with its value
// in musicValue and effectsValue) and RESET (btn01). The confirmation page (page2) asks first,
// with YES (btn01) and NO (btn02). Each page's buttons are its own and are wired only while the
// page shows, so a YES press never also runs RESET, and a window closed on the confirmation page
// opens again on the options page with RESET alone.
//
// The audio switch is kept by the saved game; the volumes, reduced motion, quick spin and
// vibration by the settings file (through the flow), each as soon as it changes (a volume when
// its drag ends).
#include "fx/sounds.hpp"
#include "machine/machine_flow.hpp"
#include "screens/window_host.hpp"
#include "state/game_state.hpp"

namespace zestrel::screens {

class OptionsWindow : public Window {
 public:
  OptionsWindow(platform::ElementPtr container, WindowHost& host, state::Audio& audio,
                state::Preferences& prefs, fx::Sounds& sounds, machine::MachineFlow& flow);

  /// addOptionsListeners: the options page, the looks of its switches and sliders, every press
  /// and drag of the page and the close button.
  void open() override;
  /// removeOptionsListeners: hides the window and unwires every press of both pages.
  void close() override;

  /// The switches' looks and the sliders' places for what they control.
  void checkAudioBtn();
  /// Flips the switch; the button sound plays after (heard only when sound came on). The next
  /// save of the game stores it.
  void toggleAudio();
  /// Reduced motion, quick spin or vibration on or off, kept at once.
  void toggleMotion();
  void toggleQuickSpin();
  void toggleVibration();
  /// A volume from a point of a drag on its slider (canvas x), 0 to 100.
  void dragVolume(bool music, const platform::DragEvent& e);
  /// RESET: the confirmation page with YES and NO.
  void reset();
  /// YES: the eraser sound, then the reset (start cash, no trophies; saved); any other button
  /// (NO): the thump sound. Either way back to the options page.
  void confirmReset(const platform::Element& pressed);

  /// Slider geometry: the knob's travel along the track.
  static constexpr double kTrackW = 300, kKnob = 36;

 private:
  struct Slider {
    platform::ElementPtr track, fill, knob, value;
  };
  Slider makeSlider(platform::Element& page, const std::string& name, double x, double y);
  void showSlider(const Slider& s, int volume);
  void unwirePages();

  WindowHost& host_;
  state::Audio& audio_;
  state::Preferences& prefs_;
  fx::Sounds& sounds_;
  machine::MachineFlow& flow_;
  platform::ElementPtr contents_, page1_, page2_, audioBtn_, motionBtn_, quickBtn_, vibrationBtn_,
      resetBtn_, yesBtn_, noBtn_;
  Slider music_, effects_;
  bool musicDragging_ = false;
};

}  // namespace zestrel::screens
