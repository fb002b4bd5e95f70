#pragma once
// The system's notification service on a machine without one: every call is one line of
// notifications.jsonl in the data directory, and the pending notifications are kept in
// memory, so what a phone would show and when can be read back.
#include <vector>

#include "platform/services/INotificationService.h"

namespace platform {

class LocalNotificationService : public INotificationService {
 public:
  static constexpr const char* kFileName = "notifications.jsonl";

  void RegisterChannel(const NotificationChannel& channel) override;
  void Schedule(const ScheduledNotification& notification) override;
  void CancelAll() override;

  const std::vector<NotificationChannel>& Channels() const { return channels_; }
  // Scheduled and not cancelled, in scheduling order (shown ones included: nothing here
  // shows them, and a phone keeps shown ones until they are removed).
  const std::vector<ScheduledNotification>& Pending() const { return pending_; }

 private:
  std::vector<NotificationChannel> channels_;
  std::vector<ScheduledNotification> pending_;
};

}  // namespace platform
