/*
 * Holds the current client of each outside service for the current Runtime and gives the local
 * clients their common way to write records. A getter creates the local client when none is set,
 * and a setter swaps in another. Local clients call back into Record with a file from
 * AnalyticsFile or their own, and Record stamps the time from Now, so a fixed clock also fixes the
 * stamps.
 */
#include "platform/services/ServiceClients.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/services/LocalAppEventsClient.h"
#include "platform/services/LocalGameAnalyticsClient.h"
#include "platform/services/LocalMobileAnalyticsClient.h"
#include "platform/services/LocalNotificationService.h"
#include "platform/storage/DataDir.h"

namespace platform {

namespace {

struct Clients {
  std::shared_ptr<IGameAnalyticsClient> gameAnalytics;
  std::shared_ptr<IAppEventsClient> appEvents;
  std::shared_ptr<IMobileAnalyticsClient> mobileAnalytics;
  // Tells "not asked for yet" from "set to null", which the pointer alone cannot do.
  bool mobileChosen = false;  // set once created or replaced (a null choice stays null)
  std::shared_ptr<INotificationService> notifications;
  std::function<std::chrono::system_clock::time_point()> clock;
};

Clients& State() { return Runtime::Current().Get<Clients>(); }

}  // namespace

// The reference is to an object owned by the state, so do not keep it across SetGameAnalytics or
// Reset, which may destroy the client. The other getters work the same way.
IGameAnalyticsClient& ServiceClients::GameAnalytics() {
  auto& c = State().gameAnalytics;
  if (!c) c = std::make_shared<LocalGameAnalyticsClient>();
  return *c;
}

IAppEventsClient& ServiceClients::AppEvents() {
  auto& c = State().appEvents;
  if (!c) c = std::make_shared<LocalAppEventsClient>();
  return *c;
}

IMobileAnalyticsClient* ServiceClients::MobileAnalytics() {
  auto& s = State();
  // Tests the flag, not the pointer: after SetMobileAnalytics(nullptr) a pointer test would bring
  // back a local client.
  if (!s.mobileChosen) {
    s.mobileAnalytics = std::make_shared<LocalMobileAnalyticsClient>();
    s.mobileChosen = true;
  }
  return s.mobileAnalytics.get();
}

INotificationService& ServiceClients::Notifications() {
  auto& c = State().notifications;
  if (!c) c = std::make_shared<LocalNotificationService>();
  return *c;
}

// Null here does not switch the service off; the next GameAnalytics() call makes a local client
// again.
void ServiceClients::SetGameAnalytics(std::shared_ptr<IGameAnalyticsClient> client) {
  State().gameAnalytics = std::move(client);
}
void ServiceClients::SetAppEvents(std::shared_ptr<IAppEventsClient> client) { State().appEvents = std::move(client); }
void ServiceClients::SetMobileAnalytics(std::shared_ptr<IMobileAnalyticsClient> client) {
  State().mobileAnalytics = std::move(client);
  State().mobileChosen = true;
}
void ServiceClients::SetNotifications(std::shared_ptr<INotificationService> service) {
  State().notifications = std::move(service);
}

// Drops the clients, mobileChosen and the clock together; local clients are created again only
// when next asked for.
void ServiceClients::Reset() { State() = Clients{}; }

std::chrono::system_clock::time_point ServiceClients::Now() {
  return State().clock ? State().clock() : std::chrono::system_clock::now();
}
void ServiceClients::SetClock(std::function<std::chrono::system_clock::time_point()> clock) {
  State().clock = std::move(clock);
}

JsonLineFile ServiceClients::AnalyticsFile(std::string_view service) {
  const std::filesystem::path dir = DataDir::Path();
  return JsonLineFile(dir / "analytics" / (std::string(service) + ".jsonl"), JsonLineFile::kDefaultMaxBytes, dir);
}

void ServiceClients::Record(JsonLineFile file, nlohmann::json record, bool sync) {
  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(Now().time_since_epoch());
  // Replaces any at_ms the caller put in. A time 1.5 s after the epoch is stored as 1500.
  record["at_ms"] = now.count();
  if (auto r = file.Append(record, sync); !r) Log::Error(r.Error());
}

}  // namespace platform
