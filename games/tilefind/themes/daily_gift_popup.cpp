/*
 * Runs a popup in which the player picks one of a row of closed boxes, and builds the object tree
 * for it. Each showing first puts the boxes back and closes them; a click then reaches
 * OnGiftSelected, which takes the gift from the gift manager and starts GiftSequence. That routine
 * moves the box, runs the box's own opening routine, sends the coins off and hides the popup.
 * picking_ limits a showing to one pick, while pickedGift_ and coinsShown_ tell the hiding step
 * whether the coin counter still has to catch up.
 */
#include "games/tilefind/themes/daily_gift_popup.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "engine/ui/button.h"
#include "engine/ui/group_fader.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/picture_library.h"
#include "games/tavolin/sound/sound_manager.h"
#include "games/tavolin/ui/ui_animation.h"
#include "games/tilefind/progress/game_manager.h"
#include "games/tilefind/screens/coin_animation_manager.h"
#include "games/tilefind/themes/theme_behaviour.h"
#include "games/tilefind/themes/theme_pictures.h"

namespace Tavolin::Tilefind {
using engine::SceneObject;

namespace {

// An empty reference counts as finished, so a wait on a lid or base that is not set ends at once
// instead of hanging the routine.
bool Done(const engine::Ref<UIAnimation>& a) { return !a || !a->IsPlaying(); }

// Clears the finish listeners, so SwitchOffAtEnd has to be called after this; called before, its
// listener would be lost. Without a curve the animation keeps the one it has.
UIAnimation& Eased(UIAnimation& a, UIAnimation::Style style, const engine::AnimationCurve* curve = nullptr) {
  a.style = style;
  if (curve) a.animationCurve = *curve;
  a.OnAnimationFinished.RemoveAllListeners();
  return a;
}

// Switches the object off when the animation ends.
void SwitchOffAtEnd(UIAnimation& a) {
  a.OnAnimationFinished.AddListener([](SceneObject& o) { o.SetActive(false); });
}

// Sets the object's group alpha; `takesInput` false lets presses through to what lies beneath.
void SetAlpha(SceneObject& o, float alpha, bool takesInput = false) {
  auto* fader = o.GetComponent<engine::GroupFader>();
  if (!fader) fader = &o.AddComponent<engine::GroupFader>();
  fader->alpha = alpha;
  fader->blocksInput = takesInput;
}

// Searches from the box upwards, so the answer depends on where the box hangs: once OnGiftSelected
// has moved it under the marker, its old button is no longer found.
engine::Button* ButtonOf(const GiftBox& box) { return box.object().GetComponentInParent<engine::Button>(); }

}  // namespace

// Null when no image is set; FlyCoins then logs a warning and sends no coins.
engine::UiRect* GiftBox::CoinMarker() const {
  engine::Image* image = giftImage.get();
  return image ? &image->rect() : nullptr;
}

// Covers the same five references that the copy constructor copies; a new reference field has to
// be added in both places.
void GiftBox::RemapRefs(const engine::RefMap& map) { map.Remap(giftBase, giftTop, giftContainer, giftImage, giftAmountText); }

// Undoes everything PlayOpenAnimation changes, from whatever point it had reached. Running
// animations are destroyed before the values are written, otherwise a leftover fade could
// overwrite the alpha or switch the lid off again.
void GiftBox::ResetBox() {
  if (SceneObject* top = giftTop.get()) {
    UIAnimation::DestroyAllAnimations(*top);
    top->SetActive(true);
    top->rect().anchoredPosition.y = 0;
    SetAlpha(*top, 1);
  }
  if (SceneObject* base = giftBase.get()) {
    UIAnimation::DestroyAllAnimations(*base);
    base->SetActive(true);
    SetAlpha(*base, 1);
  }
  if (SceneObject* content = giftContainer.get()) {
    UIAnimation::DestroyAllAnimations(*content);
    content->rect().anchoredPosition.y = 0;
    SetAlpha(*content, 0);
    content->SetActive(false);
  }
}

// Takes about 1.15 seconds with all parts set: 0.5 for the lid, 0.15 of head start for the
// content, 0.5 for the base. The picture name is taken by value because the routine's frame must
// own it across the waits. A missing image or text is logged and the box still opens.
engine::Routine GiftBox::PlayOpenAnimation(std::string giftPicture, int32_t amount) {
  if (engine::Image* image = giftImage.get()) {
    image->picture = engine::pictures::Shared(giftPicture);
  } else {
    engine::Log::Error("[GiftBox] " + object().name() + " has no gift image");
  }
  if (engine::Label* text = giftAmountText.get()) {
    text->text = engine::ToUtf16("x" + std::to_string(amount));
  } else {
    engine::Log::Error("[GiftBox] " + object().name() + " has no gift amount text");
  }

  // Everything that lives across a wait stays at the routine's top scope, and the waits capture
  // it by reference (the routine's frame outlives them).
  engine::Ref<UIAnimation> lidFade, baseFade;
  // The lid lifts off and fades; it is switched off when gone.
  if (SceneObject* top = giftTop.get()) {
    Eased(UIAnimation::PositionY(*top, 100, 0.5f), UIAnimation::Style::EaseOut).Play();
    UIAnimation& fade = Eased(UIAnimation::Alpha(*top, 0, 0.5f), UIAnimation::Style::EaseOut);
    SwitchOffAtEnd(fade);
    fade.Play();
    lidFade = &fade;
  }
  // The content stays hidden until the lid is gone.
  co_await engine::WaitUntil([&lidFade] { return Done(lidFade); });
  // The content rises out of the box.
  if (SceneObject* content = giftContainer.get()) {
    content->SetActive(true);
    // This form of Alpha names a start and an end (0 to 1 in 0.5 seconds); the three-argument
    // calls for lid and base name only the end.
    Eased(UIAnimation::PositionY(*content, 300, 0.5f), UIAnimation::Style::EaseOut).Play();
    Eased(UIAnimation::Alpha(*content, 0, 1, 0.5f), UIAnimation::Style::EaseOut).Play();
  }
  co_await engine::WaitSeconds(0.15);
  // The base fades away under it.
  if (SceneObject* base = giftBase.get()) {
    UIAnimation& fade = Eased(UIAnimation::Alpha(*base, 0, 0.5f), UIAnimation::Style::EaseOut);
    SwitchOffAtEnd(fade);
    fade.Play();
    baseFade = &fade;
  }
  // Waiting for the base also covers the content: the rise ends 0.5 seconds after it began, the
  // base fade at 0.15 + 0.5 = 0.65.
  co_await engine::WaitUntil([&baseFade] { return Done(baseFade); });
}

// The recorded places are neither copied nor remapped: a copied popup starts with none and records
// its own at its first showing.
void DailyGiftPopup::RemapRefs(const engine::RefMap& map) {
  Popup::RemapRefs(map);
  for (auto& box : giftBoxes) map.Remap(box);
  map.Remap(giftAnimMarker, contentContainer);
}

void DailyGiftPopup::Initialize() {
  Popup::Initialize();
  // A second call would otherwise add a second listener to each button.
  if (wired_) return;
  wired_ = true;
  engine::Ref<DailyGiftPopup> self(this);
  for (size_t i = 0; i < giftBoxes.size(); ++i) {
    // A box that is unset or has no button is logged and skipped; the others keep their index,
    // since it is the position in giftBoxes.
    GiftBox* box = giftBoxes[i].get();
    if (!box) {
      engine::Log::Error("[DailyGiftPopup] Gift box " + std::to_string(i) + " is not set");
      continue;
    }
    engine::Button* button = ButtonOf(*box);
    if (!button) {
      engine::Log::Error("[DailyGiftPopup] Gift box " + box->object().name() + " is not on a button");
      continue;
    }
    const auto index = static_cast<int32_t>(i);
    // The listener holds a reference object rather than a bare this, and checks it at each click,
    // so a click after the popup is gone does nothing.
    button->onClick.AddListener([self, index] {
      if (DailyGiftPopup* p = self.get()) p->OnGiftSelected(index);
    });
  }
}

void DailyGiftPopup::SetBoxesInteractable(bool on) {
  for (auto& ref : giftBoxes)
    if (GiftBox* box = ref.get())
      if (engine::Button* button = ButtonOf(*box)) button->interactable = on;
}

void DailyGiftPopup::OnShowing(const std::vector<std::any>&) {
  if (!isInitialized()) Initialize();
  // Places are recorded once, before any pick can have moved a box. Recording them later would
  // store the marker as the home of a picked box.
  if (places_.empty()) {
    for (auto& ref : giftBoxes) {
      BoxPlace place;
      if (GiftBox* box = ref.get()) {
        place.parent = box->object().parent();
        place.siblingIndex = box->object().SiblingIndex();
        place.anchoredPosition = box->rect().anchoredPosition;
        place.localScale = box->rect().localScale;
      }
      // An unset box gets an empty entry too, which keeps places_ and giftBoxes aligned by index.
      places_.push_back(place);
    }
  } else {
    // Shown again: every box back in its row, closed.
    for (size_t i = 0; i < giftBoxes.size() && i < places_.size(); ++i) {
      GiftBox* box = giftBoxes[i].get();
      SceneObject* parent = places_[i].parent.get();
      if (!box || !parent) continue;
      // Stops a move that was cut short by closing, before the place is written. The parent comes
      // next, as sibling index and anchored position only have meaning under the right parent.
      UIAnimation::DestroyAllAnimations(box->object());
      if (box->object().parent() != parent) box->object().SetParent(*parent);
      box->object().SetSiblingIndex(places_[i].siblingIndex);
      box->rect().anchoredPosition = places_[i].anchoredPosition;
      box->rect().localScale = places_[i].localScale;
    }
  }
  for (auto& ref : giftBoxes)
    if (GiftBox* box = ref.get()) box->ResetBox();
  if (SceneObject* content = contentContainer.get()) {
    UIAnimation::DestroyAllAnimations(*content);
    SetAlpha(*content, 1, true);  // the boxes' buttons are in it
  }
  pickedGift_.reset();
  picking_ = false;
  coinsShown_ = false;
  // Has to follow the restoring of parents, because the buttons are looked up through them.
  SetBoxesInteractable(true);
}

// Acts only when a coin gift was picked and the popup closes before FlyCoins ran. The gift is
// already credited then, so the counter is set straight to the balance. In the normal course
// coinsShown_ is set by now and the flying coins do the counting.
void DailyGiftPopup::OnHiding() {
  if (pickedGift_ && pickedGift_->giftId == "coin" && !coinsShown_) {
    coinsShown_ = true;
    CoinAnimationManager* coins = CoinAnimationManager::Exists(runtime()) ? CoinAnimationManager::Instance(runtime()) : nullptr;
    GameManager* game = GameManager::Exists(runtime()) ? GameManager::Instance(runtime()) : nullptr;
    if (coins && game) coins->SetCoinsText(game->NumCoins());
  }
  Popup::OnHiding();
}

// The checks come before picking_ is set, so a failed one leaves the boxes open to another try.
void DailyGiftPopup::OnGiftSelected(int32_t index) {
  if (picking_) return;  // one gift a showing
  if (index < 0 || index >= static_cast<int32_t>(giftBoxes.size()) || !giftBoxes[static_cast<size_t>(index)]) {
    engine::Log::Error("[DailyGiftPopup] There is no gift box at index " + std::to_string(index));
    return;
  }
  DailyGiftManager* gifts = DailyGiftManager::Exists(runtime()) ? DailyGiftManager::Instance(runtime()) : nullptr;
  if (!gifts) {
    engine::Log::Error("[DailyGiftPopup] There is no daily gift manager");
    return;
  }
  picking_ = true;
  // Has to come before the box moves to the marker: afterwards ButtonOf would miss the picked
  // box's button and leave it pressable.
  SetBoxesInteractable(false);
  GiftBox& box = *giftBoxes[static_cast<size_t>(index)];
  if (SceneObject* marker = giftAnimMarker.get()) {
    // Same place and size on screen under the marker: the move then grows it to the marker's.
    const engine::Affine2D boxWorld = box.rect().LocalToWorld(), markerWorld = marker->rect().LocalToWorld();
    engine::SetParentKeepingPlace(box.object(), *marker);
    if (markerWorld.ScaleX() > 0 && markerWorld.ScaleY() > 0)
      box.rect().localScale = {boxWorld.ScaleX() / markerWorld.ScaleX(), boxWorld.ScaleY() / markerWorld.ScaleY(), 1};
  } else {
    engine::Log::Error("[DailyGiftPopup] The gift animation marker is not set");
  }
  // The gift is credited here, ahead of the animation, so closing the popup early does not lose
  // it.
  std::optional<GiftInfo> gift = gifts->PickGift();
  pickedGift_ = gift;
  if (!gift) {
    Hide(false);
    return;
  }
  StartRoutine(GiftSequence(&box, *gift));
  // Fades to 0 in one second, the time the box takes to reach the marker. The picked box no longer
  // hangs under the content, so it does not fade with it.
  if (SceneObject* content = contentContainer.get()) UIAnimation::Alpha(*content, 0, 1).Play();
}

// Both parameters are taken by value because the routine outlives the call that starts it. The box
// is looked up again after each wait, as it may be gone by then. With all parts present the box
// has arrived after 1 second, is open after 2.15, and the popup hides after 3.15.
engine::Routine DailyGiftPopup::GiftSequence(engine::Ref<GiftBox> boxRef, GiftInfo gift) {
  // Everything that lives across a wait stays at the routine's top scope, and the waits capture
  // it by reference (the routine's frame outlives them).
  std::vector<engine::Ref<UIAnimation>> moves;
  engine::RoutineHandle open;
  if (GiftBox* box = boxRef.get()) {
    // To the marker's centre, at the marker's scale (its own scale under the marker is then 1).
    SceneObject& o = box->object();
    const engine::Vec3 scale = giftAnimMarker ? engine::Vec3{1, 1, 1} : o.rect().localScale;
    for (UIAnimation* a : {&UIAnimation::PositionX(o, 0, 1), &UIAnimation::PositionY(o, 0, 1),
                           &UIAnimation::ScaleX(o, scale.x, 1), &UIAnimation::ScaleY(o, scale.y, 1)}) {
      Eased(*a, UIAnimation::Style::Custom, &giftAnimCurve).Play();
      moves.emplace_back(a);
    }
  }
  co_await engine::WaitUntil([&moves] {
    for (const auto& m : moves)
      if (!Done(m)) return false;
    return true;
  });
  if (GiftBox* box = boxRef.get()) open = box->StartRoutine(box->PlayOpenAnimation(gift.giftImage, gift.giftAmount));
  co_await open;
  co_await engine::WaitSeconds(1);
  if (gift.giftId == "coin") FlyCoins(boxRef.get(), gift.giftAmount);
  // Must be set before Hide, or OnHiding would put the counter at the final balance while the
  // coins are still flying. It is set for other gifts too.
  coinsShown_ = true;
  Hide(false);
}

void DailyGiftPopup::FlyCoins(GiftBox* box, int32_t amount) {
  engine::UiRect* from = box ? box->CoinMarker() : nullptr;
  CoinAnimationManager* coins = CoinAnimationManager::Exists(runtime()) ? CoinAnimationManager::Instance(runtime()) : nullptr;
  GameManager* game = GameManager::Exists(runtime()) ? GameManager::Instance(runtime()) : nullptr;
  if (!coins || !game || !from) {
    engine::Log::Warning("[DailyGiftPopup] The coins cannot fly: the coin display, the game manager or the gift image is missing");
    return;
  }
  // The balance already contains the gift, so the count starts below it: with 125 coins after a
  // gift of 25 it runs from 100 to 125.
  coins->AnimateCoins(game->NumCoins() - amount, game->NumCoins(), *from, 200, 0);
}

}  // namespace Tavolin::Tilefind

namespace Tavolin::Tilefind {

namespace {

// Pictures do not catch presses, so a tap on a box reaches the button behind it.
engine::Image& AddPicture(SceneObject& o, const char* picture) {
  auto& image = o.AddComponent<engine::Image>();
  image.picture = engine::pictures::Shared(picture);
  image.preserveAspect = true;
  image.raycastTarget = false;
  return image;
}

engine::Label& AddLabel(SceneObject& o, const char* utf8, float size, engine::Color color) {
  auto& label = o.AddComponent<engine::Label>();
  label.text = engine::ToUtf16(utf8);
  label.fontSize = size;
  label.color = color;
  return label;
}

}  // namespace

// Content and marker are siblings under the container, which lets the content fade out while a box
// under the marker stays visible.
DailyGiftPopup& BuildDailyGiftPopup(SceneObject& parent, int boxCount) {
  RegisterThemePictures();
  SceneObject& root = parent.AddChild("DailyGiftPopup");
  root.rect().Stretch();
  auto& backdrop = root.AddComponent<engine::Image>();
  backdrop.color = engine::Color(0, 0, 0, 0.6f);
  auto& popup = root.AddComponent<DailyGiftPopup>();

  SceneObject& container = root.AddChild("Container");
  container.rect().Place({0.5f, 0.5f}, {0, 0}, {960, 1100});
  popup.animContainer = &container;
  SceneObject& panel = container.AddChild("Panel");
  panel.rect().Stretch();
  auto& panelImage = panel.AddComponent<engine::Image>();
  panelImage.cornerRadius = 48;
  panel.AddComponent<ThemeColorBehaviour>().id = "panel";

  // Fades out while the chosen box opens.
  SceneObject& content = container.AddChild("Content");
  content.rect().Stretch();
  popup.contentContainer = &content;
  SceneObject& title = content.AddChild("Title");
  title.rect().Place({0.5f, 1}, {0, -120}, {860, 120});
  AddLabel(title, "每日禮物", 72, engine::Color::Hex(0x3D2C2E)).bold = true;
  title.AddComponent<ThemeColorBehaviour>().id = "panel_text";
  SceneObject& prompt = content.AddChild("Prompt");
  prompt.rect().Place({0.5f, 1}, {0, -240}, {860, 80});
  AddLabel(prompt, "選一個禮物盒", 48, engine::Color::Hex(0x3D2C2E));
  prompt.AddComponent<ThemeColorBehaviour>().id = "panel_text";

  SceneObject& row = content.AddChild("Boxes");
  row.rect().Place({0.5f, 0.5f}, {0, -80}, {900, 300});
  // A negative count becomes 0, and the step is then 0 rather than a division by zero: the popup
  // simply has no boxes.
  const int count = std::max(boxCount, 0);
  const float step = count > 0 ? 900.f / static_cast<float>(count) : 0;
  for (int i = 0; i < count; ++i) {
    SceneObject& holder = row.AddChild("GiftButton");
    // Each box sits in the middle of its share of the row. Three boxes give a step of 300 and
    // centres at 150, 450 and 750, with gaps of 40 between holders 260 wide.
    holder.rect().Place({0, 0.5f}, {step * (static_cast<float>(i) + 0.5f), 0}, {260, 260});
    // With the pivot in the middle, the computed x is the holder's centre and not its edge.
    holder.rect().pivot = {0.5f, 0.5f};
    holder.AddComponent<engine::Image>().color = engine::Color::Clear();
    holder.AddComponent<engine::Button>();
    holder.AddComponent<ButtonSound>().soundId = "btn-click";
    SceneObject& boxObject = holder.AddChild("GiftBox");
    boxObject.rect().Stretch();
    auto& box = boxObject.AddComponent<GiftBox>();
    SceneObject& inside = boxObject.AddChild("GiftContainer");
    inside.rect().Stretch();
    SceneObject& image = inside.AddChild("GiftImage");
    image.rect().Place({0.5f, 0.5f}, {0, 40}, {150, 150});
    // Picture and empty amount are only placeholders until PlayOpenAnimation fills in the gift.
    box.giftImage = &AddPicture(image, "coin");
    SceneObject& amount = inside.AddChild("GiftAmount");
    amount.rect().Place({0.5f, 0.5f}, {0, -90}, {240, 80});
    box.giftAmountText = &AddLabel(amount, "", 56, engine::Color::Hex(0x3D2C2E));
    box.giftAmountText->bold = true;
    amount.AddComponent<ThemeColorBehaviour>().id = "panel_text";
    box.giftContainer = &inside;
    SceneObject& base = boxObject.AddChild("GiftBase");
    base.rect().Stretch();
    AddPicture(base, "gift_base");
    box.giftBase = &base;
    SceneObject& top = boxObject.AddChild("GiftTop");
    top.rect().Stretch();
    AddPicture(top, "gift_lid");
    box.giftTop = &top;
    popup.giftBoxes.emplace_back(&box);
  }

  SceneObject& marker = container.AddChild("GiftAnimMarker");
  // Low in the panel, so that the gift rising out of the opened box stays inside it.
  marker.rect().Place({0.5f, 0.5f}, {0, -200}, {260, 260});
  // The box ends at 260 * 1.25 = 325 units. The rise of 300 is scaled as well, to 375, so the
  // content's centre goes from -200 to 175, and the picture's top reaches about 319 of the 550
  // available above the middle.
  marker.rect().localScale = {1.25f, 1.25f, 1};
  popup.giftAnimMarker = &marker;
  root.SetActive(false);
  return popup;
}

}  // namespace Tavolin::Tilefind
