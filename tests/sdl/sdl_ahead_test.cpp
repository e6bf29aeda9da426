// Rasterising ahead, covers, stand-ins, the frame log, and the bounded caches: what shows for the
// first time was made before its frame; the pixels never depend on how far the loader has got.
#include <fstream>
#include <sstream>

#include "platform/sdl/frame_recorder.hpp"
#include "platform/sdl/lru_cache.hpp"
#include "platform/sdl/tree_renderer.hpp"
#include "platform/version.hpp"
#include "sdl_fixture.hpp"

namespace zestrel::platform::sdl::testing {
namespace {

// Checks that art is rasterised between frames rather than during them, and that the parts this
// rests on (bands, frame log, frame times, the byte-bounded cache, scale snapping) give the
// expected results. A fixture test puts elements on the stage, calls settle() so that the loader's
// results become textures, then changes what shows and renders again. The last frame's work list
// tells whether that frame had to rasterise art itself, and screenshots confirm the pixels. The
// tests after the fixtures stand alone and build their own platform, or need none.
constexpr Rgb kBg = 0x404040, kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00C000;

/// The art keys a frame rasterised itself (its texts left out).
std::vector<std::string> artWork(const SdlPlatform& sdl) {
  // An entry counts as text when it starts with "text "; rfind with position 0 tests just the
  // start of the string, so an art key holding that word further on is kept.
  std::vector<std::string> art;
  for (const std::string& w : sdl.lastFrameWork())
    if (w.rfind("text ", 0) != 0) art.push_back(w);
  return art;
}

// Puts a space after each entry, the last included, so expected strings end in a space and an
// empty list gives an empty string.
std::string joined(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& x : v) s += x + " ";
  return s;
}

/// The only window of the process (each test's platform has one).
SDL_Window* theWindow() {
  // SDL returns null for an id that has no window, so the scan steps over the ids of windows
  // already closed.
  for (Uint32 id = 1; id < 4096; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
  return nullptr;
}

class SdlAhead : public ::testing::Test {
 protected:
  // Runs options() and dir.path() while the members are still being built, which is why options()
  // is static and dir is declared above sdl.
  explicit SdlAhead(bool standIns = false) : sdl(options(dir.path(), standIns)) {
    Stage& st = sdl.stage();
    st.addOnTop(st.make("bg", 0, 0, Stage::kWidth, Stage::kHeight, "sdl_bg"));
  }
  static SdlOptions options(const std::string& dir, bool standIns) {
    SdlOptions o = testOptions(dir);
    if (standIns) o.artStandIns = true;
    return o;
  }
  ElementPtr add(Element& parent, const std::string& name, double x, double y, double w, double h,
                 const std::string& art) {
    ElementPtr e = sdl.stage().make(name, x, y, w, h, art);
    parent.addChild(e);
    return e;
  }
  /// A frame, then the loader's work done and made into textures, as between frames.
  void settle() {
    // The frame comes first so that the loader knows what the tree needs; pump() may have to run
    // several times before nothing is pending, hence the bounded loop. The asserts return from
    // this helper alone: a failure marks the test as failed, but its body goes on.
    sdl.render();
    ASSERT_TRUE(sdl.waitForArt(10000));
    for (int i = 0; i < 100 && sdl.stats().artPending > 0; ++i) sdl.pump();
    ASSERT_EQ(sdl.stats().artPending, 0u);
  }
  std::unique_ptr<Image> shot() {
    std::string path = dir.file("shot" + std::to_string(++shots) + ".png");
    EXPECT_TRUE(sdl.screenshot(path));
    return std::make_unique<Image>(path);
  }

  TempDir dir;
  SdlPlatform sdl;
  // Numbers the screenshot files so that none overwrites another; the cover test also uses it to
  // vary a width.
  int shots = 0;
};

TEST_F(SdlAhead, HiddenArtOtherFramesAndPopInSizesAreReadyBeforeTheyShow) {
  Element& root = sdl.stage().root();
  ElementPtr block = add(root, "block", 100, 100, 100, 100, "sdl_block");
  block->setTotalFrames(2);
  ElementPtr window = add(root, "window", 0, 0, 960, 540, "");
  window->visible = false;
  add(*window, "disc", 300, 100, 120, 120, "sdl_disc");
  // A notice that waits small and hidden, and pops in about its centre.
  ElementPtr notice = add(root, "notice", 600, 300, 0, 0, "");
  notice->scaleX = notice->scaleY = 0.3;
  notice->visible = false;
  add(*notice, "panel", -150, -100, 300, 200, "sdl_split");
  settle();
  const auto before = sdl.stats();

  block->gotoAndStop(2);
  window->visible = true;
  notice->visible = true;
  // The panel is 300 x 200, so these scales ask for about 132 x 88, 171 x 114, 300 x 200 and 336 x
  // 224. The notice was hidden at scale 0.3 when settle() ran.
  for (double s : {0.44, 0.57, 1.0, 1.12}) {
    notice->scaleX = notice->scaleY = s;
    sdl.render();
    EXPECT_EQ(artWork(sdl), std::vector<std::string>{}) << "at scale " << s;
  }
  EXPECT_EQ(sdl.stats().artRasters, before.artRasters);
  // Taken at the last scale, 1.12, where the panel spans x 432 to 768 about the notice's origin at
  // 600: 520 lies in its red half and 680 in its blue one.
  auto img = shot();
  EXPECT_TRUE(colourIs(*img, 150, 150, kBlue));   // the block's second frame
  EXPECT_TRUE(colourIs(*img, 360, 160, kGreen));  // the disc in the window
  EXPECT_TRUE(colourIs(*img, 520, 300, kRed));    // the panel's left half, at full size
  EXPECT_TRUE(colourIs(*img, 680, 300, kBlue));
}

TEST_F(SdlAhead, WhatIsDrawnNeverDependsOnHowFarTheLoaderHasGot) {
  Element& root = sdl.stage().root();
  // Twelve different sizes, from 60 x 60 up to 137 x 115, so no two elements can share a raster.
  for (int i = 0; i < 12; ++i)
    add(root, "b" + std::to_string(i), 20 + i * 75, 50 + (i % 3) * 150, 60 + i * 7, 60 + i * 5,
        i % 2 ? "sdl_disc" : "sdl_split");
  auto racing = shot();  // the loader starts on the folders' art as the window opens
  settle();
  auto settled = shot();
  ASSERT_TRUE(racing->ok() && settled->ok());
  int differ = 0;
  // Compared for equality, with no tolerance: one pixel taken from a raster of another size is
  // enough to fail.
  for (int y = 0; y < 540; ++y)
    for (int x = 0; x < 960; ++x) differ += racing->at(x, y) != settled->at(x, y);
  EXPECT_EQ(differ, 0);
}

TEST_F(SdlAhead, ArtOnNoTreeYetIsReadyAtTheSizeItsFileGives) {
  settle();
  const auto before = sdl.stats();
  // No element used sdl_split before settle(), so walking the tree could not have found it; its
  // raster has to come from the art folder itself.
  add(sdl.stage().root(), "late", 400, 200, 100, 100, "sdl_split");  // its file says 100 x 100
  sdl.render();
  EXPECT_EQ(artWork(sdl), std::vector<std::string>{});
  EXPECT_EQ(sdl.stats().artRasters, before.artRasters);
}

TEST_F(SdlAhead, AChangeOfPixelScaleRasterisesAheadAtTheNewScale) {
  ElementPtr hidden = add(sdl.stage().root(), "disc", 300, 100, 120, 120, "sdl_disc");
  hidden->visible = false;
  settle();
  const std::size_t budget = sdl.stats().artBudget;
  SDL_Window* w = theWindow();
  ASSERT_NE(w, nullptr);
  // Doubling both sides of the window gives pixel scale 2 and four times the pixels, hence the
  // fourfold budget below. The new scale is read after pump() has handled the resize.
  SDL_SetWindowSize(w, 1920, 1080);
  sdl.pump();
  ASSERT_DOUBLE_EQ(sdl.stats().pixelScale, 2.0);
  EXPECT_EQ(sdl.stats().artBudget, 4 * budget);  // bounded per pixel area
  settle();  // the resize frame makes what shows; the loader the rest
  const auto before = sdl.stats();
  hidden->visible = true;
  sdl.render();
  EXPECT_EQ(artWork(sdl), std::vector<std::string>{});
  EXPECT_EQ(sdl.stats().artRasters, before.artRasters);
  auto img = shot();
  EXPECT_EQ(img->width(), 1920);
  // The disc's centre, (300 + 60, 100 + 60) on the stage, lands on (720, 320) at scale 2.
  EXPECT_TRUE(colourIs(*img, 720, 320, kGreen));
}

TEST_F(SdlAhead, AnOpaqueElementOverTheCanvasHidesWhatIsDrawnBeforeIt) {
  struct Case {
    const char* what;
    double alpha, rotation, x;
    bool covers;
  };
  for (const Case& c :
       {Case{"opaque over all", 1, 0, 0, true}, Case{"half alpha", 0.5, 0, 0, false},
        Case{"turned", 1, 3, 0, false}, Case{"short of the edge", 1, 0, 10, false}}) {
    SCOPED_TRACE(c.what);
    // shots goes up with each screenshot, so the widths run 100, 101, 102, 103 and a block that is
    // drawn cannot reuse the raster of the case before. Without that, an empty work list would not
    // prove that the block was skipped.
    ElementPtr under = add(sdl.stage().root(), "under", 100, 100, 100 + shots, 100, "sdl_block");
    ElementPtr cover = add(sdl.stage().root(), "cover", c.x, 0, 960, 540, "sdl_bg");
    cover->alpha = c.alpha;
    cover->rotation = c.rotation;
    auto img = shot();
    // A block that was drawn has its key in the frame's work; one skipped under the cover leaves
    // none. The two sides must agree for each case.
    EXPECT_EQ(joined(artWork(sdl)).find("sdl_block") == std::string::npos, c.covers);
    if (c.covers) {
      EXPECT_TRUE(colourIs(*img, 150, 150, kBg));
    }
    under->removeFromParent();
    cover->removeFromParent();
  }
  // What lies above the cover is drawn.
  add(sdl.stage().root(), "cover", 0, 0, 960, 540, "sdl_bg");
  add(sdl.stage().root(), "top", 100, 100, 100, 100, "sdl_block");
  EXPECT_TRUE(colourIs(*shot(), 150, 150, kRed));
}

class SdlStandIn : public SdlAhead {
 protected:
  SdlStandIn() : SdlAhead(true) {}
};

TEST_F(SdlStandIn, ScaledArtOfANewSizeIsDrawnFromAnotherUntilTheLoaderHasIt) {
  ElementPtr ring = add(sdl.stage().root(), "ring", 100, 100, 32, 32, "sdl_disc");
  ring->scaleX = ring->scaleY = 2;
  settle();
  ring->scaleX = ring->scaleY = 3;
  sdl.render();
  // The ring went from 64 x 64 to 96 x 96 pixels. The key names the size wanted and then the
  // raster used instead: the 100 x 100 one, which only has to shrink, not the 64 x 64 one.
  EXPECT_EQ(joined(artWork(sdl)), "sdl_disc#1@96x96(stand-in 100x100) ");
  EXPECT_TRUE(colourIs(*shot(), 148, 148, kGreen));  // stretched, in place
  settle();
  sdl.render();
  EXPECT_EQ(artWork(sdl), std::vector<std::string>{});
}

TEST_F(SdlAhead, WithoutStandInsAFrameMakesTheExactSizeItself) {
  ElementPtr ring = add(sdl.stage().root(), "ring", 100, 100, 32, 32, "sdl_disc");
  ring->scaleX = ring->scaleY = 2;
  settle();
  ring->scaleX = ring->scaleY = 3;
  sdl.render();
  EXPECT_EQ(joined(artWork(sdl)), "sdl_disc#1@96x96 ");
}

TEST(SdlBands, ALargeRasterMadeInBandsIsTheSameAsOneMadeWhole) {
  TempDir dir;
  namespace fs = std::filesystem;
  fs::create_directories(dir.file("art/stripes"));
  std::ofstream(dir.file("art/stripes/1.svg"))
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" viewBox=\"0 0 "
         "100 100\"><rect width=\"100\" height=\"25\" fill=\"#ff0000\"/><rect y=\"25\" "
         "width=\"100\" height=\"25\" fill=\"#00ff00\"/><rect y=\"50\" width=\"100\" "
         "height=\"25\" fill=\"#0000ff\"/><rect y=\"75\" width=\"100\" height=\"25\" "
         "fill=\"#ffffff\"/></svg>";
  SdlOptions o = testOptions(dir.path());
  o.assetDir = dir.path();
  SdlPlatform sdl(o);
  // 100 units become 480 pixels, so each stripe of 25 units is exactly 120 rows high and y / 120
  // picks its colour. A band placed one row off would show at rows such as 119 and 120.
  sdl.stage().addOnTop(sdl.stage().make("stripes", 0, 0, 480, 480, "stripes"));
  ASSERT_TRUE(sdl.screenshot(dir.file("shot.png")));
  Image img(dir.file("shot.png"));
  const Rgb stripes[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
  int wrong = 0;
  for (int y = 0; y < 480; ++y) {
    const Rgb want = stripes[y / 120];
    for (int x : {0, 240, 479}) wrong += !near(img.at(x, y), want, 2);
  }
  EXPECT_EQ(wrong, 0);

  // At 400 x 160 the 100 x 40 drawing has 4 pixels to a unit, so the band of 20 rows from row 40
  // is the viewBox strip 5 units high from y 10.
  EXPECT_EQ(svgBand("<svg width=\"100\" height=\"40\"><g/></svg>", 400, 160, 40, 20),
            "<svg viewBox=\"0 10 100 5\" width=\"400\" height=\"20\" "
            "preserveAspectRatio=\"none\"><g/></svg>");
  EXPECT_EQ(svgBand("<svg><g/></svg>", 10, 10, 0, 5), "");  // no size: no bands
}

TEST(SdlFrameLog, EachFrameIsALineWithItsTimeAndWhatItRasterised) {
  TempDir dir;
  SdlOptions o = testOptions(dir.path());
  o.frameLog = dir.file("frames.tsv");
  {
    // The inner scope destroys the platform before the file is read, so that the log is complete,
    // with its closing summary line.
    SdlPlatform sdl(o);
    sdl.stage().addOnTop(sdl.stage().make("block", 10, 10, 50, 40, "sdl_block"));
    ElementPtr label = sdl.stage().make("label", 100, 100, 200, 40, "");
    label->setText("HELLO");
    sdl.stage().addOnTop(label);
    sdl.render();
    sdl.scheduler().advance(250);
    sdl.render();
  }
  std::ifstream in(o.frameLog);
  std::vector<std::vector<std::string>> rows;
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> cells;
    std::stringstream ss(line);
    // getline yields no cell for an empty field at the end of a line, so the six cells expected
    // below also require the last column to hold something.
    for (std::string cell; std::getline(ss, cell, '\t');) cells.push_back(cell);
    rows.push_back(cells);
  }
  // The version, the column names, two frames and the closing summary.
  ASSERT_EQ(rows.size(), 5u);
  // The version the log was made by, for a log attached to a report.
  EXPECT_EQ(rows[0], (std::vector<std::string>{"# zestrel " + versionText()}));
  rows.erase(rows.begin());
  EXPECT_EQ(rows[0], (std::vector<std::string>{"frame", "game_ms", "ms", "art", "text", "loaded"}));
  ASSERT_EQ(rows[1].size(), 6u);
  ASSERT_EQ(rows[2].size(), 6u);
  EXPECT_EQ(rows[1][0], "1");
  EXPECT_EQ(rows[1][1], "0");
  EXPECT_GT(std::stod(rows[1][2]), 0);
  EXPECT_EQ(rows[1][3], "sdl_block#1@50x40");
  EXPECT_EQ(rows[1][4], "20:HELLO");
  EXPECT_EQ(rows[2][0], "2");
  EXPECT_EQ(rows[2][1], "250");
  EXPECT_EQ(rows[2][3], "-");
  EXPECT_EQ(rows[2][4], "-");
  EXPECT_EQ(rows[3][0].rfind("# frames 2, worst ", 0), 0u) << rows[3][0];
}

TEST(SdlFrameTimes, QuantilesOfTheFramesRecorded) {
  FrameTimes t;
  EXPECT_EQ(t.quantile(0.99), 0);
  for (int i = 1; i <= 100; ++i) t.add(i / 10.0);  // 0.1 .. 10 ms
  t.add(250);                                      // beyond the buckets
  EXPECT_EQ(t.count(), 101u);
  // With 101 samples the middle one is the 51st, 5.1 ms, and the 0.9 quantile is the 91st, 9.1 ms.
  // The tolerance allows for times being kept in buckets.
  EXPECT_NEAR(t.quantile(0.5), 5.1, 0.011);
  EXPECT_NEAR(t.quantile(0.9), 9.1, 0.011);
  EXPECT_DOUBLE_EQ(t.worst(), 250);
  // The 250 ms frame lies past the last bucket, so the quantile stops at 100 while worst() keeps
  // the exact value.
  EXPECT_DOUBLE_EQ(t.quantile(1), 100);
  EXPECT_EQ(t.slow(), 21u);  // 8.1 .. 10 and the long one
}

TEST(SdlLruCache, TheLeastRecentlyUsedGoFirstWhenTheBytesPassTheBound) {
  LruCache<int> c(100);
  c.put("a", 1, 40);
  c.put("b", 2, 40);
  ASSERT_NE(c.get("a"), nullptr);   // a is now the more recent
  EXPECT_NE(c.peek("b"), nullptr);  // a look that leaves the order alone
  // 40 + 40 + 40 passes the bound of 100, so one entry must go. It is b, because get() refreshed a
  // and peek() did not refresh b.
  c.put("c", 3, 40);
  EXPECT_FALSE(c.contains("b"));
  EXPECT_TRUE(c.contains("a") && c.contains("c"));
  EXPECT_EQ(c.cost(), 80u);
  c.setBudget(50);  // a smaller bound evicts at once
  EXPECT_EQ(c.size(), 1u);
  EXPECT_TRUE(c.contains("c"));
  c.put("big", 4, 500);  // one larger than the bound is kept alone
  EXPECT_EQ(c.size(), 1u);
  EXPECT_TRUE(c.contains("big"));
}

TEST(SdlRasterScale, LargeScalesSnapToEighthsOfThePowerOfTwoBelow) {
  struct Case {
    double scale, raster;
  };
  // The step is an eighth of the power of two at or below the scale: 1.6 has steps of 0.125 and
  // gives 1.625, 4.3 has steps of 0.5 and gives 4.5, 17.5 has steps of 2 and gives 18. Rounding to
  // the nearest step is off by at most half of one, hence the bound of 1/16.
  for (Case c : {Case{1.6, 1.625}, Case{2.1, 2.0}, Case{2.9, 3.0}, Case{3.2, 3.25}, Case{4.3, 4.5},
                 Case{7.6, 7.5}, Case{11.4, 11.0}, Case{17.5, 18.0}}) {
    EXPECT_DOUBLE_EQ(rasterScale(c.scale), c.raster) << c.scale;
    EXPECT_LE(std::abs(c.raster / c.scale - 1), 1.0 / 16 + 1e-9) << c.scale;
  }
}

}  // namespace
}  // namespace zestrel::platform::sdl::testing
