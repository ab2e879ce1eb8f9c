#pragma once
// The stress scene: 500 labels and 500 images on one canvas, a few of them changing every
// frame as score counters and spinning icons do in the games.
namespace engine {
class Runtime;
}

namespace bench {

inline constexpr const char* kStressScene = "Stress";
inline constexpr int kStressLabels = 500;
inline constexpr int kStressImages = 500;

void RegisterStressScene(engine::Runtime& runtime);

}  // namespace bench
