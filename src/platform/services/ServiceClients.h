#pragma once
// Where the game reaches its outside services. Each starts as a local implementation that
// records what it is sent under the data directory; a port replaces it with an adapter of
// the real service. Replace them before the first scene loads (tests: any time, then
// Reset() to go back to fresh local ones).
#include <chrono>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/services/IAppEventsClient.h"
#include "platform/services/IGameAnalyticsClient.h"
#include "platform/services/IMobileAnalyticsClient.h"
#include "platform/services/INotificationService.h"
#include "platform/services/JsonLineFile.h"

namespace platform {

class ServiceClients {
 public:
  static IGameAnalyticsClient& GameAnalytics();
  static IAppEventsClient& AppEvents();
  // Null when the service is unavailable on this platform; created on first use.
  static IMobileAnalyticsClient* MobileAnalytics();
  static INotificationService& Notifications();

  static void SetGameAnalytics(std::shared_ptr<IGameAnalyticsClient> client);
  static void SetAppEvents(std::shared_ptr<IAppEventsClient> client);
  // A null client makes the service unavailable.
  static void SetMobileAnalytics(std::shared_ptr<IMobileAnalyticsClient> client);
  static void SetNotifications(std::shared_ptr<INotificationService> service);
  // Fresh local implementations for all, and the system clock.
  static void Reset();

  // The device's wall clock (notification fire times); tests may fix it.
  static std::chrono::system_clock::time_point Now();
  static void SetClock(std::function<std::chrono::system_clock::time_point()> clock);

  // The record file of one local service: DATA/analytics/<service>.jsonl.
  static JsonLineFile AnalyticsFile(std::string_view service);
  // Appends `record` (stamped with the wall-clock time) and logs a failure; recording is
  // best effort and never stops the game.
  static void Record(JsonLineFile file, nlohmann::json record, bool sync);
};

}  // namespace platform
