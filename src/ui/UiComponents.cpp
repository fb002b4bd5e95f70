#include "ui/UiComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/ConfigAssets.h"
#include "platform/ui/ClickActions.h"
#include "ui/BoosUIIcon.h"
#include "ui/BoostScript.h"
#include "ui/ProgressLevel.h"
#include "ui/UIManager.h"

using platform::ComponentRegistry;
using platform::ui::ClickActions;
using platform::ui::ClickBinding;

void UiComponents::Register() {
  ComponentRegistry::Register<UIManager>("UIManager");
  ComponentRegistry::Register<ProgressLevel>("ProgressLevel");
  ComponentRegistry::Register<BoosUIIcon>("BoosUIIcon");
  ComponentRegistry::Register<BoostScript>("BoostScript");
  platform::ConfigAssets::Register<UpgradeConfig>("UpgradeConfig");
  ClickActions::Register<UIManager>("OnBtnUpgrade", [](UIManager& m, const ClickBinding& b) { m.OnBtnUpgrade(b.intArg); });
  ClickActions::Register<UIManager>("OnClickBtnClose", [](UIManager& m, const ClickBinding&) { m.OnClickBtnClose(); });
  ClickActions::Register<UIManager>("OnShowCollection",
                                    [](UIManager& m, const ClickBinding& b) { m.OnShowCollection(b.boolArg); });
}
