#pragma once
// The menu and the windows opened from it and from the pays button. Every press of a menu or pays
// button saves the game first.
#include <string>

#include "machine/machine_flow.hpp"
#include "machine/machine_view.hpp"

namespace zestrel::screens {

class Windows {
 public:
  Windows(const machine::MachineView& view, machine::MachineFlow& flow)
      : view_(view), flow_(flow) {}

  /// The menu press. The menu and its windows are not built yet: it opens nothing.
  void gotoMenu() {}
  /// A window by the pressed button's text (`goto`): saves first.
  void goTo(const std::string& target);

 private:
  const machine::MachineView& view_;
  machine::MachineFlow& flow_;
};

}  // namespace zestrel::screens
