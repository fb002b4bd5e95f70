/*
 * Turns sprite names into shared Sprite objects: a fixed table gives the shape, and the first
 * request for a name makes the object and caches it in the current Runtime. The asset resolver
 * goes through the same Get, so images resolved by name share those objects too.
 */
#include "platform/ui/SpriteLibrary.h"

#include <array>
#include <unordered_map>
#include <utility>

#include "platform/core/Runtime.h"
#include "platform/scene/AssetRegistry.h"

namespace platform::ui {

namespace {
// The count is written out: a new shape needs a row here and a larger number. Spare rows would
// become empty names mapped to Square.
constexpr std::array<std::pair<std::string_view, SpriteShape>, 21> kShapes{{
    {"square", SpriteShape::Square},       {"panel", SpriteShape::Panel},   {"button", SpriteShape::Button},
    {"bar", SpriteShape::Bar},             {"circle", SpriteShape::Circle}, {"ring", SpriteShape::Ring},
    {"star", SpriteShape::Star},           {"coin", SpriteShape::Coin},     {"key", SpriteShape::Key},
    {"carrot", SpriteShape::Carrot},       {"onion", SpriteShape::Onion},   {"radish", SpriteShape::Radish},
    {"box_open", SpriteShape::BoxOpen},    {"box_closed", SpriteShape::BoxClosed},
    {"bolt", SpriteShape::Bolt},           {"plus", SpriteShape::Plus},     {"close", SpriteShape::Close},
    {"check", SpriteShape::Check},         {"lock", SpriteShape::Lock},     {"gear", SpriteShape::Gear},
    {"blades", SpriteShape::Blades},
}};

// Built from kShapes at compile time, so the two cannot drift apart, and static, so the span from
// Names() stays valid.
constexpr std::array<std::string_view, kShapes.size()> kNames = [] {
  std::array<std::string_view, kShapes.size()> n{};
  for (size_t i = 0; i < kShapes.size(); ++i) n[i] = kShapes[i].first;
  return n;
}();

struct Made {
  std::unordered_map<std::string, std::shared_ptr<Sprite>> byName;
};
}  // namespace

std::shared_ptr<Sprite> SpriteLibrary::Get(const std::string& name) {
  auto& cache = Runtime::Current().Get<Made>().byName;
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  for (const auto& [n, shape] : kShapes)
    if (n == name) return cache[name] = std::make_shared<Sprite>(name, shape);
  // Unknown names are not cached.
  return nullptr;
}

std::span<const std::string_view> SpriteLibrary::Names() { return kNames; }

void SpriteLibrary::RegisterResolver() {
  AssetRegistry::SetResolver<Sprite>("sprite", [](const std::string& name) -> Result<std::shared_ptr<Sprite>> {
    if (auto sprite = Get(name)) return sprite;
    return Failure{"unknown sprite '" + name + "'"};
  });
}

}  // namespace platform::ui
