#include "games/tilefind/wordlist/selected_word_handler.h"

namespace Tavolin::Tilefind {

void SelectedWordHandler::Initialize() {}
void SelectedWordHandler::SetSelectedLetters(engine::TextView) {}
void SelectedWordHandler::FadeOut() {}
void SelectedWordHandler::ShakeAndFadeOut() {}
engine::Routine SelectedWordHandler::StartShake() { co_return; }
void SelectedWordHandler::ShakeLeft() {}
void SelectedWordHandler::ShakeRight() {}
void SelectedWordHandler::MoveTo(float) {}

}  // namespace Tavolin::Tilefind
