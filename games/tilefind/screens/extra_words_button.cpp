#include "games/tilefind/screens/extra_words_button.h"

#include "engine/core/scene_object.h"

namespace Tavolin::Tilefind {

void ExtraWordsButton::Pulse() {}
void ExtraWordsButton::OnStart() {}
void ExtraWordsButton::OnFrame() {}
void ExtraWordsButton::OnDestroyed() {}
void ExtraWordsButton::OnExtraWordFound() {}
float ExtraWordsButton::CurrentFraction() const { return 0; }
void ExtraWordsButton::ShowRing(float p) {
  if (auto* ring = progressRing.get()) ring->SetProgress(p);
}

}  // namespace Tavolin::Tilefind
