// The store through the window backend: FileStorage in the data folder, every kind of value back
// after the platform is closed and opened again; the default folder is SDL's pref path.
#include <cstdlib>
#include <filesystem>

#include "sdl_fixture.hpp"

namespace zestrel::platform::sdl::testing {
namespace {

TEST(SdlStore, EveryValueSurvivesClosingAndReopening) {
  TempDir dir;
  {
    SdlPlatform sdl(testOptions(dir.path()));
    Store store(sdl.platform().storage, "game");
    store.write("credits", 1234.5);
    store.write("muted", true);
    store.write("lastBonus", Date{1767268800123});
    ArrayPtr nested = Array::make({1.0, false, Array::make({2.0, Date{42}})});
    store.write("trophies", nested);
    nested->push(7.0);  // arrays are shared: later changes reach the next flush
    ASSERT_TRUE(store.flush());
  }
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(dir.path()) / "game.json"));
  SdlPlatform sdl(testOptions(dir.path()));
  Store store(sdl.platform().storage, "game");
  EXPECT_TRUE(sameValue(*store.read("credits"), Value{1234.5}));
  EXPECT_TRUE(sameValue(*store.read("muted"), Value{true}));
  EXPECT_TRUE(sameValue(*store.read("lastBonus"), Value{Date{1767268800123}}));
  ArrayPtr want = Array::make({1.0, false, Array::make({2.0, Date{42}}), 7.0});
  ASSERT_TRUE(store.read("trophies"));
  EXPECT_TRUE(sameValue(*store.read("trophies"), Value{want}));
  EXPECT_FALSE(store.read("missing"));
}

TEST(SdlStore, WithoutADataFolderTheStoreLivesInSdlsPrefPath) {
  TempDir xdg;
  const char* old = std::getenv("XDG_DATA_HOME");
  std::string saved = old != nullptr ? old : "";
  ::setenv("XDG_DATA_HOME", xdg.path().c_str(), 1);
  {
    SdlOptions o = testOptions("");
    SdlPlatform sdl(o);
    Store store(sdl.platform().storage, "prefs");
    store.write("volume", 0.5);
    ASSERT_TRUE(store.flush());
  }
  if (old != nullptr) {
    ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
  } else {
    ::unsetenv("XDG_DATA_HOME");
  }
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(xdg.path()) / "Orvalin" / "Zestrel" /
                                      "prefs.json"));
}

}  // namespace
}  // namespace zestrel::platform::sdl::testing
