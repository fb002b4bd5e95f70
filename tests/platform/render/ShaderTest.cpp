/*
 * Checks that global shader vectors read back as four components and that their version counter
 * moves only when a value changes.
 */
#include "platform/render/Shader.h"

#include <gtest/gtest.h>

namespace platform::testing {
namespace {

TEST(Shader, GlobalsWidenVector3AndBumpTheVersionOnlyOnChange) {
  // Globals are static and outlive a test, so they are cleared here and again at the end.
  Shader::ClearGlobals();
  EXPECT_EQ(Shader::GetGlobalVector("_PositionMoving"), Vector4());
  EXPECT_FALSE(Shader::HasGlobal("_PositionMoving"));
  uint64_t v0 = Shader::GlobalsVersion();
  Shader::SetGlobalVector("_PositionMoving", Vector3{1, 2, 3});
  EXPECT_EQ(Shader::GetGlobalVector("_PositionMoving"), (Vector4{1, 2, 3, 0}));
  uint64_t v1 = Shader::GlobalsVersion();
  EXPECT_GT(v1, v0);
  Shader::SetGlobalVector("_PositionMoving", Vector3{1, 2, 3});
  EXPECT_EQ(Shader::GlobalsVersion(), v1) << "the same value again changes nothing";
  // Only w differs from the stored value, 2.5 against 0, and that alone must raise the version.
  Shader::SetGlobalVector("_PositionMoving", Vector4{1, 2, 3, 2.5f});
  EXPECT_EQ(Shader::GetGlobalVector("_PositionMoving").w, 2.5f);
  EXPECT_GT(Shader::GlobalsVersion(), v1);
  Shader::ClearGlobals();
}

}  // namespace
}  // namespace platform::testing
