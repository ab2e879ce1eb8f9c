/*
 * Turns picture names and recipes into painted pixels. A table maps each name to a drawer and a
 * width factor; Make looks a name up, paints a new picture through a Painter and commits it.
 * FromRecipe checks the whole recipe before joining its parts, and Shared puts a cache in front of
 * FromRecipe. The table and the cache are unlocked statics, so calls must stay on one thread, and
 * a name must be registered before a recipe can use it.
 */
#include "engine/ui/picture_library.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/ui/picture_library_painter.h"

namespace engine::pictures {
namespace {
using namespace engine::paint;

const Color kWhite = Color::White();


void Panel(Painter& p) { p.DrawBox({0.02f, 0.02f, 0.96f, 0.96f}, 0.18f, kWhite); }

void CircleShape(Painter& p) { p.DrawCircle({0.5f, 0.5f}, 0.47f, kWhite); }

void RingHalf(Painter& p) {
  // The right half of a ring, its centre on the picture's left edge (the picture is half as
  // wide as high): two of them, one mirrored, make a progress ring.
  p.Fill([](Vec2 q) { return std::fabs(Circle(q, {0, 0.5f}, 0.42f)) - 0.07f; }, kWhite, {0, 0, 0.5f, 1});
}

struct Entry {
  std::string name;
  Drawer draw;
  float widthFactor;
};

// The interface shapes come first; the games register their icons after them.
std::vector<Entry>& Table() {
  // Built on the first call, so a registration made during static initialisation still finds the
  // shapes in place.
  static std::vector<Entry> table = {
      {"panel", Panel, 1}, {"circle", CircleShape, 1}, {"ring_half", RingHalf, 0.5f}};
  return table;
}

// The pointer goes into the table's vector, and a later Register may move the entries, so use it
// at once and do not store it.
const Entry* FindEntry(std::string_view name) {
  for (const Entry& e : Table())
    if (e.name == name) return &e;
  return nullptr;
}

// Pictures are square unless registered otherwise (the half ring is half as wide).
int WidthFor(std::string_view name, int size) {
  // The product is truncated: ring_half is 64 wide at size 128, and 4 wide at size 9.
  const Entry* e = FindEntry(name);
  return e ? static_cast<int>(static_cast<float>(size) * e->widthFactor) : size;
}

bool SizeOk(int size, std::string_view what) {
  if (size >= 8 && size <= 2048) return true;
  Log::Warning("[PictureLibrary] Size " + std::to_string(size) + " for '" + std::string(what) +
               "' is outside 8..2048");
  return false;
}
}  // namespace

Drawer Find(std::string_view name) {
  const Entry* e = FindEntry(name);
  return e ? e->draw : nullptr;
}

void Register(std::string name, Drawer draw, float widthFactor) {
  // Refusing a null drawer lets Find use null to mean an unknown name, which Has and Make rely on.
  if (!draw || FindEntry(name)) return;
  Table().push_back({std::move(name), draw, widthFactor});
}

std::vector<std::string> Names() {
  std::vector<std::string> out;
  for (const Entry& e : Table()) out.push_back(e.name);
  return out;
}

bool Has(std::string_view name) { return Find(name) != nullptr; }

std::shared_ptr<Picture> Make(std::string_view name, int size) {
  Drawer draw = Find(name);
  if (!draw) {
    Log::Warning("[PictureLibrary] No picture named '" + std::string(name) + "'");
    return nullptr;
  }
  if (!SizeOk(size, name)) return nullptr;
  auto picture = Picture::Create(WidthFor(name, size), size, std::string(name));
  Painter painter(*picture);
  draw(painter);
  picture->Commit();
  return picture;
}

std::vector<std::string> RecipeParts(std::string_view recipe) {
  std::vector<std::string> parts;
  for (std::string& s : Split(recipe, '+')) parts.push_back(std::move(s));
  return parts;
}

std::shared_ptr<Picture> FromRecipe(std::string_view recipe, int size) {
  std::vector<std::string> parts = RecipeParts(recipe);
  if (recipe.empty() || parts.size() > static_cast<size_t>(kMaxRecipeParts)) {
    Log::Warning("[PictureLibrary] Recipe '" + std::string(recipe) + "' needs one to three names joined by '+'");
    return nullptr;
  }
  // Every name is checked before anything is painted, so a bad last part costs no drawing.
  for (const std::string& part : parts) {
    if (!Has(part)) {
      Log::Warning("[PictureLibrary] Recipe '" + std::string(recipe) + "' names an unknown picture '" + part + "'");
      return nullptr;
    }
  }
  if (!SizeOk(size, recipe)) return nullptr;
  if (parts.size() == 1) return Make(parts[0], size);
  std::vector<std::shared_ptr<Picture>> pieces;
  int width = 0;
  for (const std::string& part : parts) {
    pieces.push_back(Make(part, size));
    // Make cannot return null here, as the names and the size have passed the same checks above.
    width += pieces.back()->width();
  }
  auto out = Picture::Create(width, size, std::string(recipe));
  auto& dst = out->mutablePixels();
  int left = 0;
  // Each piece is copied row by row into its own column range. For "panel+ring_half" at 128 the
  // result is 192 wide: the panel fills columns 0 to 127 and the half ring starts at left = 128.
  for (const auto& piece : pieces) {
    const int pw = piece->width();
    const auto& src = piece->pixels();
    for (int y = 0; y < size; ++y)
      std::copy_n(src.begin() + static_cast<ptrdiff_t>(y) * pw, pw,
                  dst.begin() + static_cast<ptrdiff_t>(y) * width + left);
    left += pw;
  }
  out->Commit();
  return out;
}

std::shared_ptr<Picture> Shared(std::string_view recipe, int size) {
  // Held while something shows them; the most recently asked are kept a while longer, so a
  // scene built again does not paint its pictures again.
  constexpr size_t kKeptRecent = 64;
  // The weak entries only find pictures that are still alive; the deque below is what keeps unused
  // ones alive.
  static std::map<std::pair<std::string, int>, std::weak_ptr<Picture>> cache;
  static std::deque<std::shared_ptr<Picture>> recent;
  auto key = std::make_pair(std::string(recipe), size);
  std::shared_ptr<Picture> picture;
  if (auto it = cache.find(key); it != cache.end()) picture = it->second.lock();
  if (!picture) {
    picture = FromRecipe(recipe, size);
    // Failures are not cached, so asking again checks again and logs again.
    if (!picture) return nullptr;
    // Dead entries are swept only when a picture has just been made, which keeps the map from
    // growing with every recipe ever asked for.
    std::erase_if(cache, [](const auto& entry) { return entry.second.expired(); });
    cache[std::move(key)] = picture;
  }
  // A picture already queued keeps its place, so the front is the one that entered earliest.
  // Dropping it frees the picture only if nothing else holds it.
  if (std::find(recent.begin(), recent.end(), picture) == recent.end()) {
    recent.push_back(picture);
    if (recent.size() > kKeptRecent) recent.pop_front();
  }
  return picture;
}

}  // namespace engine::pictures
