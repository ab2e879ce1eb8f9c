/*
 * Builds and runs a searchable, filtered list of the entries the player has met.
 * BuildGlossaryScene makes the widgets and hands GlossaryScreen references to them; from then on
 * OnFrame does the work. Typed text and filter buttons change query_ and filter_ and set dirty_,
 * Refresh turns them into results_, and Rebind spreads a small pool of rows over the part of
 * results_ in view. A row's index ties it to its result, with -1 for a parked row, so results_
 * must not change without the rows being parked, as Refresh does.
 */
#include "games/learner/scenes/glossary_scene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "engine/platform/input.h"
#include "engine/platform/text_measurer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_events.h"
#include "games/learner/learner.h"
#include "games/learner/scenes/scene_widgets.h"

namespace Learner::Scenes {
namespace {

// Rebind wants at most the view's height in pitches, rounded up, plus three rows. Twelve therefore
// cover a view up to 9 * 208 = 1872 high; a taller one needs a larger pool.
constexpr int kPoolSize = 12;
constexpr size_t kMostQueryUnits = 40;  // longer than any entry's key or reading
constexpr float kListTop = 500;  // from the safe area's top
constexpr float kListBottom = 30;

constexpr float kRowTextWidth = 896;
constexpr float kTitleWidth = 700;
// Largest first: Rebind takes the first size that fits, and cuts the title at the last one when
// none does.
constexpr float kTitleSizes[] = {58, 48, 40};
constexpr float kReadingSize = 38;
constexpr float kExplanationSize = 36;

// Rows keep fixed font sizes and cut what does not fit with "…", measured once at that size: a
// label that shrinks itself to fit tries every size down to its smallest, and each size it tries
// is one more font the window has to open while the list scrolls.
float Width(engine::TextMeasurer& m, engine::TextView text, float size) {
  return m.MeasureLine(text, size).x * 1.05f;  // bold and rounding to spare
}

// Finds the cut by halving, which takes for granted that a longer start is not narrower. lo is the
// longest length known to fit, or 0, in which case the mark stands alone.
engine::Text Cut(engine::TextMeasurer& m, engine::TextView text, float size, float width) {
  if (Width(m, text, size) <= width) return engine::Text(text);
  size_t lo = 0, hi = text.size();  // the longest start that fits with "…" after it
  while (lo < hi) {
    // Rounded up so that the range shrinks: with lo 3 and hi 4, rounding down would try 3 again
    // for ever.
    const size_t mid = (lo + hi + 1) / 2;
    if (Width(m, engine::Text(text.substr(0, mid)) + u"…", size) <= width) lo = mid;
    else hi = mid - 1;
  }
  return engine::Text(text.substr(0, lo)) + u"…";
}

bool CardOpen(engine::Runtime& runtime) { return !Learner::OpenEntryCardText(runtime).empty(); }

}  // namespace

void SearchBox::OnPointerClick(const engine::PointerEvent&) {
  if (runtime().hasUiEvents()) runtime().uiEvents().SetSelected(this);
}

void SearchBox::OnSubmit() {
  if (screen) screen->SelectFirstRow();
}

void GlossaryScreen::RemapRefs(const engine::RefMap& m) {
  m.Remap(searchBox, searchText, countText, emptyText, scroll, viewport, content);
  for (auto& r : rows) r.Remap(m);
  for (auto& f : filters) f.Remap(m);
}

void GlossaryScreen::SetQuery(engine::Text query) {
  // TakeTypedText calls this on frames without typing too. An unchanged query must stop here, or
  // the Refresh it asks for would send the list back to the top and drop the selected index frame
  // after frame.
  if (query == query_) return;
  query_ = std::move(query);
  dirty_ = true;
}

void GlossaryScreen::SetFilter(int filter) {
  filter = std::clamp(filter, 0, kKindFilterCount - 1);
  if (filter == filter_) return;
  filter_ = filter;
  dirty_ = true;
}

void GlossaryScreen::OnStart() {
  Refresh();
  if (searchBox && runtime().hasUiEvents()) runtime().uiEvents().SetSelected(searchBox.get());
}

void GlossaryScreen::OnFrame() {
  engine::Input& in = runtime().input();
  const bool cardOpen = CardOpen(runtime());
  // A key that closed the card this frame is the card's, not ours.
  const bool ours = !cardOpen && !cardWasOpen_;
  if (ours) {
    if (in.GetButtonDown("Cancel")) {
      Back();
      return;
    }
    TakeTypedText();
  }
  if (!cardOpen && cardWasOpen_ && runtime().hasUiEvents() && !runtime().uiEvents().selected()) {
    // Back from the card: the selection goes back to the row it came from.
    for (auto& r : rows)
      if (r && r->index == selectedIndex_ && r->button) runtime().uiEvents().SetSelected(r->button.get());
  }
  cardWasOpen_ = cardOpen;
  // The order matters. Refresh parks the rows and returns to the top, FollowSelection may then
  // scroll to the selected row, and Rebind fills rows for the offset that results; binding earlier
  // would leave gaps for a frame.
  if (dirty_) Refresh();
  FollowSelection();
  Rebind();
  ShowLabels();
  in.textInputArea.reset();
  if (searchBox && !cardOpen) in.textInputArea = searchBox->rect().ScreenRect();
}

void GlossaryScreen::TakeTypedText() {
  engine::Text q = query_;
  for (const engine::KeyEvent& e : runtime().input().keyEvents()) {
    if (!e.down) continue;
    if (e.key == engine::Key::Backspace) {
      // One character back, both halves of a surrogate pair.
      if (!q.empty() && q.back() >= 0xDC00 && q.back() <= 0xDFFF && q.size() >= 2) q.pop_back();
      // For the pair D840 DC0B the line above has taken DC0B and this takes D840; for a plain
      // character this is the one removal.
      if (!q.empty()) q.pop_back();
    } else if (e.character >= 0x20 && e.character != 0x7F && q.size() < kMostQueryUnits) {
      // Control characters, 0 and delete (0x7F) add nothing. The length limit holds for adding
      // alone, so Backspace still works on a full box.
      q.push_back(e.character);
    }
  }
  SetQuery(std::move(q));
}

void GlossaryScreen::Refresh() {
  dirty_ = false;
  engine::Runtime& rt = runtime();
  const std::vector<const SceneData::Entry*> all = SceneData::Entries(rt);
  entryCount_ = static_cast<int>(all.size());
  metCount_ = 0;
  // met_ and notebookChanges_ belong together: the count passed in says which state of the
  // notebook met_ holds, and the one returned replaces it.
  notebookChanges_ = SceneData::MetEntries(rt, notebookChanges_, met_);
  // Entries are looked up by address, so this relies on Entries, Search and MetEntries handing out
  // pointers to the same objects. The count ignores query and filter.
  for (const SceneData::Entry* e : all)
    if (met_.count(e)) ++metCount_;
  results_.clear();
  // Only met entries: a search never shows what the player has not met yet.
  for (const SceneData::Entry* e : SceneData::Search(rt, query_)) {
    // The button's caption doubles as the kind to compare with, so a caption other than the first
    // must match the entries' kind exactly.
    if (filter_ != 0 && e->kind != kKindFilters[filter_]) continue;
    if (met_.count(e)) results_.push_back(e);
  }
  SetOffset(0);
  selectedIndex_ = -1;
  // With its index gone a row counts as free, so Rebind fills it again even where the same
  // position now holds another entry.
  for (auto& r : rows)
    if (r) r->index = -1;
  // 30 results make the content 30 * 208 = 6240 high; an empty list keeps a height of 1.
  if (content) content->SetSize({content->size().x, std::max(1.f, static_cast<float>(results_.size()) * kRowPitch)});
  ShowLabels();
}

void GlossaryScreen::ShowLabels() {
  const bool selected = searchBox && runtime().hasUiEvents() && runtime().uiEvents().selected() == searchBox.get();
  if (searchText) {
    // Text still being composed is shown after the query but is no part of it, so the search waits
    // until the characters arrive as key events.
    const engine::Text& composing = runtime().input().composition();
    if (query_.empty() && composing.empty()) {
      searchText->text = engine::Text(selected ? u"｜" : u"") + u"搜尋：漢字、注音或拼音";
      searchText->color = palette::kMuted;
    } else {
      searchText->text = query_ + composing + (selected ? u"｜" : u"");
      searchText->color = palette::kInk;
    }
  }
  if (countText) {
    std::string line = "已收集 " + std::to_string(metCount_) + " / " + std::to_string(entryCount_);
    if (!query_.empty() || filter_ != 0) line += "　找到 " + std::to_string(results_.size()) + " 條";
    countText->SetText(line);
  }
  if (emptyText) {
    const bool empty = results_.empty();
    if (emptyText->object().activeSelf() != empty) emptyText->object().SetActive(empty);
    if (empty)
      emptyText->SetText(metCount_ == 0 ? u"還沒有收集到詞條。\n玩遊戲時遇到的成語會收進這裡。"
                                        : u"沒有找到符合的詞條。");
  }
  for (int i = 0; i < static_cast<int>(filters.size()); ++i) {
    engine::Button* b = filters[static_cast<size_t>(i)].get();
    if (!b) continue;
    const bool on = i == filter_;
    if (auto* image = b->object().GetComponent<engine::Image>()) image->color = on ? palette::kAccent : palette::kAccentPale;
    if (engine::SceneObject* l = b->object().FindChild("Label"))
      if (auto* label = l->GetComponent<engine::Label>()) {
        // The chosen filter reads as chosen by its mark too, not by colour alone.
        label->text = (on ? engine::Text(u"● ") : engine::Text()) + kKindFilters[i];
        label->color = on ? engine::Color::White() : palette::kInk;
      }
  }
}

float GlossaryScreen::ViewHeight() const { return viewport ? viewport->size().y : 0; }
float GlossaryScreen::Offset() const { return content ? content->anchoredPosition.y : 0; }

void GlossaryScreen::SetOffset(float offset) {
  if (!content) return;
  // 20 results in a view 1000 high can scroll to 4160 - 1000 = 3160. A list shorter than the view
  // gives a negative difference, which the outer max turns into 0, so clamp gets valid bounds.
  const float most = std::max(0.f, static_cast<float>(results_.size()) * kRowPitch - ViewHeight());
  offset = std::clamp(offset, 0.f, most);
  if (scroll) {
    scroll->StopMotion();
    scroll->SetContentPosition({content->anchoredPosition.x, offset});
  } else {
    content->anchoredPosition.y = offset;
  }
}

// Moves the list the least that brings the selected row fully into view. Row 5 spans 1040 to 1236,
// so a view 1000 high at offset 0 goes to 236; a row already in view moves nothing.
void GlossaryScreen::FollowSelection() {
  if (!runtime().hasUiEvents()) return;
  engine::Component* selected = runtime().uiEvents().selected();
  for (auto& r : rows) {
    if (!r || !r->button || r->button.get() != selected || r->index < 0) continue;
    selectedIndex_ = r->index;
    const float top = static_cast<float>(r->index) * kRowPitch;
    const float bottom = top + kRowHeight;
    const float offset = Offset();
    if (top < offset) SetOffset(top);
    else if (bottom > offset + ViewHeight()) SetOffset(bottom - ViewHeight());
    return;
  }
}

void GlossaryScreen::Rebind() {
  const int count = static_cast<int>(results_.size());
  const float offset = std::max(0.f, Offset());
  // One row beyond each end of the view, so the arrow keys always find the next row.
  const int first = std::max(0, static_cast<int>(std::floor(offset / kRowPitch)) - 1);
  const int last = std::min(count - 1, static_cast<int>(std::floor((offset + ViewHeight()) / kRowPitch)) + 1);
  std::vector<GlossaryRow*> free;
  // For an empty list last is -1 and first is 0, which gives a size of 0 and no pass through the
  // loop below.
  std::vector<bool> shown(static_cast<size_t>(std::max(0, last - first + 1)), false);
  for (auto& ref : rows) {
    GlossaryRow* r = ref.get();
    if (!r) continue;
    // A row already showing a wanted result stays as it is, which spares measuring its text again
    // and keeps the selection on its button.
    if (r->index >= first && r->index <= last) shown[static_cast<size_t>(r->index - first)] = true;
    else free.push_back(r);
  }
  engine::Component* selected = runtime().hasUiEvents() ? runtime().uiEvents().selected() : nullptr;
  for (int i = first; i <= last; ++i) {
    if (shown[static_cast<size_t>(i - first)] || free.empty()) continue;
    GlossaryRow* r = free.back();
    free.pop_back();
    // The button is about to stand for another result. Left selected, it would make
    // FollowSelection take that result for the player's choice on the next frame.
    if (selected && r->button.get() == selected) runtime().uiEvents().SetSelected(nullptr);
    r->index = i;
    const SceneData::Entry& e = *results_[static_cast<size_t>(i)];
    engine::TextMeasurer& m = runtime().textMeasurer();
    const bool queued = SceneData::IsQueued(runtime(), e.key);
    if (r->queued) r->queued->object().SetActive(queued);
    if (r->title) {
      // The whole row's width unless the 待複習 tag takes its right end.
      const float width = queued ? kTitleWidth : kRowTextWidth;
      const engine::Text title = e.display.empty() ? e.key : e.display;
      for (float size : kTitleSizes) {
        r->title->fontSize = size;
        if (Width(m, title, size) <= width) break;
      }
      r->title->text = Cut(m, title, r->title->fontSize, width);
      r->title->rect().SetSize({width, r->title->rect().size().y});
    }
    if (r->reading) {
      // Pinyin and zhuyin when both fit; a long saying shows its pinyin (the card has both).
      const engine::Text pinyin = SceneData::PinyinWithMarks(e.pinyin);
      const engine::Text both = pinyin + u"　" + e.zhuyin;
      r->reading->text = Width(m, both, kReadingSize) <= kRowTextWidth ? both : Cut(m, pinyin, kReadingSize, kRowTextWidth);
    }
    if (r->explanation) r->explanation->text = Cut(m, e.explanation, kExplanationSize, kRowTextWidth);
    r->rect().anchoredPosition = {0, -static_cast<float>(i) * kRowPitch};
    r->object().SetActive(true);
  }
  for (GlossaryRow* r : free) {
    if (selected && r->button.get() == selected) runtime().uiEvents().SetSelected(nullptr);
    r->index = -1;
    if (r->object().activeSelf()) r->object().SetActive(false);
  }
}

// The slot is fixed when the scene is built, while the result is read from the row at the time of
// the click, as one button stands for different entries while the list scrolls. A click on a
// parked row does nothing.
void GlossaryScreen::OpenRow(int slot) {
  if (slot < 0 || slot >= static_cast<int>(rows.size())) return;
  GlossaryRow* r = rows[static_cast<size_t>(slot)].get();
  if (!r || r->index < 0 || r->index >= static_cast<int>(results_.size())) return;
  selectedIndex_ = r->index;
  PlayEffect(runtime(), Effect::Click);
  Learner::ShowEntryCard(runtime(), results_[static_cast<size_t>(r->index)]->key);
}

void GlossaryScreen::SelectFirstRow() {
  if (results_.empty() || !runtime().hasUiEvents()) return;
  // Row 0 may not be bound while the list is scrolled down, so the list goes to the top and is
  // rebound at once; without that, the loop below could find no row to select.
  SetOffset(0);
  Rebind();
  for (auto& r : rows)
    if (r && r->index == 0 && r->button) runtime().uiEvents().SetSelected(r->button.get());
}

void GlossaryScreen::Back() {
  PlayEffect(runtime(), Effect::Click);
  GoBack(runtime());
}

void BuildGlossaryScene(engine::Runtime&, engine::SceneObject& root) {
  AddEffectsSource(root);
  engine::SceneObject& panel = AddCanvasWithSafeArea(root);
  auto& screen = panel.AddComponent<GlossaryScreen>();

  engine::Label& title = AddText(panel, "Title", u"成語辭典", 84, palette::kTitle);
  title.bold = true;
  title.object().rect().Place({0.5f, 1}, {0.5f, 1}, {0, -40}, {520, 110});
  engine::Button& back = AddRoundedButton(panel, "ButtonBack", u"返回", {-390, -40}, {220, 110}, palette::kBack, 56,
                                          engine::Color::White());
  back.onClick.AddPersistentListener(screen, &GlossaryScreen::Back);

  // The search box and its clear button.
  engine::SceneObject& search = panel.AddChild("Search");
  search.rect().Place({0.5f, 1}, {0.5f, 1}, {-60, -180}, {840, 110});
  auto& searchImage = search.AddComponent<engine::Image>();
  searchImage.color = palette::kPaper;
  searchImage.cornerRadius = 28;
  auto& box = search.AddComponent<SearchBox>();
  box.screen = &screen;
  engine::Label& searchText = AddText(search, "Text", u"", 48, palette::kMuted);
  searchText.alignment = engine::TextAnchor::MiddleLeft;
  searchText.wrap = false;
  searchText.object().rect().Stretch(32, 6, 24, 6);
  engine::Button& clear = AddRoundedButton(panel, "ButtonClear", u"×", {430, -180}, {100, 110}, palette::kAccentPale,
                                           48, palette::kInk);
  clear.onClick.AddPersistentListener(screen, &GlossaryScreen::SetQuery, engine::Text());

  // The kind filters.
  engine::SceneObject& filterRow = panel.AddChild("Filters");
  filterRow.rect().Place({0.5f, 1}, {0.5f, 1}, {0, -320}, {960, 96});
  for (int i = 0; i < kKindFilterCount; ++i) {
    // Subtracting 2 centres the five buttons: their x runs from -392 through 0 to 392, and with a
    // width of 176 they fill the row's 960 exactly.
    const float x = (static_cast<float>(i) - 2.f) * (176 + 20);
    engine::Button& f = AddRoundedButton(filterRow, "Filter" + std::to_string(i), kKindFilters[i], {x, 0}, {176, 96},
                                         palette::kAccentPale, 44, palette::kInk);
    f.onClick.AddPersistentListener(screen, &GlossaryScreen::SetFilter, i);
    screen.filters.emplace_back(&f);
  }

  engine::Label& count = AddText(panel, "Count", u"", 40, palette::kMuted);
  count.alignment = engine::TextAnchor::MiddleLeft;
  count.object().rect().Place({0.5f, 1}, {0.5f, 1}, {0, -436}, {960, 56});

  // The list: a clipped viewport, the content as tall as every row, the pooled rows.
  engine::SceneObject& list = panel.AddChild("List");
  list.rect().Stretch(60, kListBottom, 60, kListTop);
  auto& listImage = list.AddComponent<engine::Image>();
  listImage.color = palette::kBackground;
  // Rebind keeps a row active beyond each end of the view, and this keeps them from being drawn
  // outside the list.
  list.AddComponent<engine::ClipRect>();
  auto& scroll = list.AddComponent<engine::ScrollView>();
  scroll.horizontal = false;
  scroll.movement = engine::ScrollView::Movement::Clamped;
  engine::SceneObject& content = list.AddChild("Content");
  // Anchored and pivoted at its top edge, the content grows downwards when Refresh sets its
  // height, and y 0 is the start of the list, as Offset and SetOffset assume.
  content.rect().anchorMin = {0, 1};
  content.rect().anchorMax = {1, 1};
  content.rect().pivot = {0.5f, 1};
  content.rect().anchoredPosition = {0, 0};
  content.rect().sizeDelta = {0, 1};
  scroll.content = &content.rect();
  scroll.viewport = &list.rect();
  screen.scroll = &scroll;
  screen.viewport = &list.rect();
  screen.content = &content.rect();

  for (int i = 0; i < kPoolSize; ++i) {
    engine::SceneObject& rowObject = content.AddChild("Row" + std::to_string(i));
    rowObject.rect().anchorMin = {0, 1};
    rowObject.rect().anchorMax = {1, 1};
    rowObject.rect().pivot = {0.5f, 1};
    rowObject.rect().sizeDelta = {0, GlossaryScreen::kRowHeight};
    auto& image = rowObject.AddComponent<engine::Image>();
    image.color = palette::kPaper;
    image.cornerRadius = 24;
    auto& button = rowObject.AddComponent<engine::Button>();
    // i is the pool slot and must equal the row's position in screen.rows, which the emplace_back
    // at the end of this loop ensures.
    button.onClick.AddPersistentListener(screen, &GlossaryScreen::OpenRow, i);
    auto& row = rowObject.AddComponent<GlossaryRow>();
    row.button = &button;
    engine::Label& t = AddText(rowObject, "Title", u"", kTitleSizes[0], palette::kTitle);
    t.bold = true;
    t.alignment = engine::TextAnchor::MiddleLeft;
    t.wrap = false;
    t.object().rect().Place({0, 1}, {0, 1}, {32, -14}, {kTitleWidth, 72});
    engine::Label& q = AddText(rowObject, "Queued", u"待複習", 34, palette::kWrong);
    q.alignment = engine::TextAnchor::MiddleRight;
    q.object().rect().Place({1, 1}, {1, 1}, {-28, -20}, {170, 56});
    engine::Label& r = AddText(rowObject, "Reading", u"", kReadingSize, palette::kAccent);
    r.alignment = engine::TextAnchor::MiddleLeft;
    r.wrap = false;
    r.object().rect().Place({0, 1}, {0, 1}, {32, -88}, {kRowTextWidth, 48});
    engine::Label& x = AddText(rowObject, "Explanation", u"", kExplanationSize, palette::kInk);
    x.alignment = engine::TextAnchor::MiddleLeft;
    x.wrap = false;
    x.object().rect().Place({0, 1}, {0, 1}, {32, -138}, {kRowTextWidth, 46});
    for (engine::Label* label : {&t, &r, &x}) label->bestFit = false;
    row.title = &t;
    row.reading = &r;
    row.explanation = &x;
    row.queued = &q;
    rowObject.SetActive(false);
    screen.rows.emplace_back(&row);
  }

  // A child of the list and not of the content, so it stays put and does not depend on the
  // content's height, which is 1 when there is nothing to show.
  engine::Label& empty = AddText(list, "Empty", u"", 46, palette::kMuted);
  empty.object().rect().Place({0.5f, 1}, {0.5f, 1}, {0, -120}, {900, 200});
  empty.object().SetActive(false);

  screen.searchBox = &box;
  screen.searchText = &searchText;
  screen.countText = &count;
  screen.emptyText = &empty;
  // The arrows run from the search box down to the filters and the list, and up to 返回.
  box.navigationUp = &back;
  back.navigationDown = &box;
  clear.navigationUp = &back;
}

}  // namespace Learner::Scenes
