/*
 * Keeps a table of callables under component and method name in the current Runtime, and runs
 * scene bindings through it. Run goes through Check first, which tests the registration, then the
 * target, then the component, so the lookups that follow can rely on all three. An action must be
 * registered before a binding that names it is checked or run.
 */
#include "platform/ui/ClickActions.h"

#include <map>
#include <utility>

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"

namespace platform::ui {

namespace {
struct Actions {
  std::map<std::pair<std::string, std::string>, ClickActions::Action> byName;
};
std::map<std::pair<std::string, std::string>, ClickActions::Action>& Table() {
  return Runtime::Current().Get<Actions>().byName;
}

// Names must match exactly; with two components of one type, the first not being destroyed is
// used.
Component* FindComponent(SceneObject& o, const std::string& type) {
  for (const auto& c : o.Components())
    if (!c->IsBeingDestroyed() && ComponentRegistry::NameOf(*c) == type) return c.get();
  return nullptr;
}
}  // namespace

void ClickActions::Register(std::string component, std::string method, Action action) {
  // Registering the same pair again replaces the earlier action.
  Table()[{std::move(component), std::move(method)}] = std::move(action);
}

bool ClickActions::Has(const std::string& component, const std::string& method) {
  return Table().contains({component, method});
}

bool ClickActions::Check(const ClickBinding& b, std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  std::string name = b.component + "." + b.method;
  if (!Has(b.component, b.method)) return fail("no click action " + name);
  SceneObject* target = b.target.Get();
  if (!target) return fail("the target of " + name + " is missing");
  if (b.component != "SceneObject" && !FindComponent(*target, b.component))
    return fail(target->Path() + " has no " + b.component + " for " + name);
  return true;
}

bool ClickActions::Run(const ClickBinding& b, std::string* error) {
  if (!Check(b, error)) return false;
  SceneObject& target = *b.target.Get();
  Component* c = b.component == "SceneObject" ? nullptr : FindComponent(target, b.component);
  // Check found this entry, so at() does not throw here.
  Table().at({b.component, b.method})(target, c, b);
  return true;
}

}  // namespace platform::ui
