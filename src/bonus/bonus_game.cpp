/*
 * Turns a missing screen element into a std::logic_error naming parent and child, not a null
 * pointer.
 */
#include "bonus/bonus_game.hpp"

#include <stdexcept>

namespace zestrel::bonus {

platform::Element& part(const platform::Element& parent, const std::string& name) {
  platform::Element* e = parent.find(name);
  if (e == nullptr) throw std::logic_error(parent.name + " has no " + name);
  return *e;
}

}  // namespace zestrel::bonus
