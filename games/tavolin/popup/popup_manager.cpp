/*
 * Keeps the open popups in the order they were opened, so the last entry is the first to close.
 * Show appends an entry, and the popup's own hiding removes it through OnPopupHiding; closing from
 * here only asks the popup to hide. Entries whose popup no longer exists are dropped or passed
 * over when the list is used.
 */
#include "games/tavolin/popup/popup_manager.h"

#include <algorithm>

#include "engine/core/log.h"

namespace Tavolin {

void PopupManager::OnSingletonCreated() {
  activePopups_.clear();
  for (auto& info : popupInfos)
    if (Popup* p = info.popup.get()) p->Initialize();
}

void PopupManager::Show(const std::string& popupId, const std::vector<std::any>& inData, PopupClosed callback) {
  Popup* popup = GetPopupById(popupId);
  if (!popup) {
    engine::Log::Error("[PopupController] Popup with id " + popupId + " does not exist");
    return;
  }
  // Already open: it stays where it is in the list and takes the new callback.
  const bool listed = std::any_of(activePopups_.begin(), activePopups_.end(),
                                  [popup](const engine::Ref<Popup>& r) { return r.get() == popup; });
  // A popup reopened from its own closing callback is still listed but no longer showing, so it
  // gets a second entry; the OnHiding that follows removes one and leaves one.
  if (!listed || !popup->isShowing()) activePopups_.push_back(popup);
  popup->Show(inData, std::move(callback));
}

bool PopupManager::CloseActivePopup() {
  std::erase_if(activePopups_, [](const engine::Ref<Popup>& r) { return !r; });
  if (activePopups_.empty()) return false;
  Popup* last = activePopups_.back().get();
  if (!last->isShowing()) {
    activePopups_.pop_back();
    return CloseActivePopup();
  }
  last->Hide(true);
  return true;
}

Popup* PopupManager::GetPopupById(const std::string& popupId) const {
  for (const auto& info : popupInfos)
    if (info.popupId == popupId) return info.popup.get();
  return nullptr;
}

std::vector<Popup*> PopupManager::activePopups() const {
  std::vector<Popup*> out;
  for (const auto& r : activePopups_)
    if (r) out.push_back(r.get());
  return out;
}

void PopupManager::OnPopupHiding(Popup& popup) {
  for (auto it = activePopups_.rbegin(); it != activePopups_.rend(); ++it) {
    if (it->get() == &popup) {
      // The base of a reverse iterator lies one past its element, so the next one's base is the
      // element itself: for the last of three, index 2.
      activePopups_.erase(std::next(it).base());
      return;
    }
  }
}

}  // namespace Tavolin
