#pragma once
// Shader globals: named vectors every shader can read as a uniform of the same name
// ("_PositionMoving": the cutting volume's position, which grass bends away from; its w,
// when above 0, is the radius of the bend).
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/render/Vector4.h"

namespace platform {

class Shader {
 public:
  // A Vector3 is widened with w = 0.
  static void SetGlobalVector(std::string_view name, Vector4 value);
  // Zero when never set.
  static Vector4 GetGlobalVector(std::string_view name);
  static bool HasGlobal(std::string_view name);
  static const std::map<std::string, Vector4, std::less<>>& Globals();
  // Bumped by every change (renderers re-send on change).
  static uint64_t GlobalsVersion();
  static void ClearGlobals();
};

}  // namespace platform
