/*
 * Keeps the light in its world's RenderRegistry just while it is enabled; where there is no
 * registry, both steps do nothing.
 */
#include "platform/render/SunLight.h"

#include "platform/render/RenderRegistry.h"

namespace platform {

void SunLight::Describe(Fields& f) {
  f.Field("color", color);
  f.Field("intensity", intensity);
}

void SunLight::OnEnable() {
  if (auto* r = RenderRegistry::Of(GetWorld())) r->Add(this);
}

void SunLight::OnDisable() {
  if (auto* r = RenderRegistry::Of(GetWorld())) r->Remove(this);
}

}  // namespace platform
