// The word list, its slots and the traced-letters box, built in a small headless scene and
// driven as the level controller drives them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_rect.h"
#include "engine/testing/test_app.h"
#include "engine/ui/canvas.h"
#include "engine/ui/group_fader.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "games/tavolin/ui/ui_animation.h"
#include "games/tilefind/data/level_data.h"
#include "games/tilefind/data/level_save_data.h"
#include "games/tilefind/data/text_asset.h"
#include "games/tilefind/wordlist/selected_word_handler.h"
#include "games/tilefind/wordlist/word_list_handler.h"

namespace Tavolin::Tilefind {
namespace {
using engine::SceneObject;

// The test texts open with a line h, which none of the layouts expected below contain; the words
// follow it, one to a line.
std::shared_ptr<LevelData> Level(const char16_t* text) {
  return std::make_shared<LevelData>(std::make_shared<TextAsset>(TextAsset{"level_1", text}), 1);
}

// With a start position of 0, rfind can match only at the beginning, so this is a prefix test that
// does not search the rest of the name.
bool Starts(const std::string& name, const char* prefix) { return name.rfind(prefix, 0) == 0; }

// Gives a test a canvas, a slot template assembled by hand and a 300 by 600 word list whose
// handler is already initialised. The test calls Setup itself with its own level and save record,
// then reads the resulting scene through Rows, Shape and Slot. The raw pointers refer to objects
// in the scene that app runs, so they are of use only while app lives.
class WordListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    canvas = &app.runtime().CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->rect().Stretch();

    // A 100 x 100 slot: background, letter face with its label, blank face.
    SceneObject& slot = canvas->AddChild("Slot");
    slot.rect().SetSize({100, 100});
    SceneObject& bkg = slot.AddChild("Bkg");
    auto& bkgImage = bkg.AddComponent<engine::Image>();
    SceneObject& face = slot.AddChild("Face");
    SceneObject& letter = face.AddChild("Letter");
    auto& label = letter.AddComponent<engine::Label>();
    SceneObject& blank = slot.AddChild("Blank");
    blank.AddComponent<engine::Image>();
    auto& tile = slot.AddComponent<WordLetterTile>();
    tile.letterTileObj = &face;
    tile.letterText = &label;
    tile.bkgImage = &bkgImage;
    tile.blankTileObj = &blank;
    // These timings fix the sample moments used below: letters start 0.5 s apart and take 1 s to
    // fade in, and a hint pulse lasts 1 s.
    tile.fadeAnimDuration = 1;
    tile.startDelay = 0.5f;
    tile.hintAnimDuration = 1;
    tile.hintPulseScale = 1.5f;
    // The template itself stays inactive, so it does not show next to the list.
    slot.SetActive(false);

    list = &canvas->AddChild("WordList");
    list->rect().Place({0.5f, 0.5f}, {0, 0}, {300, 600});
    handler = &list->AddComponent<WordListHandler>();
    // The template has to be in place before Initialize, which makes the pools.
    handler->letterTileTemplate = &tile;
    handler->Initialize();
    app.Frame();
  }

  // The rows in use, in order.
  std::vector<SceneObject*> Rows() const {
    // The row template is a child of the list too and shares the name prefix, so only the active
    // check keeps it and the unused rows out. The order of the children is taken as the order of
    // the rows.
    std::vector<SceneObject*> rows;
    for (const auto& c : list->children())
      if (c->activeSelf() && Starts(c->name(), "tile_row_template")) rows.push_back(c.get());
    return rows;
  }
  // A row as text: P for a placement, S for a spacer.
  static std::string Shape(const SceneObject& row) {
    std::string s;
    for (const auto& c : row.children()) {
      if (!c->activeSelf()) continue;
      // The spacer's name is spelled as the handler gives it, so the prefix must match it letter
      // for letter. Another kind of child becomes a question mark and makes the comparison fail
      // instead of going unnoticed.
      s += Starts(c->name(), "word_space_tempalte") ? 'S' : Starts(c->name(), "tile_placement_template") ? 'P' : '?';
    }
    return s;
  }
  // The cast holds because the handler's slot template is a WordLetterTile. An unknown word gives
  // an empty vector, so at() throws and the test fails instead of reading past the end.
  WordLetterTile& Slot(const engine::Text& word, size_t i) {
    return *static_cast<WordLetterTile*>(handler->GetLetterTiles(word).at(i));
  }
  // Both conditions count: an inactive parent hides the letter even when the face itself is
  // active, and so does a disabled label.
  static bool LetterVisible(WordLetterTile& t) {
    return t.letterTileObj->ActiveInHierarchy() && t.letterText->enabled();
  }
  // Steps of 0.125 s are exact in binary, so the sum does not drift, and the small margin prevents
  // an extra step at the end. 0.5 s takes 4 steps; a time that is not a multiple is rounded up, so
  // 0.3 s takes 3.
  void StepSeconds(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += 0.125f) app.Step(0.125f);
  }

  engine::testing::TestApp app;
  SceneObject* canvas = nullptr;
  SceneObject* list = nullptr;
  WordListHandler* handler = nullptr;
};

TEST_F(WordListTest, InitialisationMakesTheNamedPoolsAndTemplates) {
  for (const char* name : {"letter_tile_pool", "tile_placement_template", "tile_placement_pool", "tile_row_template",
                           "tile_row_pool", "word_space_tempalte", "tile_spacer_pool"}) {
    SCOPED_TRACE(name);
    SceneObject* o = list->FindChild(name);
    ASSERT_NE(o, nullptr);
    EXPECT_FALSE(o->activeSelf());
  }
  // The spacer is as wide as the default spaceBetweenWords.
  EXPECT_FLOAT_EQ(list->FindChild("word_space_tempalte")->rect().size().x, 15);
}

TEST_F(WordListTest, TileSizeGoesToTheNearestWordCountAndTiesToTheLarger) {
  EXPECT_FLOAT_EQ(handler->GetTileSize(4), 50);  // no entries
  // The entries are out of order on purpose, so the lookup may not rely on sorted input.
  handler->tileSizes = {{8, 40}, {3, 90}, {5, 70}};
  // Four words lie one away from both 3 and 5, and the entry for 5 wins with size 70: the larger
  // word count decides, not the larger slot. Six is nearer to 5 than to 8, seven is nearer to 8,
  // and 0 and 10 fall to the outermost entries.
  const std::pair<int, float> cases[] = {{4, 70}, {6, 70}, {2, 90}, {10, 40}, {3, 90}, {5, 70}, {7, 40}, {0, 90}};
  for (auto [words, size] : cases) {
    SCOPED_TRACE(words);
    EXPECT_FLOAT_EQ(handler->GetTileSize(words), size);
  }
}

// The widths come from 50 per slot, 2 between letters and 15 before a later word: 2 * 50 + 2 =
// 102, 102 + 15 = 117, and 4 * 50 + 3 * 2 + 15 = 221.
TEST_F(WordListTest, WordsWrapIntoRowsWithSpacersOnlyBetweenWordsOfARow) {
  // Size 50: 一二 is 102 wide, each later word of two 117 (with the word gap), 七八九十 221.
  auto level = Level(u"h\n一二\n三四\n五六\n七八九十");
  handler->Setup(*level, LevelSaveData{});
  app.Frame();
  auto rows = Rows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(Shape(*rows[0]), "PPSPP");  // 102 + 117 = 219 fits in 300
  EXPECT_EQ(Shape(*rows[1]), "PP");     // 219 + 117 does not: a new row, no spacer
  EXPECT_EQ(Shape(*rows[2]), "PPPP");   // 117 + 221 does not either
  EXPECT_FLOAT_EQ(handler->tileSize(), 50);
  const LetterCell& cell = handler->wordLetterCells().at(u"七八九十")[0];
  EXPECT_EQ(cell.placementTile->rect().size(), (engine::Vec2{50, 50}));
  EXPECT_FLOAT_EQ(cell.letterTile->object().rect().localScale.x, 0.5f);  // the 100-wide slot fits the cell
  EXPECT_EQ(cell.letterTile->Letter(), u'七');
  // Rows are as wide as the list, one under the other 15 apart, their slots centred.
  EXPECT_FLOAT_EQ(rows[0]->rect().size().x, 300);
  EXPECT_NEAR(rows[0]->rect().anchoredPosition.y - rows[1]->rect().anchoredPosition.y, 50 + 15, 0.01f);
  const engine::UiRect& firstCell = rows[1]->Child(0)->rect();
  // Taking off the pivot's share of the 50 wide cell turns its position into its left edge, which
  // must be 99 for a 102 wide word centred in 300.
  EXPECT_NEAR(firstCell.anchoredPosition.x - firstCell.pivot.x * 50, (300 - 102) / 2.f, 0.01f);
}

TEST_F(WordListTest, SetupAgainReusesThePooledObjects) {
  auto level = Level(u"h\n一二\n三四\n五六\n七八九十");
  handler->Setup(*level, LevelSaveData{});
  app.Frame();
  std::vector<LetterTile*> first = handler->GetLetterTiles(u"一二");
  handler->Setup(*level, LevelSaveData{});
  app.Frame();
  EXPECT_EQ(Rows().size(), 3u);
  // The vectors hold pointers, so equality means that the word got the very same slot objects
  // back, in the same order.
  EXPECT_EQ(handler->GetLetterTiles(u"一二"), first);
  handler->Clear();
  EXPECT_TRUE(Rows().empty());
  EXPECT_TRUE(handler->wordLetterCells().empty());
}

TEST_F(WordListTest, AFirstWordWiderThanTheListWarnsALaterOneSitsAloneSilently) {
  // At size 50 a word of three letters needs 3 * 50 + 2 * 2 = 154, more than the 120 set here.
  list->rect().SetSize({120, 600});
  app.Frame();
  engine::LogCapture log;
  auto level = Level(u"h\n一二三\n四五六");
  handler->Setup(*level, LevelSaveData{});
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                           "The word \"一二三\" is to large to fit in the tileContainer using a size of 50"));
  // The second word is just as wide, so a count of one shows that only the first was reported.
  EXPECT_EQ(log.Count("is to large"), 1);
  auto rows = Rows();
  // Two rows also mean that no empty row is left in front of a word that is too wide.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(Shape(*rows[0]), "PPP");
  EXPECT_EQ(Shape(*rows[1]), "PPP");
}

TEST_F(WordListTest, AWordFoundBeforeShowsAtOnceAndHintedLettersStayRevealed) {
  auto level = Level(u"h\n一二\n三四五");
  LevelSaveData record;
  record.foundLevelWords = {u"一二"};
  // The saved hint is the index of the last revealed letter, not a count: 1 reveals letters 0 and
  // 1 and leaves letter 2 blank.
  record.letterHints = {{u"三四五", 1}};
  // No frame runs after this call, so the checks see what Setup itself leaves behind, without help
  // from an animation.
  handler->Setup(*level, record);
  for (size_t i = 0; i < 2; ++i) {
    WordLetterTile& t = Slot(u"一二", i);
    EXPECT_TRUE(LetterVisible(t));
    EXPECT_FALSE(t.blankTileObj->activeSelf());
    EXPECT_TRUE(t.bkgImage->enabled());
    EXPECT_FLOAT_EQ(t.bkgImage->color.a, 1);
    EXPECT_EQ(UIAnimation::GetAnimation(t.bkgImage->object(), UIAnimation::Type::Color), nullptr);
  }
  for (size_t i = 0; i < 2; ++i) {
    WordLetterTile& t = Slot(u"三四五", i);
    EXPECT_TRUE(t.shownAsHint);
    EXPECT_TRUE(LetterVisible(t));
    // A hinted letter shows without the background, which sets it apart from a letter of a found
    // word.
    EXPECT_FALSE(t.bkgImage->enabled());
    EXPECT_EQ(UIAnimation::GetAnimation(t.letterText->object(), UIAnimation::Type::Alpha), nullptr);
  }
  WordLetterTile& hidden = Slot(u"三四五", 2);
  EXPECT_FALSE(hidden.shownAsHint);
  EXPECT_FALSE(hidden.letterTileObj->activeSelf());
  EXPECT_TRUE(hidden.blankTileObj->activeSelf());
}

TEST_F(WordListTest, AHintRevealPulsesAndARestartShowsItStill) {
  auto level = Level(u"h\n一二\n三四五");
  LevelSaveData record;
  handler->Setup(*level, record);
  handler->ShowLetterAsHint(u"三四五", 0);
  // ShowLetterAsHint is given no save record, so the test notes the hint itself for the second
  // Setup to read.
  record.letterHints[u"三四五"] = 0;
  WordLetterTile& t = Slot(u"三四五", 0);
  EXPECT_TRUE(t.shownAsHint);
  // Half of the 1 s pulse has passed, where the scale is at its peak of 1.5.
  StepSeconds(0.5f);
  SceneObject& letter = t.letterText->object();
  EXPECT_NEAR(letter.rect().localScale.x, 1.5f, 0.01f);
  EXPECT_NEAR(letter.rect().localScale.y, 1.5f, 0.01f);
  EXPECT_NEAR(engine::GroupFader::AlphaOf(letter), 1, 0.01f);
  StepSeconds(0.25f);  // the restart comes in the middle of the pulse
  handler->Setup(*level, record);
  app.Frame();
  WordLetterTile& again = Slot(u"三四五", 0);
  EXPECT_TRUE(again.shownAsHint);
  EXPECT_TRUE(LetterVisible(again));
  // The interrupted pulse must not leave its enlarged scale or a partial alpha on a slot that is
  // used again.
  EXPECT_FLOAT_EQ(again.letterText->object().rect().localScale.x, 1);
  EXPECT_FLOAT_EQ(engine::GroupFader::AlphaOf(again.letterText->object()), 1);
  EXPECT_FALSE(Slot(u"三四五", 1).shownAsHint);
}

TEST_F(WordListTest, AFoundWordShowsLetterByLetterAndAHintedLetterStaysVisible) {
  auto level = Level(u"h\n一二三");
  LevelSaveData record;
  record.letterHints = {{u"一二三", 0}};
  handler->Setup(*level, record);
  app.Frame();
  handler->NotifyWordFound(u"一二三");
  WordLetterTile &a = Slot(u"一二三", 0), &b = Slot(u"一二三", 1), &c = Slot(u"一二三", 2);
  // Letter i shows once its background has faded in: after 0.5 * i + 1 seconds.
  struct Moment {
    float at;
    bool a, b, c;
  };
  // Each of the last three samples lies 0.125 s after a letter's fade ends, at 1, 1.5 and 2 s. The
  // first letter is visible from the start because of its hint, well before its own fade is done.
  const Moment moments[] = {{0.25f, true, false, false}, {1.125f, true, false, false}, {1.625f, true, true, false},
                            {2.125f, true, true, true}};
  float now = 0;
  for (const Moment& m : moments) {
    // Only the time since the previous sample is stepped; the differences are multiples of 0.125,
    // so the samples are met exactly.
    StepSeconds(m.at - now);
    now = m.at;
    SCOPED_TRACE(m.at);
    EXPECT_EQ(LetterVisible(a), m.a);
    EXPECT_EQ(LetterVisible(b), m.b);
    EXPECT_EQ(LetterVisible(c), m.c);
  }
  for (WordLetterTile* t : {&a, &b, &c}) {
    EXPECT_TRUE(t->bkgImage->enabled());
    EXPECT_FLOAT_EQ(t->bkgImage->color.a, 1);
    EXPECT_TRUE(t->letterTileObj->activeSelf());
  }
}

TEST_F(WordListTest, UnknownWordsAndIndexesAreIgnored) {
  auto level = Level(u"h\n一二");
  handler->Setup(*level, LevelSaveData{});
  EXPECT_TRUE(handler->GetLetterTiles(u"三四").empty());
  handler->NotifyWordFound(u"三四");
  // The two indexes lie on either side of the valid range, 0 to 1 for this word.
  handler->ShowLetterAsHint(u"一二", 5);
  handler->ShowLetterAsHint(u"一二", -1);
  EXPECT_FALSE(Slot(u"一二", 0).shownAsHint);
  EXPECT_FALSE(Slot(u"一二", 1).shownAsHint);
}

// Puts the traced-letters handler on the canvas, with a separate box that carries the fader and
// the label. Container and label are assigned before Initialize, since that is where a missing
// container is reported.
class SelectedWordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    canvas = &app.runtime().CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->rect().Stretch();
    box = &canvas->AddChild("Box");
    box->rect().Place({0.5f, 0.5f}, {0, 0}, {300, 80});
    auto& fader = box->AddComponent<engine::GroupFader>();
    label = &box->AddChild("Text").AddComponent<engine::Label>();
    handler = &canvas->AddComponent<SelectedWordHandler>();
    handler->container = &fader;
    handler->selectedLettersText = label;
    handler->Initialize();
    app.Frame();
  }
  float X() const { return box->rect().anchoredPosition.x; }
  float Alpha() const { return box->GetComponent<engine::GroupFader>()->alpha; }

  engine::testing::TestApp app;
  SceneObject* canvas = nullptr;
  SceneObject* box = nullptr;
  engine::Label* label = nullptr;
  SelectedWordHandler* handler = nullptr;
};

TEST_F(SelectedWordTest, TheBoxStartsTransparentAndShowsTheTracedLetters) {
  EXPECT_FLOAT_EQ(Alpha(), 0);
  // The box is hidden by its alpha alone and stays active.
  EXPECT_TRUE(box->activeSelf());
  // Moving the box off centre first shows that SetSelectedLetters puts it back.
  box->rect().anchoredPosition = {7, 3};
  handler->SetSelectedLetters(u"一心");
  EXPECT_EQ(label->TextUtf8(), "一心");
  EXPECT_FLOAT_EQ(Alpha(), 1);
  EXPECT_EQ(box->rect().anchoredPosition, (engine::Vec2{0, 0}));
  handler->FadeOut();
  // Four steps make up the 0.5 s of the default fade.
  for (int i = 0; i < 4; ++i) app.Step(0.125f);
  EXPECT_NEAR(Alpha(), 0, 1e-4f);
}

TEST_F(SelectedWordTest, ShakeGoesLeftRightLeftThenCentreThenFades) {
  handler->SetSelectedLetters(u"一心");
  handler->ShakeAndFadeOut();
  // With the defaults each move lasts 0.5 s: left, right, left, centre, then a 0.5 s fade.
  struct Sample {
    float at, x, alpha;
  };
  const Sample samples[] = {{0.5f, -10, 1}, {1.0f, 10, 1}, {1.5f, -10, 1}, {2.0f, 0, 1}, {2.5f, 0, 0}};
  float now = 0;
  for (const Sample& s : samples) {
    while (now < s.at - 1e-4f) {
      app.Step(0.125f);
      now += 0.125f;
    }
    SCOPED_TRACE(s.at);
    EXPECT_NEAR(X(), s.x, 1.5f);
    // One step of 0.125 s is a quarter of the 0.5 s fade, so the tolerance allows the alpha to lag
    // by one step.
    EXPECT_NEAR(Alpha(), s.alpha, 0.26f);
  }
  // Another second lets a lagging move or fade finish, so the end state can be checked closely.
  for (int i = 0; i < 8; ++i) app.Step(0.125f);
  EXPECT_NEAR(X(), 0, 1e-4f);
  EXPECT_NEAR(Alpha(), 0, 1e-4f);
}

TEST_F(SelectedWordTest, ANewTraceStopsARunningShake) {
  handler->SetSelectedLetters(u"一心");
  handler->ShakeAndFadeOut();
  // After 0.75 s the box is in the middle of its second move, from left to right.
  for (int i = 0; i < 6; ++i) app.Step(0.125f);
  handler->SetSelectedLetters(u"畫");
  // Three seconds outlast the whole 2.5 s of shake and fade, so a move or fade that was not
  // stopped would show in the checks.
  for (int i = 0; i < 24; ++i) app.Step(0.125f);
  EXPECT_FLOAT_EQ(X(), 0);
  EXPECT_FLOAT_EQ(Alpha(), 1);
  EXPECT_EQ(label->TextUtf8(), "畫");
}

// Builds its own scene because the fixture always supplies a container.
TEST(SelectedWordHandlerAlone, AMissingContainerIsLoggedAndNothingBreaks) {
  engine::testing::TestApp app;
  SceneObject& o = app.runtime().CreateObject("Selected");
  auto& h = o.AddComponent<SelectedWordHandler>();
  engine::LogCapture log;
  h.Initialize();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[SelectedWordHandler] Selected has no container"));
  h.SetSelectedLetters(u"一");
  h.ShakeAndFadeOut();
  h.FadeOut();
  // Running many frames gives work left over from the three calls the chance to fail here.
  app.Frames(200);
}

}  // namespace
}  // namespace Tavolin::Tilefind
