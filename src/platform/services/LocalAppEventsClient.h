#pragma once
// The social app-events service on a machine without it: each call is one line of
// analytics/app_events.jsonl. Initialization completes at the end of the current frame
// (at once when no world runs), as the real one completes later.
#include "platform/services/IAppEventsClient.h"

#include <memory>

namespace platform {

class LocalAppEventsClient : public IAppEventsClient, public std::enable_shared_from_this<LocalAppEventsClient> {
 public:
  static constexpr const char* kService = "app_events";
  static constexpr const char* kAppId = "mowfield-local";

  bool IsInitialized() const override { return initialized_; }
  void Initialize(std::function<void()> onComplete) override;
  void ActivateApp() override;
  void LogAppEvent(const std::string& name, std::optional<float> valueToSum) override;
  std::string AppId() const override { return kAppId; }

 private:
  void Complete(std::function<void()> onComplete);
  bool initialized_ = false;
  bool pending_ = false;
};

}  // namespace platform
