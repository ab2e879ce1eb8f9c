#pragma once
// The scene "glossary" (成語辭典): the entries the player has met, searchable by characters,
// zhuyin or toneless pinyin, filtered by kind, in a scrolling list whose rows are a small pool
// rebound as it scrolls; a row opens the entry card.
#include <unordered_set>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/text.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/pointer.h"
#include "games/learner/scenes/learner_data.h"

namespace engine {
class Runtime;
class SceneObject;
class ScrollView;
class UiRect;
}  // namespace engine

namespace Learner::Scenes {

// The filters, in the order of their buttons; 0 shows every kind.
inline constexpr const char16_t* kKindFilters[] = {u"全部", u"成語", u"歇後語", u"諺語", u"詞語"};
inline constexpr int kKindFilterCount = 5;

class GlossaryScreen;

// The search box: takes the selection when tapped; Return moves on to the list.
class SearchBox : public engine::ComponentOf<SearchBox>, public engine::PointerHandler, public engine::Selectable {
 public:
  static constexpr const char* kTypeName = "LearnerSearchBox";
  engine::Ref<GlossaryScreen> screen;

  unsigned PointerEvents() const override { return engine::kPointerClick; }
  void OnPointerClick(const engine::PointerEvent&) override;
  bool CanSelect() const override { return IsLive(); }
  void OnSubmit() override;
  engine::Component& selectableComponent() override { return *this; }
  void RemapRefs(const engine::RefMap& m) override { m.Remap(screen, navigationUp, navigationDown, navigationLeft, navigationRight); }
};

// One pooled row: which result it shows.
class GlossaryRow : public engine::ComponentOf<GlossaryRow> {
 public:
  static constexpr const char* kTypeName = "LearnerGlossaryRow";
  int index = -1;  // into the screen's results; -1 while parked
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Label> title, reading, explanation, queued;
  void RemapRefs(const engine::RefMap& m) override { m.Remap(button, title, reading, explanation, queued); }
};

class GlossaryScreen : public engine::ComponentOf<GlossaryScreen> {
 public:
  static constexpr const char* kTypeName = "LearnerGlossaryScreen";
  static constexpr float kRowHeight = 196;
  static constexpr float kRowPitch = 208;

  engine::Ref<SearchBox> searchBox;
  engine::Ref<engine::Label> searchText, countText, emptyText;
  engine::Ref<engine::ScrollView> scroll;
  engine::Ref<engine::UiRect> viewport, content;
  std::vector<engine::Ref<GlossaryRow>> rows;
  std::vector<engine::Ref<engine::Button>> filters;

  // What the player has typed and the filter chosen.
  const engine::Text& query() const { return query_; }
  void SetQuery(engine::Text query);
  int filter() const { return filter_; }
  void SetFilter(int filter);
  // The entries shown, in order.
  const std::vector<const SceneData::Entry*>& results() const { return results_; }
  int metCount() const { return metCount_; }
  int entryCount() const { return entryCount_; }

  void OpenRow(int slot);  // a row's button, by pool slot
  void SelectFirstRow();
  void Back();

  void OnStart() override;
  void OnFrame() override;
  void RemapRefs(const engine::RefMap& m) override;

 private:
  void TakeTypedText();
  void Refresh();
  void ShowLabels();
  void FollowSelection();
  void Rebind();
  float ViewHeight() const;
  float Offset() const;
  void SetOffset(float offset);

  engine::Text query_;
  int filter_ = 0;
  std::vector<const SceneData::Entry*> results_;
  int metCount_ = 0, entryCount_ = 0;
  // The entries met, as of the notebook's change count `notebookChanges_`.
  std::unordered_set<const SceneData::Entry*> met_;
  uint64_t notebookChanges_ = SceneData::kNeverWorkedOut;
  bool dirty_ = true;
  bool cardWasOpen_ = false;
  int selectedIndex_ = -1;  // the result the selected row shows, kept over a card
};

void BuildGlossaryScene(engine::Runtime& runtime, engine::SceneObject& root);

}  // namespace Learner::Scenes
