// More apps: the maker's apps six to a page from the maker's data, a new order at every opening,
// the button-to-entry mapping, and only the data's own links ever opened.
#include <gtest/gtest.h>

#include <set>

#include "platform/maker_data.hpp"
#include "progress/progress_fixture.hpp"
#include "screens/links.hpp"

namespace zestrel::testing {
namespace {

/// Nine apps, named after their place in the data.
platform::MakerData nineApps() {
  platform::MakerData d;
  d.socialPage = "https://social.example/maker";
  for (int i = 0; i < 9; ++i)
    d.apps.push_back({"App " + std::to_string(i), "app_button/" + std::to_string(i % 5 + 1),
                      "https://store.example/app" + std::to_string(i),
                      "Tagline " + std::to_string(i)});
  return d;
}

class MoreApps : public WindowTest {
 protected:
  MoreApps() {
    platform::headless::HeadlessOptions o;
    o.seed = 21;
    o.maker = nineApps();
    host = std::make_unique<app::HeadlessHost>(o);
    host->startGame();
  }
  std::string btn(int i) { return "moreApps.btn0" + std::to_string(i); }
  /// The names on the page's buttons, empty for a hidden one.
  std::vector<std::string> names() {
    std::vector<std::string> n;
    for (int i = 1; i <= 6; ++i) n.push_back(shows(btn(i)) ? text(btn(i)) : "");
    return n;
  }
};

TEST_F(MoreApps, TwoPagesThatKeepTheirOrderWhilePaging) {
  openFromMenu("MORE APPS");
  EXPECT_EQ(g().windows().pageCount(), 2);  // 9 apps / 6, rounded up
  EXPECT_FALSE(shows("moreApps.prevBtn"));
  EXPECT_TRUE(shows("moreApps.nextBtn"));
  const auto page1 = names();
  for (const auto& n : page1) EXPECT_FALSE(n.empty());
  press("moreApps.nextBtn");
  const auto page2 = names();
  EXPECT_FALSE(shows("moreApps.nextBtn"));
  EXPECT_TRUE(shows("moreApps.prevBtn"));
  // Three apps on the last page; the buttons beyond the list hide.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(page2[static_cast<std::size_t>(i)].empty(), i >= 3) << i;
  std::set<std::string> all(page1.begin(), page1.end());
  all.insert(page2.begin(), page2.begin() + 3);
  EXPECT_EQ(all.size(), 9u);  // every app once
  press("moreApps.prevBtn");
  EXPECT_EQ(names(), page1);
  press("moreApps.nextBtn");
  EXPECT_EQ(names(), page2);
}

TEST_F(MoreApps, EachButtonOpensTheEntryOfItsPlaceAndShowsItsPicture) {
  openFromMenu("MORE APPS");
  press("moreApps.nextBtn");
  auto& links = g().links();
  // The third button of page 2 is entry 8 (from 0) of the display order.
  const platform::MakerApp& app = links.apps()[links.appOrder()[8]];
  EXPECT_EQ(text(btn(3)), app.name);
  EXPECT_EQ(el(btn(3)).artId, "app_button");
  EXPECT_EQ(frame(btn(3)), std::stoi(app.picture.substr(app.picture.find('/') + 1)));
  press(btn(3));
  ASSERT_EQ(hp().links().opened.size(), 1u);
  EXPECT_EQ(hp().links().opened[0], app.link);
  // Every button of page 1 opens its own entry.
  press("moreApps.prevBtn");
  for (int i = 1; i <= 6; ++i) {
    press(btn(i));
    EXPECT_EQ(hp().links().opened.back(), links.apps()[links.appOrder()[i - 1]].link) << i;
  }
}

TEST_F(MoreApps, EveryOpeningShufflesAnew) {
  std::set<std::vector<std::string>> orders;
  for (int k = 0; k < 6; ++k) {
    openFromMenu("MORE APPS");
    orders.insert(names());
    press("moreApps.closeBtn");
  }
  EXPECT_GT(orders.size(), 1u);
}

TEST(MakerData, OnlySafeLinksAreKept) {
  const auto d = platform::parseMakerData(R"json(
    // a comment, as the maker may write
    {"socialPage": "javascript:alert(1)",
     "apps": [
       {"name": "Good", "picture": "app_button/1", "link": "https://store.example/good"},
       {"name": "Plain http", "picture": "app_button/2", "link": "http://store.example/x"},
       {"name": "User info", "picture": "app_button/3", "link": "https://me@store.example/x"},
       {"name": "Port", "picture": "app_button/3", "link": "https://store.example:444/x"},
       {"name": "Space", "picture": "app_button/3", "link": "https://store.example/a b"},
       {"name": "", "picture": "app_button/4", "link": "https://store.example/noname"},
       {"name": "No link", "picture": "app_button/5"},
       "not an app",
       {"name": "Also good", "picture": "app_button/2", "link": "https://store.example/y?id=2"}
     ]})json");
  EXPECT_EQ(d.socialPage, "");
  ASSERT_EQ(d.apps.size(), 2u);
  EXPECT_EQ(d.apps[0].name, "Good");
  EXPECT_EQ(d.apps[1].link, "https://store.example/y?id=2");
  EXPECT_TRUE(platform::parseMakerData("not json").apps.empty());
  EXPECT_TRUE(platform::loadMakerData("/no/such/file.json").apps.empty());
}

TEST(MakerData, TheShippedFileListsTheMakersApps) {
  const auto d = platform::loadMakerData(ZESTREL_SOURCE_ASSET_DIR "/maker.json");
  EXPECT_TRUE(platform::isSafeLink(d.socialPage));
  ASSERT_GE(d.apps.size(), 1u);
  for (const auto& a : d.apps) {
    EXPECT_TRUE(platform::isSafeLink(a.link)) << a.name;
    EXPECT_FALSE(a.picture.empty()) << a.name;
  }
}

using ShippedApps = WindowTest;

// With six apps or fewer there is one page: the next button must not lead to empty pages.
TEST_F(ShippedApps, OnePageShowsNoNextButton) {
  const auto count = g().links().apps().size();
  ASSERT_LE(count, 6u);
  openFromMenu("MORE APPS");
  EXPECT_EQ(g().windows().pageCount(), 1);
  EXPECT_FALSE(shows("moreApps.nextBtn"));
  EXPECT_FALSE(shows("moreApps.prevBtn"));
  for (std::size_t i = 1; i <= 6; ++i)
    EXPECT_EQ(shows("moreApps.btn0" + std::to_string(i)), i <= count) << i;
  // Even pressed from outside, it pages nowhere.
  hp().stage().press(*el("moreApps").child("nextBtn"));
  EXPECT_EQ(g().windows().page(), 1);
}

class NoApps : public WindowTest {
 protected:
  NoApps() {
    platform::headless::HeadlessOptions o;
    o.maker = platform::MakerData{};
    host = std::make_unique<app::HeadlessHost>(o);
    host->startGame();
  }
};

TEST_F(NoApps, AnEmptyListShowsNoButtonsAndNoSocialPageOpensNothing) {
  openFromMenu("MORE APPS");
  for (int i = 1; i <= 6; ++i) EXPECT_FALSE(shows("moreApps.btn0" + std::to_string(i)));
  EXPECT_FALSE(shows("moreApps.nextBtn"));
  EXPECT_FALSE(shows("moreApps.prevBtn"));
  press("moreApps.closeBtn");
  press("menuBtn");
  press("menu.fbBtn");
  EXPECT_TRUE(hp().links().opened.empty());
}

}  // namespace
}  // namespace zestrel::testing
