#include "games/tilefind/themes/background_pieces.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "engine/ui/group_fader.h"
#include "engine/ui/image.h"
#include "engine/ui/picture_library.h"
#include "games/tilefind/data/game_settings.h"
#include "games/tilefind/themes/theme_manager.h"

namespace Tavolin::Tilefind {
using engine::SceneObject;

namespace {
constexpr float kTwoPi = 6.28318530718f;
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
}  // namespace

// --- The timeline ------------------------------------------------------------------------------

float BackgroundPiece::Range(float lo, float hi) {
  if (!seeded_) {
    random_.Seed(runtime().NextRandomSeed());
    seeded_ = true;
  }
  if (hi < lo) std::swap(lo, hi);
  return lo + (hi - lo) * random_.Value01f();
}

int BackgroundPiece::Pick(int count) {
  if (count <= 1) return 0;
  Range(0, 0);  // seeds on first use
  return random_.Range(0, count);
}

engine::Image* BackgroundPiece::Picture() const { return object().GetComponent<engine::Image>(); }

float BackgroundPiece::ParentWidth() const {
  engine::UiRect* parent = ParentRectT();
  return parent ? parent->size().x : 0;
}

float BackgroundPiece::ParentHeight() const {
  engine::UiRect* parent = ParentRectT();
  return parent ? parent->size().y : 0;
}

void BackgroundPiece::Run(float seconds) {
  duration_ = std::max(seconds, 0.02f);
  elapsed_ = 0;
  running_ = true;
  Animate(0);
}

void BackgroundPiece::OnFrame() {
  if (!running_) return;
  elapsed_ += runtime().deltaTime();
  if (elapsed_ >= duration_) {
    running_ = false;
    elapsed_ = 0;
    Die();
    return;
  }
  Animate(elapsed_);
}

float BackgroundPiece::FadeInOut(float t, float in, float out) const {
  float a = 1;
  if (in > 0 && t < in) a = t / in;
  if (out > 0 && t > duration_ - out) a = std::min(a, (duration_ - t) / out);
  return std::clamp(a, 0.f, 1.f);
}

void BackgroundPiece::SetAlpha(float alpha) {
  engine::GroupFader& fader = CG();
  fader.blocksInput = false;  // decoration never takes a press
  fader.interactable = false;
  fader.alpha = alpha;
}

void BackgroundPiece::ShowRandomPicture(const std::vector<std::string>& names, engine::Image* image) {
  if (!image) image = Picture();
  if (!image || names.empty()) return;
  image->picture = engine::pictures::Shared(names[static_cast<size_t>(Pick(static_cast<int>(names.size())))]);
}

// --- Clouds: across the parent, fading in and out ----------------------------------------------

void CloudImage::Spawned() {
  ShowRandomPicture(cloudSprites);
  const float size = Range(220, 420);
  RectT().SetSize({size, size * 0.6f});
  const float w = ParentWidth(), h = ParentHeight();
  const bool leftToRight = Pick(2) == 0;
  fromX_ = (leftToRight ? -1 : 1) * (w / 2 + size / 2);
  toX_ = -fromX_;
  y_ = Range(-h / 2 + size, h / 2 - size / 2);
  const float d = Range(minDuration, maxDuration);
  Run(d);
}

void CloudImage::Animate(float t) {
  RectT().anchoredPosition = {Lerp(fromX_, toX_, t / duration()), y_};
  SetAlpha(FadeInOut(t, std::min(1.5f, duration() / 4), std::min(1.5f, duration() / 4)));
}

// --- Leaves: falling, drifting and swinging -----------------------------------------------------

void LeafImage::RemapRefs(const engine::RefMap& map) { map.Remap(image); }

void LeafImage::Spawned() {
  engine::Image* shown = image ? image.get() : Picture();
  ShowRandomPicture(leafSprites, shown);
  const float scale = Range(minScale, maxScale);
  RectT().localScale = {scale, scale, 1};
  const float w = ParentWidth(), h = ParentHeight();
  const float size = RectT().size().y * scale;
  x_ = Range(-w / 2, w / 2);
  drift_ = Range(-fallOffset, fallOffset);
  fromY_ = h / 2 + size;
  toY_ = -h / 2 - size;
  angle_ = static_cast<float>(Pick(360));
  Run(fallDuration);
}

void LeafImage::Animate(float t) {
  const float p = t / duration();
  RectT().anchoredPosition = {x_ + drift_ * p, Lerp(fromY_, toY_, p)};
  // Swings back and forth by rotationAmount, one way per rotationDuration.
  const float period = std::max(rotationDuration, 0.05f);
  const float phase = std::fmod(t, 2 * period) / period;  // 0..2
  const float swing = rotationAnimCurve.Evaluate(phase <= 1 ? phase : 2 - phase);
  RectT().rotation = angle_ + rotationAmount * swing;
  SetAlpha(FadeInOut(t, 0.5f, 0.5f));
}

// --- Stars: twinkling in place ------------------------------------------------------------------

void StarImage::Spawned() {
  const float size = Range(minSize, maxSize);
  RectT().SetSize({size, size});
  const float w = ParentWidth(), h = ParentHeight();
  RectT().anchoredPosition = {Range(-w / 2, w / 2), Range(-h / 2, h / 2)};
  Run(Range(minDuration, maxDuration));
}

void StarImage::Animate(float t) {
  // Up to full size and alpha at the middle of the run, then down again.
  const float p = t / duration();
  const float k = std::sin(p * kTwoPi / 2);
  RectT().localScale = {k, k, 1};
  SetAlpha(k);
}

// --- Bubbles: floating up, swaying ---------------------------------------------------------------

void BubbleImage::Spawned() {
  const float size = Range(minSize, maxSize);
  RectT().SetSize({size, size});
  const float w = ParentWidth(), h = ParentHeight();
  x_ = Range(-w / 2, w / 2);
  sway_ = Range(size * 0.3f, size * 1.2f);
  swayPeriod_ = Range(1.5f, 3);
  fromY_ = -h / 2 - size;
  toY_ = h / 2 + size;
  Run(Range(minDuration, maxDuration));
}

void BubbleImage::Animate(float t) {
  const float p = floatAnimCurve.Evaluate(t / duration());
  const float phase = std::fmod(t, 2 * swayPeriod_) / swayPeriod_;
  const float s = swayAnimCurve.Evaluate(phase <= 1 ? phase : 2 - phase) * 2 - 1;  // -1..1
  RectT().anchoredPosition = {x_ + sway_ * s, Lerp(fromY_, toY_, p)};
  SetAlpha(FadeInOut(t, 0.5f, 0.3f));
}

// --- Snow: falling, swaying by a random amount and period ----------------------------------------

void SnowFlake::Spawned() {
  const float size = Range(minSize, maxSize);
  RectT().SetSize({size, size});
  const float w = ParentWidth(), h = ParentHeight();
  x_ = Range(-w / 2, w / 2);
  sway_ = Range(minSwayAmount, maxSwayAmount);
  swayPeriod_ = std::max(Range(minSwayDuration, maxSwayDuration), 0.05f);
  fromY_ = h / 2 + size;
  toY_ = -h / 2 - size;
  Run(Range(minDuration, maxDuration));
}

void SnowFlake::Animate(float t) {
  const float phase = std::fmod(t, 2 * swayPeriod_) / swayPeriod_;
  const float s = swayAnimCurve.Evaluate(phase <= 1 ? phase : 2 - phase) * 2 - 1;
  RectT().anchoredPosition = {x_ + sway_ * s, Lerp(fromY_, toY_, t / duration())};
  SetAlpha(FadeInOut(t, 0.6f, 0.6f));
}

// --- Effects ready to copy -----------------------------------------------------------------------

namespace {

struct PieceRecipe {
  const char* name;
  const char* picture;
  float spawnRate;  // seconds between two pieces
  engine::Vec2 size;
  float alpha;
  BackgroundPiece& (*add)(SceneObject&);
};

template <typename P>
BackgroundPiece& AddPiece(SceneObject& o) {
  return o.AddComponent<P>();
}

const PieceRecipe kRecipes[] = {
    {"CloudImage", "cloud", 3.5f, {300, 180}, 0.85f, &AddPiece<CloudImage>},
    {"LeafImage", "leaf", 0.9f, {90, 90}, 0.9f, &AddPiece<LeafImage>},
    {"StarImage", "star", 0.25f, {32, 32}, 1, &AddPiece<StarImage>},
    {"BubbleImage", "bubble", 0.7f, {48, 48}, 0.8f, &AddPiece<BubbleImage>},
    {"SnowFlake", "snowflake", 0.3f, {28, 28}, 0.9f, &AddPiece<SnowFlake>},
};

}  // namespace

const std::vector<std::string>& BuiltBackgroundPieces() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const PieceRecipe& r : kRecipes) n.emplace_back(r.name);
    return n;
  }();
  return names;
}

SceneObject* MakeBackgroundEffect(SceneObject& parent, const std::string& pieceName) {
  const PieceRecipe* recipe = nullptr;
  for (const PieceRecipe& r : kRecipes)
    if (pieceName == r.name) recipe = &r;
  if (!recipe) {
    engine::Log::Error("[ThemeTemplateBehaviour] This game builds no background piece named \"" + pieceName + "\"");
    return nullptr;
  }
  SceneObject& effect = parent.AddChild("Effect_" + pieceName);
  effect.rect().Stretch();
  auto& spawner = effect.AddComponent<ObjectSpawner>();
  spawner.spawnRate = recipe->spawnRate;
  SceneObject& piece = effect.AddChild(pieceName);
  piece.rect().Place({0.5f, 0.5f}, {0, 0}, recipe->size);
  auto& image = piece.AddComponent<engine::Image>();
  image.picture = engine::pictures::Shared(recipe->picture);
  image.preserveAspect = true;
  image.raycastTarget = false;
  image.color = engine::Color::White().WithAlpha(recipe->alpha);
  spawner.spawnObjectTemplate = &recipe->add(piece);
  piece.SetActive(false);
  return &effect;
}

void LoadThemes(ThemeManager& manager, const GameSettings& settings) {
  SceneObject* holder = manager.object().FindChild("ThemePieces");
  if (!holder) {
    holder = &manager.object().AddChild("ThemePieces");
    holder->SetActive(false);  // the originals never run
  }
  ApplyThemeSettings(manager, settings, [holder](const std::string& name) {
    SceneObject* existing = holder->FindChild("Effect_" + name);
    return engine::Ref<SceneObject>(existing ? existing : MakeBackgroundEffect(*holder, name));
  });
}

}  // namespace Tavolin::Tilefind
