/*
 * Calls the Register() of each included game folder in turn, so a new folder needs both its
 * include and its own line in RegisterAll().
 */
#include "GameRegistration.h"

#include "collection/CollectionComponents.h"
#include "grass/GrassComponents.h"
#include "pool/PoolComponents.h"
#include "services/ServicesComponents.h"
#include "ui/UiComponents.h"
#include "vehicle/VehicleComponents.h"
#include "world/WorldComponents.h"

void GameRegistration::RegisterAll() {
  GrassComponents::Register();
  VehicleComponents::Register();
  WorldComponents::Register();
  CollectionComponents::Register();
  UiComponents::Register();
  ServicesComponents::Register();
  PoolComponents::Register();
}
