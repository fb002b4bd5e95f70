/*
 * Turns the loot bag of a player that enters the trigger into money. StartCargo() empties the bag
 * in batches, SendPiece() starts two tweens per piece, and the end of the glide calls Sell(),
 * which pays and then has ShakeSign() react. The callbacks hold Refs, so a container, piece or bag
 * that vanishes during the flight is noticed rather than used.
 */
#include "world/Conteiner.h"

#include "Tags.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Spawn.h"
#include "platform/tween/Tween.h"
#include "ui/UIManager.h"
#include "vehicle/Character.h"
#include "world/LootCoast.h"
#include "world/LootDrop.h"
#include "world/TakerLoot.h"

using namespace platform;

void Conteiner::Describe(Fields& f) {
  f.Field("car", car);
  f.Field("copna", copna);
  f.Field("textCoast", textCoast);
  f.Field("pointDestroy", pointDestroy);
  f.Field("ps", ps);
}

void Conteiner::OnStart() { audioSource = Get<AudioSource>(); }

void Conteiner::OnTriggerEnter(Collider& other) {
  if (!other.Owner().CompareTag(Tags::kPlayer)) return;
  if (ps) ps->Play();
  auto* character = other.Owner().Get<Character>();
  takerLoot = character ? character->takerLoot : nullptr;
  Log::Info("IsPlayer enter");
  StartRoutine(StartCargo(takerLoot));
}

void Conteiner::OnTriggerLeave(Collider& other) {
  if (!other.Owner().CompareTag(Tags::kPlayer)) return;
  takerLoot = nullptr;
  Log::Info("IsPlayer exit");
  if (car) Tween::Scale(*car, Vector3::One(), 0.5f);
}

Routine Conteiner::StartCargo(Ref<TakerLoot> bag) {
  co_await WaitSeconds(kSaleDelay);
  if (car) Tween::Scale(*car, {1.1f, 1.1f, 1.1f}, 0.5f);
  // The first batch leaves after 0.1 s, the next after 0.15 s, then 0.2 s; the glide adds 0.3 s,
  // so they land at 0.4, 0.45 and 0.5 s.
  float d = 0.1f;
  // The whole bag leaves in this one frame; the batches set off 0.05 s apart.
  while (bag && !bag->listObjects.empty()) {
    // PullLoot() has to shorten listObjects on each call, since the loop has no wait and ends only
    // on an empty bag or a lost one.
    for (const Ref<SceneObject>& piece : bag->PullLoot())
      if (piece) SendPiece(*piece, d, bag);
    d += 0.05f;
  }
  if (car) Tween::Scale(*car, Vector3::One(), 0.5f);
  co_await NextFrame();
}

void Conteiner::SendPiece(SceneObject& piece, float delay, Ref<TakerLoot> bag) {
  if (!pointDestroy) return;
  Vector3 drop = pointDestroy->Position();
  Ref<Conteiner> self(this);
  Ref<SceneObject> flying(piece);
  // The completion runs only for a piece that is still there, so a piece destroyed in
  // flight never pays, and each arrival pays exactly once.
  Tween::Move(piece, drop, 0.3f).SetDelay(delay).OnComplete([self, flying, bag] {
    if (flying) Sell(self.Get(), *flying, bag.Get());
  });
  // Started second, so each frame it lifts the height the glide has just set.
  Tween::MoveY(piece, drop.y + 1.3f, 0.15f).SetDelay(delay).SetLoops(2, LoopType::Yoyo).SetEase(Ease::OutCubic);
}

void Conteiner::Sell(Conteiner* self, SceneObject& piece, TakerLoot* bag) {
  if (piece.IsBeingDestroyed()) return;
  int coast = 0;
  Color color = Color::White();
  if (auto* drop = piece.Get<LootDrop>()) {
    coast = drop->coastLoot;
    color = drop->colotMat;
  }
  Destroy(piece);
  // Paid ahead of the self check, so a piece in flight still counts after its container is gone.
  if (UIManager::instance) UIManager::instance->AddMoney(coast);
  if (!self) return;
  if (self->textCoast && bag) {
    // Spawned under the bag's object, the prices of one sale share a parent, which SetCoast()
    // requires before it merges them.
    SceneObject& text = Spawn(*self->textCoast, &bag->Owner());
    if (auto* label = text.FindInChildren<LootCoast>()) label->SetCoast(coast, color);
  }
  self->ShakeSign();
}

void Conteiner::ShakeSign() {
  if (copnaScaled) return;
  if (audioSource) audioSource->Play();
  if (!copna) return;
  // Set only once there is a sign to shake, because only the shake's completion clears it; set
  // earlier, a container without a sign would play its sound just once.
  copnaScaled = true;
  Ref<Conteiner> self(this);
  Ref<SceneObject> sign(copna);
  Tween::ShakeScale(*copna, 0.1f, 0.1f, 2, 90, true).OnComplete([self, sign] {
    if (self) self->copnaScaled = false;
    if (sign) sign->SetLocalScale(Vector3::One());
  });
}
