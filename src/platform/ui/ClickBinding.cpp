/*
 * Exposes a click binding's target, method names and arguments as named fields, each under its
 * member's name.
 */
#include "platform/ui/ClickBinding.h"

namespace platform::ui {

void ClickBinding::Describe(Fields& f) {
  f.Field("target", target);
  f.Field("component", component);
  f.Field("method", method);
  f.Field("intArg", intArg);
  f.Field("floatArg", floatArg);
  f.Field("boolArg", boolArg);
  f.Field("stringArg", stringArg);
}

}  // namespace platform::ui
