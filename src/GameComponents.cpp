/*
 * Fills three lookup tables with the game's types under text names: behaviours in
 * ComponentRegistry, config types in ConfigAssets and button actions in ClickActions. Scene files
 * refer to behaviours by these names, so a class renamed in C++ must keep its old string here, or
 * files that hold it no longer match. Registration has to run before a scene that uses the names
 * is loaded.
 */
#include "GameComponents.h"

#include "collection/CollectionRoom.h"
#include "collection/CollectionRoomItem.h"
#include "grass/ChekerGround.h"
#include "grass/Cutter.h"
#include "grass/GrassDrawer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/ConfigAssets.h"
#include "platform/ui/ClickActions.h"
#include "ui/ProgressLevel.h"
#include "ui/UIManager.h"
#include "vehicle/Character.h"
#include "vehicle/Autopilot.h"
#include "vehicle/CharacterConfig.h"
#include "vehicle/LevelUpper.h"
#include "vehicle/SaveManager.h"
#include "vehicle/SimpleCamFollow.h"
#include "world/CFX_AutoDestructShuriken.h"
#include "world/Conteiner.h"
#include "world/Items.h"
#include "world/LootCoast.h"
#include "world/LootDrop.h"
#include "world/TakerLoot.h"

using platform::ComponentRegistry;
using platform::ConfigAssets;
using platform::ui::ClickActions;
using platform::ui::ClickBinding;

void GameComponents::Register() {
  // The compiler does not check the string against the type, so a misspelt name still builds and
  // shows up only when a file asks for it.
  ComponentRegistry::Register<GrassDrawer>("GrassDrawer");
  ComponentRegistry::Register<Cutter>("Cutter");
  ComponentRegistry::Register<Character>("Character");
  ComponentRegistry::Register<ChekerGround>("ChekerGround");
  ComponentRegistry::Register<SaveManager>("SaveManager");
  ComponentRegistry::Register<Autopilot>("Autopilot");
  ComponentRegistry::Register<LevelUpper>("LevelUpper");
  ComponentRegistry::Register<SimpleCamFollow>("SimpleCamFollow");
  ComponentRegistry::Register<Items>("Items");
  ComponentRegistry::Register<UIManager>("UIManager");
  ComponentRegistry::Register<ProgressLevel>("ProgressLevel");
  ConfigAssets::Register<UpgradeConfig>("UpgradeConfig");
  // The lambda unpacks the ClickBinding for its method: this action passes on intArg,
  // OnClickBtnClose ignores the binding and OnShowCollection takes boolArg. A button bound with
  // intArg 2 ends in OnBtnUpgrade(2).
  ClickActions::Register<UIManager>("OnBtnUpgrade", [](UIManager& m, const ClickBinding& b) { m.OnBtnUpgrade(b.intArg); });
  ClickActions::Register<UIManager>("OnClickBtnClose", [](UIManager& m, const ClickBinding&) { m.OnClickBtnClose(); });
  ClickActions::Register<UIManager>("OnShowCollection",
                                    [](UIManager& m, const ClickBinding& b) { m.OnShowCollection(b.boolArg); });
  ComponentRegistry::Register<CollectionRoom>("CollectionRoom");
  ComponentRegistry::Register<CollectionRoomItem>("CollectionRoomItem");
  ComponentRegistry::Register<LootDrop>("LootDrop");
  ComponentRegistry::Register<TakerLoot>("TakerLoot");
  ComponentRegistry::Register<CFX_AutoDestructShuriken>("CFX_AutoDestructShuriken");
  platform::ConfigAssets::Register<CharacterConfig>("CharacterConfig");
  ComponentRegistry::Register<Conteiner>("Conteiner");
  ComponentRegistry::Register<LootCoast>("LootCoast");
}
