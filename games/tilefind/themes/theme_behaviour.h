#pragma once
// Themed elements: each shows one theme item (a colour, a picture or a background piece) and
// repaints itself when the active theme changes.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "games/tilefind/themes/theme_manager.h"

namespace engine {
class Graphic;
class Image;
class SceneObject;
}  // namespace engine

namespace Tavolin::Tilefind {

// The base of the three kinds below (abstract: each kind supplies its type name and copy).
class ThemeBehaviour : public engine::Component, public IThemeBehaviour {
 public:
  static constexpr const char* kTypeName = "ThemeBehaviour";
  ThemeBehaviour() = default;
  // Copies the item id; a copy registers on its own when it starts.
  ThemeBehaviour(const ThemeBehaviour& o) : Component(o), IThemeBehaviour(o), id(o.id) {}

  std::string id;  // the theme item this element shows

  virtual Type ItemType() const = 0;
  virtual void SetTheme(const ThemeItem& item) = 0;

  void NotifyThemeChanged() override;
  // Registered with the theme manager (themes enabled and the element usable).
  bool IsRegistered() const { return registered_; }

  void OnStart() override;
  void OnDestroyed() override;

 protected:
  // False when the element lacks what it paints: it then stays as it is.
  virtual bool Usable() const { return true; }

 private:
  void Paint();
  engine::Ref<ThemeManager> manager_;
  bool registered_ = false;
};

// Sets a drawable graphic's colour (the object's first Graphic, found at creation).
class ThemeColorBehaviour : public engine::ComponentOf<ThemeColorBehaviour, ThemeBehaviour> {
 public:
  static constexpr const char* kTypeName = "ThemeColorBehaviour";
  ThemeColorBehaviour() = default;
  ThemeColorBehaviour(const ThemeColorBehaviour& o) : ComponentOf(o) {}

  Type ItemType() const override { return Type::Color; }
  void SetTheme(const ThemeItem& item) override;
  void OnCreated() override;

 protected:
  bool Usable() const override { return graphic_.get() != nullptr; }

 private:
  engine::Ref<engine::Graphic> graphic_;
};

// Sets an image's picture to the item's picture from the picture library.
class ThemeImageBehaviour : public engine::ComponentOf<ThemeImageBehaviour, ThemeBehaviour> {
 public:
  static constexpr const char* kTypeName = "ThemeImageBehaviour";
  ThemeImageBehaviour() = default;
  ThemeImageBehaviour(const ThemeImageBehaviour& o) : ComponentOf(o) {}

  Type ItemType() const override { return Type::Image; }
  void SetTheme(const ThemeItem& item) override;
  void OnCreated() override;

 protected:
  bool Usable() const override { return image_.get() != nullptr; }

 private:
  engine::Ref<engine::Image> image_;
};

// Replaces its child copy of the item's template (a background effect) with the new theme's; an
// item that names a piece but holds no template gets that piece built in place.
class ThemeTemplateBehaviour : public engine::ComponentOf<ThemeTemplateBehaviour, ThemeBehaviour> {
 public:
  static constexpr const char* kTypeName = "ThemeTemplateBehaviour";
  ThemeTemplateBehaviour() = default;
  // A copy has made nothing yet.
  ThemeTemplateBehaviour(const ThemeTemplateBehaviour& o) : ComponentOf(o) {}

  Type ItemType() const override { return Type::Template; }
  void SetTheme(const ThemeItem& item) override;
  engine::SceneObject* instantiatedObj() const { return instantiatedObj_.get(); }

 private:
  engine::Ref<engine::SceneObject> instantiatedObj_;
};

}  // namespace Tavolin::Tilefind
