#include "screens/audio.hpp"

namespace zestrel::screens {

Audio::Audio(state::Audio& audio, fx::Sounds& sounds, platform::Input& input,
             const machine::MachineView& view, machine::MachineFlow& flow)
    : audio_(audio), sounds_(sounds), input_(input), view_(view), flow_(flow) {}

Audio::~Audio() {
  input_.removeDeactivateListener("deactivate");
  input_.removeActivateListener("activate");
}

void Audio::listen() {
  input_.addDeactivateListener("deactivate", [this] { deactivate(); });
}

void Audio::deactivate() {
  // The reels turn, or the spin has ended its reels but not yet its music (the 500 ms before the
  // end timer): either way the spin music is the one playing.
  if (flow_.reelsTurning() || audio_.music01Active) {
    sounds_.stopMusic01();
    audio_.music01Active = true;  // still the spin's music: activate resumes it while it lasts
  } else if (view_.screens.bonusScreenVisible()) {
    sounds_.stopMusic02();
  }
  input_.removeDeactivateListener("deactivate");
  input_.addActivateListener("activate", [this] { activate(); });
  audio_.musicState = audio_.music;
  audio_.appInactive = true;
  flow_.saveGame();
  flow_.flush();
  audio_.music = false;
}

void Audio::activate() {
  audio_.music = audio_.musicState;
  audio_.appInactive = false;
  if (flow_.reelsTurning() || audio_.music01Active) {
    sounds_.playMusic01(true);
  } else if (view_.screens.bonusScreenVisible()) {
    sounds_.playMusic02(true);
  }
  input_.removeActivateListener("activate");
  listen();
}

}  // namespace zestrel::screens
