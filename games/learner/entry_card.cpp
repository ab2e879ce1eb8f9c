/*
 * Shows a glossary entry on a modal card and stops the game clock meanwhile. ShowEntryCard finds
 * the entry, marks it as met, builds the card and records it in the runtime's CardState. Close
 * only asks for the object's destruction; OnDestroyed then gives back the time scale and the
 * selection saved at opening. When one card replaces another, these saved values pass to the new
 * card and the old one restores nothing.
 */
#include "games/learner/entry_card.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "engine/platform/audio.h"
#include "engine/platform/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_events.h"
#include "games/learner/glossary.h"
#include "games/learner/learner.h"
#include "games/learner/notebook.h"
#include "games/learner/speech.h"

namespace Learner {
using engine::Color;
using engine::SceneObject;
using engine::Text;
using engine::TextAnchor;
using engine::TextView;
namespace build = engine::build;

namespace {
// The games' warm paper look: deep red headings, dark ink, calm buttons.
constexpr Color kBackdrop{0.08f, 0.06f, 0.05f, 0.62f};
constexpr Color kPaper{0.98f, 0.95f, 0.88f, 1};
constexpr Color kPaperEdge{0.89f, 0.70f, 0.24f, 1};
constexpr Color kTitle{0.55f, 0.12f, 0.10f, 1};
constexpr Color kInk{0.25f, 0.22f, 0.20f, 1};
constexpr Color kSoftInk{0.42f, 0.36f, 0.32f, 1};
constexpr Color kCloseColour{0.25f, 0.38f, 0.62f, 1};
constexpr Color kSpeakerColour{0.18f, 0.48f, 0.42f, 1};
constexpr Color kKindColour{0.80f, 0.30f, 0.20f, 1};
constexpr const char* kNavigationGroup = "entry_card";

// Kept by the runtime, so that the open card can be found without searching the scene.
struct CardState {
  engine::Ref<EntryCard> card;
  Text shownText;  // as the game passed it
};

Text GamesLine(const GlossaryEntry& entry) {
  Text out;
  for (Game g : entry.games) {
    if (!out.empty()) out += u"、";
    out += Text(GameTitle(g));
  }
  return out;
}

// Readings of more syllables than this take two lines on the card.
constexpr size_t kOneLineSyllables = 8;

// A reading (syllables separated by spaces) as one line, or as two lines of about half each.
Text ReadingLines(TextView reading, bool twoLines) {
  std::vector<Text> syllables;
  // Empty pieces from doubled spaces are dropped, or they would count as syllables and shift the
  // break.
  for (Text& s : engine::Split(reading, u' '))
    if (!s.empty()) syllables.push_back(std::move(s));
  Text out;
  // Rounds up, so 9 syllables split into 5 and 4. For a single line the break index equals the
  // size, which the loop never reaches.
  const size_t firstLine = twoLines ? (syllables.size() + 1) / 2 : syllables.size();
  for (size_t i = 0; i < syllables.size(); ++i) {
    if (i > 0) out.push_back(i == firstLine ? u'\n' : u' ');
    out += syllables[i];
  }
  return out;
}

// Sets no rect of its own: these labels are children of the scroll content, whose VerticalLayout
// stacks them.
engine::Label& BodyLabel(SceneObject& content, const char* name, TextView text, float size, Color colour,
                         bool bold = false) {
  SceneObject& o = content.AddChild(name);
  engine::Label& l = o.AddComponent<engine::Label>();
  l.SetText(text);
  l.fontSize = size;
  l.color = colour;
  l.bold = bold;
  l.alignment = TextAnchor::UpperLeft;
  l.wrap = true;
  l.lineSpacing = 1.15f;
  return l;
}

// Spans the panel's width with 40 units free on either side; `top` is measured downwards from the
// panel's upper edge. Text that does not fit may shrink to 45% of `size`, so 96 goes no lower than
// 43.2.
engine::Label& HeadLabel(SceneObject& panel, const char* name, TextView text, float size, Color colour, float top,
                         float height) {
  SceneObject& o = panel.AddChild(name);
  o.rect().anchorMin = {0, 1};
  o.rect().anchorMax = {1, 1};
  o.rect().pivot = {0.5f, 1};
  o.rect().anchoredPosition = {0, -top};
  o.rect().sizeDelta = {-80, height};
  engine::Label& l = o.AddComponent<engine::Label>();
  l.SetText(text);
  l.fontSize = size;
  l.color = colour;
  l.bestFit = true;
  l.minFontSize = size * 0.45f;
  l.wrap = false;  // lines are broken where they should be (ReadingLines), else the text shrinks
  return l;
}

// Besides drawing, this fills the card's safeArea, closeButton, speakerButton and speaker
// references, which the EntryCard methods below work through.
void BuildCard(SceneObject& root, EntryCard& card, const GlossaryEntry& entry) {
  root.AddComponent<engine::Canvas>().sortOrder = kEntryCardSortOrder;
  root.rect().Stretch();

  SceneObject& backdrop = build::Stretched(root, "Backdrop");
  build::Fill(backdrop, kBackdrop).raycastTarget = true;  // nothing below takes the pointer

  SceneObject& safe = build::Stretched(root, "CardArea");
  // FitSafeArea insets this node alone, so the panel avoids screen cutouts while the backdrop
  // still covers the whole canvas.
  card.safeArea = &safe;
  SceneObject& panel = build::Stretched(safe, "Panel", 50, 70, 50, 70);
  build::Fill(panel, kPaperEdge, 44).raycastTarget = true;
  // Inset by 8, which leaves a rim of the panel's edge colour showing as the border.
  SceneObject& paper = build::Stretched(panel, "Paper", 8, 8, 8, 8);
  build::Fill(paper, kPaper, 38).raycastTarget = false;

  engine::Label& title = HeadLabel(panel, "Title", entry.display, 96, kTitle, 44, 180);
  // The title departs from HeadLabel's defaults: it is bold and may wrap within its 180 units of
  // height.
  title.bold = true;
  title.wrap = true;

  // The kind as a small tag under the title.
  SceneObject& kind = panel.AddChild("Kind");
  kind.rect().Place({0.5f, 1}, {0, -262}, {220, 64});
  build::Fill(kind, kKindColour, 32).raycastTarget = false;
  build::TextChild(kind, "Text", engine::ToUtf8(entry.kind), 36, Color::White());

  // A long saying's readings take two lines each rather than shrinking out of reading size,
  // broken between syllables (a zhuyin syllable and its tone mark stay together).
  const bool longReading = entry.pinyinLetters.size() > kOneLineSyllables;
  // One test decides for both readings, so they break into two lines together. Short readings put
  // pinyin at 318, zhuyin at 392 and the body at 484; long ones move zhuyin to 456 and the body to
  // 604.
  const float pinyinTop = 318, pinyinHeight = longReading ? 136.f : 72.f;
  const float zhuyinTop = pinyinTop + pinyinHeight + 2, zhuyinHeight = longReading ? 118.f : 62.f;
  HeadLabel(panel, "Pinyin", ReadingLines(PinyinWithMarks(entry.pinyin), longReading), 52, kInk, pinyinTop,
            pinyinHeight);
  HeadLabel(panel, "Zhuyin", ReadingLines(entry.zhuyin, longReading), 42, kSoftInk, zhuyinTop, zhuyinHeight);

  // The explanation, the example and the games scroll when they are long.
  SceneObject& body = build::Stretched(panel, "Body", 60, 200, 60, zhuyinTop + zhuyinHeight + 30);
  SceneObject& content = build::VerticalScroll(body);
  auto& layout = *content.GetComponent<engine::VerticalLayout>();
  layout.spacing = 18;
  layout.padding = {0, 0, 6, 20};
  BodyLabel(content, "Explanation", entry.explanation, 46, kInk);
  if (!entry.example.empty()) {
    BodyLabel(content, "ExampleHeading", u"例句", 38, kTitle, true);
    BodyLabel(content, "Example", entry.example, 44, kInk);
  }
  if (!entry.games.empty()) {
    BodyLabel(content, "GamesHeading", u"在這些遊戲裡學到", 38, kTitle, true);
    BodyLabel(content, "Games", GamesLine(entry), 42, kSoftInk);
  }

  // The buttons along the bottom: the speaker (where speech is available) and 關閉.
  const bool speech = SpeechAvailable(card.runtime());
  SceneObject& close = panel.AddChild("CloseButton");
  close.rect().Place({0.5f, 0}, {speech ? 190.f : 0.f, 110}, {340, 130});
  engine::Button& closeButton = build::LabelledButton(close, kCloseText, 52, kCloseColour, Color::White(), 40);
  closeButton.navigationGroup = kNavigationGroup;
  // Holding the card by reference works because the button hangs under the card's own root and is
  // destroyed along with it.
  closeButton.onClick.AddListener([&card] { card.Close(); });
  card.closeButton = &closeButton;

  SceneObject& speaker = panel.AddChild("SpeakerButton");
  speaker.rect().Place({0.5f, 0}, {-190, 110}, {340, 130});
  engine::Button& speakerButton = build::LabelledButton(speaker, kSpeakerText, 52, kSpeakerColour, Color::White(), 40);
  speakerButton.navigationGroup = kNavigationGroup;
  speakerButton.onClick.AddListener([&card] { card.Speak(); });
  card.speakerButton = &speakerButton;
  card.speaker = &speaker.AddComponent<engine::SoundSource>();
  // The speaker button is built even without speech and only switched off, so card.speakerButton
  // still refers to a real button.
  speaker.SetActive(speech);
}

}  // namespace

// Null both when no card was ever shown and when the last one has gone.
EntryCard* OpenEntryCard(engine::Runtime& runtime) {
  CardState* state = runtime.FindState<CardState>();
  return state ? state->card.get() : nullptr;
}

void EntryCard::Close() {
  // Button, Cancel key and replacement can all ask for closing; only the first request destroys
  // the object.
  if (closing_) return;
  closing_ = true;
  runtime().Destroy(object());
}

void EntryCard::CloseForReplacement() {
  // Set before Close, so that OnDestroyed skips its restoring whenever it runs. This also works
  // for a card that is already closing, where Close returns at once.
  restored_ = true;
  Close();
}

void EntryCard::Speak() {
  // Looks the entry up again by key instead of keeping a pointer into the glossary.
  if (const GlossaryEntry* entry = Glossary::Of(runtime()).Find(key); entry && speaker)
    SpeakEntry(runtime(), *entry, *speaker);
}

void EntryCard::FitSafeArea() {
  SceneObject* safe = safeArea.get();
  const engine::ScreenInfo& screen = runtime().screen();
  const float scale = screen.CanvasScale();
  // Written as a negated comparison so that a scale that is not a number is turned away too,
  // before the divisions below.
  if (!safe || !(scale > 0)) return;
  const engine::RectF& s = screen.safeArea;
  // Screen pixels become canvas units through the division. On a screen 2400 high with a safe area
  // from 60 to 2280 and a scale of 1.5, the bottom inset is 40 and the top one 80.
  const float left = std::max(0.f, s.x) / scale;
  const float bottom = std::max(0.f, s.y) / scale;
  const float right = std::max(0.f, static_cast<float>(screen.width) - (s.x + s.width)) / scale;
  const float top = std::max(0.f, static_cast<float>(screen.height) - (s.y + s.height)) / scale;
  safe->rect().Stretch(left, bottom, right, top);
}

void EntryCard::OnStart() {
  FitSafeArea();
  if (runtime().hasUiEvents()) {
    engine::UiEvents& ui = runtime().uiEvents();
    // A replacing card already received the selection from before the first card; reading it now
    // could pick up the old card's button instead.
    if (!replacedCard) selectedBefore = ui.selected();
    ui.SetSelected(closeButton.get());
  }
}

void EntryCard::OnFrame() {
  // Frames may still come between Close and the actual destruction, and must not take the
  // selection back.
  if (closing_) return;
  if (runtime().input().GetButtonDown("Cancel")) {
    Close();
    return;
  }
  // The card is modal: the keys never wander to the scene below.
  if (runtime().hasUiEvents()) {
    engine::UiEvents& ui = runtime().uiEvents();
    engine::Component* sel = ui.selected();
    // Focus may rest on the close button or on a live speaker button; anything else is sent back
    // to close.
    if (sel != closeButton.get() && (sel != speakerButton.get() || !speakerButton->IsLive()))
      ui.SetSelected(closeButton.get());
  }
}

// Repeated after each frame so that the panel follows a rotation or a resized window.
void EntryCard::OnAfterFrame() { FitSafeArea(); }

void EntryCard::OnDestroyed() {
  // A replaced card stops here, leaving clock, selection and CardState to its successor.
  if (restored_) return;
  restored_ = true;
  runtime().SetTimeScale(timeScaleBefore);
  if (runtime().hasUiEvents()) {
    engine::UiEvents& ui = runtime().uiEvents();
    engine::Component* before = selectedBefore.get();
    // The component selected earlier may have been destroyed or disabled while the card was up;
    // then nothing is selected.
    ui.SetSelected(before && before->IsLive() ? before : nullptr);
  }
  // Clears the record only while it still names this card, so a newer card's entry is not wiped.
  if (CardState* state = runtime().FindState<CardState>(); state && state->card.get() == this) {
    state->card.Reset();
    state->shownText.clear();
  }
}

bool ShowEntryCard(engine::Runtime& runtime, TextView text) {
  const GlossaryEntry* entry = HasEntry(runtime, text) ? Glossary::Of(runtime).Find(text) : nullptr;
  // Leaves before anything changes: without an entry the clock, the notebook and an open card stay
  // untouched.
  if (!entry) return false;
  Notebook::Of(runtime).MarkMet(entry->key);
  CardState& state = runtime.State<CardState>();
  // Right only when no card is open. With one open the clock already reads 0, and saving that
  // would leave the game stopped after closing, so the branch below takes the old card's value: a
  // game at 1 gets 1 back after two cards.
  float timeScaleBefore = runtime.timeScale();
  engine::Ref<engine::Component> selectedBefore;
  // Noted before the old card is closed, since its removal may empty the reference.
  const bool replacing = state.card.get() != nullptr;
  if (EntryCard* open = state.card.get()) {
    // One card at a time: the new one takes the old one's place, and the clock it stopped.
    timeScaleBefore = open->timeScaleBefore;
    selectedBefore = open->selectedBefore;
    open->CloseForReplacement();
  }
  SceneObject& root = runtime.CreateObject(kEntryCardObjectName);
  EntryCard& card = root.AddComponent<EntryCard>();
  card.key = entry->key;
  card.timeScaleBefore = timeScaleBefore;
  card.selectedBefore = selectedBefore;
  // OnStart reads this flag to decide whether selectedBefore is already settled.
  card.replacedCard = replacing;
  BuildCard(root, card, *entry);
  state.card = &card;
  // The caller's own text is kept, which may differ from the entry's key.
  state.shownText = Text(text);
  runtime.SetTimeScale(0);
  return true;
}

Text OpenEntryCardText(engine::Runtime& runtime) {
  CardState* state = runtime.FindState<CardState>();
  // Checks the card as well as the state, so text left from a card that has gone is not returned.
  return state && state->card ? state->shownText : Text();
}

}  // namespace Learner
