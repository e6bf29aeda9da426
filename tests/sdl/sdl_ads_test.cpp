// The house ads: supported or not by the ad-unit ids, ready after the load, an interstitial that
// covers and blocks the game until its close button dismisses it, a banner that opens its app's
// store link, and no endless timer on the virtual clock.
#include <vector>

#include "platform/sdl/links.hpp"
#include "sdl_fixture.hpp"

namespace zestrel::platform::sdl::testing {
namespace {

using AdEvent = AdService::Event;

// Drives the SDL platform with pushed mouse and key events and a clock that moves only when a test
// advances it. An interstitial is loaded, becomes ready after HouseAds::kLoadMs, is shown, and
// ends by its close mark or Esc; a banner loads and shows from one call. The fixture puts a game
// button on the stage and records ad events and button presses, so a test can tell whether the ad
// or the game received a click. The last test checks the promoted apps' data and art instead.
class SdlAds : public ::testing::Test {
 protected:
  SdlAds() : sdl(testOptions(dir.path())) {
    ads().setListener([this](AdEvent e, AdKind k) { events.push_back({e, k}); });
    // The button spans x 400 to 560 and y 200 to 340, so the tests' click at (480, 270) lands on
    // its middle.
    game = sdl.stage().make("spinBtn", 400, 200, 160, 140, "sdl_block");
    game->addPressListener("test", [this](const PressEvent&) { ++gamePresses; });
    sdl.stage().addOnTop(game);
  }
  AdService& ads() { return sdl.platform().ads; }
  // The press and release are only queued until pump() handles them, so both are done when this
  // returns.
  void click(int x, int y) {
    pushMouse(SDL_MOUSEBUTTONDOWN, x, y);
    pushMouse(SDL_MOUSEBUTTONUP, x, y);
    sdl.pump();
  }
  // A failed ASSERT here leaves only this helper, not the test that called it, so callers check
  // for themselves that the ad is showing.
  void showReadyInterstitial() {
    ads().loadInterstitial(sdl.platform().interstitialAdUnit);
    sdl.scheduler().advance(HouseAds::kLoadMs);
    ASSERT_TRUE(ads().isInterstitialReady());
    ads().showInterstitial();
    sdl.scheduler().advance(1);
  }

  // Declared before sdl because members are built in this order: the platform's options need the
  // directory's path, and the directory outlives the platform.
  TempDir dir;
  SdlPlatform sdl;
  ElementPtr game;
  int gamePresses = 0;
  std::vector<std::pair<AdEvent, AdKind>> events;
};

// One usable unit id is enough for support, whether it is the banner's or the interstitial's. The
// ids are options read at construction, so each case builds its own platform in its own directory.
TEST(SdlAdsSupport, OffOrEmptyUnitIdsMeanNoAds) {
  struct Case {
    const char* banner;
    const char* interstitial;
    bool supported;
  };
  for (Case c : {Case{"off", "off", false}, Case{"", "", false}, Case{"off", "", false},
                 Case{"zestrel-house-banner", "off", true}, Case{"off", "house", true}}) {
    TempDir dir;
    SdlOptions o = testOptions(dir.path());
    o.bannerAdUnit = c.banner;
    o.interstitialAdUnit = c.interstitial;
    SdlPlatform sdl(o);
    EXPECT_EQ(sdl.platform().ads.isSupported(), c.supported) << c.banner << "/" << c.interstitial;
  }
}

TEST_F(SdlAds, TheInterstitialIsReadyAfterTheLoad) {
  EXPECT_TRUE(ads().isSupported());
  ads().loadInterstitial(sdl.platform().interstitialAdUnit);
  // One millisecond short of the load time there is neither readiness nor an event; the next
  // millisecond brings both.
  sdl.scheduler().advance(HouseAds::kLoadMs - 1);
  EXPECT_FALSE(ads().isInterstitialReady());
  EXPECT_TRUE(events.empty());
  sdl.scheduler().advance(1);
  EXPECT_TRUE(ads().isInterstitialReady());
  // Comparing the whole list also catches a second or unexpected event.
  EXPECT_EQ(events,
            (std::vector<std::pair<AdEvent, AdKind>>{{AdEvent::Received, AdKind::Interstitial}}));
}

// The failure is reported as an event through the listener, while readiness just stays false.
TEST_F(SdlAds, AnInterstitialOfAnUnitThatIsOffFailsToLoad) {
  ads().loadInterstitial("off");
  sdl.scheduler().advance(HouseAds::kLoadMs);
  EXPECT_FALSE(ads().isInterstitialReady());
  EXPECT_EQ(
      events,
      (std::vector<std::pair<AdEvent, AdKind>>{{AdEvent::FailedToLoad, AdKind::Interstitial}}));
}

TEST_F(SdlAds, AnInterstitialBlocksTheGameUntilClosed) {
  // Proves first that this point reaches the game's button; otherwise an unchanged count under the
  // ad would mean nothing.
  click(480, 270);
  ASSERT_EQ(gamePresses, 1);
  showReadyInterstitial();
  // Showing uses up the loaded ad, so another show needs another load.
  EXPECT_FALSE(ads().isInterstitialReady());
  EXPECT_TRUE(sdl.houseAds().interstitialShowing());
  ASSERT_EQ(events.back(), (std::pair{AdEvent::Presented, AdKind::Interstitial}));
  int swipes = 0;
  sdl.input().addSwipeListener("test", [&](const SwipeEvent&) { ++swipes; });
  click(480, 270);
  // A downward drag of 300 units, then Space: neither may reach the game while the ad is up.
  pushMouse(SDL_MOUSEBUTTONDOWN, 480, 100);
  pushMouse(SDL_MOUSEBUTTONUP, 480, 400);
  pushKey(SDLK_SPACE);
  sdl.pump();
  EXPECT_EQ(gamePresses, 1);
  EXPECT_EQ(swipes, 0);
  const std::size_t clickThroughs = sdl.openedLinks().size();  // the press landed on the ad

  Element* close = sdl.houseAds().stage().root().find("adClose");
  ASSERT_NE(close, nullptr);
  double cx = 0, cy = 0;
  // The click point is worked out from the mark's own size and place, so this test still hits it
  // if the mark moves.
  close->localToStage(close->width / 2, close->height / 2, cx, cy);
  click(int(cx), int(cy));
  EXPECT_FALSE(sdl.houseAds().interstitialShowing());
  EXPECT_EQ(events.back(), (std::pair{AdEvent::Dismissed, AdKind::Interstitial}));
  EXPECT_EQ(sdl.openedLinks().size(), clickThroughs);  // closing is not a click-through
  // The same point works again, and the count goes from 1 to 2 only: the presses made under the ad
  // were dropped, not held back for later.
  click(480, 270);
  EXPECT_EQ(gamePresses, 2);
}

TEST_F(SdlAds, TheCloseMarkTakesAThumbAndAMarginRoundItOpensNothing) {
  // The mark's art: (886, 18) to (942, 74).
  struct Case {
    const char* what;
    int x, y;
    bool closes, opens;
  };
  // Three zones, from the inside out: a touch area larger than the art closes the ad, a margin
  // round it does nothing, and the rest opens the app. To the left of the art's edge at 886, x 882
  // still closes, 850 does nothing and 840 opens the link.
  const Case cases[] = {
      {"on the mark", 914, 46, true, false},
      {"4 units left of it", 882, 46, true, false},
      {"15 units below it", 914, 89, true, false},
      {"in the margin, past the touch area", 850, 46, false, false},
      {"in the margin, at the canvas corner", 959, 110, false, false},
      {"beside the margin", 840, 46, false, true},
      {"under the margin", 914, 120, false, true},
  };
  for (const Case& c : cases) {
    showReadyInterstitial();
    ASSERT_TRUE(sdl.houseAds().interstitialShowing()) << c.what;
    // Opened links add up over the cases, so each case compares with its own starting count.
    const std::size_t before = sdl.openedLinks().size();
    click(c.x, c.y);
    EXPECT_EQ(!sdl.houseAds().interstitialShowing(), c.closes) << c.what;
    EXPECT_EQ(sdl.openedLinks().size() > before, c.opens) << c.what;
    // Cases that leave the ad up need it closed before the next load and show; after a case that
    // closed it, this call finds nothing showing.
    sdl.houseAds().closeInterstitial();
  }
}

TEST_F(SdlAds, EscClosesTheInterstitialAndAPressOnItOpensItsApp) {
  showReadyInterstitial();
  click(200, 400);
  EXPECT_TRUE(sdl.houseAds().interstitialShowing());
  ASSERT_EQ(sdl.openedLinks().size(), 1u);
  // The expected link is looked up by the app on show, so the test does not depend on which app is
  // picked.
  EXPECT_EQ(sdl.openedLinks()[0], sdl.houseAds().apps()[sdl.houseAds().interstitialApp()].link);
  EXPECT_EQ(events.back(), (std::pair{AdEvent::LeftApp, AdKind::Interstitial}));
  pushKey(SDLK_ESCAPE);
  sdl.pump();
  EXPECT_FALSE(sdl.houseAds().interstitialShowing());
  EXPECT_EQ(events.back(), (std::pair{AdEvent::Dismissed, AdKind::Interstitial}));
}

TEST_F(SdlAds, TheBannerSitsTopCentreAndOpensItsAppsLink) {
  ads().showBanner("top", "center");
  sdl.scheduler().advance(HouseAds::kLoadMs);
  ASSERT_TRUE(sdl.houseAds().bannerShowing());
  EXPECT_EQ(events.back(), (std::pair{AdEvent::Received, AdKind::Banner}));
  Element* banner = sdl.houseAds().stage().root().find("adBanner");
  ASSERT_NE(banner, nullptr);
  // From 320 to 640 the banner is centred on x 480, where the clicks below are made.
  EXPECT_EQ(banner->x, 320);
  EXPECT_EQ(banner->y, 0);
  EXPECT_EQ(banner->width, 320);
  EXPECT_EQ(banner->height, 50);
  // The virtual clock is left with nothing to do: no rotation timer runs for ever.
  EXPECT_EQ(sdl.scheduler().nextDue(), -1);

  // The button now spans y 0 to 140 and the banner y 0 to 50: the click at y 25 is over both and
  // goes to the banner, the one at y 100 is over the button alone.
  game->y = 0;  // a game element under the banner does not get the banner's presses
  click(480, 25);
  EXPECT_EQ(gamePresses, 0);
  ASSERT_EQ(sdl.openedLinks().size(), 1u);
  EXPECT_EQ(sdl.openedLinks()[0], sdl.houseAds().apps()[sdl.houseAds().bannerApp()].link);
  EXPECT_EQ(events.back(), (std::pair{AdEvent::LeftApp, AdKind::Banner}));
  click(480, 100);
  EXPECT_EQ(gamePresses, 1);
}

TEST(SdlAdsCatalogue, EveryAppHasArtForItsFrameAndAnOpenableLink) {
  // The ads promote the apps of the maker's data file, the same list as the more-apps window.
  const MakerData maker = loadMakerData(ZESTREL_SOURCE_ASSET_DIR "/maker.json");
  // Adding or removing an app means changing this count as well as supplying its art.
  ASSERT_EQ(maker.apps.size(), 5u);
  for (std::size_t i = 0; i < maker.apps.size(); ++i) {
    const MakerApp& app = maker.apps[i];
    EXPECT_FALSE(app.tagline.empty()) << app.name;
    EXPECT_TRUE(isOpenableLink(app.link)) << app.name;
    // Art is matched to apps by position, the first app using 1.svg, so reordering the data file
    // means renumbering the art; this test sees only that the files exist.
    std::string frame = std::to_string(i + 1) + ".svg";
    for (const char* art : {"ad_banner", "ad_interstitial"}) {
      EXPECT_TRUE(fs::exists(fs::path(ZESTREL_SOURCE_ASSET_DIR) / "art" / art / frame))
          << art << frame;
    }
  }
  EXPECT_TRUE(fs::exists(fs::path(ZESTREL_SOURCE_ASSET_DIR) / "art" / "ad_close" / "1.svg"));
}

}  // namespace
}  // namespace zestrel::platform::sdl::testing
