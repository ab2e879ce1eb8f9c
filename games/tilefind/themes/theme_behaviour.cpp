/*
 * Connects scene elements to the active theme. When it starts, an element that has what it paints
 * joins the manager's listeners and paints once; later theme changes reach it through
 * NotifyThemeChanged. Painting looks up the element's id in the manager, checks that the item has
 * the expected type and hands it to the subclass's SetTheme. Creation has to come before start,
 * because OnCreated finds the graphic or image that Usable then checks.
 */
#include "games/tilefind/themes/theme_behaviour.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/picture_library.h"
#include "games/tilefind/themes/background_pieces.h"

namespace Tavolin::Tilefind {

void ThemeBehaviour::OnStart() {
  if (!Usable()) return;  // the missing graphic or image was logged at creation
  if (!ThemeManager::Exists(runtime())) return;
  ThemeManager* manager = ThemeManager::Instance(runtime());
  if (!manager || !manager->Enabled()) return;
  manager_ = manager;
  manager->Register(*this);
  registered_ = true;
  Paint();
}

void ThemeBehaviour::OnDestroyed() {
  if (!registered_) return;
  if (ThemeManager* manager = manager_.get()) manager->Unregister(*this);
  registered_ = false;
}

void ThemeBehaviour::NotifyThemeChanged() {
  if (registered_) Paint();
}

void ThemeBehaviour::Paint() {
  ThemeManager* manager = manager_.get();
  if (!manager) return;
  ThemeItem item;
  ItemId itemId;
  if (!manager->GetThemeItem(id, item, itemId)) {
    engine::Log::Error("[ThemeBehaviour] Could not find theme id \"" + id + "\" on object " + object().name());
    return;
  }
  // An image item still carries the default white in its color field, so without this check a
  // colour element given an image's id would turn white.
  if (itemId.type != ItemType()) {
    engine::Log::Error("[ThemeBehaviour] The theme id \"" + id + "\" is set to type \"" + Tilefind::TypeName(itemId.type) +
                       "\" but we were expecting it to be \"" + Tilefind::TypeName(ItemType()) + "\"");
    return;
  }
  SetTheme(item);
}

void ThemeColorBehaviour::OnCreated() {
  graphic_ = object().GetComponent<engine::Graphic>();
  if (!graphic_) engine::Log::Error("[ThemeColorBehaviour] There is no graphic to colour on object " + object().name());
}

void ThemeColorBehaviour::SetTheme(const ThemeItem& item) {
  if (engine::Graphic* g = graphic_.get()) g->color = item.color;
}

void ThemeImageBehaviour::OnCreated() {
  image_ = object().GetComponent<engine::Image>();
  if (!image_) engine::Log::Error("[ThemeImageBehaviour] There is no image to show the picture on object " + object().name());
}

void ThemeImageBehaviour::SetTheme(const ThemeItem& item) {
  engine::Image* image = image_.get();
  if (!image) return;
  if (item.image.empty()) {
    image->picture = nullptr;
    return;
  }
  // An unknown picture is logged by the library; the image keeps its picture then.
  if (auto picture = engine::pictures::Shared(item.image)) image->picture = std::move(picture);
}

void ThemeTemplateBehaviour::SetTheme(const ThemeItem& item) {
  // The old piece goes first, whether it was copied or built by name, so a theme with neither a
  // template nor a name leaves the element empty.
  if (engine::SceneObject* old = instantiatedObj_.get()) runtime().Destroy(*old);
  instantiatedObj_ = nullptr;
  if (engine::SceneObject* original = item.templateObj.get()) {
    engine::SceneObject& copy = runtime().Copy(*original, &object());
    // The original may be kept switched off as a mere pattern, so the copy is switched on here.
    copy.SetActive(true);
    instantiatedObj_ = &copy;
  } else if (!item.templateName.empty()) {
    // Only the piece's name is known: build the piece here.
    instantiatedObj_ = MakeBackgroundEffect(object(), item.templateName);
  }
}

}  // namespace Tavolin::Tilefind
