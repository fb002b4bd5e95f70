#pragma once
// The save-file form of a colour: an element record of the grass save file.
#include <string>

#include "platform/core/Color.h"

namespace SerializableTypes {

struct SColor {
  float r = 0, g = 0, b = 0, a = 0;

  constexpr SColor() = default;
  constexpr SColor(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr explicit SColor(platform::Color c) : r(c.r), g(c.g), b(c.b), a(c.a) {}
  constexpr explicit operator platform::Color() const { return {r, g, b, a}; }

  // "[r, g, b, a]" with each value in the default float text ("[1, 0.5, 0, 1]").
  std::string ToString() const;
};

}  // namespace SerializableTypes
