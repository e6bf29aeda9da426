// The renderer, read back from screenshots: art at its box for its frame, tint, visibility, the
// transform down the tree, clipping, text and its leading range, the letterbox.
#include <algorithm>
#include <functional>

#include "sdl_fixture.hpp"

namespace zestrel::platform::sdl::testing {
namespace {

// Checks what the renderer draws by building a small tree, taking a screenshot and reading single
// pixels or counting them over an area. The fixture starts with a grey background over the whole
// canvas, so any other colour in a screenshot comes from the element under test. Sample points sit
// just inside and just outside the expected edges, which makes a wrong position, scale or clip
// show up as a wrong colour. The letterbox tests build their own platforms, because they need
// other window sizes and must see the bars around the canvas.
constexpr Rgb kBg = 0x404040, kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00C000;

class SdlRender : public ::testing::Test {
 protected:
  SdlRender() : sdl(testOptions(dir.path())) {
    Stage& st = sdl.stage();
    st.addOnTop(st.make("bg", 0, 0, Stage::kWidth, Stage::kHeight, "sdl_bg"));
  }
  ElementPtr add(const std::string& name, double x, double y, double w, double h,
                 const std::string& art) {
    ElementPtr e = sdl.stage().make(name, x, y, w, h, art);
    sdl.stage().addOnTop(e);
    return e;
  }
  std::unique_ptr<Image> shot() {
    std::string path = dir.file("shot" + std::to_string(++shots) + ".png");
    EXPECT_TRUE(sdl.screenshot(path));
    return std::make_unique<Image>(path);
  }
  /// Pixels inside [x0, x1) x [y0, y1) for which pred holds.
  static int count(const Image& img, int x0, int y0, int x1, int y1,
                   const std::function<bool(Rgb)>& pred) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += pred(img.at(x, y)) ? 1 : 0;
    return n;
  }

  // Declared before sdl, whose options take its path, and so destroyed after it.
  TempDir dir;
  SdlPlatform sdl;
  int shots = 0;
};

TEST_F(SdlRender, ArtFillsItsBoxForTheCurrentFrameWithFrameOneAsFallback) {
  ElementPtr block = add("block", 100, 100, 200, 100, "sdl_block");
  block->setTotalFrames(3);
  struct Case {
    int frame;
    Rgb colour;
  };
  // Frame 2 has its own art in blue; frame 3 is within the element's count but is expected to show
  // the red of frame 1.
  for (Case c : {Case{1, kRed}, Case{2, kBlue}, Case{3, kRed}}) {
    SCOPED_TRACE(c.frame);
    block->gotoAndStop(c.frame);
    auto img = shot();
    ASSERT_TRUE(img->ok());
    EXPECT_EQ(img->width(), 960);
    EXPECT_EQ(img->height(), 540);
    // The box covers x 100 to 299 and y 100 to 199, so these are its four corner pixels and its
    // middle; the next loop takes the pixel just beyond each side.
    for (auto [x, y] : {std::pair{100, 100}, {299, 100}, {100, 199}, {299, 199}, {200, 150}}) {
      EXPECT_TRUE(colourIs(*img, x, y, c.colour));
    }
    for (auto [x, y] : {std::pair{99, 150}, {300, 150}, {200, 99}, {200, 200}}) {
      EXPECT_TRUE(colourIs(*img, x, y, kBg));
    }
  }
}

TEST_F(SdlRender, ArtStretchesToBoxesOfAnotherAspect) {
  // sdl_split is square, red left half, blue right half, and has no viewBox of its own.
  add("wide", 100, 100, 400, 100, "sdl_split");
  // Stretched to 400 wide, the halves meet at x 300, so the samples at 295 and 305 would both fail
  // if the art kept its square shape.
  auto img = shot();
  EXPECT_TRUE(colourIs(*img, 105, 105, kRed));
  EXPECT_TRUE(colourIs(*img, 295, 195, kRed));
  EXPECT_TRUE(colourIs(*img, 305, 105, kBlue));
  EXPECT_TRUE(colourIs(*img, 495, 195, kBlue));
}

TEST_F(SdlRender, InvisibleOrTransparentElementsLeaveTheBackground) {
  struct Case {
    const char* what;
    std::function<void(Element& parent, Element& child)> hide;
  };
  const Case cases[] = {
      {"hidden", [](Element&, Element& c) { c.visible = false; }},
      {"alpha 0", [](Element&, Element& c) { c.alpha = 0; }},
      {"hidden parent", [](Element& p, Element&) { p.visible = false; }},
      {"transparent parent", [](Element& p, Element&) { p.alpha = 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A parent with an empty box and no art: it draws nothing itself and serves to pass its
    // visibility and alpha to the child.
    ElementPtr parent = add("parent", 0, 0, 0, 0, "");
    ElementPtr child = sdl.stage().make("child", 200, 200, 100, 100, "sdl_block");
    parent->addChild(child);
    c.hide(*parent, *child);
    auto img = shot();
    EXPECT_TRUE(colourIs(*img, 250, 250, kBg));
    // Takes the child away as well, so the next case starts from the bare background.
    parent->removeFromParent();
  }
}

TEST_F(SdlRender, HalfAlphaBlendsWithWhatIsBelow) {
  ElementPtr parent = add("parent", 0, 0, 0, 0, "");
  parent->alpha = 0.5;
  parent->addChild(sdl.stage().make("child", 200, 200, 100, 100, "sdl_block"));
  auto img = shot();
  // 0.5 * red + 0.5 * grey
  EXPECT_TRUE(colourIs(*img, 250, 250, 0x9F2020, 6));
}

TEST_F(SdlRender, TintKeepsTheArtsTransparency) {
  ElementPtr disc = add("disc", 300, 100, 200, 200, "sdl_disc");
  auto plain = shot();
  EXPECT_TRUE(colourIs(*plain, 400, 200, kGreen));
  disc->tint = 0xFFD700;
  auto tinted = shot();
  EXPECT_TRUE(colourIs(*tinted, 400, 200, 0xFFD700));
  // The corner of the box is transparent in the art; a tint that filled the box would turn it
  // gold.
  EXPECT_TRUE(colourIs(*tinted, 305, 105, kBg));  // corner outside the disc
  // The tint is optional: with no value the art must return to its own colours, so a tinted result
  // must not replace the plain one.
  disc->tint.reset();
  EXPECT_TRUE(colourIs(*shot(), 400, 200, kGreen));
}

TEST_F(SdlRender, PositionAndScaleComposeDownTheTree) {
  ElementPtr parent = add("parent", 100, 50, 10, 10, "");
  parent->scaleX = 2;
  parent->scaleY = 3;
  // The parent's scale applies to the child's offset as well as its size: x is 100 + 10 * 2 = 120
  // with width 40, and y is 50 + 10 * 3 = 80 with height 60.
  parent->addChild(sdl.stage().make("child", 10, 10, 20, 20, "sdl_block"));
  // child box on the canvas: x 120..160, y 80..140
  auto img = shot();
  EXPECT_TRUE(colourIs(*img, 121, 81, kRed));
  EXPECT_TRUE(colourIs(*img, 158, 138, kRed));
  EXPECT_TRUE(colourIs(*img, 118, 100, kBg));
  EXPECT_TRUE(colourIs(*img, 162, 100, kBg));
  EXPECT_TRUE(colourIs(*img, 140, 78, kBg));
  EXPECT_TRUE(colourIs(*img, 140, 142, kBg));
}

TEST_F(SdlRender, RotationTurnsAboutTheOrigin) {
  ElementPtr bar = add("bar", 400, 200, 100, 20, "sdl_block");
  // The bar, 100 x 20 before the turn, ends up covering x 380 to 400 and y 200 to 300. The point
  // (450, 210) was inside it before and must now be background.
  bar->rotation = 90;  // clockwise: the bar now hangs down, left of x = 400
  auto img = shot();
  EXPECT_TRUE(colourIs(*img, 390, 250, kRed));
  EXPECT_TRUE(colourIs(*img, 450, 210, kBg));
}

TEST_F(SdlRender, ClippingParentsCutTheirChildrenInsideTheParentClip) {
  ElementPtr outer = add("outer", 100, 100, 300, 300, "");
  outer->clipsChildren = true;
  ElementPtr inner = sdl.stage().make("inner", 50, 50, 100, 100, "");
  inner->clipsChildren = true;
  outer->addChild(inner);
  // The block reaches from 50 to 450 on the canvas, past both clips. Only the overlap of outer
  // (100 to 400) and inner (150 to 250) may show, and the samples lie 2 pixels either side of that
  // edge.
  inner->addChild(sdl.stage().make("block", -100, -100, 400, 400, "sdl_block"));
  auto img = shot();
  EXPECT_TRUE(colourIs(*img, 152, 152, kRed));
  EXPECT_TRUE(colourIs(*img, 248, 248, kRed));
  EXPECT_TRUE(colourIs(*img, 148, 200, kBg));
  EXPECT_TRUE(colourIs(*img, 252, 200, kBg));
  EXPECT_TRUE(colourIs(*img, 200, 252, kBg));
}

TEST_F(SdlRender, NothingOfAnEarlierFrameStaysWhenTheBackgroundGoes) {
  // An opaque full-canvas background spares the clear; without it the canvas is cleared again.
  ElementPtr bg = sdl.stage().root().children().front();
  ElementPtr block = add("block", 100, 100, 100, 100, "sdl_block");
  EXPECT_TRUE(colourIs(*shot(), 150, 150, kRed));
  block->visible = false;
  EXPECT_TRUE(colourIs(*shot(), 150, 150, kBg));
  bg->alpha = 0.5;
  block->visible = true;
  block->x = 300;
  auto img = shot();
  // Half of 0x40 over a black canvas is 0x20. The block was red at this point earlier, so a canvas
  // that was not cleared would leave a different colour here.
  EXPECT_TRUE(colourIs(*img, 150, 150, 0x202020, 4));
  EXPECT_TRUE(colourIs(*img, 350, 150, kRed));
}

TEST_F(SdlRender, MissingArtDrawsNothing) {
  add("ghost", 100, 100, 100, 100, "sdl_no_such_art");
  auto img = shot();
  EXPECT_TRUE(colourIs(*img, 150, 150, kBg));
}

TEST_F(SdlRender, ArtIsRasterisedOncePerSizeAndFrame) {
  for (int i = 0; i < 20; ++i) add("b" + std::to_string(i), 20 + i * 40, 300, 32, 32, "sdl_block");
  sdl.render();
  std::uint64_t first = sdl.stats().artRasters;
  sdl.render();
  sdl.render();
  EXPECT_EQ(sdl.stats().artRasters, first);
  // Twenty blocks of one size and frame share a single raster, so the count must not grow with the
  // number of elements.
  EXPECT_LE(first, 2u);  // the background and one size of block
}

// Glyph edges are blended with the background, so a wide tolerance accepts nearly full ink and
// leaves the faint edge pixels out.
bool isText(Rgb c, Rgb colour) {
  return near(c, colour, 60);
}

TEST_F(SdlRender, TextIsDrawnInsideItsBoxWithTheLeadingRangeInItsOwnColour) {
  ElementPtr label = add("label", 200, 200, 400, 60, "");
  label->setText("WWWW MMMM");
  label->textStyle.size = 40;
  label->textStyle.align = TextAlign::Left;
  label->textColor = 0x00FF00;
  // The first four characters, the W run, take leadColor; the M run keeps textColor.
  label->leadCount = 4;
  label->leadColor = 0xFF0000;
  auto img = shot();
  auto inBox = [&](int x0, int x1, Rgb colour) {
    return count(*img, x0, 200, x1, 260, [&](Rgb c) { return isText(c, colour); });
  };
  int leadPixels = inBox(200, 600, 0xFF0000);
  int restPixels = inBox(200, 600, 0x00FF00);
  EXPECT_GT(leadPixels, 200);
  EXPECT_GT(restPixels, 200);
  // the leading run comes first, the rest after it
  int lastLead = 0, firstRest = 960;
  for (int y = 200; y < 260; ++y) {
    for (int x = 200; x < 600; ++x) {
      if (isText(img->at(x, y), 0xFF0000)) lastLead = std::max(lastLead, x);
      if (isText(img->at(x, y), 0x00FF00)) firstRest = std::min(firstRest, x);
    }
  }
  EXPECT_LT(lastLead, firstRest);
  // nothing outside the box
  auto any = [](Rgb c) { return c != kBg; };
  // The areas checked start 5 pixels above and below the box, which spans y 200 to 260.
  EXPECT_EQ(count(*img, 0, 0, 960, 195, any), 0);
  EXPECT_EQ(count(*img, 0, 265, 960, 540, any), 0);
}

TEST_F(SdlRender, TextAlignsAndCentresVertically) {
  struct Case {
    TextAlign align;
    int minX, maxX;  // where the ink must lie
  };
  // The box runs from x 100 to 700, and each range is one third of it: the short text must stay in
  // the third that its alignment names.
  for (Case c : {Case{TextAlign::Left, 100, 300}, Case{TextAlign::Center, 300, 500},
                 Case{TextAlign::Right, 500, 700}}) {
    ElementPtr label = add("label", 100, 100, 600, 100, "");
    label->setText("HH");
    label->textStyle.size = 30;
    label->textStyle.align = c.align;
    auto img = shot();
    // Start values are reversed so that any ink narrows them. If nothing was drawn, the left and
    // right checks would pass, but the vertical middle would come out as 270 instead of 150 and
    // fail.
    int inkLeft = 960, inkRight = 0, inkTop = 540, inkBottom = 0;
    for (int y = 100; y < 200; ++y) {
      for (int x = 100; x < 700; ++x) {
        if (!isText(img->at(x, y), 0xFFFFFF)) continue;
        inkLeft = std::min(inkLeft, x);
        inkRight = std::max(inkRight, x);
        inkTop = std::min(inkTop, y);
        inkBottom = std::max(inkBottom, y);
      }
    }
    EXPECT_GE(inkLeft, c.minX);
    EXPECT_LE(inkRight, c.maxX);
    EXPECT_NEAR((inkTop + inkBottom) / 2.0, 150, 6);  // capitals sit about the box's middle
    label->removeFromParent();
  }
}

TEST_F(SdlRender, OneLineTooWideForItsBoxIsSetSmallerToFitIt) {
  ElementPtr label = add("label", 300, 100, 200, 60, "");
  label->setText("$999,999,999,999.99");
  label->textStyle.size = 30;  // some 330 px wide at its own size
  auto img = shot();
  // The box spans x 300 to 500; nothing may differ from the background beyond a pixel on either
  // side. The last check makes sure that the text was drawn and not dropped.
  EXPECT_EQ(count(*img, 0, 0, 299, 540, [](Rgb c) { return c != kBg; }), 0);
  EXPECT_EQ(count(*img, 501, 0, 960, 540, [](Rgb c) { return c != kBg; }), 0);
  EXPECT_GT(count(*img, 300, 100, 500, 160, [](Rgb c) { return isText(c, 0xFFFFFF); }), 300);
}

TEST_F(SdlRender, MultilineTextWrapsAtTheBoxWidth) {
  ElementPtr para = add("para", 100, 100, 200, 300, "");
  para->setText("one two three four five six seven eight nine ten");
  para->textStyle.size = 20;
  para->textStyle.multiline = true;
  para->textStyle.align = TextAlign::Left;
  auto img = shot();
  int rowsWithInk = 0, outside = 0;
  // Counts rows holding any ink instead of lines, which needs no knowledge of the font's line
  // height. A single line of 20 pixel text cannot reach the 42 rows asked for below.
  for (int y = 100; y < 400; ++y) {
    bool ink = false;
    for (int x = 100; x < 300; ++x) ink = ink || isText(img->at(x, y), 0xFFFFFF);
    rowsWithInk += ink ? 1 : 0;
  }
  outside = count(*img, 301, 90, 960, 400, [](Rgb c) { return c != kBg; });
  EXPECT_GT(rowsWithInk, 3 * 14);  // at least three lines of 20 px text
  EXPECT_EQ(outside, 0);
}

TEST(SdlLetterbox, ACanvasOfAnotherAspectIsLetterboxedAndCentred) {
  TempDir dir;
  SdlOptions o = testOptions(dir.path());
  o.width = 800;
  o.height = 800;  // canvas 800 x 450 at y 175
  SdlPlatform sdl(o);
  Stage& st = sdl.stage();
  st.addOnTop(st.make("bg", 0, 0, Stage::kWidth, Stage::kHeight, "sdl_bg"));
  st.addOnTop(st.make("corner", 0, 0, 96, 54, "sdl_block"));  // 80 x 45 pixels
  std::string path = dir.file("window.png");
  ASSERT_TRUE(sdl.screenshotWindow(path));
  Image img(path);
  ASSERT_EQ(img.width(), 800);
  ASSERT_EQ(img.height(), 800);
  // The canvas fills rows 175 to 624, so rows 174 and 626 are black bar while 176 and 623 are
  // background.
  EXPECT_TRUE(colourIs(img, 400, 100, 0x000000));
  EXPECT_TRUE(colourIs(img, 400, 700, 0x000000));
  EXPECT_TRUE(colourIs(img, 400, 174, 0x000000));
  EXPECT_TRUE(colourIs(img, 400, 176, kBg));
  EXPECT_TRUE(colourIs(img, 400, 623, kBg));
  EXPECT_TRUE(colourIs(img, 400, 626, 0x000000));
  // The block covers x 0 to 79 and y 175 to 219 in the window: 78 is still red and 82 is
  // background.
  EXPECT_TRUE(colourIs(img, 2, 177, kRed));
  EXPECT_TRUE(colourIs(img, 78, 218, kRed));
  EXPECT_TRUE(colourIs(img, 82, 200, kBg));

  // This screenshot holds the canvas without its bars, so the block is at the very top left here.
  ASSERT_TRUE(sdl.screenshot(dir.file("canvas.png")));
  Image canvas(dir.file("canvas.png"));
  EXPECT_EQ(canvas.width(), 800);
  EXPECT_EQ(canvas.height(), 450);
  EXPECT_TRUE(colourIs(canvas, 2, 2, kRed));
  EXPECT_NEAR(sdl.stats().pixelScale, 800.0 / 960.0, 1e-9);
}

// A window of another shape than the canvas: a mirroring scene runs on into the bars beside (or
// above and below) it, the canvas where it was; a veil darkens the bars over it as well; anything
// else stays inside the canvas.
TEST(SdlLetterbox, BleedingScenesAndVeilsFillTheBars) {
  struct Case {
    const char* what;
    int width, height;
    std::pair<int, int> canvasAt;  // the canvas's top left, output pixels
  };
  // The smaller ratio sets the scale. For 2340 x 1080 it is 1080 / 540 = 2, so the canvas is 1920
  // wide and (2340 - 1920) / 2 = 210 remains on each side; for 800 x 800 it is 450 high, with 175
  // above and below.
  for (const Case& c : {Case{"19.5:9, bars at the sides", 2340, 1080, {210, 0}},
                        Case{"1:1, bars above and below", 800, 800, {0, 175}}}) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    SdlOptions o = testOptions(dir.path());
    o.width = c.width;
    o.height = c.height;
    SdlPlatform sdl(o);
    Stage& st = sdl.stage();
    // Red left half, blue right half: mirrored about its edges, red runs on to the left and blue
    // to the right; above and below it mirrors itself.
    auto scene = st.make("scene", 0, 0, Stage::kWidth, Stage::kHeight, "sdl_split");
    scene->bleed = Bleed::Mirror;
    st.addOnTop(scene);
    // Drawn after the scene and past its box, but clipped to the canvas.
    auto spill = st.make("spill", -100, -100, 150, 150, "sdl_block");
    spill->setTotalFrames(2);
    spill->gotoAndStop(2);  // blue
    st.addOnTop(spill);
    const std::string path = dir.file("mirror.png");
    ASSERT_TRUE(sdl.screenshotWindow(path));
    Image img(path);
    ASSERT_EQ(img.width(), c.width);
    const auto [cx, cy] = c.canvasAt;
    // The bars are equal on opposite sides, so the canvas size is the window less twice its
    // offset.
    const int cw = c.width - 2 * cx, ch = c.height - 2 * cy;
    if (cx > 0) {
      EXPECT_TRUE(colourIs(img, 1, c.height / 2, kRed));
      EXPECT_TRUE(colourIs(img, cx - 2, c.height / 2, kRed));
      EXPECT_TRUE(colourIs(img, c.width - 2, c.height / 2, kBlue));
      // At scale 2 the unclipped spill would cover x 10 to 310, and this point at x 208 would be
      // blue. Red shows that the mirrored scene alone fills the bar.
      EXPECT_TRUE(colourIs(img, cx - 2, 10, kRed)) << "the spill stays in the canvas";
    } else {
      EXPECT_TRUE(colourIs(img, cw / 4, 1, kRed));
      EXPECT_TRUE(colourIs(img, 3 * cw / 4, c.height - 2, kBlue));
      EXPECT_TRUE(colourIs(img, 10, cy - 2, kRed)) << "the spill stays in the canvas";
    }
    EXPECT_TRUE(colourIs(img, cx + 2, cy + 2, kBlue)) << "the spill inside the canvas";

    // A veil over it all, green beyond the canvas: the bars are green, the canvas is not.
    auto veil = st.make("veil", 0, 0, Stage::kWidth, Stage::kHeight);
    veil->bleed = Bleed::Fill;
    veil->bleedColor = kGreen;
    st.addOnTop(veil);
    ASSERT_TRUE(sdl.screenshotWindow(path));
    Image veiled(path);
    // Picks a point in the left bar or in the top one, depending on where this case has its bars.
    EXPECT_TRUE(colourIs(veiled, cx > 0 ? 1 : 10, cx > 0 ? 10 : 1, kGreen));
    EXPECT_TRUE(colourIs(veiled, c.width - 2, c.height - 2, kGreen));
    EXPECT_TRUE(colourIs(veiled, cx + cw / 4, cy + ch / 2, kRed));
    // Half transparent, over the mirrored scene.
    veil->bleedAlpha = 0.5;
    ASSERT_TRUE(sdl.screenshotWindow(path));
    Image half(path);
    // Sampled in a bar where the mirrored scene is red. Half of 0xFF red gives 0x80, and half of
    // 0xC0 green gives 0x60.
    const Rgb mixed = half.at(cx > 0 ? 1 : cw / 4, cx > 0 ? c.height / 2 : 1);
    EXPECT_NEAR(static_cast<int>(mixed >> 16), 0x80, 12);
    EXPECT_NEAR(static_cast<int>((mixed >> 8) & 0xFF), 0x60, 12);
  }
}

}  // namespace
}  // namespace zestrel::platform::sdl::testing
