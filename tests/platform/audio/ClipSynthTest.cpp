/*
 * Checks the generated sound clips through their raw 16-bit samples, so nothing is played. Clips
 * are fetched in three ways: by name through the asset registry, from the library that shares one
 * clip per name, and straight from the synthesizer. The quality test measures loudness and the
 * jumps between neighbouring samples, with separate demands on loops and one-shots.
 */
#include "platform/audio/ClipSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/ClipLibrary.h"
#include "platform/scene/AssetRegistry.h"
#include "support/SceneHarness.h"

namespace platform::testing {
namespace {

// Works in int because the magnitude of the lowest sample, -32768, does not fit into int16_t.
int Peak(std::span<const int16_t> s) {
  int m = 0;
  for (int16_t v : s) m = std::max(m, std::abs(static_cast<int>(v)));
  return m;
}

// The sample-to-sample steps of a clip, sorted: what "a normal jump" is for this sound.
std::vector<int> SortedSteps(std::span<const int16_t> s) {
  std::vector<int> d;
  for (size_t i = 1; i < s.size(); ++i) d.push_back(std::abs(s[i] - s[i - 1]));
  std::sort(d.begin(), d.end());
  return d;
}

TEST(ClipSynth, EveryGameSoundResolvesByNameAndUnknownNamesAreErrors) {
  SceneHarness h;  // registers the resolvers
  for (const char* name : {"mower_engine", "car_engine", "grass_loop", "ground_loop", "loot_pick", "sale_coin",
                           "wall_break", "horn", "vegetable_hit", "boost_end", "item_pick", "button_click",
                           "car_whoosh"}) {
    auto clip = AssetRegistry::Resolve<AudioClip>(name);
    ASSERT_TRUE(clip) << name << ": " << clip.Error();
    EXPECT_EQ(clip.Value()->Name(), name);
    EXPECT_EQ(clip.Value(), ClipLibrary::Get(name)) << "one shared clip per name";
  }
  auto unknown = AssetRegistry::Resolve<AudioClip>("kazoo");
  EXPECT_FALSE(unknown);
  EXPECT_EQ(unknown.Error(), "unknown clip 'kazoo'");
  EXPECT_EQ(ClipLibrary::Get("kazoo"), nullptr);
  EXPECT_EQ(AssetRegistry::KindName(typeid(AudioClip)), "clip");
}

TEST(ClipSynth, SoundsAreAudibleUnclippedAndFreeOfClicks) {
  for (std::string_view name : ClipSynth::Names()) {
    SCOPED_TRACE(std::string(name));
    auto clip = ClipLibrary::Get(std::string(name));
    ASSERT_TRUE(clip);
    auto s = clip->Samples();
    // Also guards what follows: the percentile index, front, back and subspan all need a clip with
    // samples in it.
    ASSERT_GT(s.size(), 1000u);
    int peak = Peak(s);
    EXPECT_GT(peak, 32767 * 0.3) << "loud enough to mix down, not up";
    EXPECT_LT(peak, 32767 * 0.95) << "headroom, no clipping";
    auto steps = SortedSteps(s);
    // For 44100 samples there are 44099 steps and the index is 44054, which leaves 44 larger steps
    // above it. Taking the maximum instead would let a single click inside the clip excuse an
    // equally bad seam.
    int typical = steps[steps.size() * 999 / 1000];
    if (ClipSynth::IsLoop(name)) {
      EXPECT_GE(clip->Length(), 1.0f);
      // Where the loop wraps round, the wave goes on as anywhere inside it.
      EXPECT_LE(std::abs(s.back() - s.front()), typical) << "seam jump against the clip's 99.9th percentile step";
    } else {
      // One-shots open and close on silence.
      EXPECT_LT(std::abs(s.front()), 100);
      EXPECT_LT(std::abs(s.back()), 100);
      // Compares against the clip's own peak, so quiet and loud sounds meet the same demand on
      // their first 22 samples.
      EXPECT_LT(Peak(s.subspan(0, 22)), peak / 4) << "the first half millisecond is an attack, not a step";
    }
  }
}

TEST(ClipSynth, ClipsAreTheSameOnEveryRun) {
  // Calls Make directly: the library shares its clips and would compare one with itself.
  auto a = ClipSynth::Make("wall_break"), b = ClipSynth::Make("wall_break");
  ASSERT_TRUE(a && b);
  // With both end iterators given, std::equal also fails on clips of different length.
  EXPECT_TRUE(std::equal(a->Samples().begin(), a->Samples().end(), b->Samples().begin(), b->Samples().end()));
  EXPECT_FALSE(ClipSynth::Make("nothing"));
}

}  // namespace
}  // namespace platform::testing
