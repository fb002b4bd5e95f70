#pragma once
// The game-analytics service on a machine without it: each call is one line of
// analytics/game_analytics.jsonl.
#include "platform/services/IGameAnalyticsClient.h"

namespace platform {

class LocalGameAnalyticsClient : public IGameAnalyticsClient {
 public:
  static constexpr const char* kService = "game_analytics";
  void Initialize() override;
  void SendProgression(ProgressionStatus status, const std::string& progression) override;
};

}  // namespace platform
