/*
 * Fills the popup from up to three loosely typed values passed by its opener: reward, fill
 * fraction and found words. Initialize makes a pool of word labels from a template; OnShowing
 * reads the values, sets the slider and the reward text, then hands out one pooled label for each
 * word. A value that is absent falls back to 0 or an empty list.
 */
#include "games/tilefind/screens/extra_words_popup.h"

#include <algorithm>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/text.h"
#include "games/tavolin/ui/object_pool.h"

namespace Tavolin::Tilefind {

namespace {

// The found words in whichever collection the opener hands over.
std::vector<engine::Text> WordsFrom(const std::any& data) {
  // The pointer form of any_cast gives null for another type instead of throwing, so each form can
  // be tried in turn.
  if (const auto* v = std::any_cast<std::vector<engine::Text>>(&data)) return *v;
  if (const auto* s = std::any_cast<std::set<engine::Text>>(&data)) return {s->begin(), s->end()};
  if (const auto* u = std::any_cast<std::unordered_set<engine::Text>>(&data)) return {u->begin(), u->end()};
  if (data.has_value()) engine::Log::Warning("[ExtraWordsPopup] The found words come in a form it does not read");
  return {};
}

// any_cast matches the stored type exactly, so a fraction passed as a double would be missed by a
// cast to float alone. Each numeric type is tried and converted; a float 2.9 read as int32 becomes
// 2.
template <typename T>
T NumberFrom(const std::any& data, T fallback) {
  if (const auto* i = std::any_cast<int32_t>(&data)) return static_cast<T>(*i);
  if (const auto* f = std::any_cast<float>(&data)) return static_cast<T>(*f);
  if (const auto* d = std::any_cast<double>(&data)) return static_cast<T>(*d);
  if (const auto* l = std::any_cast<int64_t>(&data)) return static_cast<T>(*l);
  return fallback;
}

}  // namespace

void ExtraWordsPopup::Initialize() {
  // A repeat call must not make a second pool beside the first.
  if (isInitialized()) return;
  Popup::Initialize();
  engine::Label* label = extraWordsTextTemplate.get();
  engine::SceneObject* list = extraWordsListContainer.get();
  if (!label || !list) {
    engine::Log::Error("[ExtraWordsPopup] extraWordsTextTemplate or extraWordsListContainer is not set; no words are listed");
    return;
  }
  extraWordsTextPool = std::make_shared<ObjectPool>(label->object(), 1, *list);
}

void ExtraWordsPopup::OnShowing(const std::vector<std::any>& inData) {
  if (!isInitialized()) Initialize();
  const int32_t reward = inData.size() > 0 ? NumberFrom<int32_t>(inData[0], 0) : 0;
  const float fraction = inData.size() > 1 ? NumberFrom<float>(inData[1], 0.0f) : 0.0f;
  std::vector<engine::Text> words = inData.size() > 2 ? WordsFrom(inData[2]) : std::vector<engine::Text>{};
  std::sort(words.begin(), words.end());

  if (auto* slider = progressSlider.get()) slider->SetValue(fraction);
  if (auto* label = rewardAmountText.get()) label->SetText("x" + std::to_string(reward));
  if (auto* none = noWordsContainer.get()) none->SetActive(words.empty());
  // The pool is null when Initialize found no template or container; the slider and texts above
  // are still set.
  if (!extraWordsTextPool) return;
  // Labels handed out at the last showing go back first, or their old words would stay listed.
  extraWordsTextPool->ReturnAllObjectsToPool();
  engine::SceneObject* list = extraWordsListContainer.get();
  for (const engine::Text& word : words) {
    engine::SceneObject* item = list ? extraWordsTextPool->GetObject(*list) : extraWordsTextPool->GetObject();
    if (!item) continue;
    // A reused label may sit anywhere among its siblings. Moving each to the end in turn makes the
    // list follow the sorted order.
    item->MoveLast();
    if (auto* label = item->GetComponent<engine::Label>()) label->SetText(engine::TextView(word));
  }
}

}  // namespace Tavolin::Tilefind
