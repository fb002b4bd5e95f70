/*
 * Runs one price label from spawn to removal: the tween that lifts it also destroys it at its end.
 */
#include "world/LootCoast.h"

#include <string>

#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tween.h"

using namespace platform;

void LootCoast::Describe(Fields& f) { f.Field("text", text); }

void LootCoast::SetCoast(int value, Color color) {
  if (!text) return;
  // std::to_string ignores the locale: no thousands separators.
  text->SetText("+" + std::to_string(value));
  text->color = color;
}

void LootCoast::OnStart() {
  SceneObject& self = Owner();
  self.Translate({Random::Float(-1.0f, 1.0f), 0, 0});
  // The callback holds a Ref and tests it, as the object may be gone before the rise ends. The
  // target height is absolute: from y = 1 the label rises to 3.
  Ref<SceneObject> me(self);
  Tween::MoveY(self, self.Position().y + 2.0f, 0.5f).OnComplete([me] {
    if (me) Destroy(*me);
  });
  Tween::Scale(self, {1.1f, 1.1f, 1.1f}, 0.5f);
}

void LootCoast::OnUpdate() {
  Camera* cam = Camera::MainCamera();
  if (text && cam) text->Owner().SetRotation(cam->Owner().Rotation());
}
