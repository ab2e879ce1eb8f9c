#pragma once
// A keyframed curve: value over time through keys with in and out slopes (cubic Hermite pieces
// between neighbouring keys). Animations use one as a custom easing (time and value from 0 to 1).
// Before the first key and after the last the curve holds the end values.
#include <vector>

namespace engine {

struct CurveKey {
  float time = 0;
  float value = 0;
  float inSlope = 0;
  float outSlope = 0;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys in any order; they are kept sorted by time.
  explicit AnimationCurve(std::vector<CurveKey> keys);

  static AnimationCurve Linear(float t0 = 0, float v0 = 0, float t1 = 1, float v1 = 1);
  // Flat at both ends (slow in, slow out).
  static AnimationCurve EaseInOut(float t0 = 0, float v0 = 0, float t1 = 1, float v1 = 1);

  void AddKey(CurveKey key);
  const std::vector<CurveKey>& keys() const { return keys_; }
  // The value at `t`; 0 with no keys, the one value with one key.
  float Evaluate(float t) const;

 private:
  std::vector<CurveKey> keys_;
};

}  // namespace engine
