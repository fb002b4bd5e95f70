#pragma once
// Which pairs of the 32 layers collide (symmetric; every pair by default). Layers outside
// 0..31 read as layer 0.
#include <array>
#include <cstdint>

namespace platform {

class LayerMatrix {
 public:
  static constexpr int kLayers = 32;

  LayerMatrix() { masks_.fill(~0u); }
  static int Clamp(int layer) { return layer >= 0 && layer < kLayers ? layer : 0; }
  static uint32_t Bit(int layer) { return 1u << Clamp(layer); }

  void Set(int a, int b, bool collide) {
    a = Clamp(a), b = Clamp(b);
    if (collide) {
      masks_[a] |= Bit(b);
      masks_[b] |= Bit(a);
    } else {
      masks_[a] &= ~Bit(b);
      masks_[b] &= ~Bit(a);
    }
  }
  bool Collide(int a, int b) const { return (masks_[Clamp(a)] & Bit(b)) != 0; }

 private:
  std::array<uint32_t, kLayers> masks_;
};

}  // namespace platform
