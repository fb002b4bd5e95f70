/*
 * Registers one channel and posts delayed notifications on it. Launch and Add both pass the
 * application's identifier as the channel id, so the two must stay equal for a notification to
 * land on the registered channel.
 */
#include "services/Notifications.h"

#include <chrono>

#include "platform/core/Application.h"
#include "platform/services/ServiceClients.h"

using namespace platform;

namespace Mossgrain::Notifications {

int64_t Notifications::DelaySeconds(int32_t delay, TimeDelayType timeType) {
  // The enumerator's value is the factor: 3 Hours gives 3 × 3600 = 10800.
  return int64_t{delay} * static_cast<int64_t>(timeType);
}

void Notifications::Launch() {
  ServiceClients::Notifications().RegisterChannel(
      {Application::Identifier(), kChannelName, kChannelDescription, NotificationImportance::High});
}

void Notifications::Add(const std::string& message, int32_t delay, TimeDelayType timeType) {
  ScheduledNotification n;
  n.title = Application::ProductName();
  n.text = message;
  n.smallIcon = kSmallIcon;
  n.largeIcon = kLargeIcon;
  n.fireTime = ServiceClients::Now() + std::chrono::seconds(DelaySeconds(delay, timeType));
  n.channelId = Application::Identifier();
  ServiceClients::Notifications().Schedule(n);
}

void Notifications::CancelAll() { ServiceClients::Notifications().CancelAll(); }

}  // namespace Mossgrain::Notifications
