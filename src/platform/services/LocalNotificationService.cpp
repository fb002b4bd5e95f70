/*
 * Keeps notification channels and scheduled notifications in memory and appends a synced record of
 * each change to one file. Each method updates its list first and then writes, so the lists stay
 * right even if the append fails, which Record only logs. Nothing here checks that a scheduled
 * notification names a registered channel.
 */
#include "platform/services/LocalNotificationService.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/storage/DataDir.h"
#include "platform/services/ServiceClients.h"

namespace platform {

namespace {

// Built anew for each record, so a changed data directory takes effect with the next call.
JsonLineFile File() { return JsonLineFile(DataDir::Path() / LocalNotificationService::kFileName); }

const char* ImportanceName(NotificationImportance importance) {
  switch (importance) {
    case NotificationImportance::None: return "none";
    case NotificationImportance::Low: return "low";
    case NotificationImportance::Default: return "default";
    case NotificationImportance::High: return "high";
  }
  // Reached only by a value outside the enumerators, which is recorded as "default".
  return "default";
}

}  // namespace

void LocalNotificationService::RegisterChannel(const NotificationChannel& channel) {
  // Ids stay unique in channels_: registering a known id replaces that entry in its old position,
  // while the call is still recorded again.
  auto same = std::find_if(channels_.begin(), channels_.end(), [&](const auto& c) { return c.id == channel.id; });
  if (same != channels_.end())
    *same = channel;
  else
    channels_.push_back(channel);
  ServiceClients::Record(File(),
                         {{"call", "register_channel"},
                          {"id", channel.id},
                          {"name", channel.name},
                          {"description", channel.description},
                          {"importance", ImportanceName(channel.importance)}},
                         true);
}

void LocalNotificationService::Schedule(const ScheduledNotification& notification) {
  pending_.push_back(notification);
  // Whole seconds since the clock's epoch, with the fraction dropped: 1500 ms becomes 1. Record's
  // own at_ms stamp is in milliseconds, so the two differ by a factor of 1000.
  const auto fire = std::chrono::duration_cast<std::chrono::seconds>(notification.fireTime.time_since_epoch());
  ServiceClients::Record(File(),
                         {{"call", "schedule"},
                          {"title", notification.title},
                          {"text", notification.text},
                          {"small_icon", notification.smallIcon},
                          {"large_icon", notification.largeIcon},
                          {"fire_time", fire.count()},
                          {"channel", notification.channelId}},
                         true);
}

void LocalNotificationService::CancelAll() {
  // Only the notifications go; registered channels stay usable.
  pending_.clear();
  ServiceClients::Record(File(), {{"call", "cancel_all"}}, true);
}

}  // namespace platform
