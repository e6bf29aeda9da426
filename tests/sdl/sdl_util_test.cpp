// The small pure pieces of the window backend: which links may open, the game clock's jump
// clamp, SVG sizing, UTF-8 prefixes, raster scale buckets.
#include "platform/sdl/art_cache.hpp"
#include "platform/sdl/game_clock.hpp"
#include "platform/sdl/links.hpp"
#include "platform/sdl/text_cache.hpp"
#include "platform/sdl/tree_renderer.hpp"
#include "sdl_fixture.hpp"

namespace zestrel::platform::sdl::testing {
namespace {

TEST(SdlLinks, OnlyHttpsLinksToPlainHostsOpen) {
  struct Case {
    const char* url;
    bool ok;
  };
  const Case cases[] = {
      {"https://apps.orvalin.example/pebble-harbor", true},
      {"https://example.com", true},
      {"https://example.com/a?b=c#d", true},
      {"https://sub-domain.example.com/path", true},
      {"http://example.com", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"https:///path", false},
      {"https://user@example.com/", false},
      {"https://example.com:8080/", false},
      {"https://exa mple.com/", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n", false},
      {"https://example.com/\x7f", false},
      {"https://.example.com", false},
      {"https://example..com", false},
      {"HTTPS://example.com", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isOpenableLink(c.url), c.ok) << c.url;

  SdlLinks links(false);
  for (const Case& c : cases) links.open(c.url);
  ASSERT_EQ(links.opened().size(), 4u);
  EXPECT_EQ(links.opened()[0], cases[0].url);
}

TEST(SdlGameClock, FollowsTheMonotonicClockAndClampsJumps) {
  GameClock clock(10000);
  EXPECT_EQ(clock.read(10000, -1).now, 0);
  EXPECT_EQ(clock.read(10500, 400).now, 500);  // slightly late: runs what is due
  auto late = clock.read(11600, 600);          // a second late exactly: still normal
  EXPECT_EQ(late.now, 1600);
  EXPECT_EQ(late.skipped, 0);
  auto jump = clock.read(3611600, 1616);  // an hour asleep with a frame due
  EXPECT_EQ(jump.now, 1616);
  EXPECT_EQ(jump.skipped, 3611600 - 10000 - 1616);
  EXPECT_EQ(clock.read(3611650, 1700).now, 1666);  // and goes on from there
  EXPECT_EQ(clock.msUntil(3611650, 1700), 34);
  // Nothing pending: nothing can fire in a burst, time moves on freely.
  auto idle = clock.read(3711650, -1);
  EXPECT_EQ(idle.now, 101666);
  EXPECT_EQ(idle.skipped, 0);
}

TEST(SdlSvgSizing, TheRootIsSizedToThePixelsAndStretches) {
  std::string out = svgSizedTo(
      "<?xml version=\"1.0\"?><svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" "
      "height='32' viewBox=\"0 0 64 32\" preserveAspectRatio=\"xMidYMid\"><rect/></svg>",
      200, 50);
  EXPECT_NE(out.find("width=\"200\" height=\"50\" preserveAspectRatio=\"none\""),
            std::string::npos);
  EXPECT_NE(out.find("viewBox=\"0 0 64 32\""), std::string::npos);
  EXPECT_EQ(out.find("xMidYMid"), std::string::npos);
  EXPECT_EQ(out.find("64\" height"), std::string::npos);
  EXPECT_EQ(out.substr(0, 21), "<?xml version=\"1.0\"?>");
  EXPECT_NE(out.find("><rect/></svg>"), std::string::npos);

  std::string made = svgSizedTo("<svg width=\"10px\" height=\"20\">x</svg>", 5, 5);
  EXPECT_NE(made.find("viewBox=\"0 0 10"), std::string::npos);
  // No size at all, or not an svg: left alone.
  EXPECT_EQ(svgSizedTo("<svg>x</svg>", 5, 5), "<svg>x</svg>");
  EXPECT_EQ(svgSizedTo("<svgx width=\"1\">", 5, 5), "<svgx width=\"1\">");
}

TEST(SdlText, Utf8PrefixesCountCodePoints) {
  const std::string s = "€1,50 ünd";  // € is 3 bytes, ü is 2
  EXPECT_EQ(utf8Prefix(s, 0), 0u);
  EXPECT_EQ(utf8Prefix(s, 1), 3u);
  EXPECT_EQ(utf8Prefix(s, 2), 4u);
  EXPECT_EQ(utf8Prefix(s, 7), 10u);
  EXPECT_EQ(utf8Prefix(s, 100), s.size());
}

TEST(SdlRasterScale, AnimationScalesReuseTheOneToOneRaster) {
  for (double s : {1.0, 0.75, 1.2, 1.4, -1.0}) EXPECT_EQ(rasterScale(s), 1.0) << s;
  EXPECT_EQ(rasterScale(2.0), 2.0);
  EXPECT_EQ(rasterScale(0.5), 0.5);
  EXPECT_EQ(rasterScale(0.01), 0.125);
}

}  // namespace
}  // namespace zestrel::platform::sdl::testing
