#pragma once
// The start-up scene's behaviour: opens the level the player last reached.
#include "platform/core/Behaviour.h"

class SaveManager : public platform::Behaviour {
 protected:
  void OnStart() override;
};
