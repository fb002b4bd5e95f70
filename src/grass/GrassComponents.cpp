/*
 * Enters five component types in the platform's registry under string names, and gives GrassDrawer
 * alone an extra check on its planned fields.
 */
#include "grass/GrassComponents.h"

#include "grass/ChekerGround.h"
#include "grass/Cutter.h"
#include "grass/GeometryGrassPainter.h"
#include "grass/GrassDrawer.h"
#include "grass/ZoneController.h"
#include "platform/scene/ComponentRegistry.h"

using platform::ComponentRegistry;

void GrassComponents::Register() {
  ComponentRegistry::Register<GrassDrawer>("GrassDrawer");
  // Reports densities that exceed the point limit from the plan's fields and primitive mesh size,
  // before any grid is generated.
  ComponentRegistry::SetPlanCheck("GrassDrawer", GrassDrawer::CheckPlan);
  ComponentRegistry::Register<Cutter>("Cutter");
  ComponentRegistry::Register<ChekerGround>("ChekerGround");
  ComponentRegistry::Register<GeometryGrassPainter>("GeometryGrassPainter");
  ComponentRegistry::Register<ZoneController>("ZoneController");
}
