/*
 * Registers a builder that fills one canvas with a grid of images and a grid of labels, then lets
 * a component on that canvas alter a small share of them each frame. The two halves meet only
 * through the child names "Labels" and "Images" and the order of the children, so a renamed group
 * or fewer children must be changed in both places.
 */
#include "bench/frame/stress_scene.h"

#include <string>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/picture_library.h"
#include "engine/ui/ui_rect.h"
#include "games/common/game_assets.h"

namespace bench {
namespace {
using namespace engine;

// Every frame: ten labels count up (a different ten each frame) and the first ten images spin;
// the rest stays as it is.
class Churn : public ComponentOf<Churn> {
 public:
  static constexpr const char* kTypeName = "Churn";
  void OnFrame() override {
    ++frame_;
    SceneObject& labels = *object().FindChild("Labels");
    SceneObject& images = *object().FindChild("Images");
    for (int k = 0; k < 10; ++k) {
      // Steps through the labels in blocks of ten: frame 1 changes 10 to 19, frame 49 changes 490
      // to 499, and frame 50 wraps to 0 to 9.
      size_t i = static_cast<size_t>((frame_ * 10 + k) % kStressLabels);
      if (auto* label = labels.Child(i)->GetComponent<Label>()) label->SetText("分數 " + std::to_string(frame_));
      images.Child(static_cast<size_t>(k))->rect().rotation += 5;
    }
  }

 private:
  long frame_ = 0;
};

const char* const kTexts[] = {"恭喜過關", "一帆風順", "雪中送炭", "日落西山", "花好月圓", "心心相印",
                              "木已成舟", "乘風破浪", "眾星拱月", "撥雲見日", "關卡 12", "最高得分 980"};
}  // namespace

void RegisterStressScene(Runtime& runtime) {
  runtime.scenes().Register(kStressScene, [](Runtime&, SceneObject& root) {
    auto& canvas = root.AddChild("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.rect().Stretch();
    canvas.AddComponent<Churn>();
    auto& images = canvas.AddChild("Images");
    images.rect().Stretch();
    GameAssets::Register();
    const auto names = pictures::Names();
    for (int i = 0; i < kStressImages; ++i) {
      auto& o = images.AddChild("Image");
      // Twenty to a row, measured from the top left with y going down as negative: image 45 is
      // column 5, row 2, at (300, -190).
      o.rect().Place({0, 1}, {0.5f, 0.5f}, {40.f + (i % 20) * 52, -40.f - (i / 20) * 75}, {48, 48});
      auto& image = o.AddComponent<Image>();
      if (i % 3 == 0)
        image.cornerRadius = 10;  // plain rounded panels
      else
        image.picture = pictures::Shared(names[static_cast<size_t>(i) % names.size()], 64);
      // Independent of the choice above, so image 7 is a partly filled picture and image 21 a
      // partly filled rounded panel.
      if (i % 7 == 0) {
        image.fillMethod = Image::FillMethod::Radial360;
        image.fillAmount = 0.7f;
      }
    }
    auto& labels = canvas.AddChild("Labels");
    labels.rect().Stretch();
    for (int i = 0; i < kStressLabels; ++i) {
      auto& o = labels.AddChild("Label");
      o.rect().Place({0, 1}, {0, 1}, {10.f + (i % 5) * 214, -10.f - (i / 5) * 19}, {210, 18});
      auto& label = o.AddComponent<Label>();
      label.SetText(kTexts[i % std::size(kTexts)]);
      label.fontSize = 16;
      label.color = Color::Hex(0x202020);
      // Every block of ten that the counter rewrites holds exactly one best-fit label, so each
      // frame includes that case.
      label.bestFit = i % 10 == 0;
    }
  });
}

}  // namespace bench
