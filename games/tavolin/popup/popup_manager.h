#pragma once
// Finds the word-grid popups by id and opens them; the back key closes the latest one. A popup
// shown again while it is open is not listed twice, so one Hide clears it from the list.
#include <any>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/singleton_component.h"
#include "games/tavolin/popup/popup.h"

namespace Tavolin {

struct PopupInfo {
  std::string popupId;
  engine::Ref<Popup> popup;
};

class PopupManager : public engine::ComponentOf<PopupManager, engine::SingletonComponent<PopupManager>> {
 public:
  static constexpr const char* kTypeName = "PopupManager";
  PopupManager() = default;
  PopupManager(const PopupManager& o) : ComponentOf(o), popupInfos(o.popupInfos) {}

  std::vector<PopupInfo> popupInfos;

  void Show(const std::string& popupId, const std::vector<std::any>& inData = {}, PopupClosed callback = nullptr);
  // Hides the latest open popup as cancelled; false when none is open.
  bool CloseActivePopup();
  Popup* GetPopupById(const std::string& popupId) const;
  std::vector<Popup*> activePopups() const;

  // Told by a popup when it starts hiding.
  void OnPopupHiding(Popup& popup);

  void RemapRefs(const engine::RefMap& map) override {
    for (auto& p : popupInfos) p.popup.Remap(map);
  }

 protected:
  void OnSingletonCreated() override;

 private:
  std::vector<engine::Ref<Popup>> activePopups_;
};

}  // namespace Tavolin
