#pragma once
// The social network's app-events service: app launches and named app events. Its
// initialization completes later, through the callback, on the game thread.
#include <functional>
#include <optional>
#include <string>

namespace platform {

class IAppEventsClient {
 public:
  virtual ~IAppEventsClient() = default;
  virtual bool IsInitialized() const = 0;
  // `onComplete` runs once, after this call has returned, when initialization is done.
  virtual void Initialize(std::function<void()> onComplete) = 0;
  // Reports a launch or a return to the app. Only meaningful once initialized.
  virtual void ActivateApp() = 0;
  virtual void LogAppEvent(const std::string& name, std::optional<float> valueToSum) = 0;
  virtual std::string AppId() const = 0;
};

}  // namespace platform
