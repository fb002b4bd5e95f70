/*
 * Tells the shapes that stretch to their box from those that keep their proportions.
 */
#include "platform/ui/Sprite.h"

namespace platform::ui {

bool Sprite::KeepsAspect() const {
  switch (shape_) {
    case SpriteShape::Square:
    case SpriteShape::Panel:
    case SpriteShape::Button:
    case SpriteShape::Bar:
      return false;
    default:
      return true;
  }
}

}  // namespace platform::ui
