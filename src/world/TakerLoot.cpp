#include "world/TakerLoot.h"

#include "Tags.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tween.h"
#include "world/LootDrop.h"

using namespace platform;

void TakerLoot::Describe(Fields& f) {
  f.Field("bagPos", bagPos);
  f.Field("scaleMod", scaleMod);
  f.Field("boostRadiusMulty", boostRadiusMulty);
}

void TakerLoot::OnStart() {
  pickSource = Get<AudioSource>();
  if (auto* capsule = Get<CapsuleCollider>()) startRadius = capsule->radius;
}

SceneObject* TakerLoot::NextSlot() const {
  if (countInRow < 0 || static_cast<size_t>(countInRow) >= bagPos.size()) return nullptr;
  return bagPos[static_cast<size_t>(countInRow)].Get();
}

void TakerLoot::OnTriggerEnter(Collider& other) { Pull(other); }
// Loot may get its tag while already inside the trigger, after the enter call has passed it by;
// the stay call catches it then.
void TakerLoot::OnTriggerStay(Collider& other) { Pull(other); }

void TakerLoot::Pull(Collider& other) {
  if (!other.Owner().CompareTag(Tags::kLoot)) return;
  auto* drop = other.Owner().Get<LootDrop>();
  if (!drop) return;
  drop->target = NextSlot();
}

void TakerLoot::OnCompleteToAddList(SceneObject& loot) {
  SceneObject* slot = NextSlot();
  if (!slot) {
    Log::Error("loot bag " + Owner().Path() + " needs 6 slots in bagPos; a piece could not be stacked");
    return;
  }
  Vector3 s = slot->Position();
  loot.SetLocalScale({scaleMod, scaleMod, scaleMod});
  loot.SetPosition({s.x, s.y + static_cast<float>(countRow) * 0.1f, s.z});
  Ref<SceneObject> piece(loot);
  Ref<TakerLoot> self(this);
  loot.SetParent(slot, true);
  // The turn into the slot's angles runs in the slot's own frame: a world-space turn aims
  // at where the slot faced when the piece arrived, so while the vehicle turns each new
  // piece would trail the stack by the turn of the last 0.2 s.
  Tween::LocalRotate(loot, Vector3::Zero(), 0.2f).OnComplete([piece, self] {
    // The slot is read when the turn ends: by then the counter has moved on.
    if (!piece || !self) return;
    if (SceneObject* now = self->NextSlot()) piece->SetEulerAngles(now->EulerAngles());
  });
  listObjects.emplace_back(loot);
  countInRow += 1;
  if (pickSource && !pickSource->IsPlaying()) pickSource->Play();
  if (countInRow == 6) {
    countInRow = 0;
    countRow += 1;
  }
}

int TakerLoot::TakeCountMoney() const {
  int sum = 0;
  for (const auto& ref : listObjects)
    if (ref)
      if (auto* drop = ref->Get<LootDrop>()) sum += drop->coastLoot;
  return sum;
}

std::vector<Ref<SceneObject>> TakerLoot::PullLoot() {
  std::vector<Ref<SceneObject>> result;
  size_t n = listObjects.size();
  if (n < 1) return result;
  // The cap follows the size before the loop: 50 pieces allow 6, 51 allow 12, 101 allow 24.
  int batch = n <= 50 ? 6 : (n <= 100 ? 12 : 24);
  for (int i = 0; i < batch; ++i) {
    if (static_cast<size_t>(i) >= listObjects.size()) continue;
    result.push_back(listObjects.back());
    listObjects.pop_back();
    countInRow -= 1;
    if (countInRow <= 0 && listObjects.size() >= 6) {
      countInRow = 5;
      countRow -= 1;
    }
    countRow = std::max(countRow, 0);
    countInRow = std::max(countInRow, 0);
  }
  return result;
}

void TakerLoot::BoostRadius(bool enable) {
  auto* capsule = Get<CapsuleCollider>();
  if (!capsule) return;
  // Switching off restores the radius read in OnStart.
  capsule->radius = enable ? capsule->radius * boostRadiusMulty : startRadius;
}
