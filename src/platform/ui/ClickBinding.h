#pragma once
// A click action written in a scene file: a method of a component on a target object,
// with one optional argument of each kind ("OnBtnUpgrade" with intArg 2). The methods
// that can be named are registered with ClickActions.
#include <string>

#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace platform::ui {

struct ClickBinding {
  Ref<SceneObject> target;
  std::string component;  // registered type name; "SceneObject" for the object itself
  std::string method;
  int intArg = 0;
  float floatArg = 0;
  bool boolArg = false;
  std::string stringArg;

  void Describe(Fields& f);
};

}  // namespace platform::ui
