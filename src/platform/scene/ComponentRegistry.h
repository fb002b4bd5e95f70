#pragma once
// Component types by the name scene files use for them. Each module registers its types
// once (platform modules from Systems::RegisterComponents, each game folder from a
// Register() of its own that the entry point calls).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

#include "platform/core/Component.h"

namespace platform {

struct NodePlan;

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;

  // What is wrong with the values a file gives a component: the field to name and why.
  struct PlanProblem {
    std::string field;
    std::string problem;
  };
  // Looks at the compiled values of the component-th component of an object, beside those
  // of the object's other components, for a fault that no single field shows (a grass
  // field whose densities and mesh make more points than a device holds).
  using PlanCheck = std::function<std::optional<PlanProblem>(const NodePlan& node, size_t component)>;

  // Registering the same name again replaces the factory (idempotent for the same type).
  static void Register(std::string name, const std::type_info& type, Factory factory);
  template <class T>
  static void Register(std::string name) {
    Register(std::move(name), typeid(T), [] { return std::make_unique<T>(); });
  }
  // Null for an unknown name.
  static std::unique_ptr<Component> Create(std::string_view name);
  static bool Has(std::string_view name);
  // The factory registered under `name`, or null. The pointer stays valid while the
  // Runtime lasts (registering the name again changes what it calls).
  static const Factory* FindFactory(std::string_view name);
  // The registered name of a component's dynamic type, or empty.
  static std::string NameOf(const Component& component);
  static std::string NameOf(const std::type_info& type);

  // Sets the check run on every component of the type named `name` when a scene or
  // template file is compiled; a problem stops that load, naming file, object and field.
  static void SetPlanCheck(std::string name, PlanCheck check);
  // Null when the type has none.
  static const PlanCheck* FindPlanCheck(std::string_view name);
};

}  // namespace platform
