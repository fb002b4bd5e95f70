/*
 * Works out the size and darkness of an object's ground shadow from its height, and keeps the
 * component registered for rendering only while it is enabled.
 */
#include "platform/render/ContactShadow.h"

#include <algorithm>

#include "platform/render/RenderRegistry.h"

namespace platform {

bool ContactShadow::Disc(float y, float& outRadius, float& outAlpha) const {
  if (!(radius > 0) || !(strength > 0)) return false;
  float height = std::max(0.0f, y - groundY);
  // Without a fade height only an object on the ground casts one.
  float fade = fadeHeight > 0 ? height / fadeHeight : height > 0 ? 1.0f : 0.0f;
  if (fade >= 1.0f) return false;
  float k = 1.0f - fade;
  outRadius = radius * (0.5f + 0.5f * k);
  // Squaring makes darkness fall faster than size: with the defaults, at height 1.5, k is 0.5, the
  // radius 0.375 and the alpha about 0.11.
  outAlpha = std::min(strength, 1.0f) * k * k;
  return true;
}

void ContactShadow::Describe(Fields& f) {
  f.Field("radius", radius);
  f.Field("strength", strength);
  f.Field("groundY", groundY);
  f.Field("fadeHeight", fadeHeight);
}

void ContactShadow::OnEnable() {
  if (auto* r = RenderRegistry::Of(GetWorld())) r->Add(this);
}

void ContactShadow::OnDisable() {
  if (auto* r = RenderRegistry::Of(GetWorld())) r->Remove(this);
}

}  // namespace platform
