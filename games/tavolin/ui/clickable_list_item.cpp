/*
 * Turns a click on the row's button into an OnListItemClicked event carrying the row's Index and
 * Data, with a logged error when there is no button and a warning when nobody listens.
 */
#include "games/tavolin/ui/clickable_list_item.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"

namespace Tavolin {

void ClickableListItem::OnStart() {
  if (!button) button = object().GetComponent<engine::Button>();
  if (!button) {
    engine::Log::Error("[ClickableListItem] The object " + object().name() + " has no button");
    return;
  }
  // The button's listener may outlive this component, so it holds a Ref.
  engine::Ref<ClickableListItem> self(this);
  button->onClick.AddListener([self] {
    if (auto* s = self.get()) s->Clicked();
  });
}

void ClickableListItem::Clicked() {
  if (OnListItemClicked.ListenerCount() == 0) {
    engine::Log::Warning("[ClickableListItem] OnListItemClicked has not been set on object " + object().name());
    return;
  }
  OnListItemClicked.Invoke(Index, Data);
}

}  // namespace Tavolin
