/*
 * Ties the names used in scene data to C++ types and calls. Components and the config asset are
 * registered by type name, and button actions by component type plus action name, each with a
 * lambda that hands its method the argument it needs from the ClickBinding. Scenes refer to these
 * strings, so renaming one here breaks the scenes that still use it.
 */
#include "ui/UiComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/ConfigAssets.h"
#include "platform/ui/ClickActions.h"
#include "ui/AudioManager.h"
#include "ui/BoosUIIcon.h"
#include "ui/BoostScript.h"
#include "ui/DriveHint.h"
#include "ui/LevelCard.h"
#include "ui/ProgressLevel.h"
#include "ui/SaveNotice.h"
#include "ui/SettingsPanel.h"
#include "ui/ShowFPS.h"
#include "ui/TabPanel.h"
#include "ui/UIManager.h"
#include "ui/UIPanelsController.h"

using platform::ComponentRegistry;
using platform::ui::ClickActions;
using platform::ui::ClickBinding;

void UiComponents::Register() {
  ComponentRegistry::Register<UIManager>("UIManager");
  ComponentRegistry::Register<ProgressLevel>("ProgressLevel");
  ComponentRegistry::Register<BoosUIIcon>("BoosUIIcon");
  ComponentRegistry::Register<BoostScript>("BoostScript");
  ComponentRegistry::Register<AudioManager>("AudioManager");
  ComponentRegistry::Register<ShowFPS>("ShowFPS");
  ComponentRegistry::Register<UIPanelsController>("UIPanelsController");
  ComponentRegistry::Register<TabPanel>("TabPanel");
  ComponentRegistry::Register<SettingsPanel>("SettingsPanel");
  ComponentRegistry::Register<DriveHint>("DriveHint");
  ComponentRegistry::Register<SaveNotice>("SaveNotice");
  ComponentRegistry::Register<LevelCard>("LevelCard");
  // UpgradeConfig is plain data with a Describe and no Behaviour base, so it goes to the asset
  // registry instead of the component one.
  platform::ConfigAssets::Register<UpgradeConfig>("UpgradeConfig");
  // intArg is the row in kUpgradeLines, 0 to 5; any other number gets NextStep's default step
  // instead of a table row.
  ClickActions::Register<UIManager>("OnBtnUpgrade", [](UIManager& m, const ClickBinding& b) { m.OnBtnUpgrade(b.intArg); });
  ClickActions::Register<UIManager>("OnClickBtnClose", [](UIManager& m, const ClickBinding&) { m.OnClickBtnClose(); });
  ClickActions::Register<UIManager>("OnShowCollection",
                                    [](UIManager& m, const ClickBinding& b) { m.OnShowCollection(b.boolArg); });
  // The single argument picks the public ChangeWindow; the two-argument overload is private and
  // cannot be bound from here.
  ClickActions::Register<UIPanelsController>(
      "ChangeWindow", [](UIPanelsController& c, const ClickBinding& b) { c.ChangeWindow(b.intArg); });
  ClickActions::Register<UIPanelsController>("ClickSound",
                                             [](UIPanelsController& c, const ClickBinding&) { c.ClickSound(); });
  ClickActions::Register<UIPanelsController>("QuitApp", [](UIPanelsController& c, const ClickBinding&) { c.QuitApp(); });
  ClickActions::Register<SettingsPanel>("OnShowSettings",
                                        [](SettingsPanel& s, const ClickBinding& b) { s.OnShowSettings(b.boolArg); });
  ClickActions::Register<SettingsPanel>("OnToggleSound", [](SettingsPanel& s, const ClickBinding&) { s.OnToggleSound(); });
  // The number set on the button is passed on unchecked, so its range is a matter for
  // SettingsPanel.
  ClickActions::Register<SettingsPanel>("OnSetGrassQuality",
                                        [](SettingsPanel& s, const ClickBinding& b) { s.OnSetGrassQuality(b.intArg); });
  ClickActions::Register<TabPanel>("OnTabBtnClick", [](TabPanel& t, const ClickBinding& b) { t.OnTabBtnClick(b.intArg); });
}
