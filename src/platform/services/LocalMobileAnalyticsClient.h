#pragma once
// The mobile analytics service on a machine without it: each reported event is one line
// of analytics/mobile_analytics.jsonl, put on disk when the
// buffered events are sent (which is recorded too).
#include "platform/services/IMobileAnalyticsClient.h"

namespace platform {

class LocalMobileAnalyticsClient : public IMobileAnalyticsClient {
 public:
  static constexpr const char* kService = "mobile_analytics";
  void ReportEvent(const std::string& name, const AnalyticsParameters& parameters) override;
  void SendBufferedEvents() override;
};

}  // namespace platform
