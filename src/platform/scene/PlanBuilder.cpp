/*
 * Builds the objects of a plan in two passes, first objects with their components, then field
 * values through FieldApplier.
 */
#include "platform/scene/PlanBuilder.h"

#include "platform/core/World.h"
#include "platform/scene/FieldApplier.h"

namespace platform {

void PlanBuilder::Build(const ObjectPlan& plan, World& world, SceneObject* parent, std::vector<SceneObject*>& nodes) {
  nodes.clear();
  nodes.reserve(plan.nodes.size());
  for (const NodePlan& n : plan.nodes) {
    // Works because parents come before children in the plan; roots go under `parent`.
    SceneObject* p = n.parent < 0 ? parent : nodes[static_cast<size_t>(n.parent)];
    SceneObject& o = world.CreateUnbornObject(n.name, p);
    o.SetTag(n.tag);
    o.SetLayer(n.layer);
    o.SetLocalPosition(n.position);
    o.SetLocalRotation(n.rotation);
    o.SetLocalScale(n.scale);
    if (!n.active) o.SetActive(false);
    for (const ComponentPlan& c : n.components) {
      Component& added = o.AddComponent((*c.factory)());
      if (!c.enabled) added.SetEnabled(false);
    }
    // Keeps nodes[i] matched to plan.nodes[i], which parent indices and references rely on.
    nodes.push_back(&o);
  }
  // Fields last: references may point at any object or component of the plan.
  for (size_t i = 0; i < plan.nodes.size(); ++i) {
    const auto& comps = plan.nodes[i].components;
    for (size_t k = 0; k < comps.size(); ++k) {
      if (comps[k].fields.entries.empty()) continue;
      // A fresh applier per component, since each record's ordinals start at 0.
      FieldApplier applier(comps[k].fields, nodes);
      nodes[i]->Components()[k]->Describe(applier);
    }
  }
}

}  // namespace platform
