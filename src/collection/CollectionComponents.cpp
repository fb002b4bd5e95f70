#include "collection/CollectionComponents.h"

#include "collection/ClaimPayout.h"
#include "collection/CollectionRoom.h"
#include "collection/CollectionRoomItem.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/ClickActions.h"
#include "ui/UIManager.h"

using platform::ComponentRegistry;
using platform::ui::ClickActions;
using platform::ui::ClickBinding;

void CollectionComponents::Register() {
  ComponentRegistry::Register<CollectionRoom>("CollectionRoom");
  ComponentRegistry::Register<CollectionRoomItem>("CollectionRoomItem");
  ComponentRegistry::Register<ClaimPayout>("ClaimPayout");
  ClickActions::Register<CollectionRoom>("BtnScroll", [](CollectionRoom& r, const ClickBinding& b) { r.BtnScroll(b.boolArg); });
  ClickActions::Register<CollectionRoom>("ActivateItem", [](CollectionRoom& r, const ClickBinding&) { r.ActivateItem(); });
  // The room's own close button: the room and the heads-up display are separate templates,
  // so the button cannot name the interface manager; it goes through the scene's manager,
  // which also frees the vehicle and brings the menu back.
  ClickActions::Register<CollectionRoom>("OnShowCollection", [](CollectionRoom& r, const ClickBinding& b) {
    if (UIManager::instance)
      UIManager::instance->OnShowCollection(b.boolArg);
    else
      r.ShowCollection(b.boolArg);
  });
}
