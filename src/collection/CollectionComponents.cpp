#include "collection/CollectionComponents.h"

#include "collection/CollectionRoom.h"
#include "collection/CollectionRoomItem.h"
#include "platform/scene/ComponentRegistry.h"

using platform::ComponentRegistry;

void CollectionComponents::Register() {
  ComponentRegistry::Register<CollectionRoom>("CollectionRoom");
  ComponentRegistry::Register<CollectionRoomItem>("CollectionRoomItem");
}
