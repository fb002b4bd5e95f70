/*
 * Forwards scene requests and lifecycle callbacks to the static Notifications calls; the flag
 * gates only AddNotification, so channel registration and cancelling run even while it is off.
 */
#include "services/NotificationsController.h"

#include "platform/core/Log.h"

namespace Mossgrain::Notifications {

platform::LookedUpInstance<NotificationsController> NotificationsController::_instance;

void NotificationsController::Describe(platform::Fields& f) { f.Field("notificationEnable", notificationEnable); }

void NotificationsController::AddNotification(const std::string& message, int32_t delay,
                                              Notifications::TimeDelayType timeType) {
  if (!notificationEnable) return;
  Notifications::Add(message, delay, timeType);
  // Logs the bare delay without its unit: 2 Hours logs 2.
  platform::Log::Info("Added notification: " + std::to_string(delay));
}

void NotificationsController::OnStart() {
  LaunchNotifications();
  CancelNotifications();
}

void NotificationsController::OnAppFocus(bool focused) {
  // Losing focus cancels nothing, so notifications scheduled during play stay pending while the
  // player is away.
  if (focused) CancelNotifications();
}

void NotificationsController::LaunchNotifications() { Notifications::Launch(); }
void NotificationsController::CancelNotifications() { Notifications::CancelAll(); }

}  // namespace Mossgrain::Notifications
