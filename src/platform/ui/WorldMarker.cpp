#include "platform/ui/WorldMarker.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiPainter.h"

namespace platform::ui {

void WorldMarker::Describe(Fields& f) {
  f.Field("icon", icon);
  f.Field("color", color);
  f.Field("rimColor", rimColor);
  f.Field("iconColor", iconColor);
  f.Field("size", size);
  f.Field("margin", margin);
  f.Field("topMargin", topMargin);
  f.Field("offset", offset);
  f.Field("edgeArrow", edgeArrow);
  f.Field("bobHeight", bobHeight);
  f.Field("bobPeriod", bobPeriod);
}

std::optional<WorldMarker::Badge> WorldMarker::Place(Vector3 target, ScreenBox box, float unit) const {
  Camera* cam = Camera::MainCamera();
  if (!cam || !cam->IsActiveAndEnabled()) return std::nullopt;
  const float radius = size * unit * 0.5f;
  const float tail = radius * 0.45f;
  const Vector3 s = cam->WorldToScreen(target + offset);
  const Vector3 own = cam->WorldToScreen(target);
  // The plate sits above the tail's tip, which touches the point.
  Vector2 centre{s.x, s.y - radius - tail};
  const float side = margin * unit + radius, top = topMargin * unit + radius;
  const float left = box.x + side, right = box.x + box.width - side;
  const float high = box.y + top, low = box.y + box.height - side;
  const bool ahead = s.z > cam->nearClip;
  // In view when the target itself is: its badge then stays over it, held inside the
  // free area (below the top bar) when the target lies close to an edge.
  const bool inView = ahead && own.z > cam->nearClip && own.x >= box.x + margin * unit &&
                      own.x <= box.x + box.width - margin * unit && own.y >= box.y + topMargin * unit &&
                      own.y <= box.y + box.height - margin * unit;
  if (inView && right > left && low > high)
    return Badge{{std::clamp(centre.x, left, right), std::clamp(centre.y, high, low)}, true, {0, 1}};
  if (!edgeArrow || right <= left || low <= high) return std::nullopt;
  // From the middle of the free area towards the point; behind the camera the picture is
  // mirrored through the middle, so the way to turn is the other one.
  const Vector2 mid{(left + right) * 0.5f, (high + low) * 0.5f};
  Vector2 d{s.x - mid.x, s.y - mid.y};
  if (!ahead) d = {-d.x, -d.y};
  // Straight behind: down the screen, where the way back is.
  if (d.Magnitude() < 1e-3f) d = {0, 1};
  d = d.Normalized();
  const float tx = std::abs(d.x) > 1e-6f ? (right - mid.x) / std::abs(d.x) : 1e30f;
  const float ty = std::abs(d.y) > 1e-6f ? (d.y > 0 ? low - mid.y : mid.y - high) / std::abs(d.y) : 1e30f;
  const float t = std::min(tx, ty);
  return Badge{{mid.x + d.x * t, mid.y + d.y * t}, false, d};
}

void WorldMarker::Draw(UiPainter& painter, const Placement& at, Color tint) const {
  if (targets.empty()) return;
  const float unit = at.unitScale.y;
  const float radius = size * unit * 0.5f;
  if (radius < 1) return;
  const float phase = bobPeriod > 0 ? std::fmod(Time::UnscaledSinceStart(), bobPeriod) / bobPeriod : 0.0f;
  const float bob = std::sin(phase * 6.2831853f) * bobHeight * size * unit;
  const Color plate = Tinted(color, tint), rim = Tinted(rimColor, tint), glyph = Tinted(iconColor, tint);
  const float rimWidth = std::max(1.5f, radius * 0.12f);
  for (const Ref<SceneObject>& target : targets) {
    const SceneObject* t = target.Get();
    if (!t) continue;
    std::optional<Badge> badge = Place(t->Position(), at.box, unit);
    if (!badge) continue;
    Vector2 c = badge->centre;
    Vector2 d = badge->direction;
    if (badge->onScreen) c.y += bob;
    // The tail (on the screen) or the arrow (at the edge): a triangle from the plate's
    // rim out along d, under the plate.
    const float reach = badge->onScreen ? radius * 1.45f : radius * 1.75f;
    const Vector2 side{-d.y, d.x};
    const Vector2 tip{c.x + d.x * reach, c.y + d.y * reach};
    const float half = radius * (badge->onScreen ? 0.45f : 0.6f);
    const Vector2 a{c.x + side.x * half, c.y + side.y * half}, b{c.x - side.x * half, c.y - side.y * half};
    painter.FillTriangle(a, b, {tip.x + d.x * rimWidth, tip.y + d.y * rimWidth}, rim);
    painter.FillTriangle(a, b, tip, plate);
    painter.FillCircle(c, radius + rimWidth, rim);
    painter.FillCircle(c, radius, plate);
    if (icon) {
      const float s = radius * 1.35f;
      painter.DrawSprite(*icon, {c.x - s * 0.5f, c.y - s * 0.5f, s, s}, glyph);
    }
  }
}

}  // namespace platform::ui
