#pragma once
// The project's layer table: 32 layers, a few of them named. Scene files may give a
// layer by name; physics builds masks from it. Layer 6 holds the grass fields, layer 8
// the other ground surfaces, layer 9 the loot pieces.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace platform {

class Layers {
 public:
  static constexpr int kCount = 32;
  static constexpr int kDefault = 0;
  static constexpr int kGrass = 6;
  static constexpr int kGround = 8;
  static constexpr int kLoot = 9;  // money pieces: scenes may keep them out of the grass triggers

  // The layer's name; empty for an unnamed layer or an index outside 0..31.
  static constexpr std::string_view Name(int layer) {
    return layer >= 0 && layer < kCount ? kNames[static_cast<size_t>(layer)] : std::string_view();
  }
  // The index of the named layer, or -1 when no layer has that name (empty names never match).
  static constexpr int IndexOf(std::string_view name) {
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i)
      if (kNames[static_cast<size_t>(i)] == name) return i;
    return -1;
  }
  // Bit mask of the named layers; unknown names add nothing.
  static constexpr uint32_t Mask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (std::string_view n : names)
      if (int i = IndexOf(n); i >= 0) mask |= 1u << i;
    return mask;
  }

 private:
  static constexpr std::array<std::string_view, kCount> kNames = [] {
    std::array<std::string_view, kCount> names{};
    names[kDefault] = "Default";
    names[kGrass] = "Grass";
    names[kGround] = "Ground";
    names[kLoot] = "Loot";
    return names;
  }();
};

}  // namespace platform
