#pragma once
// Spawning copies of templates. Each copy has its own objects, components and field
// values; references inside the template point into the copy. Creation handlers run
// inside the call (for an active copy under an active parent).
#include "platform/core/AssetRef.h"
#include "platform/core/Quaternion.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Vector3.h"
#include "platform/scene/Template.h"

namespace platform {

class World;

// Places the copy's root at a world position and rotation (the template's own rotation
// is Template::Rotation()), keeping the template's scale. With a parent the copy joins
// the parent's world; otherwise World::Current().
SceneObject& Spawn(const Template& original, Vector3 position, Quaternion rotation, SceneObject* parent = nullptr);
// `original` must hold a template (an unset reference is a programming error).
SceneObject& Spawn(const AssetRef<Template>& original, Vector3 position, Quaternion rotation,
                   SceneObject* parent = nullptr);
// Keeps the template's own placement, relative to `parent` (or the world).
SceneObject& Spawn(const Template& original, SceneObject* parent = nullptr);
// Into a given world, at the template's own placement.
SceneObject& Spawn(const Template& original, World& world, SceneObject* parent = nullptr);

}  // namespace platform
