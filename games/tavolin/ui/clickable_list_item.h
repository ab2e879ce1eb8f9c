#pragma once
// A list row that reports its index and data when its button is clicked.
#include <any>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace engine {
class Button;
}

namespace Tavolin {

class ClickableListItem : public engine::ComponentOf<ClickableListItem> {
 public:
  static constexpr const char* kTypeName = "ClickableListItem";
  ClickableListItem() = default;
  ClickableListItem(const ClickableListItem& o)
      : ComponentOf(o), button(o.button), Index(o.Index), Data(o.Data), OnListItemClicked(o.OnListItemClicked) {}

  engine::Ref<engine::Button> button;  // the object's own button when unset
  int32_t Index = 0;
  std::any Data;
  engine::Event<int32_t, const std::any&> OnListItemClicked;

  void RemapRefs(const engine::RefMap& map) override {
    map.Remap(button);
    OnListItemClicked.Remap(map);
  }
  void OnStart() override;

 private:
  void Clicked();
};

}  // namespace Tavolin
