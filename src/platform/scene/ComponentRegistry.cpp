/*
 * Keeps, per Runtime, three tables that tie component type names to factories, C++ types to names,
 * and names to plan checks. Register fills the first two together, so a type that Create can build
 * by name can be turned back into that name by NameOf. Lookups that find nothing give null or an
 * empty string.
 */
#include "platform/scene/ComponentRegistry.h"

#include <map>
#include <unordered_map>

#include "platform/core/Runtime.h"

namespace platform {

namespace {
struct Tables {
  std::map<std::string, ComponentRegistry::Factory, std::less<>> byName;
  std::unordered_map<std::type_index, std::string> byType;
  std::map<std::string, ComponentRegistry::PlanCheck, std::less<>> checks;
};
Tables& T() { return Runtime::Current().Get<Tables>(); }
}  // namespace

void ComponentRegistry::Register(std::string name, const std::type_info& type, Factory factory) {
  // The name is copied here before the next line moves it away; in the other order the type would
  // map to a moved-from string.
  T().byType[std::type_index(type)] = name;
  T().byName[std::move(name)] = std::move(factory);
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
  auto it = T().byName.find(name);
  return it == T().byName.end() ? nullptr : it->second();
}

const ComponentRegistry::Factory* ComponentRegistry::FindFactory(std::string_view name) {
  auto it = T().byName.find(name);
  // Points into the map node, which stays put as other names are added; registering this name
  // again assigns to the same node.
  return it == T().byName.end() ? nullptr : &it->second;
}

bool ComponentRegistry::Has(std::string_view name) { return T().byName.find(name) != T().byName.end(); }

std::string ComponentRegistry::NameOf(const Component& component) { return NameOf(typeid(component)); }

std::string ComponentRegistry::NameOf(const std::type_info& type) {
  auto it = T().byType.find(std::type_index(type));
  return it == T().byType.end() ? std::string() : it->second;
}

void ComponentRegistry::SetPlanCheck(std::string name, PlanCheck check) { T().checks[std::move(name)] = std::move(check); }

const ComponentRegistry::PlanCheck* ComponentRegistry::FindPlanCheck(std::string_view name) {
  auto it = T().checks.find(name);
  return it == T().checks.end() ? nullptr : &it->second;
}

}  // namespace platform
