/*
 * Checks where asset files are looked up, with an override before the environment variable before
 * the built-in root, and which asset names are accepted.
 */
#include "platform/scene/AssetDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/scene/AssetName.h"

namespace platform {
namespace {

TEST(AssetDir, EnvironmentOverridesTheBuiltInRootAndAnOverrideWinsOverBoth) {
  ASSERT_TRUE(std::filesystem::exists(AssetDir::File("build.json"))) << AssetDir::Path();
  ::setenv("MOWFIELD_ASSETS", "/opt/mowfield/assets", 1);
  EXPECT_EQ(AssetDir::Path(), "/opt/mowfield/assets");
  AssetDir::Override("/tmp/elsewhere");
  EXPECT_EQ(AssetDir::File("scenes/a.json"), "/tmp/elsewhere/scenes/a.json");
  // Both settings are process-wide, so they are undone before the last check, which needs the
  // built-in root again.
  AssetDir::ClearOverride();
  ::unsetenv("MOWFIELD_ASSETS");
  EXPECT_TRUE(std::filesystem::exists(AssetDir::File("build.json")));
}

TEST(AssetName, OnlyPlainRelativeNamesReachFiles) {
  for (const char* ok : {"loot", "fx/clippings", "car-2", "Key Item.v2"}) EXPECT_EQ(AssetName::Check(ok), "") << ok;
  // Check returns an empty string for a good name and the reason for a bad one.
  for (const char* bad : {"", "../x", "a/../b", "/etc/passwd", "a//b", "a/", "./a", "a\\b", "a:b"})
    EXPECT_NE(AssetName::Check(bad), "") << bad;
}

}  // namespace
}  // namespace platform
