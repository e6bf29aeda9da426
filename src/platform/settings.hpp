#pragma once
// The player's settings, kept apart from the saved game: text values by key. A backend (or the
// program that runs it) keeps them in the settings file beside the saved game; a change is
// written there at once. What the keys mean and which values are sound is the game's business.
#include <map>
#include <optional>
#include <string>

namespace zestrel::platform {

class Settings {
 public:
  virtual ~Settings() = default;
  /// The value of a key, or nothing when the key is missing.
  virtual std::optional<std::string> get(const std::string& key) const = 0;
  /// Sets a key and keeps it (a file-backed store writes it to storage now).
  virtual void set(const std::string& key, const std::string& value) = 0;
};

/// Settings in memory only: they last as long as the platform (a restart keeps them).
class MemorySettings final : public Settings {
 public:
  std::optional<std::string> get(const std::string& key) const override {
    auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    return it->second;
  }
  void set(const std::string& key, const std::string& value) override { values[key] = value; }

  std::map<std::string, std::string> values;
};

}  // namespace zestrel::platform
