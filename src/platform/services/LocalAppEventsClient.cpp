/*
 * Records app-event calls through ServiceClients::Record and imitates a start-up that finishes
 * later. Initialize notes the request first, then calls back at once if already initialized, runs
 * Complete directly when there is no current World, or queues it for the end of the frame.
 * Activation and event logging do not wait for any of this.
 */
#include "platform/services/LocalAppEventsClient.h"

#include <nlohmann/json.hpp>

#include "platform/core/World.h"
#include "platform/services/ServiceClients.h"

namespace platform {

void LocalAppEventsClient::Initialize(std::function<void()> onComplete) {
  ServiceClients::Record(ServiceClients::AnalyticsFile(kService), {{"call", "initialize"}}, true);
  if (initialized_) {
    if (onComplete) onComplete();
    return;
  }
  if (World* world = World::CurrentOrNull()) {
    // A second request while one is pending still gets its own callback.
    pending_ = true;
    // Held weakly, so the queued task does not keep a replaced client alive; if the client is gone
    // by then, the callback is not run.
    std::weak_ptr<LocalAppEventsClient> self = weak_from_this();
    world->AtEndOfFrame([self, onComplete = std::move(onComplete)]() mutable {
      if (auto client = self.lock()) client->Complete(std::move(onComplete));
    });
  } else {
    Complete(std::move(onComplete));
  }
}

void LocalAppEventsClient::Complete(std::function<void()> onComplete) {
  // Two requests queued in one frame both get here, but only the first writes this record.
  if (!initialized_) ServiceClients::Record(ServiceClients::AnalyticsFile(kService), {{"call", "initialized"}}, true);
  // Set before the callback runs, so that a nested Initialize inside it completes at once.
  initialized_ = true;
  pending_ = false;
  if (onComplete) onComplete();
}

void LocalAppEventsClient::ActivateApp() {
  ServiceClients::Record(ServiceClients::AnalyticsFile(kService), {{"call", "activate_app"}}, true);
}

void LocalAppEventsClient::LogAppEvent(const std::string& name, std::optional<float> valueToSum) {
  nlohmann::json record{{"call", "app_event"}, {"name", name}};
  if (valueToSum) record["value_to_sum"] = *valueToSum;
  ServiceClients::Record(ServiceClients::AnalyticsFile(kService), std::move(record), true);
}

}  // namespace platform
