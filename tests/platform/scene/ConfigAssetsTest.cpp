/*
 * Loads typed configuration files by type name and asset name, and checks the values, the sharing
 * of a loaded asset and the error texts. The failing cases run against files written to a
 * temporary asset root.
 */
#include "platform/scene/ConfigAssets.h"

#include <gtest/gtest.h>

#include "SampleComponents.h"
#include "TempAssets.h"
#include "support/SceneHarness.h"

namespace platform::testing {
namespace {

// Has a reference to a scene object, which a configuration file cannot hold because it belongs to
// no scene.
struct PointingConfig {
  Ref<SceneObject> where;
  void Describe(Fields& f) { f.Field("where", where); }
};

TEST(ConfigAssets, TuningAssetIsReadOnceAndShared) {
  SceneHarness h;
  RegisterSampleComponents();
  auto a = ConfigAssets::Load<SampleTuning>("SampleTuning", "sample_tuning");
  ASSERT_TRUE(a.Ok()) << a.Error();
  EXPECT_FLOAT_EQ(a.Value()->every, 0.5f);
  EXPECT_EQ(a.Value()->prices, (std::vector<int>{10, 20, 40}));
  EXPECT_EQ(a.Value()->tint, (Color{1, 128.0f / 255.0f, 0, 1}));
  auto b = ConfigAssets::Load<SampleTuning>("SampleTuning", "sample_tuning");
  // SampleTuning has no operator==, so this compares the handles: the second load must give the
  // same object, not an equal copy.
  EXPECT_EQ(a.Value(), b.Value());
}

TEST(ConfigAssets, BadTuningFilesNameTheFileAndTheField) {
  SceneHarness h;
  RegisterSampleComponents();
  TempAssets assets;
  assets.Write("config/other.json", R"({"type": "UpgradeConfig", "fields": {}})");
  assets.Write("config/typo.json", R"({"type": "SampleTuning", "fields": {"evry": 1}})");
  assets.Write("config/list.json", R"({"type": "SampleTuning", "fields": {"prices": [1, 2.5]}})");
  assets.Write("config/pointing.json", R"({"type": "PointingConfig", "fields": {"where": {"path": "A"}}})");
  struct Case {
    std::string name, message;
  };
  // Each message names the file and, where one is at fault, the field. In "list", 2.5 is the
  // second price, hence prices[1]; "absent" is never written.
  for (const Case& c : std::vector<Case>{
           {"other", "config/other.json: holds a UpgradeConfig, not a SampleTuning"},
           {"typo", "config/typo.json: SampleTuning.evry: unknown field (fields: every, prices, tint)"},
           {"list", "config/list.json: SampleTuning.prices[1]: expected a whole number"},
           {"absent", "config/absent.json: cannot open"},
       }) {
    auto r = ConfigAssets::Load<SampleTuning>("SampleTuning", c.name);
    ASSERT_FALSE(r.Ok()) << c.name;
    // A substring match, so text around the expected part may change freely.
    EXPECT_NE(r.Error().find(c.message), std::string::npos) << r.Error();
  }
  auto p = ConfigAssets::Load<PointingConfig>("PointingConfig", "pointing");
  ASSERT_FALSE(p.Ok());
  EXPECT_NE(p.Error().find("PointingConfig.where: references to scene objects are not allowed here"),
            std::string::npos)
      << p.Error();
}

}  // namespace
}  // namespace platform::testing
