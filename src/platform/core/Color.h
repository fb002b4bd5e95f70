#pragma once
// RGBA colour, four floats nominally in 0..1 (arithmetic does not clamp).
#include <cmath>

namespace platform {

struct Color {
  float r = 0, g = 0, b = 0, a = 0;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }

  constexpr bool operator==(const Color&) const = default;
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }

  // The sRGB transfer curve on r, g, b; alpha is linear in both spaces.
  static float GammaToLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
  }
  static float LinearToGamma(float c) {
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
  }
  Color Linear() const { return {GammaToLinear(r), GammaToLinear(g), GammaToLinear(b), a}; }
  Color Gamma() const { return {LinearToGamma(r), LinearToGamma(g), LinearToGamma(b), a}; }

  static constexpr Color Lerp(Color x, Color y, float t) { return x + (y - x) * t; }
};

}  // namespace platform
