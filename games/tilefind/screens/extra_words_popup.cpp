#include "games/tilefind/screens/extra_words_popup.h"

#include "engine/core/scene_object.h"
#include "games/tavolin/ui/object_pool.h"

namespace Tavolin::Tilefind {

void ExtraWordsPopup::Initialize() { Popup::Initialize(); }
void ExtraWordsPopup::OnShowing(const std::vector<std::any>&) {}

}  // namespace Tavolin::Tilefind
