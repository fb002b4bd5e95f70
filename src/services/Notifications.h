#pragma once
// The phone's local notifications: the game's one channel, scheduling a notification on
// it after a delay, and cancelling them all.
#include <cstdint>
#include <string>

namespace Mossgrain::Notifications {

class Notifications {
 public:
  // Each unit's length in seconds.
  enum class TimeDelayType : int32_t { Seconds = 1, Minuts = 60, Hours = 3600, Days = 86400, Weeks = 604800 };

  static constexpr const char* kChannelName = "Default Channel";
  static constexpr const char* kChannelDescription = "Generic notifications";
  static constexpr const char* kSmallIcon = "icon_0";
  static constexpr const char* kLargeIcon = "icon_1";

  static bool CanUseNotifications() { return false; }
  // Registers (or updates) the game's channel, named by the application's identifier.
  static void Launch();
  // One notification titled with the product name, `delay` units of `timeType` from now.
  static void Add(const std::string& message, int32_t delay, TimeDelayType timeType);
  static void CancelAll();

  // delay × timeType in seconds, computed wide so a large delay cannot wrap into the past.
  static int64_t DelaySeconds(int32_t delay, TimeDelayType timeType);
};

}  // namespace Mossgrain::Notifications
