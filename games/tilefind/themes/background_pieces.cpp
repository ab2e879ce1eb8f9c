/*
 * Builds the decorative background effects and drives each piece through its run. A piece's
 * Spawned() picks random values from its settings and its parent's size, then calls Run(), which
 * places it at time 0; after that OnFrame() calls Animate() with the time passed until the run
 * ends and Die() is called. Animate() reads the values Spawned() chose, so they must be set before
 * Run(). PhaseImage stands apart: it is no spawned piece and colours its image through its own
 * stages. The recipe table at the end pairs each piece name with a picture, size, colour and
 * spawner, and LoadThemes() hands the effects built from it to the theme manager.
 */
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
  // The copy constructor leaves the generator out, so each copy of a template is unseeded and
  // takes its own seed here; otherwise all copies would draw the same values.
  if (!seeded_) {
    random_.Seed(runtime().NextRandomSeed());
    seeded_ = true;
  }
  // Swapped limits are accepted. CloudImage relies on this when its parent is too low for the
  // cloud's height range.
  if (hi < lo) std::swap(lo, hi);
  return lo + (hi - lo) * random_.Value01f();
}

// Returns 0 without a draw for a count of 1 or less, so an empty or one-entry list needs no check
// for the draw itself. The upper limit of random_.Range is exclusive, so Pick(4) gives 0 to 3.
int BackgroundPiece::Pick(int count) {
  if (count <= 1) return 0;
  Range(0, 0);  // seeds on first use
  return random_.Range(0, count);
}

engine::Image* BackgroundPiece::Picture() const { return object().GetComponent<engine::Image>(); }

// Without a parent rect the size is 0, and ranges such as -w/2 to w/2 shrink to the single value
// 0.
float BackgroundPiece::ParentWidth() const {
  engine::UiRect* parent = ParentRectT();
  return parent ? parent->size().x : 0;
}

float BackgroundPiece::ParentHeight() const {
  engine::UiRect* parent = ParentRectT();
  return parent ? parent->size().y : 0;
}

// The lower limit of 0.02 seconds keeps duration_ above zero, so Animate() can divide by it, and a
// run of 0 seconds simply ends within a frame or two. Animate(0) places the piece at once, so a
// reused one does not show where its last run ended. The offset is cleared here, so OffsetBy()
// must come after Spawned().
void BackgroundPiece::Run(float seconds) {
  duration_ = std::max(seconds, 0.02f);
  elapsed_ = 0;
  running_ = true;
  offset_ = {};
  Animate(0);
}

void BackgroundPiece::OffsetBy(engine::Vec2 offset) {
  offset_ = offset_ + offset;
  RectT().anchoredPosition = RectT().anchoredPosition + offset;
}

void BackgroundPiece::OnFrame() {
  if (!running_) return;
  elapsed_ += runtime().deltaTime();
  if (elapsed_ >= duration_) {
    // The state is reset before Die(), so a piece that has gone back to its pool does nothing in
    // OnFrame() until the next Run(). Animate() is not called for the end time itself.
    running_ = false;
    elapsed_ = 0;
    Die();
    return;
  }
  // The offset rides on whatever Animate leaves: take it off, animate, put it back.
  RectT().anchoredPosition = RectT().anchoredPosition - offset_;
  // StarImage and RainTrailDrop set no position in Animate(), so without the subtraction above, an
  // offset of 30 would move them another 30 units each frame. Pieces that do set their position
  // just overwrite the subtracted value.
  Animate(elapsed_);
  RectT().anchoredPosition = RectT().anchoredPosition + offset_;
}

// Takes the lower of the two ramps, so a run shorter than both fades still rises and falls without
// a jump. With a run of 10 and fades of 0.5, t = 0.25 gives 0.5, t = 5 gives 1 and t = 9.75 gives
// 0.5. A fade of 0 seconds is skipped, which also avoids dividing by it.
float BackgroundPiece::FadeInOut(float t, float in, float out) const {
  float a = 1;
  if (in > 0 && t < in) a = t / in;
  if (out > 0 && t > duration_ - out) a = std::min(a, (duration_ - t) / out);
  return std::clamp(a, 0.f, 1.f);
}

// The fade goes on the group fader and leaves the image's colour alone, so the alpha a recipe
// gives the picture is kept from run to run.
void BackgroundPiece::SetAlpha(float alpha) {
  engine::GroupFader& fader = CG();
  fader.blocksInput = false;  // decoration never takes a press
  fader.interactable = false;
  fader.alpha = alpha;
}

// With no image or an empty list the picture stays as it is.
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
  // Half the width beyond the edge hides the whole cloud at both ends: a parent 1000 wide and a
  // cloud of 300 give a path from -650 to 650, or the reverse.
  fromX_ = (leftToRight ? -1 : 1) * (w / 2 + size / 2);
  toX_ = -fromX_;
  // Keeps clouds out of the lowest part of the parent: a height of 800 and a size of 300 allow
  // -100 to 250.
  y_ = Range(-h / 2 + size, h / 2 - size / 2);
  const float d = Range(minDuration, maxDuration);
  Run(d);
}

void CloudImage::Animate(float t) {
  RectT().anchoredPosition = {Lerp(fromX_, toX_, t / duration()), y_};
  // The fades take 1.5 seconds, or a quarter of the run when that is less, so a run under 6
  // seconds still has a middle at full alpha.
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
  // The rect's size does not include localScale, so the height shown is worked out here; the start
  // and end lie that far beyond the edges.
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
  // The phase counts 0 to 2 over a swing there and back, and its second half is read backwards, so
  // the angle has no jump. With a period of 2 seconds, t = 3 gives 1.5 and the curve is read at
  // 0.5.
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
  // The place is set once here, not in Animate(), which changes just scale and alpha.
  RectT().anchoredPosition = {Range(-w / 2, w / 2), Range(-h / 2, h / 2)};
  Run(Range(minDuration, maxDuration));
}

void StarImage::Animate(float t) {
  // Up to full size and alpha at the middle of the run, then down again.
  const float p = t / duration();
  // Half a sine wave: 0 at the start, 1 at p = 0.5 and back toward 0 at the end.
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
  // The sway grows with the bubble: a size of 50 sways between 15 and 60 units to each side.
  sway_ = Range(size * 0.3f, size * 1.2f);
  swayPeriod_ = Range(1.5f, 3);
  fromY_ = -h / 2 - size;
  toY_ = h / 2 + size;
  Run(Range(minDuration, maxDuration));
}

void BubbleImage::Animate(float t) {
  const float p = floatAnimCurve.Evaluate(t / duration());
  // swayPeriod_ is the time for one way, so a full sway takes twice as long. The value read from
  // the curve is stretched from 0..1 to -1..1, which makes x_ the middle of the sway and not its
  // edge.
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
  // The limits are settings and may be 0, and Animate() divides by this value, hence the lower
  // limit.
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

// --- Circles: drifting, between two colours --------------------------------------------------------

void CircleImage::Spawned() {
  const float size = Range(sizeRange.x, sizeRange.y);
  RectT().SetSize({size, size});
  if (engine::Image* image = Picture()) {
    // One k serves all four channels, so the result lies between the two colours and is not a mix
    // of unrelated channels. An image whose alpha is 0 keeps it and stays invisible; any other
    // alpha is replaced.
    const float k = Range(0, 1);
    const float a = image->color.a;
    image->color = engine::Color(Lerp(color1.r, color2.r, k), Lerp(color1.g, color2.g, k), Lerp(color1.b, color2.b, k),
                                 Lerp(color1.a, color2.a, k) * (a > 0 ? 1 : 0));
  }
  const float w = ParentWidth(), h = ParentHeight();
  from_ = {Range(-w / 2, w / 2), Range(-h / 2, h / 2)};
  const float angle = Range(0, kTwoPi);
  const float speed = Range(speedRange.x, speedRange.y);
  // The speed is split along the random angle, so the path has the same length in every direction:
  // 20 units a second for 6 seconds drifts 120 units.
  velocity_ = {std::cos(angle) * speed, std::sin(angle) * speed};
  Run(Range(durationRange.x, durationRange.y));
}

void CircleImage::Animate(float t) {
  RectT().anchoredPosition = from_ + velocity_ * t;
  SetAlpha(FadeInOut(t, duration() / 4, duration() / 4));
}

// --- Dots: from one side across to another ----------------------------------------------------------

void DotImage::Spawned() {
  const float w = ParentWidth(), h = ParentHeight();
  // A random point on side `s` (0 left, 1 top, 2 right, 3 bottom).
  auto onSide = [&](int side) -> engine::Vec2 {
    switch (side) {
      case 0: return {-w / 2, Range(-h / 2, h / 2)};
      case 1: return {Range(-w / 2, w / 2), h / 2};
      case 2: return {w / 2, Range(-h / 2, h / 2)};
      default: return {Range(-w / 2, w / 2), -h / 2};
    }
  };
  const int side = Pick(4);
  // Adds 1 to 3 steps around the four sides, so the end side differs from the start side: from
  // side 2 it can be 3, 0 or 1.
  const int other = (side + 1 + Pick(3)) % 4;
  from_ = onSide(side);
  to_ = onSide(other);
  const engine::Vec2 d = to_ - from_;
  const float distance = std::sqrt(d.x * d.x + d.y * d.y);
  // The run follows from the distance, so dots move at the same speed on long and short paths: 600
  // units at 120 take 5 seconds. A speed of 0 or less gives the shortest run, and the dot goes
  // back almost at once.
  Run(speed > 0 ? distance / speed : 0);
}

void DotImage::Animate(float t) {
  const float p = duration() > 0 ? t / duration() : 1;
  RectT().anchoredPosition = {Lerp(from_.x, to_.x, p), Lerp(from_.y, to_.y, p)};
  SetAlpha(FadeInOut(t, 0, fadeDuration));
}

// --- Rain: falling fast -------------------------------------------------------------------------

void RainDropFast::Spawned() {
  const float scale = Range(minScale, maxScale);
  RectT().localScale = {scale, scale, 1};
  const float w = ParentWidth(), h = ParentHeight();
  // Uses the scaled height, as for the leaf, so the drop starts and ends out of sight and needs no
  // fade.
  const float size = RectT().size().y * scale;
  x_ = Range(-w / 2, w / 2);
  fromY_ = h / 2 + size;
  toY_ = -h / 2 - size;
  Run(Range(minDuration, maxDuration));
}

void RainDropFast::Animate(float t) { RectT().anchoredPosition = {x_, Lerp(fromY_, toY_, t / duration())}; }

// --- A background slowly changing colour ----------------------------------------------------------

void PhaseImage::RemapRefs(const engine::RefMap& map) { map.Remap(image); }

engine::Image* PhaseImage::Target() const { return image ? image.get() : object().GetComponent<engine::Image>(); }

void PhaseImage::OnStart() {
  random_.Seed(runtime().NextRandomSeed());
  stage_ = 0;
  clock_ = 0;
  current_ = 0;
  if (!Target()) engine::Log::Error("[PhaseImage] There is no image to colour on object " + object().name());
  // Shows the first colour, which is what current_ = 0 stands for when NextPhase() looks for a
  // different one.
  if (engine::Image* target = Target(); target && !colors.empty()) target->color = colors.front();
}

// Starts the next change from the colour now on the image, so there is no jump even if something
// else has coloured it since.
void PhaseImage::NextPhase() {
  engine::Image* target = Target();
  from_ = target ? target->color : engine::Color::White();
  if (colors.size() > 1) {
    // Draws from one value fewer than there are colours and steps over the current one, so the
    // others stay equally likely. With 4 colours and current_ = 1, the draws 0, 1 and 2 become 0,
    // 2 and 3.
    int next = random_.Range(0, static_cast<int>(colors.size()) - 1);
    if (next >= current_) ++next;  // another colour than the one shown
    current_ = next;
  }
  to_ = colors.empty() ? from_ : colors[static_cast<size_t>(current_)];
  stage_ = 1;
  clock_ = 0;
}

// Stage 0 waits for startDelay, stage 1 changes the colour and stage 2 waits for stayDuration,
// then back to stage 1; the clock restarts at each step. With fewer than two colours there is
// nothing to change to and the clock stands still.
void PhaseImage::OnFrame() {
  engine::Image* target = Target();
  if (!target || colors.size() < 2) return;
  clock_ += runtime().deltaTime();
  switch (stage_) {
    case 0:
      if (clock_ >= startDelay) NextPhase();
      break;
    case 1: {
      // A duration of 0 or less counts as finished, so the colour changes in one frame.
      const float p = phaseDuration > 0 ? std::min(clock_ / phaseDuration, 1.f) : 1;
      const float k = animationCurve.Evaluate(p);
      target->color = engine::Color(Lerp(from_.r, to_.r, k), Lerp(from_.g, to_.g, k), Lerp(from_.b, to_.b, k),
                                    Lerp(from_.a, to_.a, k));
      if (p >= 1) {
        stage_ = 2;
        clock_ = 0;
      }
      break;
    }
    default:
      if (clock_ >= stayDuration) NextPhase();
      break;
  }
}

// --- Bubbles in groups ------------------------------------------------------------------------------

void BubbleSpawner::OnFrame() {
  ObjectPool* p = pool();
  if (!p) return;
  if (!seeded_) {
    random_.Seed(runtime().NextRandomSeed());
    seeded_ = true;
  }
  // The timer starts at 0, so the first group comes on the first frame that has a pool; later ones
  // wait spawnRate seconds.
  groupTimer_ -= runtime().deltaTime();
  if (groupTimer_ > 0) return;
  groupTimer_ = spawnRate;
  // Settings are forced to at least one bubble and to a largest size no smaller than the smallest.
  // The + 1 below is there because the upper limit is exclusive: 2 and 5 give 2 to 5 bubbles.
  const int lo = std::max(minBubbleGroupSize, 1), hi = std::max(maxBubbleGroupSize, lo);
  const int count = random_.Range(lo, hi + 1);
  for (int i = 0; i < count; ++i) {
    SceneObject* piece = p->GetObject(object());
    if (!piece) return;
    auto* s = piece->GetComponent<SpawnObject>();
    if (!s) continue;
    // Must come before OffsetBy(), since the Run() inside Spawned() clears the offset.
    s->Spawned();
    if (auto* b = dynamic_cast<BackgroundPiece*>(s)) {
      const float dist = minBubbleOffset + (maxBubbleOffset - minBubbleOffset) * random_.Value01f();
      const float angle = kTwoPi * random_.Value01f();
      b->OffsetBy({std::cos(angle) * dist, std::sin(angle) * dist});
    }
  }
}

// --- Slow rain: a large drop leaving a trail -------------------------------------------------------

void RainTrailDrop::Spawned() { Run(fadeDuration); }

// Sets no position, so the drop stays where LeaveDrop() put it.
void RainTrailDrop::Animate(float t) { SetAlpha(1 - t / duration()); }

RainDropSlow::~RainDropSlow() = default;

void RainDropSlow::RemapRefs(const engine::RefMap& map) { map.Remap(dropTemplate); }

void RainDropSlow::Spawned() {
  size_ = Range(minSize, maxSize);
  RectT().SetSize({size_ * 0.6f, size_});
  const float w = ParentWidth(), h = ParentHeight();
  x_ = Range(-w / 2, w / 2);
  fromY_ = h / 2 + size_;
  toY_ = -h / 2 - size_;
  // Both must be reset before Run(): it calls Animate(0), and a lastT_ left from an earlier run
  // would give a negative time step.
  sinceDrop_ = 0;
  lastT_ = 0;
  Run(Range(minDuration, maxDuration));
}

void RainDropSlow::Animate(float t) {
  const float dt = t - lastT_;
  lastT_ = t;
  // The inner min keeps a drop that starts below minShrinkSize from growing up to it. A size of 50
  // shrinking by 3 a second is 35 after 5 seconds and stays at 20 from 10 seconds on.
  const float size = std::max(size_ - shrinkRate * t, std::min(minShrinkSize, size_));
  RectT().SetSize({size * 0.6f, size});
  RectT().anchoredPosition = {x_, Lerp(fromY_, toY_, t / duration())};
  SetAlpha(FadeInOut(t, 0.5f, 0.5f));
  sinceDrop_ += dt;
  // Leaves at most one drop a frame, however long the frame was; an interval of 0 or less turns
  // the trail off.
  if (dropInterval > 0 && sinceDrop_ >= dropInterval) {
    sinceDrop_ = 0;
    LeaveDrop();
  }
}

void RainDropSlow::LeaveDrop() {
  SceneObject* parent = object().parent();
  if (!dropTemplate || !parent) return;
  // The pool is made when the first drop is needed. Trail drops go under this drop's parent, not
  // under the drop itself, or they would slide down with it.
  if (!trail_) trail_ = std::make_unique<ObjectPool>(dropTemplate->object(), 0, *parent);
  SceneObject* drop = trail_->GetObject(*parent);
  if (!drop) return;
  const float size = Range(minDropSize, maxDropSize);
  drop->rect().SetSize({size * 0.6f, size});
  // Places the trail drop at the upper edge: a drop at y = 100 with a height of 40 leaves one at
  // 120. This works because Animate() sets the new size and position first.
  drop->rect().anchoredPosition = RectT().anchoredPosition + engine::Vec2{0, RectT().size().y / 2};
  drop->MoveFirst();  // behind the drops still falling
  if (auto* piece = drop->GetComponent<SpawnObject>()) piece->Spawned();
}

// --- Circles on rows toward a marker ------------------------------------------------------------

namespace {
// The rows in use by the circles of one runtime, per side.
struct PhaseRows {
  std::vector<bool> left, right;
};
}  // namespace

void PhaseCircleImage::RemapRefs(const engine::RefMap& map) { map.Remap(endMarker); }

// Turns the marker's centre into the parent's coordinates, the same ones x_ uses, so the two can
// be subtracted.
float PhaseCircleImage::EndX() const {
  engine::UiRect* marker = endMarker.get();
  engine::UiRect* parent = ParentRectT();
  if (!marker || !parent) return 0;
  const engine::RectF world = marker->WorldRect();
  return parent->WorldToLocalPoint(world.center()).x;
}

void PhaseCircleImage::Spawned() {
  // Must run before left_ is picked again, because ReleaseRow() uses left_ to find the side on
  // which the old row is held.
  ReleaseRow();
  const float w = ParentWidth(), h = ParentHeight();
  left_ = Pick(2) == 0;
  const float offset = left_ ? leftYOffset : 0;
  // Counts whole rows: a height of 800, an offset of 60 and a spacing of 120 give 6. A spacing of
  // 0 or less gives none, so the piece goes back.
  const int rows = spacing > 0 ? std::max(static_cast<int>((h - offset) / spacing), 0) : 0;
  std::vector<bool>& used = left_ ? runtime().State<PhaseRows>().left : runtime().State<PhaseRows>().right;
  // The list grows but does not shrink, so rows held since the parent was taller keep their marks.
  if (static_cast<int>(used.size()) < rows) used.resize(static_cast<size_t>(rows), false);
  std::vector<int> free;
  for (int r = 0; r < rows; ++r)
    if (!used[static_cast<size_t>(r)]) free.push_back(r);
  if (free.empty()) {
    Die();  // every row of this side is taken
    return;
  }
  row_ = free[static_cast<size_t>(Pick(static_cast<int>(free.size())))];
  used[static_cast<size_t>(row_)] = true;
  width_ = Range(minWidth, maxWidth);
  RectT().SetSize({width_, width_});
  speed_ = Range(minSpeed, maxSpeed);
  x_ = left_ ? -w / 2 - width_ / 2 : w / 2 + width_ / 2;
  // The 0.5 centres the circle in its row: with the numbers above, row 0 lies at -280 and row 5 at
  // 320.
  y_ = -h / 2 + offset + spacing * (static_cast<float>(row_) + 0.5f);
  // The run lasts as long as the way to the marker, so the circle fades out while arriving: from
  // -530 to 0 at 100 units a second is 5.3 seconds.
  const float distance = std::fabs(EndX() - x_);
  Run(speed_ > 0 ? distance / speed_ : 0);
}

void PhaseCircleImage::Animate(float t) {
  RectT().anchoredPosition = {x_ + (left_ ? 1 : -1) * speed_ * t, y_};
  SetAlpha(FadeInOut(t, 0.3f, 0.6f));
}

// Can be called more than once: row_ is -1 afterwards, so a second call cannot free a row another
// circle has taken since. The object is checked first because the runtime is reached through it.
void PhaseCircleImage::ReleaseRow() {
  if (row_ < 0) return;
  if (PhaseRows* rows = objectPtr() ? runtime().FindState<PhaseRows>() : nullptr) {
    std::vector<bool>& used = left_ ? rows->left : rows->right;
    if (row_ < static_cast<int>(used.size())) used[static_cast<size_t>(row_)] = false;
  }
  row_ = -1;
}

// Frees the row as soon as the circle is switched off, without waiting for its next Spawned(), so
// another circle can use it.
void PhaseCircleImage::OnDisabled() {
  ReleaseRow();  // back in the pool, or gone
  BackgroundPiece::OnDisabled();
}

// --- Effects ready to copy -----------------------------------------------------------------------

namespace {

// What MakeBackgroundEffect() needs for one effect. The two function pointers hide the concrete
// component types, so one routine builds them all. The size lasts just for leaves, dots and fast
// rain; the other pieces set their own in Spawned().
struct PieceRecipe {
  const char* name;
  const char* picture;
  float spawnRate;  // seconds between two pieces (groups, for a group spawner)
  engine::Vec2 size;
  engine::Color color;
  BackgroundPiece& (*add)(SceneObject&);
  ObjectSpawner& (*addSpawner)(SceneObject&);
};

template <typename P>
BackgroundPiece& AddPiece(SceneObject& o) {
  return o.AddComponent<P>();
}
template <typename S>
ObjectSpawner& AddSpawner(SceneObject& o) {
  return o.AddComponent<S>();
}

// Needs its own function because both colours of a circle are white by default. CircleImage
// replaces the recipe's colour with a mix of these two.
BackgroundPiece& AddCircle(SceneObject& o) {
  auto& c = o.AddComponent<CircleImage>();
  c.color1 = engine::Color::Hex(0xFFFFFF, 0.35f);
  c.color2 = engine::Color::Hex(0xFFE9B0, 0.35f);
  return c;
}

constexpr engine::Color kPlain = engine::Color::White();

// The slow drop carries its trail drop's template, switched off, under itself.
BackgroundPiece& AddSlowDrop(SceneObject& o) {
  auto& drop = o.AddComponent<RainDropSlow>();
  SceneObject& trail = o.AddChild("RainTrailDrop");
  trail.rect().Place({0.5f, 0.5f}, {0, 0}, {8, 14});
  auto& image = trail.AddComponent<engine::Image>();
  image.picture = engine::pictures::Shared("drop");
  image.preserveAspect = true;
  image.raycastTarget = false;
  image.color = engine::Color::Hex(0xB7D3EC, 0.6f);
  drop.dropTemplate = &trail.AddComponent<RainTrailDrop>();
  trail.SetActive(false);
  return drop;
}

// The name is the key, so it must be unique. The spawn rate together with the piece's run decides
// how many are alive: fast rain at 0.06 seconds with runs of 0.8 to 1.4 seconds keeps about 13 to
// 23 drops.
const PieceRecipe kRecipes[] = {
    {"CloudImage", "cloud", 3.5f, {300, 180}, kPlain.WithAlpha(0.85f), &AddPiece<CloudImage>, &AddSpawner<ObjectSpawner>},
    {"LeafImage", "leaf", 0.9f, {90, 90}, kPlain.WithAlpha(0.9f), &AddPiece<LeafImage>, &AddSpawner<ObjectSpawner>},
    {"StarImage", "star", 0.25f, {32, 32}, kPlain, &AddPiece<StarImage>, &AddSpawner<ObjectSpawner>},
    {"BubbleImage", "bubble", 0.7f, {48, 48}, kPlain.WithAlpha(0.8f), &AddPiece<BubbleImage>, &AddSpawner<ObjectSpawner>},
    {"SnowFlake", "snowflake", 0.3f, {28, 28}, kPlain.WithAlpha(0.9f), &AddPiece<SnowFlake>, &AddSpawner<ObjectSpawner>},
    {"CircleImage", "circle", 0.8f, {100, 100}, kPlain, &AddCircle, &AddSpawner<ObjectSpawner>},
    {"DotImage", "circle", 0.4f, {14, 14}, kPlain.WithAlpha(0.8f), &AddPiece<DotImage>, &AddSpawner<ObjectSpawner>},
    {"RainDropFast", "drop", 0.06f, {18, 36}, engine::Color::Hex(0x9CC3E6, 0.7f), &AddPiece<RainDropFast>,
     &AddSpawner<ObjectSpawner>},
    {"BubbleSpawner", "bubble", 2.5f, {40, 40}, kPlain.WithAlpha(0.8f), &AddPiece<BubbleImage>, &AddSpawner<BubbleSpawner>},
    {"RainDropSlow", "drop", 1.2f, {36, 60}, engine::Color::Hex(0xB7D3EC, 0.75f), &AddSlowDrop, &AddSpawner<ObjectSpawner>},
    {"PhaseCircleImage", "circle", 0.5f, {60, 60}, engine::Color::Hex(0xFFFFFF, 0.4f), &AddPiece<PhaseCircleImage>,
     &AddSpawner<ObjectSpawner>},
};

// "PhaseImage" is no spawned piece: the effect is a stretched image slowly changing colour.
SceneObject& MakePhaseEffect(SceneObject& parent) {
  SceneObject& effect = parent.AddChild("Effect_PhaseImage");
  effect.rect().Stretch();
  auto& image = effect.AddComponent<engine::Image>();
  image.raycastTarget = false;
  auto& phase = effect.AddComponent<PhaseImage>();
  phase.colors = {engine::Color::Hex(0xFFD6A5, 0.25f), engine::Color::Hex(0xCDE7F0, 0.25f), engine::Color::Hex(0xE2D4F0, 0.25f),
                  engine::Color::Hex(0xD8F0D2, 0.25f)};
  // With no start delay the first change begins at once, and each colour then takes 7 seconds: 4
  // changing and 3 staying.
  phase.phaseDuration = 4;
  phase.stayDuration = 3;
  return effect;
}

}  // namespace

const std::vector<std::string>& BuiltBackgroundPieces() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const PieceRecipe& r : kRecipes) n.emplace_back(r.name);
    // Added by hand because it has no recipe; MakeBackgroundEffect() handles this name separately
    // too.
    n.emplace_back("PhaseImage");
    return n;
  }();
  return names;
}

SceneObject* MakeBackgroundEffect(SceneObject& parent, const std::string& pieceName) {
  if (pieceName == "PhaseImage") return &MakePhaseEffect(parent);
  const PieceRecipe* recipe = nullptr;
  for (const PieceRecipe& r : kRecipes)
    if (pieceName == r.name) recipe = &r;
  if (!recipe) {
    engine::Log::Error("[ThemeTemplateBehaviour] This game builds no background piece named \"" + pieceName + "\"");
    return nullptr;
  }
  SceneObject& effect = parent.AddChild("Effect_" + pieceName);
  effect.rect().Stretch();
  ObjectSpawner& spawner = recipe->addSpawner(effect);
  spawner.spawnRate = recipe->spawnRate;
  SceneObject& piece = effect.AddChild(pieceName);
  piece.rect().Place({0.5f, 0.5f}, {0, 0}, recipe->size);
  auto& image = piece.AddComponent<engine::Image>();
  image.picture = engine::pictures::Shared(recipe->picture);
  image.preserveAspect = true;
  image.raycastTarget = false;
  image.color = recipe->color;
  // Both add functions return base references, so the spawner takes any piece as its template.
  spawner.spawnObjectTemplate = &recipe->add(piece);
  // The template is there to be copied; left active, it would be part of the picture itself.
  piece.SetActive(false);
  return &effect;
}

void LoadThemes(ThemeManager& manager, const GameSettings& settings) {
  // Looks for the holder first, so loading again reuses it and the effects already built under it.
  SceneObject* holder = manager.object().FindChild("ThemePieces");
  if (!holder) {
    holder = &manager.object().AddChild("ThemePieces");
    holder->SetActive(false);  // the originals never run
  }
  ApplyThemeSettings(manager, settings, [holder](const std::string& name) {
    // The prefix must match the one MakeBackgroundEffect() and MakePhaseEffect() give their
    // objects, or each request would build another copy. A name that cannot be built gives an
    // empty reference.
    SceneObject* existing = holder->FindChild("Effect_" + name);
    return engine::Ref<SceneObject>(existing ? existing : MakeBackgroundEffect(*holder, name));
  });
}

}  // namespace Tavolin::Tilefind
