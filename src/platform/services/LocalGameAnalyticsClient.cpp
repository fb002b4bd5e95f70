/*
 * Turns game-analytics calls into records that are appended with sync on, keeping no state between
 * calls.
 */
#include "platform/services/LocalGameAnalyticsClient.h"

#include <nlohmann/json.hpp>

#include "platform/services/ServiceClients.h"

namespace platform {

void LocalGameAnalyticsClient::Initialize() {
  ServiceClients::Record(ServiceClients::AnalyticsFile(kService), {{"call", "initialize"}}, true);
}

// Any status other than Start is written as "Complete", so a new enumerator needs its own name
// here.
void LocalGameAnalyticsClient::SendProgression(ProgressionStatus status, const std::string& progression) {
  ServiceClients::Record(ServiceClients::AnalyticsFile(kService),
                         {{"call", "progression"},
                          {"status", status == ProgressionStatus::Start ? "Start" : "Complete"},
                          {"progression", progression}},
                         true);
}

}  // namespace platform
