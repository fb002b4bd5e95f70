#pragma once
// Registers the notification channel and clears pending and shown notifications when the
// game starts and whenever it comes back to the foreground; schedules notifications for
// scene logic.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/LookedUpInstance.h"
#include "services/Notifications.h"

namespace Mossgrain::Notifications {

class NotificationsController : public platform::Behaviour {
 public:
  bool notificationEnable = true;

  // Nothing while notificationEnable is off.
  void AddNotification(const std::string& message, int32_t delay, Notifications::TimeDelayType timeType);

  // The scene's first active controller; null when there is none.
  static NotificationsController* Instance() { return _instance.Get(); }

  void Describe(platform::Fields& f) override;

 protected:
  void OnStart() override;
  void OnAppFocus(bool focused) override;

 private:
  void LaunchNotifications();
  void CancelNotifications();

  static platform::LookedUpInstance<NotificationsController> _instance;
};

}  // namespace Mossgrain::Notifications
