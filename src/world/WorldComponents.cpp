/*
 * Binds the component classes of this folder to the text names under which scene files refer to
 * them, with one registry call for each class.
 */
#include "world/WorldComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "world/CFX_AutoDestructShuriken.h"
#include "world/CarSpawner.h"
#include "world/Conteiner.h"
#include "world/Gates.h"
#include "world/GoalSigns.h"
#include "world/Items.h"
#include "world/LootCoast.h"
#include "world/LootDrop.h"
#include "world/TakerLoot.h"
#include "world/StreetCar.h"
#include "world/WallScript.h"

using platform::ComponentRegistry;

void WorldComponents::Register() {
  // The string is the key and the template argument the class, and nothing in the call ties the
  // two: renaming a class must leave its string as it is, or existing scene files no longer match.
  ComponentRegistry::Register<Items>("Items");
  ComponentRegistry::Register<LootDrop>("LootDrop");
  ComponentRegistry::Register<TakerLoot>("TakerLoot");
  ComponentRegistry::Register<CFX_AutoDestructShuriken>("CFX_AutoDestructShuriken");
  // The spelling is part of the scene data, so it has to stay the same here and there.
  ComponentRegistry::Register<Conteiner>("Conteiner");
  ComponentRegistry::Register<LootCoast>("LootCoast");
  ComponentRegistry::Register<WallScript>("WallScript");
  ComponentRegistry::Register<Gates>("Gates");
  ComponentRegistry::Register<StreetCar>("StreetCar");
  ComponentRegistry::Register<CarSpawner>("CarSpawner");
  ComponentRegistry::Register<GoalSigns>("GoalSigns");
}
