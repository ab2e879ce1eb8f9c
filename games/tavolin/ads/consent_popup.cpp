/*
 * Builds the consent question as a dimmed layer over the canvas with a box in its middle, and
 * turns a button tap into an answer for the ads manager. Each button is bound while the popup is
 * built to Answer with its own status, so a tap passes that status on and then hides the popup.
 * The popup is returned inactive, ready to be registered with a popup manager that shows it by id.
 */
#include "games/tavolin/ads/consent_popup.h"

#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_builder.h"
#include "games/tavolin/ads/mobile_ads_manager.h"

namespace Tavolin {
namespace b = engine::build;
using engine::Color;

void ConsentPopup::Answer(int status) {
  // While ads still wait for consent, this call also starts them.
  MobileAdsManager::Instance(runtime()).SetConsentStatus(status);
  Hide(false);
}

ConsentPopup& BuildConsentPopup(engine::SceneObject& canvas) {
  const Color ink{0.16f, 0.2f, 0.28f, 1};
  engine::SceneObject& popupObject = b::Stretched(canvas, "ConsentPopup");
  b::Fill(popupObject, {0, 0, 0, 0.55f});
  engine::SceneObject& box = b::Placed(popupObject, "Box", {0.5f, 0.5f}, {0, 0}, {900, 1100});
  b::Fill(box, Color::White(), 48);
  b::TextChild(b::Placed(box, "Title", {0.5f, 1}, {0, -100}, {800, 120}), "Text", "廣告與個人資料", 64, ink);
  b::TextChild(b::Placed(box, "Message", {0.5f, 0.5f}, {0, 150}, {800, 480}), "Text",
               "本遊戲以廣告支持免費遊玩。\n個人化廣告會依據您的裝置識別碼與使用情形，"
               "挑選較合您興趣的廣告；非個人化廣告不使用這些資料，只依目前內容顯示。\n"
               "您可隨時在「設定」中更改選擇。",
               40, ink);
  auto& popup = popupObject.AddComponent<ConsentPopup>();
  popup.animContainer = &box;
  struct Choice {
    const char* name;
    const char* text;
    int status;
    Color colour;
  };
  const Choice choices[] = {{"PersonalizedButton", "接受個人化廣告", 1, {0.2f, 0.55f, 0.45f, 1}},
                            {"NonPersonalizedButton", "只看非個人化廣告", 0, {0.45f, 0.45f, 0.5f, 1}}};
  // The first button lies 220 below the centre of the box and the next 180 lower, at -400; with a
  // height of 140 that leaves a gap of 40.
  float y = -220;
  for (const auto& c : choices) {
    engine::SceneObject& o = b::Placed(box, c.name, {0.5f, 0.5f}, {0, y}, {700, 140});
    engine::Button& button = b::LabelledButton(o, c.text, 48, c.colour, Color::White(), 40);
    button.onClick.AddPersistentListener(popup, &ConsentPopup::Answer, c.status);
    y -= 180;
  }
  popupObject.SetActive(false);
  return popup;
}

}  // namespace Tavolin
