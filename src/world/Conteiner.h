#pragma once
// A cargo container: the vehicle that drives into its trigger sells its loot bag. Every
// piece hops to the drop point and, on arrival, pays its value, shows its price over the
// vehicle and (once per burst) shakes the sign with the sale sound.
#include "platform/audio/AudioSource.h"
#include "platform/core/AssetRef.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/scene/Template.h"

class TakerLoot;

class Conteiner : public platform::Behaviour {
 public:
  // Seconds from the vehicle's entry to the bag leaving for the drop point.
  static constexpr float kSaleDelay = 0.2f;

  platform::Ref<platform::SceneObject> car;
  platform::Ref<platform::SceneObject> copna;
  platform::AssetRef<platform::Template> textCoast;
  platform::Ref<platform::SceneObject> pointDestroy;
  platform::Ref<platform::ParticleSystem> ps;

  // Empties `bag` onto the drop point. A running sale keeps its own bag: the vehicle
  // leaving the trigger does not stop it.
  platform::Routine StartCargo(platform::Ref<TakerLoot> bag);

  void Describe(platform::Fields& f) override;

 protected:
  void OnStart() override;
  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerLeave(platform::Collider& other) override;

 private:
  platform::Ref<TakerLoot> takerLoot;
  bool copnaScaled = false;
  platform::Ref<platform::AudioSource> audioSource;

  // Starts the hop of one pulled piece; it is sold when it lands.
  void SendPiece(platform::SceneObject& piece, float delay, platform::Ref<TakerLoot> bag);
  // A piece reached the drop point: it goes and pays; with its container still there
  // (`self`) it also shows its price over `bag` and shakes the sign.
  static void Sell(Conteiner* self, platform::SceneObject& piece, TakerLoot* bag);
  void ShakeSign();
};
