#pragma once
// One piece of a breakable wall. It stands still until the first trigger contact of any
// kind (the vehicle's cutting volume or bag reaching it, or anything entering a trigger
// of its own), then pays 5 with a floating "+5", is thrown by the physics world, lies
// 3 s, sinks into the ground and is gone 13 s after it broke. A piece pays once.
#include "platform/audio/AudioSource.h"
#include "platform/core/AssetRef.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Template.h"

class WallScript : public platform::Behaviour {
 public:
  // The floating price text (carries LootCoast).
  platform::AssetRef<platform::Template> textCoast;
  platform::Ref<platform::AudioSource> destroySound;
  // The break impulse: scaled and offset on the first frame.
  platform::Vector3 velocity{0, 1, 0};
  platform::Ref<platform::RigidBody> rb;
  bool startAnim = false;
  platform::Color colorCoast{0, 0.96f, 0.56f, 1};

  // Lies, sinks and destroys the piece; started by the break.
  platform::Routine StartDestroy();

  void Describe(platform::Fields& f) override;

 protected:
  void OnStart() override;
  void OnTriggerEnter(platform::Collider& other) override;

 private:
  void Break();
};
