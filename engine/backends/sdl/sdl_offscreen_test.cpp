// Off-screen drawing read back pixel by pixel: pictures where they belong, Chinese text inside
// its rectangle, faders and clipping honoured, screenshots written as PNG files.
#include "engine/backends/sdl/sdl_offscreen.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>

#include <filesystem>
#include <fstream>

#include "engine/testing/test_app.h"
#include "engine/backends/sdl/sdl_backend.h"
#include "engine/backends/sdl/sdl_draw.h"
#include "engine/backends/sdl/sdl_fonts.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/group_fader.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/picture_library.h"
#include "engine/ui/picture_library_painter.h"
#include "engine/ui/ui_rect.h"

using namespace engine;
using engine::sdl::PixelAt;

namespace {

constexpr int kW = 540, kH = 960;  // canvas scale 0.5: reference units are two pixels

bool Near(Color a, Color b, float tol = 0.03f) {
  return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol;
}
bool IsBackground(Color c) { return c.r < 0.02f && c.g < 0.02f && c.b < 0.02f; }

class OffscreenTest : public ::testing::Test {
 protected:
  OffscreenTest() : app_(Options()) {
    app_.runtime().scenes().Register("Shot", [](Runtime&, SceneObject& root) {
      auto& canvas = root.AddChild("Canvas");
      canvas.AddComponent<Canvas>();
      canvas.rect().Stretch();
    });
    app_.runtime().LoadSceneNow("Shot");
  }
  static HeadlessOptions Options() {
    HeadlessOptions o;
    o.screenWidth = kW;
    o.screenHeight = kH;
    return o;
  }
  SceneObject& canvas() { return *app_.Find("Canvas"); }
  // An object placed by its lower-left corner, in reference units.
  SceneObject& Place(SceneObject& parent, const char* name, RectF r) {
    SceneObject& o = parent.AddChild(name);
    o.rect().Place({0, 0}, {0, 0}, {r.x, r.y}, {r.width, r.height});
    return o;
  }
  sdl::SurfacePtr Render() {
    auto s = sdl::RenderOffscreen(app_.runtime());
    EXPECT_TRUE(s);
    return s;
  }
  // Pixel at a screen point given from the bottom-left, as the UI counts.
  static Color At(const SDL_Surface& s, int x, int yUp) { return PixelAt(s, x, kH - 1 - yUp); }
  // Pixels in a screen rectangle (bottom-left origin) that are not background.
  static int InkIn(const SDL_Surface& s, RectF r) {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x)
        if (!IsBackground(At(s, x, y))) ++n;
    return n;
  }
  static int InkTotal(const SDL_Surface& s) { return InkIn(s, {0, 0, kW, kH}); }

  engine::testing::TestApp app_;
};

}  // namespace

TEST_F(OffscreenTest, PictureShowsItsColoursInItsRectangle) {
  // Upper half red, lower half blue: also shows the picture is not drawn upside down.
  auto picture = Picture::Create(8, 8, "halves");
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) picture->SetPixel(x, y, y < 4 ? Color::Hex(0xE02020) : Color::Hex(0x2040E0));
  picture->Commit();
  Place(canvas(), "Picture", {100, 200, 300, 400}).AddComponent<Image>().picture = picture;  // px 50,100 150x200
  auto s = Render();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->w, kW);
  EXPECT_EQ(s->h, kH);
  EXPECT_TRUE(Near(At(*s, 125, 250), Color::Hex(0xE02020))) << "upper half";
  EXPECT_TRUE(Near(At(*s, 125, 150), Color::Hex(0x2040E0))) << "lower half";
  EXPECT_TRUE(Near(At(*s, 52, 102), Color::Hex(0x2040E0))) << "lower-left corner inside";
  for (auto [x, y] : {std::pair{47, 150}, std::pair{203, 150}, std::pair{125, 97}, std::pair{125, 303}})
    EXPECT_TRUE(IsBackground(At(*s, x, y))) << x << "," << y << " is outside";
}

// A rounded panel at fractional places and sizes is solid from its top to its bottom: the strips
// it is cut into leave no row out where they meet (the software renderer turns some pairs of
// triangles into rectangles of truncated size).
TEST_F(OffscreenTest, RoundedPanelsHaveNoGapsBetweenTheirStrips) {
  const RectF panels[] = {{101.3f, 200.7f, 300.9f, 97.3f}, {40.2f, 500.45f, 450.f, 131.7f},
                          {600.6f, 900.1f, 201.3f, 61.9f}, {333.3f, 1300.3f, 410.4f, 240.2f}};
  int n = 0;
  for (const RectF& r : panels) {
    Image& image = Place(canvas(), ("Panel" + std::to_string(n++)).c_str(), r).AddComponent<Image>();
    image.color = Color::Hex(0xC84B32);
    image.cornerRadius = 24;
  }
  auto s = Render();
  ASSERT_TRUE(s);
  for (const RectF& r : panels) {
    // In pixels (reference units are two), rows whose centres lie a pixel inside the panel.
    const float x0 = r.x / 2, x1 = r.xMax() / 2, y0 = r.y / 2, y1 = r.yMax() / 2;
    // The middle, and just left of the right-hand corners (radius 24 units: 12 pixels).
    for (int x : {static_cast<int>((x0 + x1) / 2), static_cast<int>(x1) - 13}) {
      for (int y = static_cast<int>(std::ceil(y0 + 1)); y + 1 < y1; ++y)
        EXPECT_TRUE(Near(At(*s, x, y), Color::Hex(0xC84B32))) << "panel at " << r.x << "," << r.y << ": row " << y
                                                             << " of column " << x;
    }
  }
}

TEST_F(OffscreenTest, NearestSampledPictureKeepsHardEdgesWhenEnlarged) {
  // Two pixels, black and white, drawn 200 px wide: nearest sampling shows no blend between.
  auto picture = Picture::Create(2, 1, "two");
  picture->SetPixel(0, 0, Color::Black());
  picture->SetPixel(1, 0, Color::White());
  picture->Commit();
  Place(canvas(), "Linear", {0, 0, 400, 100}).AddComponent<Image>().picture = picture;  // px 0..200
  auto blurred = Render();
  float mid = At(*blurred, 95, 25).r;
  EXPECT_GT(mid, 0.05f) << "linear sampling blends near the middle";
  picture->SetSampling(Picture::Sampling::Nearest);
  auto sharp = Render();
  for (int x : {5, 60, 95, 98})
    EXPECT_LT(At(*sharp, x, 25).r, 0.02f) << x;
  for (int x : {102, 105, 140, 195})
    EXPECT_GT(At(*sharp, x, 25).r, 0.98f) << x;
}

TEST_F(OffscreenTest, PlainColourImageTintedAndRotated) {
  SceneObject& bar = Place(canvas(), "Bar", {0, 0, 400, 100});
  bar.rect().Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 100});
  bar.rect().rotation = 90;  // 200x50 px turned upright about the centre (270, 480)
  bar.AddComponent<Image>().color = Color::Hex(0x40C060);
  auto s = Render();
  EXPECT_TRUE(Near(At(*s, 270, 570), Color::Hex(0x40C060)));
  EXPECT_TRUE(IsBackground(At(*s, 360, 480))) << "no longer wide";
}

TEST_F(OffscreenTest, ChineseLabelPutsInkInsideItsRectangleOnly) {
  SceneObject& o = Place(canvas(), "Title", {140, 800, 800, 300});  // px 70,400 400x150
  Label& label = o.AddComponent<Label>();
  label.SetText("恭喜過關");
  label.fontSize = 160;
  label.color = Color::White();
  auto s = Render();
  const RectF box{70, 400, 400, 150};
  const int inside = InkIn(*s, box);
  EXPECT_GT(inside, 2000) << "four characters of 80 px leave plenty of ink";
  EXPECT_EQ(InkTotal(*s), inside) << "nothing drawn outside the label's rectangle";
  // Each character's quarter of the line has ink: none is missing or an empty box.
  const float charW = 80;
  const float left = box.center().x - 2 * charW;
  for (int i = 0; i < 4; ++i) EXPECT_GT(InkIn(*s, {left + i * charW + 8, box.y, charW - 16, box.height}), 300) << i;
}

TEST_F(OffscreenTest, GroupFaderAtZeroHidesItsSubtree) {
  SceneObject& panel = Place(canvas(), "Panel", {0, 0, 1080, 1920});
  auto& fader = panel.AddComponent<GroupFader>();
  Place(panel, "Box", {100, 100, 400, 400}).AddComponent<Image>().color = Color::Hex(0xFFFFFF);
  SceneObject& text = Place(panel, "Text", {100, 600, 800, 200});
  text.AddComponent<Label>().SetText("分數 120");
  fader.alpha = 0;
  auto hidden = Render();
  EXPECT_EQ(InkTotal(*hidden), 0);
  fader.alpha = 0.5f;
  auto half = Render();
  Color c = At(*half, 150, 150);
  EXPECT_NEAR(c.r, 0.5f, 0.03f) << "white at half alpha over black";
}

TEST_F(OffscreenTest, ClippedViewDrawsNothingOutsideItsViewport) {
  SceneObject& view = Place(canvas(), "Viewport", {200, 400, 400, 400});  // px 100,200 200x200
  view.AddComponent<ClipRect>();
  SceneObject& content = Place(view, "Content", {-400, -400, 1200, 1200});
  content.AddComponent<Image>().color = Color::Hex(0xF0A030);
  SceneObject& line = Place(content, "Line", {0, 500, 1200, 200});
  line.AddComponent<Label>().SetText("一二三四五六七八九十一二三四五六七八九十");
  auto s = Render();
  const RectF viewport{100, 200, 200, 200};
  EXPECT_EQ(InkTotal(*s), InkIn(*s, viewport));
  EXPECT_EQ(InkIn(*s, viewport), 200 * 200) << "the viewport is filled";
  EXPECT_TRUE(Near(At(*s, 150, 250), Color::Hex(0xF0A030)));
}

// A gold ring around an empty centre, registered with the library like the games' icons.
void TestRing(paint::Painter& p) {
  p.Fill([](Vec2 q) { return std::fabs(paint::Circle(q, {0.5f, 0.5f}, 0.32f)) - 0.15f; }, Color::Hex(0xE8B830));
}

TEST_F(OffscreenTest, LibraryPicturesDrawThroughImages) {
  pictures::Register("test_ring", TestRing);
  auto coin = pictures::Make("test_ring", 64);
  Place(canvas(), "Coin", {0, 0, 256, 256}).AddComponent<Image>().picture = coin;  // px 0,0 128x128
  auto s = Render();
  EXPECT_TRUE(IsBackground(At(*s, 64, 64))) << "the square hole";
  EXPECT_GT(At(*s, 64, 100).r, 0.6f) << "gold ring";
  EXPECT_TRUE(IsBackground(At(*s, 2, 2))) << "round: the corner is empty";
}

TEST(OffscreenRenderer, CachesTextAndUploadsPicturesOnlyWhenChanged) {
  HeadlessOptions o;
  o.screenWidth = 270;
  o.screenHeight = 480;
  engine::testing::TestApp app(o);
  app.runtime().scenes().Register("S", [](Runtime&, SceneObject& root) {
    auto& canvas = root.AddChild("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.rect().Stretch();
    auto& label = canvas.AddChild("Label");
    label.rect().SetSize({800, 200});  // one line
    label.AddComponent<Label>().SetText("關卡 1");
    canvas.AddChild("Image").AddComponent<Image>().picture = Picture::Create(4, 4);
  });
  app.runtime().LoadSceneNow("S");
  auto fonts = sdl::FontSet::Shared();
  ASSERT_TRUE(fonts);
  sdl::SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 270, 480, 32, SDL_PIXELFORMAT_RGBA32));
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface.get());
  ASSERT_TRUE(renderer);
  {
    sdl::TtfTextMeasurer measurer(fonts);
    DrawListBuilder builder(measurer);
    sdl::DrawListRenderer drawer(renderer, fonts);
    DrawList list;
    auto frame = [&] {
      builder.Build(app.runtime(), list);
      drawer.Draw(list, 480);
    };
    frame();
    EXPECT_EQ(drawer.textRenders(), 1u);
    EXPECT_EQ(drawer.pictureUploads(), 1u);
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(drawer.textRenders(), 1u) << "an unchanged label renders no text";
    EXPECT_EQ(drawer.pictureUploads(), 1u) << "an unchanged picture is not uploaded again";
    auto picture = app.Find("Canvas/Image")->GetComponent<Image>()->picture;
    picture->SetPixel(0, 0, Color::White());
    picture->Commit();
    app.Find("Canvas/Label")->GetComponent<Label>()->SetText("關卡 2");
    frame();
    EXPECT_EQ(drawer.textRenders(), 2u);
    EXPECT_EQ(drawer.pictureUploads(), 2u);
  }
  SDL_DestroyRenderer(renderer);
}

TEST(Screenshot, WritesAPngOfTheScreenSize) {
  HeadlessOptions o;
  o.screenWidth = 216;
  o.screenHeight = 384;
  engine::testing::TestApp app(o);
  app.runtime().scenes().Register("S", [](Runtime&, SceneObject& root) {
    auto& canvas = root.AddChild("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.rect().Stretch();
    canvas.AddChild("Fill").AddComponent<Image>().color = Color::Hex(0x3060C0);
    canvas.FindChild("Fill")->rect().Stretch();
  });
  app.runtime().LoadSceneNow("S");
  const std::filesystem::path file = app.dataDir() / "shots" / "frame.png";
  ASSERT_TRUE(sdl::SaveScreenshot(app.runtime(), file));
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  ASSERT_TRUE(loaded) << IMG_GetError();
  EXPECT_EQ(loaded->w, 216);
  EXPECT_EQ(loaded->h, 384);
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  EXPECT_TRUE(Near(PixelAt(*rgba, 100, 100), Color::Hex(0x3060C0)));
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(loaded);
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".partial"));
}

TEST(Screenshot, AnotherRunsHalfWrittenFileAtTheSameNameIsNotShared) {
  HeadlessOptions o;
  o.screenWidth = 108;
  o.screenHeight = 192;
  engine::testing::TestApp app(o);
  const std::filesystem::path file = app.dataDir() / "frame.png";
  // What another run writing the same screenshot would have in the way.
  std::filesystem::create_directory(file.string() + ".partial");
  { std::ofstream(file.string() + ".partial-abc123") << "another run's half"; }
  EXPECT_TRUE(sdl::SaveScreenshot(app.runtime(), file));
  EXPECT_TRUE(std::filesystem::is_regular_file(file));
  std::ifstream other(file.string() + ".partial-abc123");
  std::string text((std::istreambuf_iterator<char>(other)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "another run's half");
}

TEST(Screenshot, UnwritablePlaceFailsWithAMessage) {
  HeadlessOptions o;
  o.screenWidth = 108;
  o.screenHeight = 192;
  engine::testing::TestApp app(o);
  const std::filesystem::path blocker = app.dataDir() / "file";
  { std::ofstream(blocker) << "x"; }
  LogCapture log;
  EXPECT_FALSE(sdl::SaveScreenshot(app.runtime(), blocker / "shot.png"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Cannot write"));
}

namespace {

// Counts the lines it is asked to measure, measuring as the estimate does.
class CountingMeasurer : public EstimateTextMeasurer {
 public:
  int lines = 0;
  Vec2 MeasureLine(TextView text, float fontSize) override {
    ++lines;
    return EstimateTextMeasurer::MeasureLine(text, fontSize);
  }
};

TEST(OffscreenMeasuring, AScreenshotMeasuresTextWithTheRuntimesOwnMeasurer) {
  // Layout and drawing must agree on text sizes, or text is drawn where layout did not put it.
  auto measurer = std::make_shared<CountingMeasurer>();
  HeadlessOptions options;
  options.screenWidth = 540;
  options.screenHeight = 960;
  options.textMeasurer = measurer;
  engine::testing::TestApp app(options);
  EXPECT_EQ(&app.runtime().textMeasurer(), measurer.get());
  SceneObject& canvas = app.runtime().CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  canvas.rect().Stretch();
  SceneObject& title = canvas.AddChild("Title");
  title.rect().Stretch();
  title.AddComponent<Label>().SetText("恭喜過關");
  app.Frame();
  const int before = measurer->lines;
  auto surface = sdl::RenderOffscreen(app.runtime());
  ASSERT_TRUE(surface);
  EXPECT_GT(measurer->lines, before);
}

}  // namespace
