#include "GameComponents.h"

#include "platform/scene/ComponentRegistry.h"

void GameComponents::Register() {
  // One line per game behaviour: platform::ComponentRegistry::Register<T>("T");
}
