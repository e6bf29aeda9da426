// Where the settings file lives: the configuration folder of the XDG base directories, with a
// file left beside the saved game by earlier versions moved there once, and never one lost.
#include "app/lib/settings_folder.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "app/lib/config.hpp"

namespace zestrel::app {
namespace {

namespace fs = std::filesystem;

class SettingsFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "zestrel-settings-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    root_ = tmpl;
    data_ = (root_ / "data" / "Orvalin" / "Zestrel").string();
    fs::create_directories(data_);
    saved("HOME");
    saved("XDG_CONFIG_HOME");
    ::setenv("HOME", (root_ / "home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
  }
  void TearDown() override {
    for (const auto& [name, value] : env_) {
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
    fs::remove_all(root_);
  }
  void saved(const std::string& name) {
    const char* v = std::getenv(name.c_str());
    env_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
  }
  static void write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }
  static std::string read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  fs::path root_;
  std::string data_;
  std::vector<std::pair<std::string, std::optional<std::string>>> env_;
};

TEST_F(SettingsFolder, IsTheXdgConfigurationFolderOrDotConfig) {
  EXPECT_EQ(configFolder(), (root_ / "config" / "Orvalin" / "Zestrel").string());
  // XDG_CONFIG_HOME counts only as an absolute path (the base directory rules); else ~/.config.
  for (const char* odd : {"", "relative/config"}) {
    ::setenv("XDG_CONFIG_HOME", odd, 1);
    EXPECT_EQ(configFolder(), (root_ / "home" / ".config" / "Orvalin" / "Zestrel").string()) << odd;
  }
  ::unsetenv("XDG_CONFIG_HOME");
  ::unsetenv("HOME");
  EXPECT_EQ(configFolder(), "");
  // No home at all: the settings stay beside the saved game.
  EXPECT_EQ(settingsFolder(data_), data_);
}

TEST_F(SettingsFolder, AnOldFileBesideTheSaveMovesOnceAndIsNeverOverwritten) {
  const fs::path old = fs::path(data_) / "zestrel.cfg";
  const fs::path now = root_ / "config" / "Orvalin" / "Zestrel" / "zestrel.cfg";
  write(old, "# mine\nmusic_volume = 30\n");
  EXPECT_EQ(settingsFolder(data_), now.parent_path().string());
  EXPECT_FALSE(fs::exists(old));
  EXPECT_EQ(read(now), "# mine\nmusic_volume = 30\n");  // comments and all
  EXPECT_EQ(ConfigFile(settingsFolder(data_)).get("music_volume"), "30");
  // Once there, a file that turns up in the old place again (an older version run since) is
  // left alone, and the one in the configuration folder is kept.
  write(old, "music_volume = 90\n");
  EXPECT_EQ(settingsFolder(data_), now.parent_path().string());
  EXPECT_EQ(read(now), "# mine\nmusic_volume = 30\n");
  EXPECT_EQ(read(old), "music_volume = 90\n");
}

TEST_F(SettingsFolder, AFileThatCannotMoveIsUsedWhereItIs) {
  const fs::path old = fs::path(data_) / "zestrel.cfg";
  write(old, "quick_spin = 1\n");
  // The configuration folder cannot be made: a file stands where its parent would be.
  write(root_ / "config", "not a folder");
  EXPECT_EQ(settingsFolder(data_), data_);
  EXPECT_EQ(read(old), "quick_spin = 1\n");
  // Nothing to move: the configuration folder all the same (made when a setting is written).
  fs::remove(root_ / "config");
  fs::remove(old);
  EXPECT_EQ(settingsFolder(data_), (root_ / "config" / "Orvalin" / "Zestrel").string());
}

}  // namespace
}  // namespace zestrel::app
