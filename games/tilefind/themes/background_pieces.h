#pragma once
// The decorative pieces the themes spawn over a background: each is a spawned object that, when
// it is handed out by its spawner, picks its random values, runs its animations and goes back
// to its pool when they end.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/ui/curve.h"
#include "games/tavolin/ui/object_spawner.h"

namespace engine {
class Image;
class SceneObject;
class UiRect;
}  // namespace engine

namespace Tavolin::Tilefind {

// Shared by the pieces: a random generator seeded from the runtime, and a timeline. Spawned()
// picks the piece's values and starts its timeline; every frame the piece places itself for
// the time passed, and when the timeline ends it goes back to its pool.
class BackgroundPiece : public engine::ComponentOf<BackgroundPiece, SpawnObject> {
 public:
  static constexpr const char* kTypeName = "BackgroundPiece";
  BackgroundPiece() = default;
  BackgroundPiece(const BackgroundPiece& o) : ComponentOf(o) {}

  void OnFrame() override;
  // Moves the piece by `offset` for the rest of its run (a group spawner spreads its pieces).
  void OffsetBy(engine::Vec2 offset);
  // Seconds since the piece was spawned, and its whole run; 0 when not running.
  float elapsed() const { return elapsed_; }
  float duration() const { return duration_; }

 protected:
  float Range(float lo, float hi);  // uniform in [lo, hi]
  int Pick(int count);              // uniform in [0, count)
  engine::Image* Picture() const;   // the piece's image
  float ParentWidth() const;
  float ParentHeight() const;
  // Starts a timeline of `seconds` (at least one frame).
  void Run(float seconds);
  // Places the piece at `t` seconds into its timeline.
  virtual void Animate(float /*t*/) {}
  // Alpha that rises over `in` seconds at the start and falls over `out` at the end.
  float FadeInOut(float t, float in, float out) const;
  void SetAlpha(float alpha);
  // A random picture of the list on the piece's image (none when the list is empty).
  void ShowRandomPicture(const std::vector<std::string>& names, engine::Image* image = nullptr);

 private:
  engine::Random random_{0};
  bool seeded_ = false;
  float elapsed_ = 0, duration_ = 0;
  bool running_ = false;
  engine::Vec2 offset_;
};

// Crosses the parent horizontally, fading in at the start and out at the end.
class CloudImage : public engine::ComponentOf<CloudImage, BackgroundPiece> {
 public:
  static constexpr const char* kTypeName = "CloudImage";
  CloudImage() = default;
  CloudImage(const CloudImage& o)
      : ComponentOf(o), cloudSprites(o.cloudSprites), minDuration(o.minDuration), maxDuration(o.maxDuration) {}

  std::vector<std::string> cloudSprites = {"cloud"};
  float minDuration = 12, maxDuration = 20;

  void Spawned() override;

 protected:
  void Animate(float t) override;

 private:
  float fromX_ = 0, toX_ = 0, y_ = 0;
};

// Falls from above the top edge to below the bottom, drifting sideways and swinging.
class LeafImage : public engine::ComponentOf<LeafImage, BackgroundPiece> {
 public:
  static constexpr const char* kTypeName = "LeafImage";
  LeafImage() = default;
  LeafImage(const LeafImage& o)
      : ComponentOf(o),
        image(o.image),
        leafSprites(o.leafSprites),
        minScale(o.minScale),
        maxScale(o.maxScale),
        rotationAmount(o.rotationAmount),
        rotationDuration(o.rotationDuration),
        rotationAnimCurve(o.rotationAnimCurve),
        fallDuration(o.fallDuration),
        fallOffset(o.fallOffset) {}

  engine::Ref<engine::Image> image;  // the image that shows the leaf (the object's own when empty)
  std::vector<std::string> leafSprites = {"leaf"};
  float minScale = 0.5f, maxScale = 1;
  float rotationAmount = 40;
  float rotationDuration = 2;
  engine::AnimationCurve rotationAnimCurve = engine::AnimationCurve::EaseInOut();
  float fallDuration = 10;
  float fallOffset = 200;

  void Spawned() override;
  void RemapRefs(const engine::RefMap& map) override;

 protected:
  void Animate(float t) override;

 private:
  float x_ = 0, drift_ = 0, fromY_ = 0, toY_ = 0, angle_ = 0;
};

// Appears at a random place, grows and shrinks while fading in and out.
class StarImage : public engine::ComponentOf<StarImage, BackgroundPiece> {
 public:
  static constexpr const char* kTypeName = "StarImage";
  StarImage() = default;
  StarImage(const StarImage& o)
      : ComponentOf(o), minSize(o.minSize), maxSize(o.maxSize), minDuration(o.minDuration), maxDuration(o.maxDuration) {}

  float minSize = 16, maxSize = 48;
  float minDuration = 1.5f, maxDuration = 3;

  void Spawned() override;

 protected:
  void Animate(float t) override;
};

// Floats up from the bottom while swaying sideways.
class BubbleImage : public engine::ComponentOf<BubbleImage, BackgroundPiece> {
 public:
  static constexpr const char* kTypeName = "BubbleImage";
  BubbleImage() = default;
  BubbleImage(const BubbleImage& o)
      : ComponentOf(o),
        minSize(o.minSize),
        maxSize(o.maxSize),
        minDuration(o.minDuration),
        maxDuration(o.maxDuration),
        floatAnimCurve(o.floatAnimCurve),
        swayAnimCurve(o.swayAnimCurve) {}

  float minSize = 20, maxSize = 70;
  float minDuration = 6, maxDuration = 12;
  engine::AnimationCurve floatAnimCurve = engine::AnimationCurve::Linear();
  engine::AnimationCurve swayAnimCurve = engine::AnimationCurve::EaseInOut();

  void Spawned() override;

 protected:
  void Animate(float t) override;

 private:
  float x_ = 0, sway_ = 0, swayPeriod_ = 1, fromY_ = 0, toY_ = 0;
};

// Falls from the top while swaying by a random amount and period.
class SnowFlake : public engine::ComponentOf<SnowFlake, BackgroundPiece> {
 public:
  static constexpr const char* kTypeName = "SnowFlake";
  SnowFlake() = default;
  SnowFlake(const SnowFlake& o)
      : ComponentOf(o),
        minSize(o.minSize),
        maxSize(o.maxSize),
        minDuration(o.minDuration),
        maxDuration(o.maxDuration),
        minSwayAmount(o.minSwayAmount),
        maxSwayAmount(o.maxSwayAmount),
        minSwayDuration(o.minSwayDuration),
        maxSwayDuration(o.maxSwayDuration),
        swayAnimCurve(o.swayAnimCurve) {}

  float minSize = 14, maxSize = 40;
  float minDuration = 8, maxDuration = 14;
  float minSwayAmount = 20, maxSwayAmount = 80;
  float minSwayDuration = 1.5f, maxSwayDuration = 3;
  engine::AnimationCurve swayAnimCurve = engine::AnimationCurve::EaseInOut();

  void Spawned() override;

 protected:
  void Animate(float t) override;

 private:
  float x_ = 0, sway_ = 0, swayPeriod_ = 1, fromY_ = 0, toY_ = 0;
};

// Appears at a random place with a random size and a colour between the two, fades in, drifts
// at a random speed in a random direction for a random time, and fades out.
class CircleImage : public engine::ComponentOf<CircleImage, BackgroundPiece> {
 public:
  static constexpr const char* kTypeName = "CircleImage";
  CircleImage() = default;
  CircleImage(const CircleImage& o)
      : ComponentOf(o),
        color1(o.color1),
        color2(o.color2),
        sizeRange(o.sizeRange),
        speedRange(o.speedRange),
        durationRange(o.durationRange) {}

  engine::Color color1 = engine::Color::White(), color2 = engine::Color::White();
  engine::Vec2 sizeRange{40, 160};     // x: smallest, y: largest
  engine::Vec2 speedRange{10, 40};     // units a second
  engine::Vec2 durationRange{4, 8};    // seconds

  void Spawned() override;

 protected:
  void Animate(float t) override;

 private:
  engine::Vec2 from_, velocity_;
};

// Starts at a random point of one side of the parent and moves across to another side at
// `speed`, fading out over the last `fadeDuration` seconds.
class DotImage : public engine::ComponentOf<DotImage, BackgroundPiece> {
 public:
  static constexpr const char* kTypeName = "DotImage";
  DotImage() = default;
  DotImage(const DotImage& o) : ComponentOf(o), speed(o.speed), fadeDuration(o.fadeDuration) {}

  float speed = 120;
  float fadeDuration = 1;

  void Spawned() override;

 protected:
  void Animate(float t) override;

 private:
  engine::Vec2 from_, to_;
};

// A fast rain drop: random scale, falls from above the top to below the bottom.
class RainDropFast : public engine::ComponentOf<RainDropFast, BackgroundPiece> {
 public:
  static constexpr const char* kTypeName = "RainDropFast";
  RainDropFast() = default;
  RainDropFast(const RainDropFast& o)
      : ComponentOf(o), minDuration(o.minDuration), maxDuration(o.maxDuration), minScale(o.minScale), maxScale(o.maxScale) {}

  float minDuration = 0.8f, maxDuration = 1.4f;
  float minScale = 0.5f, maxScale = 1.2f;

  void Spawned() override;

 protected:
  void Animate(float t) override;

 private:
  float x_ = 0, fromY_ = 0, toY_ = 0;
};

// Not spawned: after `startDelay`, fades its image to another random colour of the list over
// `phaseDuration`, stays `stayDuration`, and goes on.
class PhaseImage : public engine::ComponentOf<PhaseImage> {
 public:
  static constexpr const char* kTypeName = "PhaseImage";
  PhaseImage() = default;
  PhaseImage(const PhaseImage& o)
      : ComponentOf(o),
        colors(o.colors),
        startDelay(o.startDelay),
        phaseDuration(o.phaseDuration),
        stayDuration(o.stayDuration),
        animationCurve(o.animationCurve),
        image(o.image) {}

  std::vector<engine::Color> colors;
  float startDelay = 0;
  float phaseDuration = 3;
  float stayDuration = 2;
  engine::AnimationCurve animationCurve = engine::AnimationCurve::EaseInOut();
  engine::Ref<engine::Image> image;  // the object's own when unset

  void RemapRefs(const engine::RefMap& map) override;
  void OnStart() override;
  void OnFrame() override;

 private:
  engine::Image* Target() const;
  void NextPhase();
  engine::Random random_{0};
  engine::Color from_, to_;
  float clock_ = 0;  // seconds into the current wait, phase or stay
  int stage_ = 0;    // 0: start delay, 1: changing colour, 2: staying
  int current_ = 0;
};

// A spawner that releases bubbles in groups of a random size, each moved by a random offset.
class BubbleSpawner : public engine::ComponentOf<BubbleSpawner, ObjectSpawner> {
 public:
  static constexpr const char* kTypeName = "BubbleSpawner";
  BubbleSpawner() = default;
  BubbleSpawner(const BubbleSpawner& o)
      : ComponentOf(o),
        minBubbleGroupSize(o.minBubbleGroupSize),
        maxBubbleGroupSize(o.maxBubbleGroupSize),
        minBubbleOffset(o.minBubbleOffset),
        maxBubbleOffset(o.maxBubbleOffset) {}

  int minBubbleGroupSize = 2, maxBubbleGroupSize = 5;
  float minBubbleOffset = 20, maxBubbleOffset = 120;

  void OnFrame() override;

 private:
  engine::Random random_{0};
  bool seeded_ = false;
  float groupTimer_ = 0;
};

// A small drop a slow rain drop leaves behind: it stays where it was left and fades.
class RainTrailDrop : public engine::ComponentOf<RainTrailDrop, BackgroundPiece> {
 public:
  static constexpr const char* kTypeName = "RainTrailDrop";
  RainTrailDrop() = default;
  RainTrailDrop(const RainTrailDrop& o) : ComponentOf(o), fadeDuration(o.fadeDuration) {}

  float fadeDuration = 1.5f;

  void Spawned() override;

 protected:
  void Animate(float t) override;
};

// A large drop that slides down slowly, shrinking by `shrinkRate` (units a second) down to
// `minShrinkSize`, and leaving small pooled drops behind it that fade.
class RainDropSlow : public engine::ComponentOf<RainDropSlow, BackgroundPiece> {
 public:
  static constexpr const char* kTypeName = "RainDropSlow";
  RainDropSlow() = default;
  // A copy makes its own pool of trail drops.
  RainDropSlow(const RainDropSlow& o)
      : ComponentOf(o),
        minSize(o.minSize),
        maxSize(o.maxSize),
        minDuration(o.minDuration),
        maxDuration(o.maxDuration),
        shrinkRate(o.shrinkRate),
        minShrinkSize(o.minShrinkSize),
        dropTemplate(o.dropTemplate),
        dropInterval(o.dropInterval),
        minDropSize(o.minDropSize),
        maxDropSize(o.maxDropSize) {}
  ~RainDropSlow() override;

  float minSize = 40, maxSize = 70;
  float minDuration = 6, maxDuration = 10;
  float shrinkRate = 3;
  float minShrinkSize = 20;
  // The drop settings: the trail drop to copy, how often one is left, and its size range.
  engine::Ref<RainTrailDrop> dropTemplate;
  float dropInterval = 0.25f;
  float minDropSize = 8, maxDropSize = 14;

  void Spawned() override;
  void RemapRefs(const engine::RefMap& map) override;

 protected:
  void Animate(float t) override;

 private:
  void LeaveDrop();
  std::unique_ptr<ObjectPool> trail_;
  float x_ = 0, fromY_ = 0, toY_ = 0, size_ = 0, sinceDrop_ = 0, lastT_ = 0;
};

// Circles that move every frame from one side toward `endMarker` at a random speed, each on a
// free row spaced by `spacing` (the rows are shared by every piece of the kind, separately for
// the left and the right side); one that finds no free row goes back at once.
class PhaseCircleImage : public engine::ComponentOf<PhaseCircleImage, BackgroundPiece> {
 public:
  static constexpr const char* kTypeName = "PhaseCircleImage";
  PhaseCircleImage() = default;
  PhaseCircleImage(const PhaseCircleImage& o)
      : ComponentOf(o),
        endMarker(o.endMarker),
        minWidth(o.minWidth),
        maxWidth(o.maxWidth),
        minSpeed(o.minSpeed),
        maxSpeed(o.maxSpeed),
        spacing(o.spacing),
        leftYOffset(o.leftYOffset) {}

  engine::Ref<engine::UiRect> endMarker;  // where the circles go (the parent's centre when unset)
  float minWidth = 30, maxWidth = 90;
  float minSpeed = 60, maxSpeed = 160;
  float spacing = 120;
  float leftYOffset = 60;

  void Spawned() override;
  void RemapRefs(const engine::RefMap& map) override;
  void OnDisabled() override;
  // The row it holds (-1: none) and on which side.
  int row() const { return row_; }
  bool fromLeft() const { return left_; }

 protected:
  void Animate(float t) override;

 private:
  void ReleaseRow();
  float EndX() const;
  int row_ = -1;
  bool left_ = true;
  float x_ = 0, y_ = 0, speed_ = 0, width_ = 0;
};

// A background effect ready to copy: a stretched, input-free object holding a spawner whose
// template is the named piece (built switched off under it). Null, logged, for a name this
// game does not build.
engine::SceneObject* MakeBackgroundEffect(engine::SceneObject& parent, const std::string& pieceName);
// The piece names MakeBackgroundEffect builds.
const std::vector<std::string>& BuiltBackgroundPieces();

struct GameSettings;
class ThemeManager;
// Fills the theme manager from the settings (ApplyThemeSettings) with every background piece
// built once, switched off, under the manager's object, for the themed elements to copy.
void LoadThemes(ThemeManager& manager, const GameSettings& settings);

}  // namespace Tavolin::Tilefind
