// Local notifications through the recording service: the channel registered and pending
// notifications cleared on the first frame, a notification scheduled delay × unit from
// now, nothing while disabled, and everything cleared when the game regains focus.
#include "services/NotificationsController.h"

#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "gamesupport/GameHarness.h"
#include "platform/core/Application.h"
#include "platform/services/JsonLineFile.h"
#include "platform/services/LocalNotificationService.h"
#include "platform/services/ServiceClients.h"

namespace platform::testing {
namespace {

using Mossgrain::Notifications::Notifications;
using Mossgrain::Notifications::NotificationsController;
using Delay = Notifications::TimeDelayType;
using Clock = std::chrono::system_clock;

// Fixture that puts a recording service and a hand-set clock behind ServiceClients, so a
// controller under test schedules into an object the test can read and fire times come out exact.
// The constructor body runs once every member exists, so `service` and `now` are ready when they
// are handed over.
class NotificationsTest : public ::testing::Test {
 protected:
  NotificationsTest() {
    ServiceClients::SetNotifications(service);
    ServiceClients::SetClock([this] { return now; });
  }

  // Runs one frame after adding the controller, so that registering the channel and the start-up
  // clearing are over before a test adds notifications of its own.
  NotificationsController& Controller() {
    auto& c = h.MakeWith<NotificationsController>("Notifications");
    h.Step();
    return c;
  }
  // Reads the file again on each call, so two calls around an action show whether that action
  // wrote anything.
  std::vector<nlohmann::json> Lines() {
    return JsonLineFile::ReadAll(h.dataDir() / LocalNotificationService::kFileName);
  }

  // Stands still unless a test moves it; a whole number of seconds, so the logged fire time
  // compares exactly.
  Clock::time_point now = Clock::time_point(std::chrono::seconds(1'800'000'000));
  std::shared_ptr<LocalNotificationService> service = std::make_shared<LocalNotificationService>();
  GameHarness h;
};

TEST_F(NotificationsTest, TheFirstFrameRegistersTheChannelAndClearsWhatIsPending) {
  // Scheduled before the controller exists, so the start-up clearing has something to remove. This
  // call is also the first line of the log checked below.
  service->Schedule({"old", "left from the last run", "", "", now, Application::Identifier()});
  Controller();
  ASSERT_EQ(service->Channels().size(), 1u);
  const NotificationChannel& channel = service->Channels()[0];
  EXPECT_EQ(channel.id, Application::Identifier());
  EXPECT_EQ(channel.name, "Default Channel");
  EXPECT_EQ(channel.description, "Generic notifications");
  EXPECT_EQ(channel.importance, NotificationImportance::High);
  EXPECT_TRUE(service->Pending().empty());

  std::vector<std::string> calls;
  for (const auto& line : Lines()) calls.push_back(line["call"]);
  // The exact list fixes the order as well: the channel is registered before the clearing, and
  // nothing else reaches the service. Index 1 below is therefore the registration.
  EXPECT_EQ(calls, (std::vector<std::string>{"schedule", "register_channel", "cancel_all"}));
  EXPECT_EQ(Lines()[1]["name"], "Default Channel");
}

TEST_F(NotificationsTest, ANotificationFiresDelayTimesItsUnitFromNowAndTheLogCarriesTheDelayAsPassed) {
  NotificationsController& c = Controller();
  c.AddNotification("Your grass has grown back", 2, Delay::Hours);

  ASSERT_EQ(service->Pending().size(), 1u);
  const ScheduledNotification& n = service->Pending()[0];
  // 2 hours is 2 × 3600 = 7200 seconds.
  EXPECT_EQ(n.fireTime - now, std::chrono::seconds(7200));
  EXPECT_EQ(n.title, Application::ProductName());
  EXPECT_EQ(n.text, "Your grass has grown back");
  EXPECT_EQ(n.smallIcon, "icon_0");
  EXPECT_EQ(n.largeIcon, "icon_1");
  EXPECT_EQ(n.channelId, Application::Identifier());
  // The log shows the 2 that was passed, not the 7200 seconds worked out from it.
  EXPECT_TRUE(h.log().Contains("Added notification: 2"));
  // The file holds an absolute time in seconds, here 1'800'007'200, not the delay.
  EXPECT_EQ(Lines().back()["fire_time"], 1'800'000'000 + 7200);
}

TEST_F(NotificationsTest, DisabledItSchedulesAndLogsNothing) {
  NotificationsController& c = Controller();
  c.notificationEnable = false;
  // Counted after start-up, whose own calls are already in the file; only a line added by the
  // disabled call would change it.
  const size_t lines = Lines().size();
  c.AddNotification("nothing", 1, Delay::Days);
  EXPECT_TRUE(service->Pending().empty());
  EXPECT_EQ(Lines().size(), lines);
  EXPECT_FALSE(h.log().Contains("Added notification"));
}

TEST_F(NotificationsTest, RegainingFocusClearsThemAndLosingFocusDoesNot) {
  NotificationsController& c = Controller();
  c.AddNotification("a", 10, Delay::Seconds);
  c.AddNotification("b", 1, Delay::Weeks);
  // Both must survive this first, or the empty list after regaining focus would not show which of
  // the two changes cleared them.
  h.world().SendFocus(false);
  EXPECT_EQ(service->Pending().size(), 2u);
  h.world().SendFocus(true);
  EXPECT_TRUE(service->Pending().empty());
  EXPECT_EQ(NotificationsController::Instance(), &c);
}

TEST(NotificationsDelay, TheProductOfALargeDelayDoesNotWrapIntoThePast) {
  EXPECT_EQ(Notifications::DelaySeconds(3, Delay::Minuts), 180);
  // About 1.3e15 seconds, far beyond 32 bits. The expected side widens its first factor before
  // multiplying, so it can't overflow itself.
  EXPECT_EQ(Notifications::DelaySeconds(std::numeric_limits<int32_t>::max(), Delay::Weeks),
            int64_t{std::numeric_limits<int32_t>::max()} * 604800);
}

}  // namespace
}  // namespace platform::testing
