// Stand-in bodies: the glossary read here, the queue taken from learner.h's IsQueued with the
// answers' due times kept for the run.
#include "games/learner/scenes/learner_data.h"

#include <algorithm>
#include <map>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/resources.h"
#include "games/learner/learner.h"

namespace Learner::SceneData {
namespace {

struct Store {
  bool loaded = false;
  std::vector<std::unique_ptr<Entry>> entries;
  std::map<engine::Text, const Entry*> byKey;
  std::map<engine::Text, int64_t> dueAt;  // answered items
};

engine::Text WithoutSpaces(engine::TextView t) {
  engine::Text out;
  for (char16_t c : t)
    if (c != u' ' && c != u'\u3000') out.push_back(c);
  return out;
}

Store& Load(engine::Runtime& runtime) {
  Store& s = runtime.State<Store>();
  if (s.loaded) return s;
  s.loaded = true;
  auto text = runtime.resources().LoadText("glossary/glossary.tsv");
  if (!text) {
    engine::Log::Warning("[Glossary] No glossary (glossary/glossary.tsv); the glossary is empty");
    return s;
  }
  for (engine::Text line : engine::Split(*text, u'\n')) {
    if (!line.empty() && line.back() == u'\r') line.pop_back();
    if (line.empty() || line[0] == u'#') continue;
    auto cols = engine::Split(line, u'\t');
    if (cols.size() != 8) continue;
    auto e = std::make_unique<Entry>(Entry{cols[0], cols[1], cols[2], cols[3], cols[4], cols[5], cols[6]});
    if (e->key.empty() || s.byKey.count(e->key)) continue;
    s.byKey[e->key] = e.get();
    s.entries.push_back(std::move(e));
  }
  return s;
}

// Letters of a pinyin text without tones or spaces, ü as v.
engine::Text PinyinLetters(engine::TextView t) {
  engine::Text out;
  for (char16_t c : t) {
    c = engine::ToLowerUnit(c);
    if (c == u'ü') c = u'v';
    if (c >= u'a' && c <= u'z') out.push_back(c);
  }
  return out;
}

engine::Text ZhuyinLetters(engine::TextView t) {
  engine::Text out;
  for (char16_t c : t)
    if (c >= u'\u3105' && c <= u'\u312F') out.push_back(c);
  return out;
}

}  // namespace

std::vector<const Entry*> Entries(engine::Runtime& runtime) {
  std::vector<const Entry*> out;
  for (auto& e : Load(runtime).entries) out.push_back(e.get());
  return out;
}

const Entry* Find(engine::Runtime& runtime, engine::TextView key) {
  Store& s = Load(runtime);
  auto it = s.byKey.find(WithoutSpaces(key));
  return it == s.byKey.end() ? nullptr : it->second;
}

std::vector<const Entry*> Search(engine::Runtime& runtime, engine::TextView rawQuery) {
  const engine::Text query = WithoutSpaces(rawQuery);
  std::vector<const Entry*> all = Entries(runtime);
  if (query.empty()) return all;
  const engine::Text letters = PinyinLetters(query), zhuyin = ZhuyinLetters(query);
  std::vector<std::pair<int, const Entry*>> found;
  for (const Entry* e : all) {
    int rank = -1;
    if (e->key == query) rank = 0;
    else if (e->key.starts_with(query)) rank = 1;
    else if (e->key.find(query) != engine::Text::npos || e->display.find(query) != engine::Text::npos) rank = 2;
    else if (!letters.empty() && letters.size() == query.size()) {
      const engine::Text p = PinyinLetters(e->pinyin);
      if (p.starts_with(letters)) rank = 1;
      else if (p.find(letters) != engine::Text::npos) rank = 2;
    } else if (!zhuyin.empty() && zhuyin.size() == ZhuyinLetters(rawQuery).size()) {
      const engine::Text z = ZhuyinLetters(e->zhuyin);
      if (z.starts_with(zhuyin)) rank = 1;
      else if (z.find(zhuyin) != engine::Text::npos) rank = 2;
    }
    if (rank >= 0) found.emplace_back(rank, e);
  }
  std::stable_sort(found.begin(), found.end(), [](auto& a, auto& b) { return a.first < b.first; });
  std::vector<const Entry*> out;
  for (auto& f : found) out.push_back(f.second);
  return out;
}

engine::Text PinyinWithMarks(engine::TextView numbered) {
  static const char16_t* const kMarks[] = {u"āáǎà", u"ēéěè", u"īíǐì", u"ōóǒò", u"ūúǔù", u"ǖǘǚǜ"};
  static const engine::Text kVowels = u"aeiouv";
  engine::Text out;
  for (const engine::Text& raw : engine::Split(numbered, u' ')) {
    if (raw.empty()) continue;
    engine::Text syl = raw;
    int tone = 5;
    if (syl.back() >= u'1' && syl.back() <= u'5') {
      tone = syl.back() - u'0';
      syl.pop_back();
    }
    // The mark goes on a or e; on the o of "ou"; otherwise on the last vowel.
    size_t at = syl.find_first_of(u"ae");
    if (at == engine::Text::npos) at = syl.find(u"ou");
    if (at == engine::Text::npos) at = syl.find_last_of(kVowels);
    for (size_t i = 0; i < syl.size(); ++i) {
      char16_t c = syl[i];
      const size_t v = kVowels.find(c);
      if (i == at && tone >= 1 && tone <= 4 && v != engine::Text::npos) c = kMarks[v][tone - 1];
      else if (c == u'v') c = u'ü';
      out.push_back(c);
    }
    out.push_back(u' ');
  }
  if (!out.empty()) out.pop_back();
  return out;
}

bool IsMet(engine::Runtime& runtime, engine::TextView key) { return Learner::IsMet(runtime, key); }
bool IsQueued(engine::Runtime& runtime, engine::TextView key) { return Learner::IsQueued(runtime, key); }

std::vector<engine::Text> DueKeys(engine::Runtime& runtime, int64_t nowMs) {
  Store& s = Load(runtime);
  std::vector<engine::Text> out;
  for (auto& e : s.entries) {
    if (!Learner::IsQueued(runtime, e->key)) continue;
    auto it = s.dueAt.find(e->key);
    if (it == s.dueAt.end() || it->second <= nowMs) out.push_back(e->key);
  }
  return out;
}

void AnswerRight(engine::Runtime& runtime, engine::TextView key) {
  Load(runtime).dueAt[engine::Text(key)] = runtime.NowMs() + 24 * 3600 * 1000LL;
}
void AnswerWrong(engine::Runtime& runtime, engine::TextView key) {
  Load(runtime).dueAt[engine::Text(key)] = runtime.NowMs();
}

std::optional<int64_t> NextDueMs(engine::Runtime& runtime) {
  Store& s = Load(runtime);
  std::optional<int64_t> best;
  for (auto& e : s.entries) {
    if (!Learner::IsQueued(runtime, e->key)) continue;
    auto it = s.dueAt.find(e->key);
    const int64_t due = it == s.dueAt.end() ? runtime.NowMs() : it->second;
    if (!best || due < *best) best = due;
  }
  return best;
}

}  // namespace Learner::SceneData
