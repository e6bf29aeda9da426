/*
 * Keeps the app catalogue as a compile-time table and hands out a read-only view of it, without
 * copying.
 */
#include "platform/house_apps.hpp"

namespace zestrel::platform {

namespace {

// Order matters: index 0 goes with art frame 1, so moving an entry means renumbering its art.
constexpr HouseApp kApps[] = {
    {"Pebble Harbor", "Match shells, sail tides", "https://apps.orvalin.example/pebble-harbor",
     0x1F7FC4},
    {"Lantern Tiles", "Calm tiles, quiet nights", "https://apps.orvalin.example/lantern-tiles",
     0xE08A1E},
    {"Cinder Knights", "Chess with a fiery twist", "https://apps.orvalin.example/cinder-knights",
     0xC8321E},
    {"Meadow Dash", "Run, hop, grab clover", "https://apps.orvalin.example/meadow-dash", 0x3A9A3A},
    {"Starforge Solitaire", "Cards under the stars",
     "https://apps.orvalin.example/starforge-solitaire", 0x6A3CC0},
};

}  // namespace

std::span<const HouseApp> houseApps() {
  return kApps;
}

}  // namespace zestrel::platform
