#pragma once
// A picture an image shows, drawn procedurally by shape (no image files): panels, bars
// and buttons stretch to the image's box; icons keep their proportions, centred. The
// image's colour multiplies the sprite's own colours (white shows them as they are).
#include <string>

namespace platform::ui {

enum class SpriteShape {
  Square, Panel, Button, Bar, Circle, Ring, Star, Coin, Key, Carrot, Onion, Radish,
  BoxOpen, BoxClosed, Bolt, Plus, Close, Check, Lock, Gear, Blades
};

class Sprite {
 public:
  Sprite(std::string name, SpriteShape shape) : name_(std::move(name)), shape_(shape) {}
  const std::string& Name() const { return name_; }
  SpriteShape Shape() const { return shape_; }
  bool KeepsAspect() const;

 private:
  std::string name_;
  SpriteShape shape_;
};

}  // namespace platform::ui
