#pragma once
// The app leaving and re-entering the foreground: out of it the playing music pauses, the game is
// saved and flushed (a phone may end a backgrounded app without warning) and silenced; back in it
// the player's audio switch returns and the music resumes where it paused.
#include "fx/sounds.hpp"
#include "machine/machine_flow.hpp"
#include "machine/machine_view.hpp"
#include "platform/input.hpp"
#include "state/game_state.hpp"

namespace zestrel::screens {

class Audio {
 public:
  Audio(state::Audio& audio, fx::Sounds& sounds, platform::Input& input,
        const machine::MachineView& view, machine::MachineFlow& flow);
  ~Audio();

  /// Starts listening for the app leaving the foreground.
  void listen();
  void deactivate();
  void activate();

 private:
  state::Audio& audio_;
  fx::Sounds& sounds_;
  platform::Input& input_;
  const machine::MachineView& view_;
  machine::MachineFlow& flow_;
};

}  // namespace zestrel::screens
