#pragma once
// What shows a player the way through a level: a "KEY DROPPED!" banner when the key
// drops, a marker over the key (at the screen's edge, with an arrow, while the key is off
// the screen), a lock over each gate while no key is carried, and once one is, an arrow
// to the gates still shut. It only watches: the key drop stays silent, and the drop, the
// pick-up and the gates keep their own rules. One per HUD; each part may be left out.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/ui/WorldMarker.h"

class Character;
class Gates;
class Items;

class GoalSigns : public platform::Behaviour {
 public:
  // Shown for bannerSeconds (real seconds) from the drop.
  platform::Ref<platform::SceneObject> banner;
  float bannerSeconds = 3;
  platform::Ref<platform::ui::WorldMarker> keyMarker;
  // Over the gates while the way is shut and no key carried: shown only in view.
  platform::Ref<platform::ui::WorldMarker> lockMarker;
  // To the gates still shut while a key is carried.
  platform::Ref<platform::ui::WorldMarker> gateMarker;

  // A key has come into the level (a key calls this on its first frame); the scene's
  // signs, if it has any, show it.
  static void KeyDropped(Items& key);
  void ShowKey(Items& key);

  bool BannerShown() const;

  void Describe(platform::Fields& f) override;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  platform::Ref<Items> key_;
  platform::Ref<Character> vehicle_;
  std::vector<platform::Ref<Gates>> gates_;
  float bannerLeft_ = 0;
};
