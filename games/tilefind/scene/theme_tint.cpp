/*
 * Looks up a colour by theme id and writes it to the Graphic on the same object, once at start and
 * on each later notification, for as long as the manager reference holds.
 */
#include "games/tilefind/scene/theme_tint.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/ui/graphic.h"

namespace Tavolin::Tilefind {

// Unregisters only if OnDestroyed has not already done so and cleared the reference.
ThemeTint::~ThemeTint() {
  if (ThemeManager* m = registeredWith_.get()) m->Unregister(*this);
}

void ThemeTint::OnStart() {
  if (!ThemeManager::Exists(runtime())) return;
  ThemeManager* themes = ThemeManager::Instance(runtime());
  if (!themes) return;
  themes->Register(*this);
  // Must be set before the first paint, which returns early without it.
  registeredWith_ = themes;
  NotifyThemeChanged();
}

void ThemeTint::OnDestroyed() {
  if (ThemeManager* m = registeredWith_.get()) m->Unregister(*this);
  registeredWith_.Reset();
}

void ThemeTint::NotifyThemeChanged() {
  ThemeManager* themes = registeredWith_.get();
  engine::Graphic* graphic = object().GetComponent<engine::Graphic>();
  if (!themes || !themes->Enabled() || !graphic) return;
  ThemeItem item;
  ItemId id;
  if (!themes->GetThemeItem(themeId, item, id)) {
    engine::Log::Warning("[ThemeTint] Could not find theme id \"" + themeId + "\"");
    return;
  }
  if (id.type != Type::Color) {
    engine::Log::Warning("[ThemeTint] The theme id \"" + themeId + "\" is not a colour");
    return;
  }
  // Starting from the theme's colour, not the graphic's, keeps repaints from compounding: 0.8
  // times 0.5 stays 0.4.
  engine::Color c = item.color;
  c.a *= alpha;
  graphic->color = c;
}

}  // namespace Tavolin::Tilefind
