#pragma once
// Everything the game gets from the platform, in one place. A backend (headless or SDL) owns the
// pieces and hands the game this bundle of references; the pieces outlive the game.
#include "platform/display.hpp"
#include "platform/input.hpp"
#include "platform/maker_data.hpp"
#include "platform/random.hpp"
#include "platform/scheduler.hpp"
#include "platform/services.hpp"
#include "platform/settings.hpp"
#include "platform/sound.hpp"
#include "platform/store.hpp"
#include "platform/tween.hpp"

namespace zestrel::platform {

struct Platform {
  Scheduler& scheduler;
  Stage& stage;
  TweenEngine& tweens;
  Input& input;
  SoundSystem& sound;
  Storage& storage;
  AdService& ads;
  LinkOpener& links;
  AppControl& app;
  Random& random;
  /// Ad-unit ids from the game's configuration.
  std::string bannerAdUnit = "zestrel-house-banner";
  std::string interstitialAdUnit = "zestrel-house-interstitial";
  /// The maker's social page and other apps (assets/maker.json).
  MakerData maker{};
  /// The player's settings (the settings file); null: the game keeps them for the session only.
  Settings* settings = nullptr;
  /// The vibration motor; null: none.
  Haptics* haptics = nullptr;
};

}  // namespace zestrel::platform
