#pragma once
// The system's local-notification service: channels, scheduled notifications, cancelling.
#include <chrono>
#include <string>

namespace platform {

enum class NotificationImportance { None, Low, Default, High };

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  NotificationImportance importance = NotificationImportance::Default;
};

struct ScheduledNotification {
  std::string title;
  std::string text;
  std::string smallIcon;
  std::string largeIcon;
  std::chrono::system_clock::time_point fireTime;
  std::string channelId;
};

class INotificationService {
 public:
  virtual ~INotificationService() = default;
  // Registering a channel id again updates that channel.
  virtual void RegisterChannel(const NotificationChannel& channel) = 0;
  virtual void Schedule(const ScheduledNotification& notification) = 0;
  // Cancels the pending notifications and removes the shown ones.
  virtual void CancelAll() = 0;
};

}  // namespace platform
