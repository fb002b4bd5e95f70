#include "world/LootCoast.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tween.h"

using namespace platform;

namespace {

// The prices that went up in the last kMergeSeconds and still take others in.
struct OpenPrices {
  struct Entry {
    Ref<LootCoast> price;
    float at = 0;
    Color color;
    Vector3 where;
  };
  std::vector<Entry> open;
};

}  // namespace

void LootCoast::Describe(Fields& f) { f.Field("text", text); }

void LootCoast::Write() {
  // std::to_string ignores the locale: no thousands separators.
  if (text) text->SetText("+" + std::to_string(shown_));
}

void LootCoast::SetCoast(int value, Color color) {
  if (!text) return;
  shown_ = value;
  Write();
  text->color = color;

  auto& open = Runtime::Current().Get<OpenPrices>().open;
  const float now = Time::SinceStart();
  std::erase_if(open, [now](const OpenPrices::Entry& e) { return !e.price || now - e.at > kMergeSeconds; });
  SceneObject& self = Owner();
  const Vector3 here = self.Position();
  int above = 0;
  for (OpenPrices::Entry& e : open) {
    LootCoast* other = e.price.Get();
    if (other == this || other->Owner().Parent() != self.Parent() || Vector3::Distance(e.where, here) > kMergeDistance)
      continue;
    if (e.color == color) {
      // Saturates rather than wraps: a sum past what an int holds reads the most it can.
      const int64_t sum = int64_t{other->shown_} + value;
      other->shown_ = static_cast<int>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
      other->Write();
      merged_ = true;
      text->SetEnabled(false);
      return;
    }
    ++above;
  }
  if (above > 0) {
    // A line higher for each price of another colour still rising from here.
    const float line = text->worldHeight * self.LossyScale().y * 1.15f;
    self.SetPosition(here + Vector3{0, line * static_cast<float>(above), 0});
  }
  open.push_back({Ref<LootCoast>(this), now, color, here});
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
  if (merged_) return;
  Camera* cam = Camera::MainCamera();
  if (text && cam) text->Owner().SetRotation(cam->Owner().Rotation());
}
