/*
 * Makes the pool's component known to the registry under the name "PoolingSystem".
 */
#include "pool/PoolComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "pool/PoolingSystem.h"

void PoolComponents::Register() { platform::ComponentRegistry::Register<PoolingSystem>("PoolingSystem"); }
