#pragma once
// One piece of money released by cut grass. It pops out along a ballistic arc of its own,
// is handed to physics when it comes back down to its spawn height, becomes collectable
// ("Loot") 0.35 s later, and once a loot bag sets its target flies to the bag's slot.
// Uncollected pieces remove themselves 60 s after landing.
#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshDrawer.h"

class TakerLoot;

class LootDrop : public platform::Behaviour {
 public:
  platform::Ref<platform::SceneObject> target;
  float speed = 0;
  platform::Color colotMat;
  int coastLoot = 1;

  // Tints the piece and gives it its money value; called right after it is spawned.
  void SetColorCoast(platform::Color color, int coast);
  platform::Routine StartDestroy();
  platform::Routine StartCollision();

  bool Landed() const { return endAnim; }
  platform::Vector3 PopVelocity() const { return velocity; }

  void Describe(platform::Fields& f) override;

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  platform::Vector3 velocity{0, 1, 0};
  platform::Ref<platform::RigidBody> rb;
  platform::Vector3 startPosition;

 public:
  platform::Ref<platform::MeshDrawer> mainMat;

 private:
  bool endAnim = false;
  platform::Ref<TakerLoot> taker;
  platform::RoutineHandle startDestroyCorotine;

  void Fly();
  void PopOut();
};
