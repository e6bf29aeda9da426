#pragma once
// The options window: two pages, its own frames 1 and 2. The options page (page1) holds the audio
// switch (audioBtn: look 1 sound on, look 2 off) and RESET (btn01); the confirmation page (page2)
// asks first, with YES (btn01) and NO (btn02). Each page's buttons are its own and are wired only
// while the page shows, so a YES press never also runs RESET, and a window closed on the
// confirmation page opens again on the options page with RESET alone.
#include "fx/sounds.hpp"
#include "machine/machine_flow.hpp"
#include "screens/window_host.hpp"
#include "state/game_state.hpp"

namespace zestrel::screens {

class OptionsWindow : public Window {
 public:
  OptionsWindow(platform::ElementPtr container, WindowHost& host, state::Audio& audio,
                fx::Sounds& sounds, machine::MachineFlow& flow);

  /// addOptionsListeners: the options page, the audio look, the audio, close and RESET presses.
  void open() override;
  /// removeOptionsListeners: hides the window and unwires every press of both pages.
  void close() override;

  /// The audio button's look for the switch.
  void checkAudioBtn();
  /// Flips the switch; the button sound plays after (heard only when sound came on). The next
  /// save of the game stores it.
  void toggleAudio();
  /// RESET: the confirmation page with YES and NO.
  void reset();
  /// YES: the eraser sound, then the reset (start cash, no trophies; saved); any other button
  /// (NO): the thump sound. Either way back to the options page.
  void confirmReset(const platform::Element& pressed);

 private:
  void unwirePages();

  WindowHost& host_;
  state::Audio& audio_;
  fx::Sounds& sounds_;
  machine::MachineFlow& flow_;
  platform::ElementPtr contents_, page1_, page2_, audioBtn_, resetBtn_, yesBtn_, noBtn_;
};

}  // namespace zestrel::screens
