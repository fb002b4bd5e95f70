#include "platform/render/ParticleBatch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/BitCast.h"
#include "platform/fx/FxSystem.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/render/Frustum.h"

namespace platform {

namespace {

uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// A particle has no identity of its own (the dead are swapped out of the list), but its
// drawn lifetime and start size are random and never change: together they seed it.
float Seed(const Particle& p) {
  uint32_t h = platform::BitCast<uint32_t>(p.lifetime) * 0x9E3779B1u ^ platform::BitCast<uint32_t>(p.startSize) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return static_cast<float>(h >> 8) * (1.0f / 16777216.0f);
}

}  // namespace

void ParticleBatch::Append(const FxSystem* fx, const Frustum& frustum, Vector3 forward, DrawList::Pass& pass,
                           DrawList& out) {
  pass.particleBegin = pass.particleEnd = static_cast<uint32_t>(out.particles.size());
  if (!fx) return;
  for (const ParticleSystem* system : fx->ParticleSystems()) {
    if (!system->IsActiveAndEnabled()) continue;
    for (const Particle& p : system->Particles()) {
      if (!(p.size > 0) || p.color.a <= 0) continue;
      // A broken value (a NaN speed from a scene file) would also break the sort's order.
      if (!std::isfinite(p.position.x + p.position.y + p.position.z + p.size)) continue;
      float reach = p.size * 0.5f * kReach;
      Bounds box;
      box.center = p.position;
      box.extents = {reach, reach, reach};
      if (!frustum.Intersects(box)) {
        ++out.counts.culledParticles;
        continue;
      }
      out.particles.push_back({p.position,
                               p.size,
                               p.velocity,
                               Seed(p),
                               {Byte(p.color.r), Byte(p.color.g), Byte(p.color.b), Byte(p.color.a)}});
    }
  }
  pass.particleEnd = static_cast<uint32_t>(out.particles.size());
  const Vector3 eye = pass.eye;
  std::sort(out.particles.begin() + pass.particleBegin, out.particles.end(),
            [eye, forward](const DrawList::ParticleSprite& a, const DrawList::ParticleSprite& b) {
              return Vector3::Dot(a.position - eye, forward) > Vector3::Dot(b.position - eye, forward);
            });
  out.counts.particles += pass.particleEnd - pass.particleBegin;
  out.counts.triangles += 2 * static_cast<int64_t>(pass.particleEnd - pass.particleBegin);
}

}  // namespace platform
