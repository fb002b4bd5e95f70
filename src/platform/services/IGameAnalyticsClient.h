#pragma once
// The game-analytics service: progression events (a level started or completed).
#include <string>

namespace platform {

enum class ProgressionStatus { Start, Complete };

class IGameAnalyticsClient {
 public:
  virtual ~IGameAnalyticsClient() = default;
  virtual void Initialize() = 0;
  virtual void SendProgression(ProgressionStatus status, const std::string& progression) = 0;
};

}  // namespace platform
