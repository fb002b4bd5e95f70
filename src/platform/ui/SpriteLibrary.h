#pragma once
// The sprites by name ("panel", "coin", "box_open"...), one shared object per name, and
// the "sprite" asset kind that resolves image fields through it.
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/ui/Sprite.h"

namespace platform::ui {

class SpriteLibrary {
 public:
  // Null with `error` set ("unknown sprite 'x'") for a name that has no shape.
  static std::shared_ptr<Sprite> Get(const std::string& name);
  static std::span<const std::string_view> Names();
  static void RegisterResolver();
};

}  // namespace platform::ui
