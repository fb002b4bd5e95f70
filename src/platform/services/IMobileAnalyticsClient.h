#pragma once
// The mobile analytics service: named events with a map of integer or text parameters,
// buffered until sent.
#include <map>
#include <string>
#include <variant>

namespace platform {

using AnalyticsValue = std::variant<int, std::string>;
using AnalyticsParameters = std::map<std::string, AnalyticsValue>;

class IMobileAnalyticsClient {
 public:
  virtual ~IMobileAnalyticsClient() = default;
  virtual void ReportEvent(const std::string& name, const AnalyticsParameters& parameters) = 0;
  // Sends the buffered events now.
  virtual void SendBufferedEvents() = 0;
};

}  // namespace platform
