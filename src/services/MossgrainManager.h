#pragma once
// Creates the service package's one helper object, kept across scenes. Nothing in the
// game asks for it yet.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace Mossgrain::Manager {

class MossgrainManager {
 public:
  static constexpr const char* _helperName = "[MossgrainManager]";

  class Helper : public platform::Behaviour {
   protected:
    void OnCreate() override;
  };

  static platform::Ref<Helper> helper;

  // Makes the helper object unless a live one exists.
  static void InstantateHelper();
};

}  // namespace Mossgrain::Manager
