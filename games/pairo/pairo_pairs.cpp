/*
 * Finds the controller on the component's own object and replaces the list it held with the
 * component's, one list type per class.
 */
#include "games/pairo/pairo_pairs.h"

#include "engine/core/scene_object.h"
#include "games/pairo/pairo_game_controller.h"

namespace Pairo {

void PairoPairsImageText::OnCreated() {
  if (auto* controller = object().GetComponent<PairoGameController>()) controller->pairs = pairs;
}

void PairoPairsTextText::OnCreated() {
  if (auto* controller = object().GetComponent<PairoGameController>()) controller->pairsTextText = pairsTextText;
}

}  // namespace Pairo
