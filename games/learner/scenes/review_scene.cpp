/*
 * Runs rounds of review: StartRound takes the due keys, ShowQuestion asks about the one at
 * position_, Choose records the answer in the notebook, Next moves on, and ShowSummary follows
 * when no key is left. question_ and answered_ keep the order: an answer counts only on an open
 * question, and Next works only after an answer. OnFrame adds the cancel button and the number
 * keys, and holds both back while an entry card is open. BuildReviewScene lays out the two panels,
 * connects the buttons and hands the screen its references.
 */
#include "games/learner/scenes/review_scene.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "engine/platform/input.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_events.h"
#include "games/learner/learner.h"
#include "games/learner/scenes/learner_data.h"
#include "games/learner/scenes/scene_widgets.h"

namespace Learner::Scenes {
namespace {

const char16_t* KindQuestion(QuestionKind kind) {
  switch (kind) {
    case QuestionKind::Meaning: return u"這是什麼意思？";
    case QuestionKind::MissingCharacter: return u"缺了哪一個字？";
    case QuestionKind::EntryForMeaning: return u"哪一個是這個意思？";
  }
  // Reached only by a value outside the enum, as each kind returns from its case.
  return u"";
}

// Gives null at whichever step is missing, so callers need to test only the result.
engine::Label* LabelOf(engine::Button* b) {
  if (!b) return nullptr;
  engine::SceneObject* o = b->object().FindChild("Label");
  return o ? o->GetComponent<engine::Label>() : nullptr;
}

// Fill and ink are set independently: a button without an image or a label still gets the other
// colour.
void Paint(engine::Button* b, engine::Color fill, engine::Color ink) {
  if (!b) return;
  if (auto* image = b->object().GetComponent<engine::Image>()) image->color = fill;
  if (auto* label = LabelOf(b)) label->color = ink;
}

}  // namespace

engine::Text TimeUntil(int64_t nowMs, int64_t dueMs) {
  const int64_t wait = dueMs - nowMs;
  if (wait <= 0) return u"現在";
  constexpr int64_t kMinute = 60 * 1000, kHour = 60 * kMinute, kDay = 24 * kHour;
  // Rounds up, so a wait never reads as 0: 61 seconds is (61000 + 59999) / 60000 = 2 minutes, and
  // 25 hours is 2 days. The unit is chosen before rounding, so 59 and a half minutes reads as 60
  // minutes, not 1 hour.
  auto up = [&](int64_t unit) { return std::to_string((wait + unit - 1) / unit); };
  if (wait < kHour) return engine::ToUtf16(up(kMinute) + " 分鐘後");
  if (wait < kDay) return engine::ToUtf16(up(kHour) + " 小時後");
  return engine::ToUtf16(up(kDay) + " 天後");
}

// Covers the same references that BuildReviewScene sets, the choices one by one; a reference added
// there belongs here too.
void ReviewScreen::RemapRefs(const engine::RefMap& m) {
  m.Remap(questionPanel, summaryPanel, progressText, kindText, promptText, statusText, cardButton, nextButton,
          headlineText, scoreText, nextDueText, againButton, summaryBackButton);
  for (auto& c : choices) c.Remap(m);
}

// Has to come before OnStart, as StartRound already draws from random_.
void ReviewScreen::OnCreated() { random_.Seed(seed); }

void ReviewScreen::OnStart() { StartRound(); }

void ReviewScreen::StartRound() {
  // Read again for each round, so the answers of the round before are taken into account.
  due_ = SceneData::DueKeys(runtime(), runtime().NowMs());
  // DueKeys puts the longest waiting first, so the cut drops the most recent ones. They stay due,
  // and the summary counts them for another round.
  if (static_cast<int>(due_.size()) > kMostQuestionsPerRound) due_.resize(kMostQuestionsPerRound);
  position_ = 0;
  asked_ = 0;
  right_ = wrong_ = 0;
  // Only the first kind is drawn; ShowQuestion goes through the kinds in turn from there.
  firstKind_ = random_.Range(0, kQuestionKindCount);
  ShowQuestion();
}

void ReviewScreen::Select(engine::Button* button) {
  // A null button leaves the selection where it is.
  if (button && runtime().hasUiEvents()) runtime().uiEvents().SetSelected(button);
}

void ReviewScreen::ShowQuestion() {
  question_.reset();
  answered_ = false;
  chosen_ = -1;
  QuestionPool pool;
  pool.entries = SceneData::Entries(runtime());
  engine::Runtime& rt = runtime();
  pool.met = [&rt](const SceneData::Entry& e) { return SceneData::IsMet(rt, e.key); };
  // Goes past keys that give no question until one does or the round is used up.
  while (position_ < static_cast<int>(due_.size()) && !question_) {
    const engine::Text& key = due_[static_cast<size_t>(position_)];
    const SceneData::Entry* entry = SceneData::Find(rt, key);
    // The kinds take turns: from firstKind_ 2 they run 2, 0, 1, 2. asked_ counts only questions
    // shown, so a key passed over does not use up a turn.
    const auto kind = static_cast<QuestionKind>((firstKind_ + asked_) % kQuestionKindCount);
    if (entry) question_ = MakeAnyQuestion(*entry, kind, pool, random_);
    if (!question_) {
      engine::Log::Warning("[Review] No question can be made on '" + engine::ToUtf8(key) + "'; it is left for later");
      // Nothing is written to the notebook for this key, so it stays due.
      ++position_;
    }
  }
  if (!question_) {
    ShowSummary();
    return;
  }
  ++asked_;
  if (questionPanel) questionPanel->SetActive(true);
  if (summaryPanel) summaryPanel->SetActive(false);
  // Counts by position, so keys passed over are included: with 5 due and the second one skipped,
  // the question after the first reads 3 of 5.
  if (progressText)
    progressText->SetText("第 " + std::to_string(position_ + 1) + " 題，共 " + std::to_string(due_.size()) + " 題");
  if (kindText) kindText->text = KindQuestion(question_->kind);
  if (promptText) {
    promptText->text = question_->prompt;
    // A meaning is a sentence and needs the smaller size; an entry is a few characters. The
    // choices below are sized the other way round for the same reason.
    promptText->fontSize = question_->kind == QuestionKind::EntryForMeaning ? 50 : 80;
  }
  if (statusText) statusText->text.clear();
  for (size_t i = 0; i < choices.size(); ++i) {
    engine::Button* b = choices[i].get();
    if (!b) continue;
    const bool used = i < question_->choices.size();
    // A small glossary may give only two or three choices; the buttons beyond them are hidden, and
    // shown again when a later question needs them.
    b->object().SetActive(used);
    if (!used) continue;
    if (auto* label = LabelOf(b)) {
      label->text = question_->choices[i];
      label->fontSize = question_->kind == QuestionKind::Meaning ? 42 : 64;
    }
    // Takes off the colours Choose left on the button for the question before.
    Paint(b, palette::kPaper, palette::kInk);
  }
  if (cardButton) cardButton->object().SetActive(false);
  if (nextButton) nextButton->object().SetActive(false);
  Select(choices.empty() ? nullptr : choices.front().get());
}

void ReviewScreen::Choose(int choice) {
  // Called by the buttons and by the number keys. A number beyond the choices, such as 4 when
  // there are two, is ignored, and so is a second answer, which would otherwise be recorded in the
  // notebook again.
  if (!question_ || answered_ || choice < 0 || choice >= static_cast<int>(question_->choices.size())) return;
  answered_ = true;
  chosen_ = choice;
  const bool right = choice == question_->answer;
  if (right) {
    ++right_;
    SceneData::AnswerRight(runtime(), question_->key);
  } else {
    ++wrong_;
    SceneData::AnswerWrong(runtime(), question_->key);
  }
  PlayEffect(runtime(), right ? Effect::Right : Effect::Wrong);
  // The right choice carries ✓ and the wrong one chosen ×, so the colours are not all that tells.
  for (int i = 0; i < static_cast<int>(question_->choices.size()); ++i) {
    // Indexed without a check: there must be at least as many buttons as choices. The builder
    // makes four, the most a question has.
    engine::Button* b = choices[static_cast<size_t>(i)].get();
    engine::Label* label = LabelOf(b);
    if (!label) continue;
    if (i == question_->answer) {
      label->text = u"✓ " + question_->choices[static_cast<size_t>(i)];
      Paint(b, palette::kRightPale, palette::kRight);
    } else if (i == choice) {
      label->text = u"× " + question_->choices[static_cast<size_t>(i)];
      Paint(b, palette::kWrongPale, palette::kWrong);
    } else {
      Paint(b, palette::kPaper, palette::kMuted);
    }
  }
  if (statusText) {
    statusText->text = right ? u"✓ 答對了！" : u"× 答錯了，正確答案標著 ✓";
    statusText->color = right ? palette::kRight : palette::kWrong;
  }
  if (cardButton) cardButton->object().SetActive(true);
  if (nextButton) {
    nextButton->object().SetActive(true);
    // position_ counts from 0, so with 3 due the last question is at 2, and 2 + 1 < 3 is false:
    // the button then offers the results.
    if (auto* label = LabelOf(nextButton.get()))
      label->text = position_ + 1 < static_cast<int>(due_.size()) ? u"下一題" : u"看結果";
    // Moves the selection off the choices, so the confirm key goes on to the next question.
    Select(nextButton.get());
  }
}

void ReviewScreen::Next() {
  if (!question_ || !answered_) return;
  PlayEffect(runtime(), Effect::Click);
  ++position_;
  ShowQuestion();
}

void ReviewScreen::OpenCard() {
  // The question is kept after the answer, so its key is still there for the card. The button
  // itself is hidden until then.
  if (!question_) return;
  PlayEffect(runtime(), Effect::Click);
  Learner::ShowEntryCard(runtime(), question_->key);
}

void ReviewScreen::ShowSummary() {
  question_.reset();
  if (questionPanel) questionPanel->SetActive(false);
  if (summaryPanel) summaryPanel->SetActive(true);
  engine::Runtime& rt = runtime();
  const int64_t now = rt.NowMs();
  // Asked again after the answers are recorded, so it counts what is due now: items cut from the
  // round, skipped ones and any that fell due meanwhile.
  const size_t stillDue = SceneData::DueKeys(rt, now).size();
  const std::optional<int64_t> next = SceneData::NextDueMs(rt);
  // Counts answers, not questions shown.
  const bool asked = right_ + wrong_ > 0;
  if (headlineText) {
    // No next time means the queue is empty. With items queued, the text speaks of a finished
    // round only if something was answered and more is still due.
    if (!next) headlineText->text = asked ? u"今天的複習完成了" : u"目前沒有要複習的項目";
    else headlineText->text = stillDue > 0 && asked ? u"這一輪複習完成了" : u"今天的複習完成了";
  }
  if (scoreText) {
    if (asked) scoreText->SetText("答對 " + std::to_string(right_) + " 題・答錯 " + std::to_string(wrong_) + " 題");
    else if (!next) scoreText->text = u"遊戲裡答錯或用了提示的詞條，會來這裡複習。";
    else scoreText->text.clear();
  }
  if (nextDueText) {
    // Items still due come first, since the earliest time would then lie in the past and read as
    // 現在.
    if (stillDue > 0) nextDueText->SetText("還有 " + std::to_string(stillDue) + " 項待複習");
    else if (next) nextDueText->text = u"下次複習：" + TimeUntil(now, *next);
    else nextDueText->text.clear();
  }
  if (againButton) againButton->object().SetActive(stillDue > 0);
  // The again button is hidden when nothing is due, so the selection goes to the back button.
  Select(stillDue > 0 ? againButton.get() : summaryBackButton.get());
}

void ReviewScreen::Again() {
  PlayEffect(runtime(), Effect::Click);
  StartRound();
}

// Serves both back buttons and the cancel button.
void ReviewScreen::Back() {
  PlayEffect(runtime(), Effect::Click);
  GoBack(runtime());
}

void ReviewScreen::OnFrame() {
  engine::Input& in = runtime().input();
  const bool cardOpen = !Learner::OpenEntryCardText(runtime()).empty();
  // The card must have been closed on the last frame too; otherwise the press that closes it would
  // also leave the scene.
  const bool ours = !cardOpen && !cardWasOpen_;
  // If the card left nothing selected, the keys would have nowhere to start from. The selection
  // returns to the button that opened the card, or to the back button on the summary.
  if (!cardOpen && cardWasOpen_ && runtime().hasUiEvents() && !runtime().uiEvents().selected())
    Select(question_ ? cardButton.get() : summaryBackButton.get());
  // Updated only after both tests above have used the last frame's value, and before the early
  // return, so it is never out of date.
  cardWasOpen_ = cardOpen;
  if (!ours) return;
  if (in.GetButtonDown("Cancel")) {
    Back();
    // Nothing more is handled once the scene is being left, so no answer is recorded in the same
    // frame.
    return;
  }
  // The number keys answer too.
  for (const engine::KeyEvent& e : in.keyEvents())
    if (e.down && e.character >= u'1' && e.character <= u'4' && question_ && !answered_) Choose(e.character - u'1');
}

void BuildReviewScene(engine::Runtime& runtime, engine::SceneObject& root) {
  AddEffectsSource(root);
  engine::SceneObject& panel = AddCanvasWithSafeArea(root);
  // Added before the buttons, as their listeners are bound to it.
  auto& screen = panel.AddComponent<ReviewScreen>();
  screen.seed = runtime.NextRandomSeed();

  engine::Label& title = AddText(panel, "Title", u"複習", 84, palette::kTitle);
  title.bold = true;
  title.object().rect().Place({0.5f, 1}, {0.5f, 1}, {0, -40}, {520, 110});
  engine::Button& back = AddRoundedButton(panel, "ButtonBack", u"返回", {-390, -40}, {220, 110}, palette::kBack, 56,
                                          engine::Color::White());
  back.onClick.AddPersistentListener(screen, &ReviewScreen::Back);

  // The question: what is asked, the four choices, the verdict and the two buttons after it.
  engine::SceneObject& question = panel.AddChild("Question");
  question.rect().Stretch();
  engine::Label& progress = AddText(question, "Progress", u"", 40, palette::kMuted);
  progress.object().rect().Place({0.5f, 1}, {0.5f, 1}, {0, -160}, {960, 56});
  engine::SceneObject& card = question.AddChild("Prompt");
  card.rect().Place({0.5f, 1}, {0.5f, 1}, {0, -226}, {960, 480});
  auto& cardImage = card.AddComponent<engine::Image>();
  cardImage.color = palette::kPaper;
  cardImage.cornerRadius = 36;
  cardImage.raycastTarget = false;
  engine::Label& kind = AddText(card, "Kind", u"", 44, palette::kAccent);
  kind.object().rect().Place({0.5f, 1}, {0.5f, 1}, {0, -28}, {880, 64});
  engine::Label& prompt = AddText(card, "Text", u"", 80, palette::kTitle);
  prompt.bold = true;
  prompt.object().rect().Stretch(40, 30, 40, 110);
  // Choices step down by 186 with a height of 170, at -730, -916, -1102 and -1288, which leaves 16
  // between them.
  for (int i = 0; i < 4; ++i) {
    engine::Button& c = AddRoundedButton(question, "Choice" + std::to_string(i), u"",
                                         {0, -730 - static_cast<float>(i) * 186}, {960, 170}, palette::kPaper, 42,
                                         palette::kInk);
    // The index bound here must match the button's place in screen.choices, as Choose uses one
    // number for both the choice and its button.
    c.onClick.AddPersistentListener(screen, &ReviewScreen::Choose, i);
    screen.choices.emplace_back(&c);
  }
  engine::Label& status = AddText(question, "Status", u"", 48, palette::kRight);
  status.bold = true;
  status.object().rect().Place({0.5f, 1}, {0.5f, 1}, {0, -1478}, {960, 70});
  // This button and the next are 470 wide at -245 and 245, so together with the gap of 20 they
  // span the same 960 as the choices.
  engine::Button& cardButton = AddRoundedButton(question, "ButtonCard", u"看詞條", {-245, -1562}, {470, 124},
                                                palette::kAccent, 56, engine::Color::White());
  cardButton.onClick.AddPersistentListener(screen, &ReviewScreen::OpenCard);
  engine::Button& next = AddRoundedButton(question, "ButtonNext", u"下一題", {245, -1562}, {470, 124},
                                          palette::kRight, 56, engine::Color::White());
  next.onClick.AddPersistentListener(screen, &ReviewScreen::Next);

  // The summary.
  engine::SceneObject& summary = panel.AddChild("Summary");
  summary.rect().Stretch();
  engine::Label& headline = AddText(summary, "Headline", u"", 76, palette::kTitle);
  headline.bold = true;
  headline.object().rect().Place({0.5f, 1}, {0.5f, 1}, {0, -420}, {960, 120});
  engine::Label& score = AddText(summary, "Score", u"", 50, palette::kInk);
  score.object().rect().Place({0.5f, 1}, {0.5f, 1}, {0, -580}, {960, 140});
  engine::Label& nextDue = AddText(summary, "NextDue", u"", 50, palette::kAccent);
  nextDue.object().rect().Place({0.5f, 1}, {0.5f, 1}, {0, -740}, {960, 80});
  engine::Button& again = AddRoundedButton(summary, "ButtonAgain", u"再複習一輪", {0, -900}, {600, 150},
                                           palette::kRight, 60, engine::Color::White());
  again.onClick.AddPersistentListener(screen, &ReviewScreen::Again);
  engine::Button& summaryBack = AddRoundedButton(summary, "ButtonBack", u"返回", {0, -1090}, {600, 150},
                                                 palette::kBack, 60, engine::Color::White());
  summaryBack.onClick.AddPersistentListener(screen, &ReviewScreen::Back);
  // Hidden from the start; ShowQuestion and ShowSummary then keep just one of the two panels
  // active.
  summary.SetActive(false);

  // The screen skips a reference that is null, so one left out here raises no error: its label
  // just stays empty or its button is never updated.
  screen.questionPanel = &question;
  screen.summaryPanel = &summary;
  screen.progressText = &progress;
  screen.kindText = &kind;
  screen.promptText = &prompt;
  screen.statusText = &status;
  screen.cardButton = &cardButton;
  screen.nextButton = &next;
  screen.headlineText = &headline;
  screen.scoreText = &score;
  screen.nextDueText = &nextDue;
  screen.againButton = &again;
  screen.summaryBackButton = &summaryBack;
}

}  // namespace Learner::Scenes
