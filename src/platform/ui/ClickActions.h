#pragma once
// The methods a scene's buttons can call, by component type name and method name. The
// game registers its own ("UIManager", "OnBtnUpgrade"); the platform registers a few
// of its parts' ("SceneObject" "SetActive", "AudioSource" "Play"...).
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/ClickBinding.h"

namespace platform::ui {

class ClickActions {
 public:
  // `component` is null for "SceneObject" actions.
  using Action = std::function<void(SceneObject& target, Component* component, const ClickBinding& binding)>;

  static void Register(std::string component, std::string method, Action action);
  // For a component type registered with ComponentRegistry (its name is looked up).
  template <class T>
  static void Register(std::string method, std::function<void(T&, const ClickBinding&)> fn) {
    Register(ComponentRegistry::NameOf(typeid(T)), std::move(method),
             [fn = std::move(fn)](SceneObject&, Component* c, const ClickBinding& b) { fn(static_cast<T&>(*c), b); });
  }
  static bool Has(const std::string& component, const std::string& method);
  // Checks that the binding names a live target, a component on it and a registered
  // method; false with `error` set otherwise.
  static bool Check(const ClickBinding& binding, std::string* error);
  // Runs the binding; false with `error` set when Check fails.
  static bool Run(const ClickBinding& binding, std::string* error);
};

}  // namespace platform::ui
