#pragma once
// A floating price over the vehicle ("+N" in the colour of what was sold): drifts a little
// sideways, rises for half a second while it grows, always faces the screen, then goes.
#include "platform/core/Behaviour.h"
#include "platform/ui/Text.h"

class LootCoast : public platform::Behaviour {
 public:
  platform::Ref<platform::ui::Text> text;

  // Call right after spawning the price.
  void SetCoast(int value, platform::Color color);

  void Describe(platform::Fields& f) override;

 protected:
  void OnStart() override;
  void OnUpdate() override;
};
