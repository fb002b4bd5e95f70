/*
 * Points the HUD's signs at the key and the gates. KeyDropped() finds the scene's signs and hands
 * the key to ShowKey(), which opens the banner. OnStart() gathers the vehicle and the gates once,
 * and OnUpdate() rebuilds the markers' target lists each frame from their current state, so a
 * taken key or an unlocking gate drops out by itself.
 */
#include "world/GoalSigns.h"

#include "Tags.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/tween/Tween.h"
#include "vehicle/Character.h"
#include "world/Gates.h"
#include "world/Items.h"

using namespace platform;

void GoalSigns::Describe(Fields& f) {
  f.Field("banner", banner);
  f.Field("bannerSeconds", bannerSeconds);
  f.Field("keyMarker", keyMarker);
  f.Field("lockMarker", lockMarker);
  f.Field("gateMarker", gateMarker);
}

bool GoalSigns::BannerShown() const { return banner && banner->ActiveSelf(); }

void GoalSigns::KeyDropped(Items& key) {
  if (GoalSigns* signs = key.GetWorld().FindFirst<GoalSigns>()) signs->ShowKey(key);
}

void GoalSigns::OnCreate() {
  if (banner) banner->SetActive(false);
  for (ui::WorldMarker* m : {keyMarker.Get(), lockMarker.Get(), gateMarker.Get()})
    if (m) m->targets.clear();
}

void GoalSigns::OnStart() {
  if (SceneObject* player = GetWorld().FindWithTag(Tags::kPlayer)) vehicle_ = player->Get<Character>();
  for (Gates* gate : GetWorld().FindAll<Gates>()) gates_.emplace_back(gate);
}

void GoalSigns::ShowKey(Items& key) {
  // Stored before the banner check, so the key marker works without a banner. A later key replaces
  // the earlier one.
  key_ = &key;
  if (!banner) return;
  banner->SetActive(true);
  bannerLeft_ = bannerSeconds;
  // A second key may come mid-punch; starting again from full size keeps the punches from adding
  // up.
  banner->SetLocalScale(Vector3::One());
  Tween::PunchScale(*banner, {0.25f, 0.25f, 0.25f}, 0.45f, 2, 1);
}

void GoalSigns::OnUpdate() {
  if (BannerShown()) {
    bannerLeft_ -= Time::UnscaledDeltaTime();
    if (bannerLeft_ <= 0) banner->SetActive(false);
  }
  const bool carrying = vehicle_ && vehicle_->findKey;
  if (keyMarker) {
    keyMarker->targets.clear();
    // Taken, the key flies off to the camera: the sign has done its work.
    if (Items* key = key_.Get(); key && !carrying && !key->startTake) keyMarker->targets.emplace_back(key->Owner());
  }
  // Both lists are cleared though only one is filled: otherwise the locks would stay on after
  // findKey turns true.
  if (lockMarker) lockMarker->targets.clear();
  if (gateMarker) gateMarker->targets.clear();
  for (const Ref<Gates>& ref : gates_) {
    Gates* gate = ref.Get();
    if (!gate || gate->startUnlock) continue;
    ui::WorldMarker* marker = carrying ? gateMarker.Get() : lockMarker.Get();
    if (marker) marker->targets.emplace_back(gate->Owner());
  }
}
