/*
 * Describes the atmosphere's settings and lists it in its world's render registry from enable
 * until disable; where the world has no registry, both steps do nothing.
 */
#include "platform/render/Atmosphere.h"

#include "platform/render/RenderRegistry.h"

namespace platform {

void Atmosphere::Describe(Fields& f) {
  f.Field("skyColor", skyColor);
  f.Field("horizonColor", horizonColor);
  f.Field("groundColor", groundColor);
  f.Field("ambientIntensity", ambientIntensity);
  f.Field("fogStart", fogStart);
  f.Field("fogEnd", fogEnd);
}

void Atmosphere::OnEnable() {
  if (auto* r = RenderRegistry::Of(GetWorld())) r->Add(this);
}

void Atmosphere::OnDisable() {
  if (auto* r = RenderRegistry::Of(GetWorld())) r->Remove(this);
}

}  // namespace platform
