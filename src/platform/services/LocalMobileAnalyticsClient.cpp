/*
 * Turns an event and its parameters into one JSON record, appended without sync;
 * SendBufferedEvents then appends a synced record behind the events.
 */
#include "platform/services/LocalMobileAnalyticsClient.h"

#include <nlohmann/json.hpp>

#include "platform/services/ServiceClients.h"

namespace platform {

void LocalMobileAnalyticsClient::ReportEvent(const std::string& name, const AnalyticsParameters& parameters) {
  // Starts as an object, so an event without parameters is written with {} and not null.
  nlohmann::json params = nlohmann::json::object();
  for (const auto& [key, value] : parameters)
    std::visit([&, &key = key](const auto& v) { params[key] = v; }, value);
  ServiceClients::Record(ServiceClients::AnalyticsFile(kService),
                         {{"call", "event"}, {"name", name}, {"parameters", std::move(params)}}, false);
}

void LocalMobileAnalyticsClient::SendBufferedEvents() {
  // The send is recorded too, and puts every event before it on disk.
  ServiceClients::Record(ServiceClients::AnalyticsFile(kService), {{"call", "send_buffered_events"}}, true);
}

}  // namespace platform
