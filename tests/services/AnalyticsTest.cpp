// The analytics reporter over the local service clients: the lines each service file
// holds after a level's start and finish, the counter stored before any report and kept
// across a restart, the social service skipped until its initialization completes, the
// reporter kept across scene changes, and the level names and the rounding of the time.
#include "services/Analytics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "gamesupport/GameHarness.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneList.h"
#include "platform/scene/SceneLoader.h"
#include "platform/services/JsonLineFile.h"
#include "platform/services/ServiceClients.h"
#include "platform/storage/Preferences.h"
#include "ui/UIManager.h"

namespace platform::testing {
namespace {

using nlohmann::json;

std::string TestScene(const std::string& file) {
  return std::string(MOWFIELD_SOURCE_DIR) + "/tests/data/services/" + file;
}

// The service's records without their time stamps.
std::vector<json> Lines(GameHarness& h, const std::string& service) {
  std::vector<json> lines = JsonLineFile::ReadAll(h.dataDir() / "analytics" / (service + ".jsonl"));
  for (json& line : lines) line.erase("at_ms");
  return lines;
}

class AnalyticsTest : public ::testing::Test {
 protected:
  AnalyticsTest() { UseBuild(); }

  void UseBuild() {
    // Index 3 is the level under test; the start-up scene holds the reporter.
    std::vector<std::string> build{TestScene("startup.json"), TestScene("level.json"), TestScene("level.json"),
                                   TestScene("level.json")};
    h.world().System<SceneLoader>()->UseBuild(build);
  }
  void Open(int index) {
    auto loaded = h.world().System<SceneLoader>()->LoadNow(index);
    ASSERT_TRUE(loaded) << loaded.Error();
    h.Step();
  }
  // A level's first frame reports its start; its exit reports the finish.
  void PlayLevel(int index, float seconds) {
    Open(index);
    ASSERT_TRUE(UIManager::instance);
    UIManager::instance->timeLevelSeconds = seconds;
    UIManager::instance->LevelFinish();
  }

  GameHarness h{0.02f};
};

TEST_F(AnalyticsTest, StartAndFinishOfTheFirstLevelEverReachEachServiceInOrder) {
  Open(0);
  PlayLevel(3, 41.5f);
  Open(1);  // the next level's start still carries the last finish's time

  EXPECT_EQ(Lines(h, "game_analytics"), (std::vector<json>{
                                            {{"call", "initialize"}},
                                            {{"call", "progression"}, {"status", "Start"}, {"progression", "level003"}},
                                            {{"call", "progression"}, {"status", "Complete"}, {"progression", "level003"}},
                                            {{"call", "progression"}, {"status", "Start"}, {"progression", "level001"}},
                                        }));
  EXPECT_EQ(Lines(h, "app_events"), (std::vector<json>{
                                        {{"call", "initialize"}},
                                        {{"call", "initialized"}},
                                        {{"call", "app_event"}, {"name", "level_started"}, {"value_to_sum", 3.0}},
                                        {{"call", "app_event"}, {"name", "level_complete"}, {"value_to_sum", 3.0}},
                                        {{"call", "app_event"}, {"name", "level_started"}, {"value_to_sum", 1.0}},
                                    }));
  const json send{{"call", "send_buffered_events"}};
  EXPECT_EQ(Lines(h, "mobile_analytics"),
            (std::vector<json>{
                {{"call", "event"},
                 {"name", "level_start"},
                 {"parameters", {{"level_number", 3}, {"level_name", "level003"}, {"level_count", 0}}}},
                send,
                {{"call", "event"},
                 {"name", "level_finish"},
                 {"parameters", {{"level_number", 3}, {"level_name", "level003"}, {"level_count", 1}, {"time", 42}}}},
                send,
                {{"call", "event"},
                 {"name", "level_start"},
                 {"parameters", {{"level_number", 1}, {"level_name", "level001"}, {"level_count", 1}, {"time", 42}}}},
                send,
            }));
  EXPECT_TRUE(h.log().Contains("Success Response: OnInitComplete Called"));
}

// Sees what the preference store holds at the moment of each report.
class PreferenceWitness : public IGameAnalyticsClient {
 public:
  void Initialize() override {}
  void SendProgression(ProgressionStatus status, const std::string&) override {
    if (status == ProgressionStatus::Complete) seen.push_back(Preferences::GetInt("level_count", -1));
  }
  std::vector<int> seen;
};

TEST_F(AnalyticsTest, TheCounterIsStoredBeforeAnyReportAndKeptAcrossARestart) {
  auto witness = std::make_shared<PreferenceWitness>();
  ServiceClients::SetGameAnalytics(witness);
  Open(0);
  PlayLevel(1, 10.0f);
  PlayLevel(2, 10.0f);
  EXPECT_EQ(witness->seen, (std::vector<int>{1, 2}));

  h.Restart();
  UseBuild();
  Open(0);
  PlayLevel(1, 10.0f);
  EXPECT_EQ(witness->seen, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Preferences::GetInt("level_count", -1), 3);
  EXPECT_EQ(Lines(h, "mobile_analytics").end()[-2]["parameters"]["level_count"], 3);
}

TEST_F(AnalyticsTest, NoSocialEventBeforeItsInitializationCompletesAndNoMobileEventWithoutItsClient) {
  ServiceClients::SetMobileAnalytics(nullptr);
  // The reporter and a report in the same frame: the social service has not answered yet.
  auto loaded = h.world().System<SceneLoader>()->LoadNow(0);
  ASSERT_TRUE(loaded);
  Analytics::instance->LevelStart();
  h.Step();
  Analytics::instance->LevelStart();

  std::vector<json> social = Lines(h, "app_events");
  ASSERT_EQ(social.size(), 3u);
  EXPECT_EQ(social[1]["call"], "initialized");
  EXPECT_EQ(social[2]["name"], "level_started");
  EXPECT_EQ(Lines(h, "game_analytics").size(), 3u);  // initialize and both starts
  EXPECT_TRUE(Lines(h, "mobile_analytics").empty());

  // Coming back to the app reports the return once the service is up.
  h.world().SendPause(true);
  h.world().SendPause(false);
  EXPECT_EQ(Lines(h, "app_events").back()["call"], "activate_app");
}

TEST_F(AnalyticsTest, OnlyTheStartLogsThatTheSocialServiceWasAskedToStart) {
  LogCapture log;
  auto loaded = h.world().System<SceneLoader>()->LoadNow(0);
  ASSERT_TRUE(loaded);
  // Back in the app before the service answered: it is asked again, without the line.
  h.world().SendPause(true);
  h.world().SendPause(false);
  EXPECT_EQ(log.Count("Social SDK initialization requested"), 1);
  EXPECT_EQ(Lines(h, "app_events").front()["call"], "initialize");
}

TEST_F(AnalyticsTest, TheReporterOutlivesSceneChangesAndAReporterOfALaterSceneLeavesTheSlot) {
  Open(0);
  Analytics* first = Analytics::instance.Get();
  ASSERT_TRUE(first);
  Open(1);
  Open(0);  // the start-up scene again: its new reporter does not take over
  EXPECT_EQ(Analytics::instance.Get(), first);
}

TEST(AnalyticsNames, LevelNamesArePaddedToThreeDigits) {
  const std::vector<std::pair<int, std::string>> cases{
      {1, "level001"}, {12, "level012"}, {123, "level123"}, {1234, "level1234"}, {0, "level000"}};
  for (const auto& [index, name] : cases) EXPECT_EQ(Analytics::LevelName(index), name) << index;
}

TEST(AnalyticsRounding, HalvesGoToTheEvenNeighbour) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float time;
    int seconds;
  } cases[] = {
      {2.5f, 2},        {3.5f, 4},         {41.5f, 42},   {40.5f, 40},  {0.5f, 0},
      {1.5f, 2},        {40.49f, 40},      {40.51f, 41},  {0.0f, 0},    {-2.5f, -2},
      {16777216.f, 16777216}, {nan, 0},    {1e10f, std::numeric_limits<int>::max()},
      {-1e10f, std::numeric_limits<int>::min()}, {INFINITY, std::numeric_limits<int>::max()},
  };
  for (const auto& c : cases) EXPECT_EQ(Analytics::RoundSeconds(c.time), c.seconds) << c.time;
}

}  // namespace
}  // namespace platform::testing
